#include "FakeService.h"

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

TFakeReply TFakeReply::Redirect(const QByteArray& location, int status)
{
    TFakeReply reply =
        WithStatus(status, status == 301 ? "Moved Permanently" : "Found", "<html>moved</html>");
    reply.WithHeader("Location", location);
    return reply;
}

TFakeReply TFakeReply::CloseWithoutAnswer()
{
    TFakeReply reply;
    reply.Action = TAction::CloseWithoutAnswer;
    return reply;
}

TFakeReply TFakeReply::Stall()
{
    TFakeReply reply;
    reply.Action = TAction::Stall;
    return reply;
}

TFakeReply TFakeReply::Truncated(const QByteArray& body, qint64 declaredLength)
{
    TFakeReply reply = Json(body);
    reply.DeclaredLength = declaredLength;
    return reply;
}

TFakeReply TFakeReply::Garbage(qint64 size)
{
    TFakeReply reply = Json(QByteArray());
    reply.FillerSize = size;
    return reply;
}

TFakeReply& TFakeReply::WithHeader(const QByteArray& name, const QByteArray& value)
{
    Headers.append(qMakePair(name, value));
    return *this;
}

TFakeReply& TFakeReply::WithDelay(int milliseconds)
{
    DelayMs = milliseconds;
    return *this;
}

namespace {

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
        const qint64 n = std::min<qint64>(piece.size(), size - sent);
        if (!SendAll(fd, piece.left(n)))
            return;
        sent += n;
    }
}

QByteArray ReplyBytes(const TFakeReply& reply)
{
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(reply.Status) + ' ' + reply.Reason + "\r\n";
    const qint64 length =
        reply.DeclaredLength >= 0 ? reply.DeclaredLength : reply.Body.size() + reply.FillerSize;
    if (reply.SendLength)
        bytes += "Content-Length: " + QByteArray::number(length) + "\r\n";
    bytes += "Connection: close\r\n";
    for (const auto& header : reply.Headers)
        bytes += header.first + ": " + header.second + "\r\n";
    bytes += "\r\n";
    bytes += reply.Body;
    return bytes;
}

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
    int StopPipe[2] = {-1, -1};
    quint16 Port = 0;
    std::thread Listener;

    mutable std::mutex Mutex;
    mutable std::condition_variable Changed;
    std::deque<TFakeReply> Queue;
    TFakeReply DefaultReply = TFakeReply::Json(R"({"sentences":[]})");
    QByteArray ProxyAuthorization; // expected "Basic ..." value, empty: none demanded
    QList<QByteArray> Requests;
    int Connections = 0;
    struct TWorker
    {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    std::vector<TWorker> Workers;

    // Waits until fd is readable or the service stops; false when it stops or time runs out.
    bool WaitReadable(int fd, int timeoutMs) const
    {
        pollfd fds[2] = {{fd, POLLIN, 0}, {StopPipe[0], POLLIN, 0}};
        const int n = ::poll(fds, 2, timeoutMs);
        return n > 0 && !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP));
    }

    bool Stopping() const
    {
        pollfd fd{StopPipe[0], POLLIN, 0};
        return ::poll(&fd, 1, 0) > 0;
    }

    // Reads up to the end of the request head; empty when the peer went away first.
    QByteArray ReadHead(int fd) const
    {
        QByteArray bytes;
        char buffer[16384];
        while (!bytes.contains("\r\n\r\n")) {
            if (!WaitReadable(fd, -1))
                return QByteArray();
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return QByteArray();
            bytes.append(buffer, n);
        }
        return bytes;
    }

    TFakeReply NextReply(bool& scripted)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        scripted = !Queue.empty();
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
        Changed.notify_all();
    }

    void Perform(int fd, const TFakeReply& reply) const
    {
        if (reply.DelayMs > 0) {
            pollfd stop{StopPipe[0], POLLIN, 0};
            if (::poll(&stop, 1, reply.DelayMs) > 0)
                return;
        }
        switch (reply.Action) {
        case TFakeReply::TAction::Answer:
            if (SendAll(fd, ReplyBytes(reply)))
                SendFiller(fd, reply.FillerSize);
            break;
        case TFakeReply::TAction::CloseWithoutAnswer:
            break;
        case TFakeReply::TAction::Stall: {
            // Silent until the client gives up or the service stops.
            char buffer[4096];
            while (WaitReadable(fd, -1) && ::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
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

    void ServeProxy(int fd, const QByteArray& request)
    {
        const qsizetype lineEnd = request.indexOf("\r\n");
        const QList<QByteArray> parts = request.left(lineEnd).split(' ');
        if (parts.size() != 3) {
            SendAll(fd, ReplyBytes(TFakeReply::WithStatus(400, "Bad Request")));
            return;
        }
        QByteArray expected;
        {
            std::lock_guard<std::mutex> lock(Mutex);
            expected = ProxyAuthorization;
        }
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
            if (scripted) {
                Perform(fd, reply);
                return;
            }
            int upstream = -1;
            if (SplitHostPort(target, host, port, 443))
                upstream = ConnectTo(host, port);
            if (upstream < 0) {
                SendAll(fd, ReplyBytes(TFakeReply::WithStatus(502, "Bad Gateway")));
                return;
            }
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
        const QByteArray forwarded = method + ' ' + path + ' ' + parts[2] + headers;
        if (SendAll(upstream, forwarded))
            Relay(fd, upstream);
        ::close(upstream);
    }

    void Serve(int fd)
    {
        const QByteArray request = ReadHead(fd);
        if (!request.isEmpty()) {
            Record(request);
            if (Mode == TFakeMode::Proxy) {
                ServeProxy(fd, request);
            } else {
                bool scripted = false;
                Perform(fd, NextReply(scripted));
            }
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    void Listen()
    {
        for (;;) {
            if (!WaitReadable(ListenFd, -1))
                return;
            const int fd = ::accept(ListenFd, nullptr, nullptr);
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
            Workers.push_back({std::thread([this, fd, done] {
                                   Serve(fd);
                                   done->store(true);
                               }),
                               done});
        }
    }
};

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
    s.Listener = std::thread([&s] { s.Listen(); });
}

TFakeService::~TFakeService()
{
    TState& s = *FState;
    const char stop = 1;
    if (::write(s.StopPipe[1], &stop, 1) != 1) {
        // The pipe is ours and empty: this does not fail.
    }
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
    return "http://127.0.0.1:" + QByteArray::number(FState->Port);
}

void TFakeService::Enqueue(const TFakeReply& reply)
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    FState->Queue.push_back(reply);
}

void TFakeService::SetDefaultReply(const TFakeReply& reply)
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    FState->DefaultReply = reply;
}

void TFakeService::RequireProxyCredentials(const QByteArray& userName, const QByteArray& password)
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    FState->ProxyAuthorization = "Basic " + (userName + ':' + password).toBase64();
}

QList<QByteArray> TFakeService::Requests() const
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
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
    return FState->Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return FState->Requests.size() >= count; });
}

void TFakeService::ClearRequests()
{
    std::lock_guard<std::mutex> lock(FState->Mutex);
    FState->Requests.clear();
}
