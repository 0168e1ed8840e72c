/*
 * Runs one blocking HTTP GET through libcurl's multi interface while still processing non-input
 * events, and reports a body or a failure message. Get builds the header list (a blanked Host
 * line, RequestHeaders, then a Cookie line from the client's jar), sets up the proxy, then polls
 * in short slices until the transfer ends, the idle limit passes, or the client is destroyed
 * during event processing. OnBody and OnHeader fill a TTransfer and stamp its last-byte time,
 * which drives the idle limit. Cookies set by the answer go into the jar before the outcome is
 * classified.
 */
#include "HttpClient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QUrl>
#include <algorithm>
#include <curl/curl.h>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for network activity lasts before events are processed again.
constexpr std::chrono::milliseconds PumpInterval{20};

void InitCurlOnce()
{
    // curl_global_init must run once before any handle exists; call_once also covers two first
    // requests racing.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Deleters so handles and header lists are freed on every return and on exceptions thrown during
// set-up.
struct TEasyDeleter
{
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct TMultiDeleter
{
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct TListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using TEasy = std::unique_ptr<CURL, TEasyDeleter>;
using TMulti = std::unique_ptr<CURLM, TMultiDeleter>;
using TList = std::unique_ptr<curl_slist, TListDeleter>;

void Append(TList& list, const QByteArray& line)
{
    // curl_slist_append returns the list's head, which is the node the holder already owns when
    // the list is not empty, so it is released before reset to avoid freeing it; a null return
    // means allocation failed.
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw std::bad_alloc();
    list.release();
    list.reset(grown);
}

// A header line as libcurl takes it: "Name: value", or "Name;" for an empty value (libcurl
// reads "Name:" as "leave this header out").
QByteArray HeaderLine(const THttpHeader& header)
{
    if (header.Value.isEmpty())
        return header.Name + ';';
    return header.Name + ": " + header.Value;
}

// State of one transfer, shared with libcurl's callbacks.
struct TTransfer
{
    QByteArray Body;
    QByteArray StatusLine; // of the last response head seen
    qint64 MaxSize = 0;
    bool TooLarge = false;
    Clock::time_point LastByte;
};

// Example: MaxSize 1000 with 900 bytes held and a 200-byte chunk: 200 > 100, so TooLarge is set
// and 0 returned, which libcurl takes as a write error.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<TTransfer*>(user);
    const size_t length = size * count;
    transfer->LastByte = Clock::now();
    if (qint64(length) > transfer->MaxSize - transfer->Body.size()) {
        transfer->TooLarge = true;
        return length == 0 ? 1 : 0; // anything but the length ends the transfer
    }
    transfer->Body.append(data, qsizetype(length));
    return length;
}

// Called for each header line of every response head, interim ones included; keeping only lines
// starting "HTTP/" leaves the status line of the last head.
size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<TTransfer*>(user);
    const size_t length = size * count;
    transfer->LastByte = Clock::now();
    const QByteArray line(data, qsizetype(length));
    if (line.startsWith("HTTP/"))
        transfer->StatusLine = line.trimmed();
    return length;
}

QByteArray RequestPath(const QUrl& url)
{
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    return path.isEmpty() ? QByteArray("/") : path;
}

qint64 NowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

QString HttpMessages::AnswerTooLarge(qint64 limit)
{
    return QStringLiteral("The answer is larger than %1 bytes.").arg(limit);
}

THttpClient::THttpClient(QByteArray baseUrl, std::chrono::milliseconds connectTimeout,
                         std::chrono::milliseconds idleTimeout, qint64 maxAnswerSize)
    : FBaseUrl(std::move(baseUrl)), FConnectTimeout(connectTimeout), FIdleTimeout(idleTimeout),
      FMaxAnswerSize(maxAnswerSize)
{}

THttpClient::~THttpClient()
{
    *FAlive = false;
}

QByteArray THttpClient::HostHeaderValue() const
{
    const QUrl url(QString::fromLatin1(FBaseUrl));
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    if (url.port() != -1 && url.port() != defaultPort)
        host += ':' + QByteArray::number(url.port());
    return host;
}

THttpResult THttpClient::Get(const QByteArray& url)
{
    THttpResult result;
    // A Get reached through processEvents inside another Get is refused instead of overlapping it.
    if (FBusy) {
        result.ErrorMessage = HttpMessages::Busy;
        return result;
    }
    // libcurl and its TLS library are set up at the first request, not at start-up.
    InitCurlOnce();
    // A local copy of the flag stays valid if event processing destroys the client.
    const std::shared_ptr<bool> alive = FAlive;
    FBusy = true;
    // Clears FBusy on every return or exception, but only while the client exists, since Busy
    // refers into it.
    struct TBusyGuard
    {
        const std::shared_ptr<bool>& Alive;
        bool& Busy;
        ~TBusyGuard()
        {
            if (*Alive)
                Busy = false;
        }
    } busyGuard{alive, FBusy};

    try {
        TEasy easy(curl_easy_init());
        TMulti multi(curl_multi_init());
        if (!easy || !multi)
            throw std::bad_alloc();
        CURL* e = easy.get();
        // libcurl writes its detailed failure text here; it must outlive the transfer.
        char errorBuffer[CURL_ERROR_SIZE] = {};
        TTransfer transfer;
        transfer.MaxSize = FMaxAnswerSize;

        const QUrl parsedUrl(QString::fromLatin1(url));
        TList headers;
        // An empty Host entry first switches libcurl's own Host line off, so ours goes out at
        // its place in the profile.
        Append(headers, "Host:");
        for (const THttpHeader& header : RequestHeaders)
            Append(headers, HeaderLine(header));
        // Cookies are chosen from the jar by scheme (https or not), host, path and the current
        // time.
        const QByteArray cookies = FCookies.HeaderValue(
            parsedUrl.scheme() == QLatin1String("https"),
            parsedUrl.host(QUrl::FullyEncoded).toLatin1(), RequestPath(parsedUrl), NowSeconds());
        if (!cookies.isEmpty())
            Append(headers, "Cookie: " + cookies);
        // Proxy-only lines: the empty entry drops libcurl's own Proxy-Connection line, and with
        // CURLHEADER_SEPARATE the server's lines above do not go to the proxy.
        TList proxyHeaders;
        Append(proxyHeaders, "Proxy-Connection:");

        curl_easy_setopt(e, CURLOPT_URL, url.constData());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(e, CURLOPT_HTTP_VERSION,
                         HttpVersion == THttpVersion::Http10 ? long(CURL_HTTP_VERSION_1_0)
                                                             : long(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(e, CURLOPT_PROXYHEADER, proxyHeaders.get());
        curl_easy_setopt(e, CURLOPT_HEADEROPT, long(CURLHEADER_SEPARATE));
        // No redirects, no connection reuse, and no signals, so libcurl's timeouts do not rely on
        // signals in any thread.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(FConnectTimeout.count()));
        // libcurl can refuse an answer early when its announced length passes the cap; OnBody
        // enforces the cap when no length is announced.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(FMaxAnswerSize));
        // The cookie engine reads what this answer sets; nothing is loaded into it, so it
        // sends nothing itself and our Cookie line stays last.
        curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
        // A proxy's CONNECT answer does not reach OnHeader, so StatusLine belongs to the server.
        curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

        const QString proxyServer = Proxy.Server.trimmed();
        const QByteArray proxy = proxyServer.toUtf8();
        const QByteArray proxyUser = Proxy.UserName.toUtf8();
        const QByteArray proxyPassword = Proxy.Password.toUtf8();
        if (proxyServer.isEmpty()) {
            // An empty proxy also keeps libcurl from taking one from the environment.
            curl_easy_setopt(e, CURLOPT_PROXY, "");
        } else {
            // Checked before the transfer starts; the RAII holders free handles and lists on this
            // early return.
            if (Proxy.Port < 0 || Proxy.Port > 65535) {
                result.ErrorMessage = QStringLiteral("Invalid proxy port %1.").arg(Proxy.Port);
                return result;
            }
            curl_easy_setopt(e, CURLOPT_PROXY, proxy.constData());
            curl_easy_setopt(e, CURLOPT_PROXYPORT, long(Proxy.Port));
            curl_easy_setopt(e, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
            if (!Proxy.UserName.isEmpty()) {
                curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, proxyUser.constData());
                curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
                curl_easy_setopt(e, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
            }
        }

        // The idle clock starts with the request, so a server that never sends a byte also runs
        // into the idle limit.
        transfer.LastByte = Clock::now();
        curl_multi_add_handle(multi.get(), e);
        int running = 0;
        bool idleExpired = false;
        curl_multi_perform(multi.get(), &running);
        // Each pass gives up after FIdleTimeout without a byte, lets queued events run, stops if
        // the client was destroyed meanwhile, then waits for socket activity before performing
        // again.
        while (running) {
            const auto silence = Clock::now() - transfer.LastByte;
            if (silence >= FIdleTimeout) {
                idleExpired = true;
                break;
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!*alive)
                break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                FIdleTimeout - (Clock::now() - transfer.LastByte));
            // Example: an idle limit of 30000 ms after 29995 ms of silence leaves 5 ms, so the
            // poll waits 6 ms; with 10 s left it waits the 20 ms PumpInterval.
            const auto wait = std::clamp(left + std::chrono::milliseconds(1),
                                         std::chrono::milliseconds(0), PumpInterval);
            curl_multi_poll(multi.get(), nullptr, 0, int(wait.count()), nullptr);
            curl_multi_perform(multi.get(), &running);
        }

        CURLcode code = CURLE_OK;
        int queued = 0;
        // Only a finished transfer posts CURLMSG_DONE; after a break for silence or a destroyed
        // client none is read and code stays CURLE_OK, but those cases are handled before code is
        // looked at.
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE)
                code = message->data.result;
        }
        curl_multi_remove_handle(multi.get(), e);

        // Members may no longer be touched, so only the message is set.
        if (!*alive) {
            result.ErrorMessage = HttpMessages::ClientGone;
            return result;
        }

        curl_slist* received = nullptr;
        // The list libcurl gives for CURLINFO_COOKIELIST belongs to the caller, so it is copied
        // and then freed here.
        if (curl_easy_getinfo(e, CURLINFO_COOKIELIST, &received) == CURLE_OK && received) {
            QList<QByteArray> lines;
            for (curl_slist* item = received; item; item = item->next)
                lines.append(QByteArray(item->data));
            curl_slist_free_all(received);
            FCookies.Store(lines, NowSeconds());
        }

        // A body cut off by OnBody also ends with a libcurl error code, so TooLarge is tested
        // before the generic message is taken.
        if (idleExpired) {
            result.ErrorMessage = HttpMessages::ReadTimedOut;
        } else if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.ErrorMessage = HttpMessages::AnswerTooLarge(FMaxAnswerSize);
        } else if (code == CURLE_GOT_NOTHING) {
            result.ErrorMessage = HttpMessages::ClosedGracefully;
        } else if (code != CURLE_OK) {
            result.ErrorMessage =
                QString::fromLocal8Bit(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        } else {
            long status = 0;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
            // Other statuses become failures carrying the received status line, such as "HTTP/1.1
            // 503 Service Unavailable", or only the number when no line was seen.
            if (status >= 200 && status <= 299) {
                result.Ok = true;
                result.Body = std::move(transfer.Body);
            } else if (!transfer.StatusLine.isEmpty()) {
                result.ErrorMessage = QString::fromLatin1(transfer.StatusLine);
            } else {
                result.ErrorMessage = QStringLiteral("HTTP status %1").arg(status);
            }
        }
    } catch (const std::exception& error) {
        // Drops any partial result, so a caught bad_alloc leaves only its message.
        result = THttpResult();
        result.ErrorMessage = QString::fromLocal8Bit(error.what());
    }
    return result;
}
