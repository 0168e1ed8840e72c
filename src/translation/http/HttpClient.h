#pragma once

#include "CookieJar.h"
#include "HttpTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>

class TSocketWatch;
struct THttpTransfer; // one request under way

// The HTTP client of the translation requests. It holds the proxy settings and the cookies of
// the run, and runs up to four requests at once over one multi handle; connections are kept
// for requests that allow it. Redirections are not followed.
//
// Two ways to wait. Blocking (WaitForAnswer, Send, Get): the caller waits, but events keep
// being processed (paint, timers, posted events, a window's close box), so the window repaints
// and animations move; input from mouse and keys is held back until a busy caller is done
// (TBusyScope with TBusyInput::Deferred). Abandon(), called from such an event, ends every
// request under way at once. From the event loop (SetAnswerArrived, TakeAnswer): nothing
// waits; the event loop advances the requests whenever their sockets are ready and says when an
// answer has arrived. One client serves one way at a time; the busy mark keeps callers apart.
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
    // Ends one pending request, wherever it is (queued, under way, answered but not taken);
    // it is never answered. An unknown id is ignored.
    void Cancel(TRequestId id);

    // From the event loop: advances the requests without waiting, and gives the next answer
    // when one has arrived. False when none has (yet).
    bool TakeAnswer(TRequestId& id, THttpAnswer& answer);
    // From the event loop: while `arrived` is set and requests are pending, the thread's event
    // loop advances them whenever their sockets are ready (or libcurl's time-out, and at least
    // every 20 ms) and calls `arrived` whenever an answer is there to be taken with
    // TakeAnswer (it is called again while one is left).
    // An empty function stops it. The function may submit, cancel and take answers.
    void SetAnswerArrived(std::function<void()> arrived);
    int PendingCount() const { return int(FQueued.size() + FActive.size() + FDone.size()); }

    // One request, start to end; Busy when another caller waits. Never throws.
    THttpAnswer Send(const THttpRequest& request);

    // One GET of the designed kind for an absolute URL: the header lines of RequestHeaders, a
    // fresh connection. Never throws.
    THttpResult Get(const QByteArray& url);

    // What happens to input from the window system while a caller holds the client busy: held
    // back until it is done (a caller that blocks), or handled as usual (a caller driven from
    // the event loop).
    enum class TBusyInput
    {
        Deferred,
        Handled
    };

    // Marks the client busy for its lifetime; Acquired() is false when it already was.
    class TBusyScope
    {
    public:
        explicit TBusyScope(THttpClient& client, TBusyInput input = TBusyInput::Deferred);
        ~TBusyScope();
        TBusyScope(const TBusyScope&) = delete;
        TBusyScope& operator=(const TBusyScope&) = delete;
        bool Acquired() const { return FAcquired; }
        // False once the client has been destroyed.
        bool ClientAlive() const { return *FAlive; }

    private:
        THttpClient& FClient;
        std::shared_ptr<bool> FAlive;
        bool FAcquired = false;
        std::unique_ptr<class TInputDeferral> FDeferral;
    };

private:
    void StartQueued();
    void CollectFinished();
    void ExpireSilent();
    void Finish(TRequestId id, THttpAnswer answer);
    void PollNetwork();
    void Advance();
    void AdvanceWithoutWaiting();
    bool TakeDone(TRequestId& id, THttpAnswer& answer);
    void Pump();
    void SchedulePump();

    QByteArray FBaseUrl;
    THttpLimits FLimits;
    THttpCookieJar FCookies;
    bool FBusy = false;
    TRequestId FNextId = 1;
    void* FMulti = nullptr; // CURLM*, made at the first request
    std::deque<std::pair<TRequestId, THttpRequest>> FQueued;
    std::map<TRequestId, std::unique_ptr<THttpTransfer>> FActive;
    std::deque<std::pair<TRequestId, THttpAnswer>> FDone;
    std::function<void()> FArrived;
    std::unique_ptr<TSocketWatch> FWatch; // made at the first use from the event loop
    // Cleared when the client is destroyed, so a wait whose event processing ran the client's
    // destruction (a posted event closing the window) does not touch it afterwards.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
