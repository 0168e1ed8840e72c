/*
 * Runs HTTP requests through one libcurl multi handle: Submit queues a request, StartQueued moves
 * up to MaxInFlight of them into active transfers, and CollectFinished and ExpireSilent turn
 * finished or silent transfers into answers that wait, first in first out, until taken. Callers
 * take them by blocking (Send, WaitForAnswer, which keep Qt's event loop running), by polling
 * (TakeAnswer), or through the SetAnswerArrived callback that a TSocketWatch drives. Cookies from
 * each finished transfer go into the jar and out with later requests, and a shared alive flag lets
 * loops and callbacks notice the client being destroyed under them.
 */
#include "HttpClient.h"

#include "CurlLibrary.h"
#include "HttpTransfer.h"
#include "InputDeferral.h"
#include "SocketWatch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QUrl>
#include <algorithm>
#include <mutex>

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for network activity lasts before events are processed again.
constexpr std::chrono::milliseconds PumpInterval{20};
// How soon a caller that left answers untaken is told of them again.
constexpr std::chrono::milliseconds AnswersLeftStep{2};

// Runs once per process, and only after LoadCurl succeeded, since StartQueued calls it after that
// check.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* multi)
{
    return static_cast<CURLM*>(multi);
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

THttpAnswer FailedAnswer(TFailureKind kind, const QString& detail)
{
    THttpAnswer answer;
    TTranslationFailure failure;
    failure.Kind = kind;
    failure.Detail = detail;
    answer.Failure = failure;
    return answer;
}

} // namespace

QString HttpMessages::AnswerTooLarge(qint64 limit)
{
    return QStringLiteral("The answer is larger than %1 bytes.").arg(limit);
}

THttpClient::THttpClient(QByteArray baseUrl, std::chrono::milliseconds connectTimeout,
                         std::chrono::milliseconds idleTimeout, qint64 maxAnswerSize)
    : FBaseUrl(std::move(baseUrl))
{
    // These limits go to every transfer's setup and to the reading of its answer.
    FLimits.Connect = connectTimeout;
    FLimits.Idle = idleTimeout;
    FLimits.MaxAnswerSize = maxAnswerSize;
}

// The alive flag goes false first so any wait loop, pump or busy scope still on the stack sees the
// client gone; the watch goes before the handles so it calls Pump no more, and each active handle
// leaves the multi handle before that is cleaned up.
THttpClient::~THttpClient()
{
    *FAlive = false;
    FWatch.reset();
    for (auto& [id, transfer] : FActive)
        curl_multi_remove_handle(Multi(FMulti), transfer->Easy.get());
    FActive.clear();
    if (FMulti)
        curl_multi_cleanup(Multi(FMulti));
}

QByteArray HostHeaderOf(const QByteArray& baseUrl)
{
    const QUrl url(QString::fromLatin1(baseUrl));
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    if (url.port() != -1 && url.port() != defaultPort)
        host += ':' + QByteArray::number(url.port());
    return host;
}

QByteArray THttpClient::HostHeaderValue() const
{
    return HostHeaderOf(FBaseUrl);
}

THttpClient::TRequestId THttpClient::Submit(const THttpRequest& request)
{
    // The request only waits in the queue until a pump or a wait starts it.
    const TRequestId id = FNextId++;
    FQueued.emplace_back(id, request);
    SchedulePump();
    return id;
}

void THttpClient::Finish(TRequestId id, THttpAnswer answer)
{
    FDone.emplace_back(id, std::move(answer));
}

