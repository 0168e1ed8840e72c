#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// While it lives, an interruption (Ctrl-C: SIGINT, or SIGTERM) does not end the program at
// once: onInterrupt runs from the event loop instead, so that the program can stop its work
// and end cleanly. The previous handling is restored afterwards. One at a time.
class TInterruptWatcher : public QObject
{
    Q_OBJECT

public:
    explicit TInterruptWatcher(std::function<void()> onInterrupt);
    ~TInterruptWatcher() override;
    TInterruptWatcher(const TInterruptWatcher&) = delete;
    TInterruptWatcher& operator=(const TInterruptWatcher&) = delete;

    bool Interrupted() const { return FInterrupted; }

private:
    std::function<void()> FOnInterrupt;
    QSocketNotifier* FNotifier = nullptr;
    bool FInterrupted = false;
};
