#include "FakeService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

TFakeReply TFakeReply::Json(const QByteArray& body)
{
    TFakeReply reply;
    reply.Body = body;
    // The Content-Type goes into Headers and is written after the Connection line by ReplyHead.
    reply.WithHeader("Content-Type", "application/json; charset=UTF-8");
    return reply;
}

TFakeReply TFakeReply::WithStatus(int status, const QByteArray& reason, const QByteArray& body)
{
    TFakeReply reply;
    reply.Status = status;
    reply.Reason = reason;
    reply.Body = body;
    return reply;
}

// Only 301 is named "Moved Permanently". Every other status, 307 for example, is sent with
// "Found".
TFakeReply TFakeReply::Redirect(const QByteArray& location, int status)
{
    TFakeReply reply =
        WithStatus(status, status == 301 ? "Moved Permanently" : "Found", "<html>moved</html>");
    reply.WithHeader("Location", location);
    return reply;
}

namespace {

// For Raw, Body holds the exact bytes written to the socket in place of an answer.
TFakeReply Acting(TFakeReply::TAction action, const QByteArray& body = QByteArray())
{
    TFakeReply reply;
    reply.Action = action;
    reply.Body = body;
    return reply;
}

} // namespace

TFakeReply TFakeReply::CloseWithoutAnswer()
{
    return Acting(TAction::CloseWithoutAnswer);
}

TFakeReply TFakeReply::Stall()
{
    return Acting(TAction::Stall);
}

TFakeReply TFakeReply::Raw(const QByteArray& bytes)
{
    return Acting(TAction::Raw, bytes);
}

TFakeReply TFakeReply::Reset()
{
    return Acting(TAction::Reset);
}

// Named replies that each break the client's HTTP parsing or connection in a different way, for
// tests that run one case per name.
QList<QPair<QByteArray, TFakeReply>> BrokenAnswers()
{
    return {{"not HTTP", TFakeReply::Raw("SSH-2.0-OpenSSH_9.2\r\n\x01\x02garbage")},
            {"headers over 300 KB", TFakeReply::HugeHead(310 * 1024)},
            {"bad chunk length", TFakeReply::BadChunk()},
            {"reset after the request", TFakeReply::Reset()}};
}

// The first chunk declares 5 bytes and carries 5. The next chunk-size line, "zz!", isn't
// hexadecimal.
TFakeReply TFakeReply::BadChunk()
{
    return Raw(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: "
        "chunked\r\nConnection: close\r\n\r\n5\r\n{\"sen\r\nzz!\r\ntences\":[]}\r\n0\r\n\r\n");
}

// Each padding line is 1013 bytes, and padding is added until the head passes size. For 310 * 1024
// = 317440, the 49-byte start plus 314 lines gives 318131 bytes before Content-Length.
TFakeReply TFakeReply::HugeHead(qint64 size)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const QByteArray line = "X-Padding: " + QByteArray(1000, 'p') + "\r\n";
    while (head.size() <= size)
        head += line;
    const QByteArray body = R"({"sentences":[{"trans":"x"}]})";
    return Raw(head + "Content-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body);
}

TFakeReply TFakeReply::Truncated(const QByteArray& body, qint64 declaredLength)
{
    TFakeReply reply = Json(body);
    // ReplyHead announces declaredLength instead of the body's size. The body itself is sent
    // whole, and Serve never keeps such a connection alive.
    reply.DeclaredLength = declaredLength;
    return reply;
}

TFakeReply TFakeReply::Garbage(qint64 size)
{
    TFakeReply reply = Json(QByteArray());
    // The body is empty, and FillerSize bytes follow the head. ReplyHead counts them in
    // Content-Length.
    reply.FillerSize = size;
    return reply;
}

TFakeReply TFakeReply::Trickle(const QByteArray& body, int intervalMs)
{
    TFakeReply reply = Json(body);
    // Perform sends the head at once, then the body one byte per interval.
    reply.TrickleMs = intervalMs;
    return reply;
}

