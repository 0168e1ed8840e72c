#pragma once

// A stand-in for the translation service, for tests and benchmarks.
//
// TFakeService listens on 127.0.0.1 (a free port) on a thread of its own, so it answers
// whether or not the caller's event loop runs. Every request it receives is recorded as the
// raw bytes that arrived, and answered from a script: the replies queued with Enqueue, in
// order, then the default reply.
//
//     TFakeService service;
//     service.Enqueue(TFakeReply::Json(R"({"sentences":[{"trans":"Bonjour"}]})"));
//     THttpClient http(service.BaseUrl());
//     ... RequestTranslation(http, ...) ...
//     QCOMPARE(service.Requests().at(0), expectedBytes);
//
// In proxy mode it acts as an HTTP proxy: a request with an absolute URL is answered from the
// script when a reply is queued and is otherwise forwarded to the host of its URL (request
// line in origin form, headers unchanged) with the answer relayed back; CONNECT opens a
// tunnel. It can demand Basic credentials first (407 until they match).
//
// Connections are closed after each answer, unless keep-alive is on (SetKeepAlive): then a
// connection serves one request after another until the client closes it or asks for close.
//
// A route (SetRoute) answers every request the queue does not: a function of the request's
// bytes. GoogleRoute() is a small stand-in for Google's service that "translates" the text of
// the designed request and of the current web request (POST /translate_a/single, dj=1).

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Hostile answers (Raw, Reset, BadChunk, HugeHead, cookies in bulk with Set-Cookie headers,
// trickles, control characters in a body) are made from the same replies.
struct TFakeReply
{
    enum class TAction
    {
        Answer,             // status line, headers, body
        CloseWithoutAnswer, // read the request, then close
        Stall,              // read the request, then keep the connection open, silent
        Raw,                // read the request, send Body as it stands (no head of ours), close
        Reset,              // read the request, then reset the connection (TCP RST)
    };
    TAction Action = TAction::Answer;
    int Status = 200;
    QByteArray Reason = "OK";
    QList<QPair<QByteArray, QByteArray>> Headers; // sent after Content-Length and Connection
    QByteArray Body;
    // Content-Length announced; -1: the size of Body. A larger value makes a truncated
    // answer: the connection closes after Body.
    qint64 DeclaredLength = -1;
    bool SendLength = true; // false: no Content-Length, the body ends when the connection does
    int DelayMs = 0;        // wait before answering
    // Bytes of filler (binary, zero bytes included) sent after Body and counted in the
    // announced length. They are sent piece by piece as the client takes them, never held in
    // memory whole, so an answer of any size costs little.
    qint64 FillerSize = 0;
    // Milliseconds between the bytes of Body (0: all at once): a trickling server.
    int TrickleMs = 0;
    // Sent after Body one at a time, PieceMs apart: a server that writes its answer as it goes
    // (server-sent events). Then the connection closes, or stays open and silent (StallAfter).
    QList<QByteArray> Pieces;
    int PieceMs = 0;
    bool StallAfter = false;
    // The body in the chunked transfer coding (no Content-Length), each piece a chunk; the last
    // chunk is left out when CutAfterPieces is set, so the answer ends before its end.
    bool Chunked = false;
    bool CutAfterPieces = false;

    static TFakeReply Json(const QByteArray& body); // 200, application/json; charset=UTF-8
    static TFakeReply WithStatus(int status, const QByteArray& reason,
                                 const QByteArray& body = QByteArray());
    static TFakeReply Redirect(const QByteArray& location, int status = 302);
    static TFakeReply CloseWithoutAnswer();
    static TFakeReply Stall();
    // Hostile answers: bytes that are not HTTP, any head or chunking a test writes itself.
    static TFakeReply Raw(const QByteArray& bytes);
    static TFakeReply Reset();
    // 200 with a JSON body in chunked transfer coding, one chunk's length line replaced.
    static TFakeReply BadChunk();
    // 200 whose head holds more than `size` bytes of header lines.
    static TFakeReply HugeHead(qint64 size);
    static TFakeReply Truncated(const QByteArray& body, qint64 declaredLength);
    static TFakeReply Garbage(qint64 size); // 200 with `size` bytes of filler
    // 200 with the body sent one byte every intervalMs.
    static TFakeReply Trickle(const QByteArray& body, int intervalMs);
    // Google's answer to a client it has blocked: 429 with its "unusual traffic" HTML page.
    static TFakeReply UnusualTraffic(int status = 429);
    // The answer of the current web request (dj=1) with these translated pieces.
    static TFakeReply DjAnswer(const QStringList& pieces);

    TFakeReply& WithHeader(const QByteArray& name, const QByteArray& value);
    TFakeReply& WithDelay(int milliseconds);
};

Q_DECLARE_METATYPE(TFakeReply)

// Answers that break off or are no HTTP, by name: bytes that are not HTTP, headers over 300 KB,
// a bad chunk length, a reset after the request.
QList<QPair<QByteArray, TFakeReply>> BrokenAnswers();

// Reading a recorded request.
namespace FakeRequest {
QByteArray Method(const QByteArray& request);
QByteArray Path(const QByteArray& request); // without the query
QByteArray Body(const QByteArray& request);
// A value of the query or of a form body, percent-decoded ('+' is a blank).
QString QueryValue(const QByteArray& request, const QByteArray& key);
QString FormValue(const QByteArray& request, const QByteArray& key);
} // namespace FakeRequest

using TFakeRoute = std::function<TFakeReply(const QByteArray& request)>;

// The base URL of a fake service that has just stopped: nothing listens at its port.
QByteArray FakeServiceGoneUrl();

// The fake's translation of a text: "Hello" is "Bonjour", any other text its upper case.
QString FakeTranslation(const QString& text);

// Google's service in small: GET /translate_a/t (text in the query, refused with 414 when the
// URL is over 2000 bytes) and POST /translate_a/single (text in the body, refused with 413
// over 5000 characters) answer with FakeTranslation of the text; line breaks come back
// escaped, as the service sends them. Anything else is 404.
TFakeRoute GoogleRoute();

enum class TFakeMode
{
    Service,
    Proxy
};

class TFakeService
{
public:
    explicit TFakeService(TFakeMode mode = TFakeMode::Service);
    ~TFakeService(); // closes every connection, stalled ones included, and stops the thread
    TFakeService(const TFakeService&) = delete;
    TFakeService& operator=(const TFakeService&) = delete;

    quint16 Port() const;
    QByteArray BaseUrl() const; // "http://127.0.0.1:<port>"

    void Enqueue(const TFakeReply& reply);
    // The reply once the queue is empty; at first 200 with {"sentences":[]}.
    void SetDefaultReply(const TFakeReply& reply);
    // Answers requests when the queue is empty, instead of the default reply.
    void SetRoute(TFakeRoute route);
    void SetKeepAlive(bool keepAlive);
    // Proxy mode: answer 407 with a Basic challenge until a request carries these.
    void RequireProxyCredentials(const QByteArray& userName, const QByteArray& password);

    QList<QByteArray> Requests() const; // raw bytes of each request, in arrival order
    int RequestCount() const;
    int ConnectionCount() const; // connections accepted so far
    bool WaitForRequests(int count, int timeoutMs) const;
    void ClearRequests();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
