#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of this process can grow beyond the given size: a write past it
// fails (EFBIG) as a write on a full disk does. The signal that would end the process at such
// a write is ignored meanwhile. Both are restored when it goes out of scope.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        FActive = ::getrlimit(RLIMIT_FSIZE, &FOld) == 0;
        rlimit lowered = FOld;
        lowered.rlim_cur = bytes;
        FActive = FActive && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~TFileSizeLimit()
    {
        if (FActive)
            ::setrlimit(RLIMIT_FSIZE, &FOld); // the soft limit may go back up to the hard one
        if (FOldHandler != SIG_ERR)
            std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    bool active() const { return FActive; }

private:
    rlimit FOld{};
    bool FActive = false;
    void (*FOldHandler)(int) = SIG_DFL;
};