TFakeReply TFakeReply::UnusualTraffic(int status)
{
    // 429 is sent as "Too Many Requests" and any other status as "Service Unavailable", always
    // with the same HTML page.
    TFakeReply reply = WithStatus(
        status, status == 429 ? "Too Many Requests" : "Service Unavailable",
        "<html><head><title>Sorry...</title></head><body><div>Our systems have detected unusual "
        "traffic from your computer network. This page checks to see if it's really you "
        "sending the requests, and not a robot.</div></body></html>");
    reply.WithHeader("Content-Type", "text/html; charset=UTF-8");
    return reply;
}

// Each piece becomes one sentence object. A reader joins their "trans" fields.
TFakeReply TFakeReply::DjAnswer(const QStringList& pieces)
{
    QJsonArray sentences;
    for (const QString& piece : pieces)
        sentences.append(QJsonObject{{QStringLiteral("trans"), piece},
                                     {QStringLiteral("orig"), QStringLiteral("x")},
                                     {QStringLiteral("backend"), 10}});
    const QJsonObject root{{QStringLiteral("sentences"), sentences},
                           {QStringLiteral("src"), QStringLiteral("en")},
                           {QStringLiteral("confidence"), 1.0},
                           {QStringLiteral("spell"), QJsonObject()}};
    return Json(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

TFakeReply& TFakeReply::WithHeader(const QByteArray& name, const QByteArray& value)
{
    // Appends without replacing. A repeated name is sent twice, in the order it was added.
    Headers.append(qMakePair(name, value));
    return *this;
}

TFakeReply& TFakeReply::WithDelay(int milliseconds)
{
    DelayMs = milliseconds;
    return *this;
}

namespace {

// Loops because send() may accept only part of the buffer. MSG_NOSIGNAL makes a closed peer return
// an error instead of raising SIGPIPE. Both an error and a zero-byte send end with false.
bool SendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Sends `size` bytes of filler; stops early when the client goes away.
void SendFiller(int fd, qint64 size)
{
    // Built once per process: 64 KiB in which each byte is the top eight bits of a state advanced
    // by a multiply and an add.
    static const QByteArray piece = [] {
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        quint32 state = 0x9e3779b9u; // a fixed sequence: every run sends the same bytes
        for (char& byte : bytes) {
            state = state * 1664525u + 1013904223u;
            byte = char(state >> 24);
        }
        return bytes;
    }();
    for (qint64 sent = 0; sent < size;) {
        // Sends whole pieces, then a partial one. For size 100000 that is 65536 bytes and then
        // 34464.
        const qint64 n = std::min<qint64>(piece.size(), size - sent);
        if (!SendAll(fd, piece.left(n)))
            return;
        sent += n;
    }
}

QByteArray ReplyHead(const TFakeReply& reply, bool keepAlive)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.Status) + ' ' + reply.Reason + "\r\n";
    // DeclaredLength wins when it is set (>= 0). Otherwise the length covers the body plus the
    // filler sent after it.
    const qint64 length =
        reply.DeclaredLength >= 0 ? reply.DeclaredLength : reply.Body.size() + reply.FillerSize;
    // A chunked reply gets no Content-Length. With SendLength false neither header is sent, so the
    // client reads until the close.
    if (reply.Chunked)
        bytes += "Transfer-Encoding: chunked\r\n";
    else if (reply.SendLength)
        bytes += "Content-Length: " + QByteArray::number(length) + "\r\n";
    bytes += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto& header : reply.Headers)
        bytes += header.first + ": " + header.second + "\r\n";
    bytes += "\r\n";
    return bytes;
}

QByteArray ReplyBytes(const TFakeReply& reply, bool keepAlive = false)
{
    return ReplyHead(reply, keepAlive) + reply.Body;
}

// The length a request head announces for its body; 0 without one.
qint64 ContentLength(const QByteArray& head)
{
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-length:"))
            return trimmed.mid(15).trimmed().toLongLong();
    }
    return 0;
}