void THttpClient::StartQueued()
{
    // libcurl and its TLS library are opened and set up at the first request, not at start-up.
    if (QString error; !LoadCurl(&error)) {
        // Without libcurl every queued request finishes Unreachable with the reason the library
        // could not be opened.
        while (!FQueued.empty()) {
            Finish(FQueued.front().first, FailedAnswer(TFailureKind::Unreachable, error));
            FQueued.pop_front();
        }
        return;
    }
    InitCurlOnce();
    // The multi handle is made at the first start; a failure throws, and Send or
    // AdvanceWithoutWaiting turn that into Unreachable answers.
    if (!FMulti) {
        FMulti = curl_multi_init();
        if (!FMulti)
            throw std::bad_alloc();
    }
    while (!FQueued.empty() && int(FActive.size()) < MaxInFlight) {
        auto [id, request] = std::move(FQueued.front());
        FQueued.pop_front();
        auto transfer = std::make_unique<THttpTransfer>();
        transfer->Request = std::move(request);
        try {
            const QUrl url(QString::fromLatin1(transfer->Request.Url));
            // The Cookie line is built per request from its own scheme, host and path, so a secure
            // cookie never goes over http.
            const QByteArray cookies = FCookies.HeaderValue(url.scheme() == QLatin1String("https"),
                                                            url.host(QUrl::FullyEncoded).toLatin1(),
                                                            RequestPath(url), NowSeconds());
            if (auto failure = SetUpTransfer(*transfer, Proxy, FLimits, cookies)) {
                THttpAnswer answer;
                answer.Failure = failure;
                Finish(id, answer);
                continue;
            }
            // A failure of setup or of adding the handle finishes only this request, and its
            // transfer is freed as the loop goes on; it joins FActive only once added.
            if (curl_multi_add_handle(Multi(FMulti), transfer->Easy.get()) != CURLM_OK)
                throw std::bad_alloc();
        } catch (const std::exception& error) {
            Finish(id,
                   FailedAnswer(TFailureKind::Unreachable, QString::fromLocal8Bit(error.what())));
            continue;
        }
        FActive.emplace(id, std::move(transfer));
    }
}

void THttpClient::CollectFinished()
{
    int running = 0;
    // One perform call drives every active transfer; each finished one is then found by its easy
    // handle.
    curl_multi_perform(Multi(FMulti), &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(FMulti), &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        const auto found = std::find_if(FActive.begin(), FActive.end(), [&](const auto& entry) {
            return entry.second->Easy.get() == message->easy_handle;
        });
        if (found == FActive.end())
            continue;
        const CURLcode code = message->data.result;
        THttpTransfer& transfer = *found->second;
        // The handle leaves the multi handle before its cookies and answer are read; the cookie
        // list libcurl hands out is the caller's to free, so it is freed once its lines are
        // copied.
        curl_multi_remove_handle(Multi(FMulti), transfer.Easy.get());
        curl_slist* received = nullptr;
        if (curl_easy_getinfo(transfer.Easy.get(), CURLINFO_COOKIELIST, &received) == CURLE_OK &&
            received) {
            QList<QByteArray> lines;
            for (curl_slist* item = received; item; item = item->next)
                lines.append(QByteArray(item->data));
            curl_slist_free_all(received);
            FCookies.Store(lines, NowSeconds());
        }
        Finish(found->first, TransferAnswer(transfer, code, FLimits));
        FActive.erase(found);
    }
}

void THttpClient::ExpireSilent()
{
    const auto now = Clock::now();
    for (auto it = FActive.begin(); it != FActive.end();) {
        // Only silence counts, not total time: with Idle at 30 s a stream whose last byte came 31
        // s ago fails TimedOut, while one still sending after minutes goes on.
        if (now - it->second->LastByte < FLimits.Idle) {
            ++it;
            continue;
        }
        curl_multi_remove_handle(Multi(FMulti), it->second->Easy.get());
        Finish(it->first, FailedAnswer(TFailureKind::TimedOut, HttpMessages::ReadTimedOut));
        it = FActive.erase(it);
    }
}

void THttpClient::PollNetwork()
{
    // Waits at most PumpInterval, cut to one millisecond past the nearest idle deadline so
    // ExpireSilent finds it passed: Idle 30000 ms and 29995 ms of silence give a 6 ms wait; a
    // passed deadline gives 0.
    auto wait = PumpInterval;
    const auto now = Clock::now();
    for (const auto& [id, transfer] : FActive) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            FLimits.Idle - (now - transfer->LastByte));
        wait = std::min(wait, left + std::chrono::milliseconds(1));
    }
    wait = std::max(wait, std::chrono::milliseconds(0));
    curl_multi_poll(Multi(FMulti), nullptr, 0, int(wait.count()), nullptr);
}

