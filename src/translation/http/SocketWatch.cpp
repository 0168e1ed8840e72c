/*
 * Drives a libcurl multi handle from Qt's event loop. Watch asks libcurl which descriptors it
 * waits on and keeps one QSocketNotifier per socket and direction. A single-shot timer is set to
 * libcurl's own time-out or to the caller's limit, whichever comes first. Any notifier firing or
 * the timer running out calls the same ready callback. Stop drops the timer and every notifier.
 */
#define CURL_DISABLE_TYPECHECK
#include "SocketWatch.h"

#include "CurlLibrary.h"

#include <QSocketNotifier>
#include <curl/curl.h>
#include <sys/select.h>

TSocketWatch::TSocketWatch(std::function<void()> ready) : FReady(std::move(ready))
{
    FTimer.setSingleShot(true);
    // A precise timer keeps libcurl's millisecond time-outs close to their due time.
    FTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { FReady(); });
}

TSocketWatch::~TSocketWatch() = default;

void TSocketWatch::Watch(void* multi, std::chrono::milliseconds longest)
{
    fd_set reading, writing, failing;
    FD_ZERO(&reading);
    FD_ZERO(&writing);
    FD_ZERO(&failing);
    int highest = -1;
    // On failure no socket is followed: both maps are emptied below, and only the timer still
    // wakes.
    if (curl_multi_fdset(static_cast<CURLM*>(multi), &reading, &writing, &failing, &highest) !=
        CURLM_OK)
        highest = -1;
    Follow(FReading, &reading, highest, QSocketNotifier::Read);
    Follow(FWriting, &writing, highest, QSocketNotifier::Write);
    long due = -1; // libcurl's next time-out; -1: none of its own
    curl_multi_timeout(static_cast<CURLM*>(multi), &due);
    auto wait = longest;
    // For example, a due of 200 with a longest of 1000 waits 200 ms.
    if (due >= 0)
        wait = std::min(wait, std::chrono::milliseconds(due));
    // Restarting the single-shot timer replaces any earlier deadline, so only the latest call
    // counts.
    FTimer.start(wait);
}

void TSocketWatch::WakeSoon()
{
    // A zero interval fires on the event loop's next pass, not from within this call.
    FTimer.start(0);
}

void TSocketWatch::WakeAfter(std::chrono::milliseconds pause)
{
    FTimer.start(pause);
}

void TSocketWatch::Stop()
{
    FTimer.stop();
    Follow(FReading, nullptr, -1, QSocketNotifier::Read);
    Follow(FWriting, nullptr, -1, QSocketNotifier::Write);
}

void TSocketWatch::Follow(TNotifiers& notifiers, const void* wanted, int highest, int type)
{
    const auto* set = static_cast<const fd_set*>(wanted);
    for (auto it = notifiers.begin(); it != notifiers.end();) {
        // A notifier whose socket is still wanted is kept, so it is not torn down and built again
        // on every step.
        if (set && it->first <= highest && FD_ISSET(it->first, set)) {
            ++it;
            continue;
        }
        // Also from the notifier's own signal: Qt's dispatch allows a notifier to go then.
        it = notifiers.erase(it);
    }
    for (int socket = 0; set && socket <= highest; ++socket) {
        // The count check keeps a socket that is already followed from getting a second notifier.
        if (!FD_ISSET(socket, set) || notifiers.count(socket))
            continue;
        auto notifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Type(type));
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { FReady(); });
        notifiers.emplace(socket, std::move(notifier));
    }
}