// Takes an IPv4 literal or "localhost" only. Host names aren't resolved, so they fail inet_pton
// and give -1.
int ConnectTo(const QByteArray& host, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const QByteArray numeric = host == "localhost" ? QByteArray("127.0.0.1") : host;
    if (::inet_pton(AF_INET, numeric.constData(), &address.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SplitHostPort(const QByteArray& authority, QByteArray& host, quint16& port,
                   quint16 defaultPort)
{
    const qsizetype colon = authority.lastIndexOf(':');
    bool ok = true;
    host = colon < 0 ? authority : authority.left(colon);
    port = colon < 0 ? defaultPort : authority.mid(colon + 1).toUShort(&ok);
    return ok && !host.isEmpty();
}

} // namespace

struct TFakeService::TState
{
    TFakeMode Mode = TFakeMode::Service;
    int ListenFd = -1;
    // The read end is polled by every blocking wait. The destructor writes one byte and nothing
    // reads it, so once stopped it stays readable.
    int StopPipe[2] = {-1, -1};
    quint16 Port = 0;
    std::thread Listener;

    // Guards every field below it. Mode, ListenFd, StopPipe and Port are set before the listener
    // starts and are read without the lock.
    mutable std::mutex Mutex;
    mutable std::condition_variable Changed;
    std::deque<TFakeReply> Queue;
    TFakeReply DefaultReply = TFakeReply::Json(R"({"sentences":[]})");
    TFakeRoute Route;
    bool KeepAlive = false;
    QByteArray ProxyAuthorization; // expected "Basic ..." value, empty: none demanded
    QList<QByteArray> Requests;
    // Counts every accepted connection, so keep-alive tests can tell one connection from several.
    int Connections = 0;
    struct TWorker
    {
        std::thread Thread;
        // Set by the worker after Serve returns, so Listen can join it without blocking.
        std::shared_ptr<std::atomic<bool>> Done;
    };
    std::vector<TWorker> Workers;

    // Waits until fd is readable or the service stops; false when it stops or time runs out.
    bool WaitReadable(int fd, int timeoutMs) const
    {
        // fds[1] watches the stop pipe, and a stop wins even when data is waiting. POLLHUP counts
        // as readable so the next recv sees the close.
        pollfd fds[2] = {{fd, POLLIN, 0}, {StopPipe[0], POLLIN, 0}};
        const int n = ::poll(fds, 2, timeoutMs);
        return n > 0 && !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP));
    }

    bool Stopping() const
    {
        pollfd fd{StopPipe[0], POLLIN, 0};
        return ::poll(&fd, 1, 0) > 0;
    }

    // Reads one request, head and body (by its Content-Length); empty when the peer went away
    // first. Bytes past the request stay in pending for the next one.
    QByteArray ReadRequest(int fd, QByteArray& pending) const
    {
        char buffer[16384];
        qsizetype total = -1;
        for (;;) {
            const qsizetype headEnd = pending.indexOf("\r\n\r\n");
            if (headEnd >= 0 && total < 0)
                total = headEnd + 4 + ContentLength(pending.left(headEnd + 4));
            if (total >= 0 && pending.size() >= total) {
                const QByteArray request = pending.left(total);
                // Bytes past this request stay in pending, so a pipelined next request on a
                // keep-alive connection isn't lost.
                pending.remove(0, total);
                return request;
            }
            if (!WaitReadable(fd, -1))
                return QByteArray();
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return QByteArray();
            pending.append(buffer, n);
        }
    }

    // The route runs outside the lock, so a slow route doesn't hold up Enqueue or the recording of
    // other connections. It runs on a copy, so a SetRoute meanwhile doesn't replace the function
    // being called. Each queued reply is used by exactly one request. The default reply is copied
    // and never consumed.
    TFakeReply NextReply(bool& scripted, const QByteArray& request = QByteArray())
    {
        std::unique_lock<std::mutex> lock(Mutex);
        scripted = !Queue.empty();
        if (!scripted && Route) {
            const TFakeRoute route = Route;
            lock.unlock();
            return route(request);
        }
        if (!scripted)
            return DefaultReply;
        TFakeReply reply = Queue.front();
        Queue.pop_front();
        return reply;
    }

    void Record(const QByteArray& bytes)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Requests.append(bytes);
        // Wakes WaitForRequests so it can recheck its count.
        Changed.notify_all();
    }

    // Sends the body a byte at a time; false when the client went away or the service stops.
    bool SendTrickle(int fd, const QByteArray& body, int intervalMs) const
    {
        for (const char byte : body) {
            // The poll on the stop pipe doubles as the wait between bytes. A stop ends the trickle
            // at once.
            pollfd stop{StopPipe[0], POLLIN, 0};
            if (::poll(&stop, 1, intervalMs) > 0 || !SendAll(fd, QByteArray(1, byte)))
                return false;
        }
        return true;
    }

    // Sends the body, then the pieces, PieceMs apart; false when the client went away or the
    // service stops.
    bool SendPieces(int fd, const TFakeReply& reply) const
    {
        // In chunked mode each piece is framed with its hex size: a 26-byte piece goes out as
        // "1a\r\n", the piece, "\r\n".
        const auto frame = [&reply](const QByteArray& bytes) {
            return reply.Chunked ? QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n"
                                 : bytes;
        };
        if (!reply.Body.isEmpty() && !SendAll(fd, frame(reply.Body)))
            return false;
        for (const QByteArray& piece : reply.Pieces) {
            pollfd stop{StopPipe[0], POLLIN, 0};
            if (::poll(&stop, 1, reply.PieceMs) > 0 || !SendAll(fd, frame(piece)))
                return false;
        }
        // The terminating zero-size chunk is left out when the reply is cut or stalls, so the
        // client sees an unfinished body.
        if (reply.Chunked && !reply.CutAfterPieces && !reply.StallAfter)
            return SendAll(fd, "0\r\n\r\n");
        return true;
    }

    void StaySilent(int fd) const
    {
        // Silent until the client gives up or the service stops.
        char buffer[4096];
        // Reads and discards whatever the client sends, until it closes, errors, or the service
        // stops.
        while (WaitReadable(fd, -1) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
    }

    void Perform(int fd, const TFakeReply& reply, bool keepAlive = false) const
    {
        // The delay is a poll on the stop pipe, so a stop during the delay abandons the reply
        // without sending anything.
        if (reply.DelayMs > 0) {
            pollfd stop{StopPipe[0], POLLIN, 0};
            if (::poll(&stop, 1, reply.DelayMs) > 0)
                return;
        }
        switch (reply.Action) {
        case TFakeReply::TAction::Answer:
            // The order of the branches matters: trickle is tested first, then chunked or pieces,
            // then a plain body with optional filler. Only the last sends the head and body in one
            // write.
            if (reply.TrickleMs > 0) {
                if (SendAll(fd, ReplyHead(reply, keepAlive)))
                    SendTrickle(fd, reply.Body, reply.TrickleMs);
            } else if (reply.Chunked || !reply.Pieces.isEmpty()) {
                if (SendAll(fd, ReplyHead(reply, keepAlive)) && SendPieces(fd, reply) &&
                    reply.StallAfter)
                    StaySilent(fd);
            } else if (SendAll(fd, ReplyBytes(reply, keepAlive))) {
                SendFiller(fd, reply.FillerSize);
            }
            break;
        // Nothing is sent, and Serve then closes the connection normally.
        case TFakeReply::TAction::CloseWithoutAnswer:
            break;
        case TFakeReply::TAction::Raw:
            SendAll(fd, reply.Body);
            break;
        // Only the option is set here. The close in Serve then sends the reset, and Serve skips
        // its shutdown for such a socket.
        case TFakeReply::TAction::Reset: {
            // A zero linger time makes the close a reset.
            const linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            break;
        }
        case TFakeReply::TAction::Stall: {
            StaySilent(fd);
            break;
        }
        }
    }

    // Copies bytes both ways until one side closes.
    void Relay(int a, int b) const
    {
        char buffer[16384];
        for (;;) {
            pollfd fds[3] = {{a, POLLIN, 0}, {b, POLLIN, 0}, {StopPipe[0], POLLIN, 0}};
            // POLLHUP and POLLERR are handled so that recv returns 0 or -1 and the relay ends. A
            // stop ends it too.
            if (::poll(fds, 3, -1) <= 0 || (fds[2].revents & POLLIN))
                return;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
                if (n <= 0 || !SendAll(fds[1 - i].fd, QByteArray(buffer, n)))
                    return;
            }
        }
    }

    // Handles one proxied request, and the connection closes afterwards. Only the queue is
    // consulted for scripted replies. Otherwise the request is carried out against a real
    // upstream.
    void ServeProxy(int fd, const QByteArray& request)
    {
        const qsizetype lineEnd = request.indexOf("\r\n");
        const QList<QByteArray> parts = request.left(lineEnd).split(' ');
        // The request line must be method, target and version separated by single spaces.
        if (parts.size() != 3) {
            SendAll(fd, ReplyBytes(TFakeReply::WithStatus(400, "Bad Request")));
            return;
        }
        QByteArray expected;
        {
            std::lock_guard<std::mutex> lock(Mutex);
            expected = ProxyAuthorization;
        }
        // The header must appear exactly as "Proxy-Authorization: <value>" followed by CRLF. A
        // differently cased name or extra spaces fail and get the 407 challenge.
        if (!expected.isEmpty() &&
            !request.contains("\r\nProxy-Authorization: " + expected + "\r\n")) {
            TFakeReply challenge = TFakeReply::WithStatus(407, "Proxy Authentication Required");
            challenge.WithHeader("Proxy-Authenticate", "Basic realm=\"fake\"");
            SendAll(fd, ReplyBytes(challenge));
            return;
        }
        const QByteArray& method = parts[0];
        const QByteArray& target = parts[1];
        QByteArray host;
        quint16 port = 0;
        if (method == "CONNECT") {
            bool scripted = false;
            const TFakeReply reply = NextReply(scripted);
            // A queued reply takes the place of the tunnel, which lets tests script a proxy that
            // refuses or breaks.
            if (scripted) {
                Perform(fd, reply);
                return;
            }
            int upstream = -1;
            // CONNECT targets are host:port, and the port defaults to 443.
            if (SplitHostPort(target, host, port, 443))
                upstream = ConnectTo(host, port);
            if (upstream < 0) {
                SendAll(fd, ReplyBytes(TFakeReply::WithStatus(502, "Bad Gateway")));
                return;
            }
            // The tunnel starts only after the 200 reaches the client. From then on, bytes pass
            // through unread until either side closes.
            if (SendAll(fd, "HTTP/1.1 200 Connection established\r\n\r\n"))
                Relay(fd, upstream);
            ::close(upstream);
            return;
        }
        bool scripted = false;
        const TFakeReply reply = NextReply(scripted);
        if (scripted) {
            Perform(fd, reply);
            return;
        }
        const QByteArray scheme = "http://";
        if (!target.startsWith(scheme)) {
            SendAll(fd, ReplyBytes(TFakeReply::WithStatus(400, "Bad Request")));
            return;
        }
        const qsizetype pathStart = target.indexOf('/', scheme.size());
        const QByteArray authority =
            target.mid(scheme.size(), pathStart < 0 ? -1 : pathStart - scheme.size());
        const QByteArray path = pathStart < 0 ? QByteArray("/") : target.mid(pathStart);
        const int upstream = SplitHostPort(authority, host, port, 80) ? ConnectTo(host, port) : -1;
        if (upstream < 0) {
            SendAll(fd, ReplyBytes(TFakeReply::WithStatus(502, "Bad Gateway")));
            return;
        }
        // Credentials for the proxy end here, as with a real proxy.
        QByteArray headers = request.mid(lineEnd);
        const qsizetype credentials = headers.indexOf("\r\nProxy-Authorization: ");
        if (credentials >= 0)
            headers.remove(credentials, headers.indexOf("\r\n", credentials + 2) - credentials);
        // The headers, including the blank line and any body already read, follow unchanged. Only
        // the request line is rewritten.
        const QByteArray forwarded = method + ' ' + path + ' ' + parts[2] + headers;
        if (SendAll(upstream, forwarded))
            Relay(fd, upstream);
        ::close(upstream);
    }

    // Serves requests on one connection in a loop. Proxy mode and every reply that isn't
    // keep-alive end the loop after one answer.
    void Serve(int fd)
    {
        QByteArray pending;
        for (;;) {
            const QByteArray request = ReadRequest(fd, pending);
            if (request.isEmpty())
                break;
            Record(request);
            if (Mode == TFakeMode::Proxy) {
                ServeProxy(fd, request);
                break;
            }
            bool scripted = false;
            const TFakeReply reply = NextReply(scripted, request);
            bool keepAlive = false;
            {
                std::lock_guard<std::mutex> lock(Mutex);
                keepAlive = KeepAlive;
            }
            // Keep-alive is possible only when the reply's length is exact and known: a plain
            // answer with Content-Length, no declared length, not chunked, no pieces, and no
            // "connection: close" from the client. With SetKeepAlive(true), a Truncated reply
            // still closes its connection.
            keepAlive = keepAlive && reply.Action == TFakeReply::TAction::Answer &&
                        reply.SendLength && reply.DeclaredLength < 0 && !reply.Chunked &&
                        reply.Pieces.isEmpty() &&
                        !request.toLower().contains("\r\nconnection: close\r\n");
            Perform(fd, reply, keepAlive);
            if (!keepAlive)
                break;
        }
        linger how{};
        socklen_t size = sizeof how;
        // A reset connection is closed at once; a shutdown first would end it gracefully.
        if (::getsockopt(fd, SOL_SOCKET, SO_LINGER, &how, &size) != 0 || !how.l_onoff)
            ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    void Listen()
    {
        for (;;) {
            // Blocks until a connection arrives or the stop pipe fires. A stop ends the listener.
            if (!WaitReadable(ListenFd, -1))
                return;
            const int fd = ::accept(ListenFd, nullptr, nullptr);
            // A failed accept is skipped, and listening goes on.
            if (fd < 0)
                continue;
            std::lock_guard<std::mutex> lock(Mutex);
            ++Connections;
            // Threads of finished connections are joined here, so a long benchmark run
            // does not pile them up.
            for (auto it = Workers.begin(); it != Workers.end();) {
                if (it->Done->load()) {
                    it->Thread.join();
                    it = Workers.erase(it);
                } else {
                    ++it;
                }
            }
            auto done = std::make_shared<std::atomic<bool>>(false);
            // The worker captures this. The destructor joins every worker before TState is freed.
            Workers.push_back({std::thread([this, fd, done] {
                                   Serve(fd);
                                   done->store(true);
                               }),
                               done});
        }
    }
};

