#pragma once

#include "CookieJar.h"
#include "ServiceProfile.h"
#include "TranslationFailure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <deque>
#include <map>
#include <memory>

struct THttpHeader
{
    QByteArray Name;
    QByteArray Value;
    bool operator==(const THttpHeader& other) const
    {
        return Name == other.Name && Value == other.Value;
    }
};

enum class THttpVersion
{
    Http10,
    Http11
};

enum class THttpMethod
{
    Get,
    Post
};

// Where requests go through: a proxy is used only when Server is not empty. With a user
// name, the credentials are offered to the proxy when it asks for them.
struct TProxySettings
{
    QString Server;
    int Port = 0;
    QString UserName;
    QString Password;
};

// One request as an engine describes it.
struct THttpRequest
{
    THttpMethod Method = THttpMethod::Get;
    QByteArray Url;             // absolute
    QList<THttpHeader> Headers; // in wire order; a Cookie line follows when cookies match
    QByteArray Body;            // sent with POST; its type is among the headers
    THttpVersion Version = THttpVersion::Http11;
    // A new connection, closed after the answer; otherwise an open connection to the same
    // server is used again when there is one.
    bool FreshConnection = true;
};

// What came back for one request: the answer's status line, status and body, or why there is
// no answer (Failure set). A status outside 200-299 is an answer, not a failure: engines read
// the bodies of refusals.
struct THttpAnswer
{
    std::optional<TTranslationFailure> Failure;
    int Status = 0;
    QByteArray StatusLine;
    QByteArray Body;

    bool Arrived() const { return !Failure.has_value(); }
    bool IsSuccess() const { return Arrived() && Status >= 200 && Status <= 299; }
};

// Bounds of every request, so that a silent, trickling or runaway server cannot hold the
// program for ever or fill its memory.
struct THttpLimits
{
    std::chrono::milliseconds Connect = TranslationService::ConnectTimeout;
    std::chrono::milliseconds Idle = TranslationService::IdleTimeout; // longest silence
    // An answer slower than LowSpeedBytes in any LowSpeedWindow is abandoned.
    qint64 LowSpeedBytes = TranslationService::LowSpeedBytes;
    std::chrono::seconds LowSpeedWindow = TranslationService::LowSpeedWindow;
    std::chrono::milliseconds Total = TranslationService::TotalTimeout; // the whole exchange
    qint64 MaxAnswerSize = TranslationService::MaxAnswerSize;
};

// Outcome of one GET of the designed kind: the body on success, else the message of the
// failure.
struct THttpResult
{
    bool Ok = false;
    QByteArray Body;
    QString ErrorMessage;
};

// The host of a base URL as a Host header names it, with the port when it is not the scheme's
// default.
QByteArray HostHeaderOf(const QByteArray& baseUrl);

// The HTTP client of the translation requests. It holds the proxy settings and the cookies of
// the run, and runs up to four requests at once over one multi handle; connections are kept
// for requests that allow it. Redirections are not followed.
//
// Waiting blocks its caller, but keeps processing events (paint, timers, posted events, a
// window's close box), so the window repaints and animations move; input from mouse and keys is
// held back until the busy caller is done (TBusyScope). Abandon(), called from such an event,
// ends every request under way at once.
class THttpClient
{
public:
    using TRequestId = int;
    static constexpr int MaxInFlight = 4;

    explicit THttpClient(
        QByteArray baseUrl = TranslationService::DefaultBaseUrl(),
        std::chrono::milliseconds connectTimeout = TranslationService::ConnectTimeout,
        std::chrono::milliseconds idleTimeout = TranslationService::IdleTimeout,
        qint64 maxAnswerSize = TranslationService::MaxAnswerSize);
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Header lines of the requests Get sends, in the order they go on the wire.
    QList<THttpHeader> RequestHeaders;
    THttpVersion HttpVersion = THttpVersion::Http11;
    TProxySettings Proxy;

    // Back to the client's own defaults: no header lines of ours.
    void ResetRequest() { RequestHeaders.clear(); }

    // Where the service is; engines form their URLs on it, tests point it at a fake.
    const QByteArray& BaseUrl() const { return FBaseUrl; }
    void SetBaseUrl(const QByteArray& baseUrl) { FBaseUrl = baseUrl; }
    // The base URL's host, with the port when it is not the scheme's default.
    QByteArray HostHeaderValue() const;
    std::chrono::milliseconds ConnectTimeout() const { return FLimits.Connect; }
    std::chrono::milliseconds IdleTimeout() const { return FLimits.Idle; }
    qint64 MaxAnswerSize() const { return FLimits.MaxAnswerSize; }
    const THttpLimits& Limits() const { return FLimits; }
    void SetLimits(const THttpLimits& limits) { FLimits = limits; }
    const THttpCookieJar& Cookies() const { return FCookies; }

    // True while a caller waits for answers; a second caller (from an event processed while
    // waiting) is told so instead of overlapping.
    bool IsBusy() const { return FBusy; }

    // Set-up: queues a request; it starts as soon as fewer than MaxInFlight run.
    TRequestId Submit(const THttpRequest& request);
    // Wait and result: waits for the next request to end and gives its answer. False when no
    // request is pending. After an answer whose failure is Cancelled the client may be gone:
    // the caller must not touch it again.
    bool WaitForAnswer(TRequestId& id, THttpAnswer& answer);
    // Ends every pending request; each is answered Cancelled.
    void Abandon();
    int PendingCount() const { return int(FQueued.size() + FActive.size() + FDone.size()); }

    // One request, start to end; Busy when another caller waits. Never throws.
    THttpAnswer Send(const THttpRequest& request);

    // One GET of the designed kind for an absolute URL: the header lines of RequestHeaders, a
    // fresh connection. Never throws.
    THttpResult Get(const QByteArray& url);

    // Marks the client busy for its lifetime; Acquired() is false when it already was.
    class TBusyScope
    {
    public:
        explicit TBusyScope(THttpClient& client);
        ~TBusyScope();
        TBusyScope(const TBusyScope&) = delete;
        TBusyScope& operator=(const TBusyScope&) = delete;
        bool Acquired() const { return FAcquired; }

    private:
        THttpClient& FClient;
        std::shared_ptr<bool> FAlive;
        bool FAcquired = false;
        std::unique_ptr<class TInputDeferral> FDeferral;
    };

    struct TTransfer; // one request under way

private:
    void StartQueued();
    void CollectFinished();
    void ExpireSilent();
    void Finish(TRequestId id, THttpAnswer answer);
    void PollNetwork();

    QByteArray FBaseUrl;
    THttpLimits FLimits;
    THttpCookieJar FCookies;
    bool FBusy = false;
    TRequestId FNextId = 1;
    void* FMulti = nullptr; // CURLM*, made at the first request
    std::deque<std::pair<TRequestId, THttpRequest>> FQueued;
    std::map<TRequestId, std::unique_ptr<TTransfer>> FActive;
    std::deque<std::pair<TRequestId, THttpAnswer>> FDone;
    // Cleared when the client is destroyed, so a wait whose event processing ran the client's
    // destruction (a posted event closing the window) does not touch it afterwards.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// Messages of the failures the client reports itself.
namespace HttpMessages {
inline const QString ClosedGracefully = QStringLiteral("Connection Closed Gracefully.");
inline const QString ReadTimedOut = QStringLiteral("Read timed out.");
inline const QString Busy = QStringLiteral("A translation request is already in progress.");
inline const QString ClientGone = QStringLiteral("The request was cancelled.");
QString AnswerTooLarge(qint64 limit);
} // namespace HttpMessages
