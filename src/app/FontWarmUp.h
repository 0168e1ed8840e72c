#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// The fonts made ready on a second thread while the application connects to the display and
// the window is made. The system's font configuration (fontconfig) parses its XML files the first
// time any text is measured, the longest single step of a start; once the application is made,
// Qt's font database lists the fonts. Made first thing in the program; Wait() before the first
// text is measured, so that the window never waits on the work half done and nothing is done
// twice. Nothing happens where the platform does not use fontconfig.
class TFontWarmUp
{
public:
    TFontWarmUp();
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp&) = delete;
    TFontWarmUp& operator=(const TFontWarmUp&) = delete;

    // Made just after the application: while it lives, the second thread may fill Qt's font
    // database, and it waits for that at its end, so that the application outlives the work
    // whichever way the program ends.
    class TWithApplication
    {
    public:
        explicit TWithApplication(TFontWarmUp& warmUp) : FWarmUp(warmUp)
        {
            FWarmUp.ApplicationMade();
        }
        ~TWithApplication() { FWarmUp.Wait(); }
        TWithApplication(const TWithApplication&) = delete;
        TWithApplication& operator=(const TWithApplication&) = delete;

    private:
        TFontWarmUp& FWarmUp;
    };

    void Wait();

private:
    void ApplicationMade();
    void Run(int (*init)());

    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FChanged;
    bool FApplicationMade = false;
    bool FWaited = false;
};