// Port 0 lets the kernel pick a free port, which getsockname then reads back. Any failure throws.
// TState lives on the heap, so the reference the listener thread holds stays valid for the
// object's life.
TFakeService::TFakeService(TFakeMode mode) : FState(std::make_unique<TState>())
{
    TState& s = *FState;
    s.Mode = mode;
    if (::pipe(s.StopPipe) != 0)
        throw std::runtime_error("fake service: pipe failed");
    s.ListenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(s.ListenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (s.ListenFd < 0 ||
        ::bind(s.ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s.ListenFd, 64) != 0 ||
        ::getsockname(s.ListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("fake service: cannot listen on 127.0.0.1");
    s.Port = ntohs(address.sin_port);
    // The listener starts last, after every field it reads is set.
    s.Listener = std::thread([&s] { s.Listen(); });
}

TFakeService::~TFakeService()
{
    TState& s = *FState;
    const char stop = 1;
    // One byte makes the stop pipe readable for good, which wakes the listener and every worker's
    // poll.
    if (::write(s.StopPipe[1], &stop, 1) != 1) {
        // The pipe is ours and empty: this does not fail.
    }
    // The listener is joined first so no new worker appears. The worker list is then moved out
    // under the lock and joined outside it.
    s.Listener.join();
    std::vector<TState::TWorker> workers;
    {
        std::lock_guard<std::mutex> lock(s.Mutex);
        workers.swap(s.Workers);
    }
    for (TState::TWorker& worker : workers)
        worker.Thread.join();
    ::close(s.ListenFd);
    ::close(s.StopPipe[0]);
    ::close(s.StopPipe[1]);
}

quint16 TFakeService::Port() const
{
    return FState->Port;
}

QByteArray TFakeService::BaseUrl() const
{
    // Always the numeric loopback address, with no trailing slash, so callers append paths
    // starting with "/".
    return "http://127.0.0.1:" + QByteArray::number(FState->Port);
}

void TFakeService::Enqueue(const TFakeReply& reply)
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    // First in, first out. A queued reply beats both the route and the default reply.
    FState->Queue.push_back(reply);
}

void TFakeService::SetDefaultReply(const TFakeReply& reply)
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    // Used when the queue is empty and no route is set. It is copied for each request and never
    // used up.
    FState->DefaultReply = reply;
}

void TFakeService::SetRoute(TFakeRoute route)
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    FState->Route = std::move(route);
}

