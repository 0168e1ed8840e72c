#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

// What requests driven from the event loop wait for, watched by the thread's event loop: the
// sockets a libcurl multi handle reads from or writes to, and its own next time-out. `Ready`
// is called as soon as one of them is due, so an answer is taken up the moment it arrives,
// and the program does nothing while the service thinks. Watch is called again after each
// step of the transfers, since the sockets they use change.
class TSocketWatch
{
public:
    explicit TSocketWatch(std::function<void()> ready);
    ~TSocketWatch();
    TSocketWatch(const TSocketWatch&) = delete;
    TSocketWatch& operator=(const TSocketWatch&) = delete;

    // Follows the sockets and the time-out of the multi handle (a CURLM*), waking at the
    // latest after `longest`: also the step for sockets that a set of descriptors cannot hold.
    void Watch(void* multi, std::chrono::milliseconds longest);
    // Wakes from the event loop at once: there is work without waiting for the network.
    void WakeSoon();
    // Wakes from the event loop after `pause`, whatever the sockets do meanwhile.
    void WakeAfter(std::chrono::milliseconds pause);
    // Watches nothing more.
    void Stop();

private:
    using TNotifiers = std::map<int, std::unique_ptr<QSocketNotifier>>;
    void Follow(TNotifiers& notifiers, const void* wanted, int highest, int type);

    std::function<void()> FReady;
    TNotifiers FReading;
    TNotifiers FWriting;
    QTimer FTimer;
};
