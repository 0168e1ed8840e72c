#pragma once

// What the start-up probes share: the moment a window has first drawn itself, on the system's
// monotonic clock, and the peak resident memory of the process so far. A probe prints both on
// one line once its window's first exposure has been handled:
//
//     exposed <nanoseconds> <peak KB> <width> <height> <processor microseconds>
//
// and before it, the moments the application was made, the window made, the session bus's
// answer waited for (the program only: it was asked while the window was made) and the window
// shown:
//
//     phase application <nanoseconds>
//     phase window <nanoseconds>
//     phase bus <nanoseconds>
//     phase shown <nanoseconds>
//
// With RAVOZUV_PROBE_SMAPS naming a file, a probe copies its memory map (/proc/self/smaps) there
// once the window is drawn, to compare where the memory of two probes goes.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>

namespace StartupProbe {

inline long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// User and system time of the process so far: less disturbed by other work on the machine than
// the wall clock.
inline long long ProcessorMicroseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

inline long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

inline void PrintPhase(const char* name)
{
    std::printf("phase %s %lld\n", name, MonotonicNanoseconds());
}

// Not inlined, so that a profiler can stop its count here (callgrind --dump-before).
Q_NEVER_INLINE inline void PrintExposed(const QWidget* window)
{
    std::printf("exposed %lld %ld %d %d %lld\n", MonotonicNanoseconds(), PeakKilobytes(),
                window->width(), window->height(), ProcessorMicroseconds());
    std::fflush(stdout);
}

inline void CopyMemoryMap()
{
    const QString to = qEnvironmentVariable("RAVOZUV_PROBE_SMAPS");
    if (to.isEmpty())
        return;
    QFile from(QStringLiteral("/proc/self/smaps"));
    QFile file(to);
    if (from.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly))
        file.write(from.readAll());
}

// Reports once, when the first exposure of the widget's window has been handled.
class TExposeWatch : public QObject
{
public:
    TExposeWatch(QWidget* widget, std::function<void()> exposed)
        : FWidget(widget), FExposed(std::move(exposed))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == FWidget->windowHandle() &&
            FWidget->windowHandle()->isExposed()) {
            qApp->removeEventFilter(this);
            // Runs as soon as the window has handled the event, that is, has drawn itself.
            QTimer::singleShot(0, this, FExposed);
        }
        return false;
    }

private:
    QWidget* FWidget;
    std::function<void()> FExposed;
};

} // namespace StartupProbe