void TFakeService::SetKeepAlive(bool keepAlive)
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    FState->KeepAlive = keepAlive;
}

void TFakeService::RequireProxyCredentials(const QByteArray& userName, const QByteArray& password)
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    // The stored value is "Basic " plus base64 of "user:password". ServeProxy compares the
    // request's header against it exactly.
    FState->ProxyAuthorization = "Basic " + (userName + ':' + password).toBase64();
}

QList<QByteArray> TFakeService::Requests() const
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    // A copy of every raw request, head and body, in arrival order.
    return FState->Requests;
}

int TFakeService::RequestCount() const
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    return int(FState->Requests.size());
}

int TFakeService::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    return FState->Connections;
}

bool TFakeService::WaitForRequests(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(FState->Mutex);
    // Returns false if fewer than count requests were recorded before the timeout. Record's notify
    // makes it recheck.
    return FState->Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return FState->Requests.size() >= count; });
}

void TFakeService::ClearRequests()
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    // Doesn't reset ConnectionCount and doesn't wake waiters.
    FState->Requests.clear();
}

namespace {

QString Decoded(QByteArray encoded)
{
    // '+' becomes a space before percent-decoding, so "a+b%2Bc" decodes to "a b+c".
    encoded.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
}

QString ValueIn(const QByteArray& pairs, const QByteArray& key)
{
    for (const QByteArray& pair : pairs.split('&')) {
        // The key is matched exactly and isn't decoded. The first matching pair wins. Without it,
        // the result is an empty QString.
        if (pair.startsWith(key + '='))
            return Decoded(pair.mid(key.size() + 1));
    }
    return QString();
}

QByteArray Target(const QByteArray& request)
{
    // The second space-separated field of the request line; empty when the line has fewer fields.
    const QList<QByteArray> parts = request.left(request.indexOf("\r\n")).split(' ');
    return parts.value(1);
}

QByteArray HostOf(const QByteArray& request)
{
    const qsizetype at = request.indexOf("\r\nHost: ");
    // 8 is the length of "\r\nHost: ". The match is case-sensitive.
    return at < 0 ? QByteArray() : request.mid(at + 8, request.indexOf("\r\n", at + 2) - at - 8);
}

} // namespace