void THttpClient::Advance()
{
    // StartQueued runs again at the end to fill the slots that finished or expired transfers freed
    // in this round.
    StartQueued();
    CollectFinished();
    ExpireSilent();
    StartQueued();
}

bool THttpClient::TakeDone(TRequestId& id, THttpAnswer& answer)
{
    if (FDone.empty())
        return false;
    id = FDone.front().first;
    answer = std::move(FDone.front().second);
    FDone.pop_front();
    return true;
}

bool THttpClient::WaitForAnswer(TRequestId& id, THttpAnswer& answer)
{
    // The copied flag outlives the client, so after processEvents the loop can tell whether the
    // client was destroyed, and then answers Cancelled with id 0 without touching members.
    const std::shared_ptr<bool> alive = FAlive;
    for (;;) {
        if (TakeDone(id, answer))
            return true;
        // False only when nothing is done, queued or active.
        if (FQueued.empty() && FActive.empty())
            return false;
        Advance();
        if (!FDone.empty())
            continue;
        // A busy caller holds input back itself (TBusyScope); the window system's close box
        // then still reaches the window.
        QCoreApplication::processEvents(FBusy ? QEventLoop::AllEvents
                                              : QEventLoop::ExcludeUserInputEvents);
        if (!*alive) {
            id = 0;
            answer = FailedAnswer(TFailureKind::Cancelled, HttpMessages::ClientGone);
            return true;
        }
        // Polls only when nothing arrived during event processing and some transfer runs; with
        // only queued requests the loop goes round to start them.
        if (!FDone.empty() || FActive.empty())
            continue;
        PollNetwork();
    }
}

void THttpClient::AdvanceWithoutWaiting()
{
    // Does nothing while answers wait to be taken, so a caller that leaves answers untaken does
    // not drive the network further.
    if (!FDone.empty() || (FQueued.empty() && FActive.empty()))
        return;
    try {
        Advance();
    } catch (const std::exception& error) { // no multi handle: nothing can go out
        // Only queued requests are finished here; active ones stay as they are.
        for (auto& [id, request] : FQueued)
            Finish(id,
                   FailedAnswer(TFailureKind::Unreachable, QString::fromLocal8Bit(error.what())));
        FQueued.clear();
    }
}

bool THttpClient::TakeAnswer(TRequestId& id, THttpAnswer& answer)
{
    AdvanceWithoutWaiting();
    return TakeDone(id, answer);
}

void THttpClient::SetAnswerArrived(std::function<void()> arrived)
{
    // An empty function stops the watch; a set one starts it when anything is pending.
    FArrived = std::move(arrived);
    SchedulePump();
}

void THttpClient::SchedulePump()
{
    // Without a callback or with nothing pending the watch is stopped, so Pump runs only for a
    // listener with work.
    if (!FArrived || PendingCount() == 0) {
        if (FWatch)
            FWatch->Stop();
        return;
    }
    if (!FWatch)
        FWatch = std::make_unique<TSocketWatch>([this] { Pump(); });
    // An answer to hand on, or a request that can start: at once. Else the network's turn.
    if (!FDone.empty() || (!FQueued.empty() && int(FActive.size()) < MaxInFlight))
        FWatch->WakeSoon();
    else
        FWatch->Watch(FMulti, PumpInterval);
}

void THttpClient::Pump()
{
    AdvanceWithoutWaiting();
    if (!FDone.empty() && FArrived) {
        // The flag and the callback are copied first because the callback may destroy the client
        // or replace itself.
        const std::shared_ptr<bool> alive = FAlive;
        const std::function<void()> arrived = FArrived;
        arrived();
        if (!*alive)
            return;
        // Answers the caller left for later: told again after a short pause, not at once and
        // over and over.
        if (!FDone.empty() && FArrived) {
            FWatch->Stop(); // nothing advances while answers wait to be taken
            FWatch->WakeAfter(AnswersLeftStep);
            return;
        }
    }
    SchedulePump();
}

