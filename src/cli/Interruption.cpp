/*
 * Turns SIGINT and SIGTERM into a call from the event loop. The signal handler only writes one
 * byte to one end of a socket pair. A socket notifier on the other end reads that byte, marks the
 * watcher interrupted and runs the callback. The two ends and the previous signal actions are
 * file-level state, so only one watcher may live at a time.
 */
#include "Interruption.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler's end of the pair: all a handler may safely do is write to it.
volatile std::sig_atomic_t WriteEnd = -1;
int ReadEnd = -1;
struct sigaction PreviousInt;
struct sigaction PreviousTerm;

void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(WriteEnd, &byte, 1);
}

} // namespace

TInterruptWatcher::TInterruptWatcher(std::function<void()> onInterrupt)
    : FOnInterrupt(std::move(onInterrupt))
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return; // interruptions end the program as usual
    WriteEnd = ends[0];
    ReadEnd = ends[1];
    FNotifier = new QSocketNotifier(ReadEnd, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(ReadEnd, &byte, 1);
        FInterrupted = true;
        if (FOnInterrupt)
            FOnInterrupt();
    });
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls cut short by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &PreviousInt);
    sigaction(SIGTERM, &action, &PreviousTerm);
}

TInterruptWatcher::~TInterruptWatcher()
{
    if (!FNotifier)
        return;
    // The previous actions come back before the ends are closed, so the handler never writes to a
    // closed or reused descriptor.
    sigaction(SIGINT, &PreviousInt, nullptr);
    sigaction(SIGTERM, &PreviousTerm, nullptr);
    delete FNotifier;
    close(WriteEnd);
    close(ReadEnd);
    WriteEnd = -1;
    ReadEnd = -1;
}