QByteArray FakeRequest::Method(const QByteArray& request)
{
    // Everything up to the first space of the request.
    return request.left(request.indexOf(' '));
}

QByteArray FakeRequest::Path(const QByteArray& request)
{
    const QByteArray target = Target(request);
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

QByteArray FakeRequest::Body(const QByteArray& request)
{
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    // Everything after the first blank line; empty when the head never ends.
    return headEnd < 0 ? QByteArray() : request.mid(headEnd + 4);
}

QString FakeRequest::QueryValue(const QByteArray& request, const QByteArray& key)
{
    const QByteArray target = Target(request);
    const qsizetype query = target.indexOf('?');
    return query < 0 ? QString() : ValueIn(target.mid(query + 1), key);
}

QString FakeRequest::FormValue(const QByteArray& request, const QByteArray& key)
{
    return ValueIn(Body(request), key);
}

QString FakeTranslation(const QString& text)
{
    // Only the exact text "Hello" is special, so "hello" becomes "HELLO".
    if (text == QLatin1String("Hello"))
        return QStringLiteral("Bonjour");
    return text.toUpper();
}

TFakeRoute GoogleRoute()
{
    return [](const QByteArray& request) {
        const QByteArray path = FakeRequest::Path(request);
        QString text;
        if (FakeRequest::Method(request) == "GET" && path == "/translate_a/t") {
            if (QByteArray("http://").size() + HostOf(request).size() + Target(request).size() >
                2000)
                return TFakeReply::WithStatus(414, "Request-URI Too Large");
            text = FakeRequest::QueryValue(request, "text");
        } else if (FakeRequest::Method(request) == "POST" && path == "/translate_a/single") {
            text = FakeRequest::FormValue(request, "q");
            // Counted in code points, like the LibreTranslate fake's limit.
            if (text.toUcs4().size() > 5000)
                return TFakeReply::WithStatus(413, "Payload Too Large");
        } else {
            return TFakeReply::WithStatus(404, "Not Found");
        }
        // A line break comes back as the JSON escapes \r\n, as the service sends it.
        return TFakeReply::DjAnswer({FakeTranslation(text)});
    };
}

// The service is destroyed before returning, so the URL points at a port whose listener has
// already been closed.
QByteArray FakeServiceGoneUrl()
{
    const TFakeService gone;
    return gone.BaseUrl();
}