void THttpClient::Cancel(TRequestId id)
{
    // The id is dropped from each of the three lists, so no answer comes for it afterwards.
    const auto queued = std::find_if(FQueued.begin(), FQueued.end(),
                                     [id](const auto& entry) { return entry.first == id; });
    if (queued != FQueued.end())
        FQueued.erase(queued);
    const auto active = FActive.find(id);
    if (active != FActive.end()) {
        curl_multi_remove_handle(Multi(FMulti), active->second->Easy.get());
        FActive.erase(active);
    }
    const auto done = std::find_if(FDone.begin(), FDone.end(),
                                   [id](const auto& entry) { return entry.first == id; });
    if (done != FDone.end())
        FDone.erase(done);
    SchedulePump();
}

void THttpClient::Abandon()
{
    // Every outstanding request finishes Cancelled, so a waiting Send or WaitForAnswer gets an
    // answer and stops.
    for (auto& [id, transfer] : FActive) {
        curl_multi_remove_handle(Multi(FMulti), transfer->Easy.get());
        Finish(id, FailedAnswer(TFailureKind::Cancelled, HttpMessages::ClientGone));
    }
    FActive.clear();
    for (auto& [id, request] : FQueued)
        Finish(id, FailedAnswer(TFailureKind::Cancelled, HttpMessages::ClientGone));
    FQueued.clear();
    SchedulePump();
}

THttpClient::TBusyScope::TBusyScope(THttpClient& client, TBusyInput input)
    : FClient(client), FAlive(client.FAlive), FAcquired(!client.FBusy)
{
    if (FAcquired) {
        FClient.FBusy = true;
        if (input == TBusyInput::Deferred)
            FDeferral = std::make_unique<TInputDeferral>();
    }
}

THttpClient::TBusyScope::~TBusyScope()
{
    // The flag check keeps a scope that outlives its client from writing into it; held-back input
    // is released only after FBusy is cleared.
    if (FAcquired && *FAlive)
        FClient.FBusy = false;
    FDeferral.reset(); // the input held back is handled now
}

THttpAnswer THttpClient::Send(const THttpRequest& request)
{
    const TBusyScope busy(*this);
    // A second Send while one runs is refused as Busy instead of nesting.
    if (!busy.Acquired())
        return FailedAnswer(TFailureKind::Busy, HttpMessages::Busy);
    try {
        const TRequestId sent = Submit(request);
        TRequestId id = 0;
        THttpAnswer answer;
        // Answers to other requests taken meanwhile are dropped; any Cancelled answer ends the
        // wait, since Abandon and destruction cancel every request. False means the request was
        // removed, as Cancel does.
        while (WaitForAnswer(id, answer)) {
            if (id == sent || (answer.Failure && answer.Failure->Kind == TFailureKind::Cancelled))
                return answer;
        }
        return FailedAnswer(TFailureKind::Cancelled, HttpMessages::ClientGone);
    } catch (const std::exception& error) {
        return FailedAnswer(TFailureKind::Unreachable, QString::fromLocal8Bit(error.what()));
    }
}

THttpResult THttpClient::Get(const QByteArray& url)
{
    THttpRequest request;
    request.Url = url;
    // Headers and version come from the client's fields, which PrepareRequestHeaders sets.
    request.Headers = RequestHeaders;
    request.Version = HttpVersion;
    const THttpAnswer answer = Send(request);
    THttpResult result;
    if (answer.IsSuccess()) {
        result.Ok = true;
        result.Body = answer.Body;
    } else if (answer.Failure) {
        result.ErrorMessage = answer.Failure->Detail;
    } else {
        // A refusal without a failure reports its status line, or "HTTP status 404" when the line
        // is empty.
        result.ErrorMessage = answer.StatusLine.isEmpty()
                                  ? QStringLiteral("HTTP status %1").arg(answer.Status)
                                  : QString::fromLatin1(answer.StatusLine);
    }
    return result;
}
