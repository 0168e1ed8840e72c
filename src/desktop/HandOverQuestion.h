#pragma once

#include "DesktopService.h"

#include <QDBusConnection>
#include <thread>

// A start's question to the session bus, asked on a thread of its own: is the program already
// running, and if so, will it take this start's request? Connecting to the bus and asking take
// round trips to the bus daemon, which the making of the window overlaps; the answer is waited
// for before the window shows.
class THandOverQuestion
{
public:
    explicit THandOverQuestion(const TProgramRequest& request, int timeoutMs = 800);
    ~THandOverQuestion();
    THandOverQuestion(const THandOverQuestion&) = delete;
    THandOverQuestion& operator=(const THandOverQuestion&) = delete;

    // Waits for the answer; asked again, returns it at once.
    THandOver Answer();
    // The session bus the question went over (not connected without one); after Answer.
    QDBusConnection Bus();

private:
    void Join();
    QDBusConnection FBus;
    THandOver FAnswer = THandOver::NoRunningProgram;
    std::thread FAsker;
};
