/*
 * Builds and reads back the libcurl easy handle of one THttpTransfer. SetUpTransfer is called
 * first: it bounds the request's size and time, sets the method, version, header lists, proxy and
 * connection reuse, and points the body and header callbacks at the transfer itself, so the
 * transfer must stay at one address while the handle lives. As data arrives, OnBody and OnHeader
 * fill Body and StatusLine and stamp LastByte. When libcurl reports the transfer done,
 * TransferAnswer turns its code and the collected bytes into a THttpAnswer, with FailureFromCurl
 * sorting libcurl codes into failure kinds.
 */
#include "HttpTransfer.h"

#include <algorithm>

namespace {

using TList = std::unique_ptr<curl_slist, THttpTransfer::TListDeleter>;

// Grows a list that the unique_ptr owns; on failure the old list is left unchanged and still
// owned.
void Append(TList& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw std::bad_alloc();
    // The returned head is the same pointer once the list is not empty, and reset on that same
    // pointer would free the list it keeps, so ownership is released first.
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

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<THttpTransfer*>(user);
    const size_t length = size * count;
    transfer->LastByte = THttpTransfer::Clock::now();
    // Compares against the room left rather than adding to the size, so the sum cannot overflow;
    // with MaxSize 1000 and 900 bytes held, a 200-byte piece exceeds the 100 left, TooLarge is set
    // and nothing is appended.
    if (qint64(length) > transfer->MaxSize - transfer->Body.size()) {
        transfer->TooLarge = true;
        return length == 0 ? 1 : 0; // anything but the length ends the transfer
    }
    transfer->Body.append(data, qsizetype(length));
    return length;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<THttpTransfer*>(user);
    const size_t length = size * count;
    transfer->LastByte = THttpTransfer::Clock::now();
    const QByteArray line(data, qsizetype(length));
    // Each response head seen replaces StatusLine, so the last head wins; heads of a proxy's
    // CONNECT do not reach this callback because of SUPPRESS_CONNECT_HEADERS.
    if (line.startsWith("HTTP/"))
        transfer->StatusLine = line.trimmed();
    return length;
}

void SetUpHeaders(THttpTransfer& transfer, const QByteArray& cookieLine)
{
    CURL* e = transfer.Easy.get();
    // An empty Host entry first switches libcurl's own Host line off, so ours goes out at its
    // place in the profile.
    Append(transfer.Headers, "Host:");
    for (const THttpHeader& header : transfer.Request.Headers)
        Append(transfer.Headers, HeaderLine(header));
    if (transfer.Request.Method == THttpMethod::Post)
        Append(transfer.Headers, "Expect:"); // the body goes at once, without asking first
    if (!cookieLine.isEmpty())
        Append(transfer.Headers, "Cookie: " + cookieLine);
    Append(transfer.ProxyHeaders, "Proxy-Connection:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, transfer.Headers.get());
    curl_easy_setopt(e, CURLOPT_PROXYHEADER, transfer.ProxyHeaders.get());
    // CURLHEADER_SEPARATE keeps the two lists apart, so the proxy's list is not merged into the
    // server's, nor the reverse.
    curl_easy_setopt(e, CURLOPT_HEADEROPT, long(CURLHEADER_SEPARATE));
}

std::optional<TTranslationFailure> SetUpProxy(THttpTransfer& transfer, const TProxySettings& proxy)
{
    CURL* e = transfer.Easy.get();
    const QString server = proxy.Server.trimmed();
    if (server.isEmpty()) {
        // An empty proxy also keeps libcurl from taking one from the environment.
        curl_easy_setopt(e, CURLOPT_PROXY, "");
        return std::nullopt;
    }
    // Only ports outside 0-65535 are refused, and before any network use; port 0 passes this
    // check.
    if (proxy.Port < 0 || proxy.Port > 65535) {
        TTranslationFailure failure;
        failure.Kind = TFailureKind::Misconfigured;
        failure.Setting = TFailureSetting::Proxy;
        failure.Detail = QStringLiteral("Invalid proxy port %1.").arg(proxy.Port);
        return failure;
    }
    // The strings are kept on the transfer so they live as long as its easy handle.
    transfer.ProxyName = server.toUtf8();
    transfer.ProxyUser = proxy.UserName.toUtf8();
    transfer.ProxyPassword = proxy.Password.toUtf8();
    curl_easy_setopt(e, CURLOPT_PROXY, transfer.ProxyName.constData());
    curl_easy_setopt(e, CURLOPT_PROXYPORT, long(proxy.Port));
    curl_easy_setopt(e, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
    if (!proxy.UserName.isEmpty()) {
        curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, transfer.ProxyUser.constData());
        curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, transfer.ProxyPassword.constData());
        // CURLAUTH_ANY lets libcurl pick whichever method the proxy asks for.
        curl_easy_setopt(e, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
    }
    return std::nullopt;
}

// Codes that, once the request has gone out, mean the answer itself was broken: bytes that are
// not HTTP, headers past libcurl's bound, bad chunking, a connection reset while answering.
bool IsBrokenAnswer(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: // "Received HTTP/0.9 when not allowed"
    case CURLE_RECV_ERROR:
    case CURLE_OUT_OF_MEMORY: // headers too large
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return true;
    default:
        return false;
    }
}

// A request size above zero means bytes of the request went out on the connection.
bool RequestWasSent(THttpTransfer& transfer)
{
    long size = 0;
    return curl_easy_getinfo(transfer.Easy.get(), CURLINFO_REQUEST_SIZE, &size) == CURLE_OK &&
           size > 0;
}

} // namespace

std::optional<TTranslationFailure> SetUpTransfer(THttpTransfer& transfer,
                                                 const TProxySettings& proxy,
                                                 const THttpLimits& limits,
                                                 const QByteArray& cookieLine)
{
    transfer.Easy.reset(curl_easy_init());
    if (!transfer.Easy)
        throw std::bad_alloc();
    CURL* e = transfer.Easy.get();
    const THttpRequest& request = transfer.Request;
    // Example: a request limit of 1 MB under a client limit of 4 MB gives 1 MB, and a request
    // limit of 0 takes the client's 4 MB; a request can only lower the bound.
    transfer.MaxSize = request.MaxAnswerSize > 0
                           ? std::min(request.MaxAnswerSize, limits.MaxAnswerSize)
                           : limits.MaxAnswerSize;
    auto total = request.Streamed ? limits.StreamedTotal : limits.Total;
    // A deadline can only shorten the total: with a 30000 ms total and a deadline 5 s away, 5000
    // ms is set. A deadline already passed is reported as TimedOut before any option is set.
    if (request.Deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            *request.Deadline - THttpTransfer::Clock::now());
        if (left.count() <= 0) {
            TTranslationFailure failure;
            failure.Kind = TFailureKind::TimedOut;
            failure.Detail = HttpMessages::ReadTimedOut;
            return failure;
        }
        total = std::min(total, left);
    }

    curl_easy_setopt(e, CURLOPT_URL, request.Url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    if (request.Method == THttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.Body.size()));
        // The body is read in place from transfer.Request, which the transfer keeps for as long as
        // the handle.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.Body.constData());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION,
                     request.Version == THttpVersion::Http10 ? long(CURL_HTTP_VERSION_1_0)
                                                             : long(CURL_HTTP_VERSION_1_1));
    SetUpHeaders(transfer, cookieLine);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, request.FreshConnection ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, request.FreshConnection ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(limits.Connect.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(total.count()));
    // libcurl's low-speed check takes bytes per second over a window of whole seconds, so the byte
    // bound is spread over the window: 100 bytes in 30 s gives 3 bytes per second for 30 s. Both
    // are kept at least 1, so a zero window or a small byte count does not switch the check off.
    const qint64 seconds = std::max<qint64>(1, limits.LowSpeedWindow.count());
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, long(seconds));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT,
                     long(std::max<qint64>(1, limits.LowSpeedBytes / seconds)));
    // MAXFILESIZE refuses an answer whose announced length is already too large, ending with
    // CURLE_FILESIZE_EXCEEDED; OnBody catches bodies that grow past MaxSize as they arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer.MaxSize));
    // The cookie engine reads what this answer sets; nothing is loaded into it, so it sends
    // nothing itself and our Cookie line stays last.
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, transfer.ErrorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // LastByte starts at set-up, so silence is counted from here before any byte has arrived.
    transfer.LastByte = THttpTransfer::Clock::now();
    return SetUpProxy(transfer, proxy);
}

TTranslationFailure FailureFromCurl(CURLcode code, const char* errorBuffer)
{
    TTranslationFailure failure;
    // The error buffer holds libcurl's message for this transfer when it wrote one; otherwise the
    // generic text of the code is used.
    failure.Detail = QString::fromLocal8Bit(
        errorBuffer && errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    switch (code) {
    // An empty reply becomes Closed, with a fixed message that replaces libcurl's.
    case CURLE_GOT_NOTHING:
        failure.Kind = TFailureKind::Closed;
        failure.Detail = HttpMessages::ClosedGracefully;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        failure.Kind = TFailureKind::TimedOut;
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
        failure.Kind = TFailureKind::Tls;
        break;
    case CURLE_PARTIAL_FILE:
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WRITE_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WEIRD_SERVER_REPLY:
        failure.Kind = TFailureKind::Unreadable;
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        failure.Kind = TFailureKind::Misconfigured;
        break;
    default: // name lookup, refused or reset connections, a proxy that is down
        failure.Kind = TFailureKind::Unreachable;
        break;
    }
    return failure;
}

THttpAnswer TransferAnswer(THttpTransfer& transfer, CURLcode code, const THttpLimits&)
{
    THttpAnswer answer;
    // Checked before the code: OnBody's refusal ends the transfer with CURLE_WRITE_ERROR, which
    // alone would be reported with libcurl's message instead of the size limit.
    if (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        TTranslationFailure failure;
        failure.Kind = TFailureKind::Unreadable;
        failure.Detail = HttpMessages::AnswerTooLarge(transfer.MaxSize);
        answer.Failure = failure;
        return answer;
    }
    if (code != CURLE_OK) {
        answer.Failure = FailureFromCurl(code, transfer.ErrorBuffer);
        answer.Cut = code == CURLE_PARTIAL_FILE;
        // Example: CURLE_RECV_ERROR before any byte of the request went out stays Unreachable;
        // after the request was sent it becomes Unreadable.
        if (IsBrokenAnswer(code) && RequestWasSent(transfer))
            answer.Failure->Kind = TFailureKind::Unreadable;
        return answer;
    }
    long status = 0;
    curl_easy_getinfo(transfer.Easy.get(), CURLINFO_RESPONSE_CODE, &status);
    answer.Status = int(status);
    answer.StatusLine = transfer.StatusLine;
    // The body is moved out, leaving the transfer's copy empty.
    answer.Body = std::move(transfer.Body);
    return answer;
}
