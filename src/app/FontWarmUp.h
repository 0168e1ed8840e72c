#pragma once

#include <thread>

// The font configuration read on a second thread while the application connects to the display
// and the window is made: the system's font configuration (fontconfig) parses its XML files the
// first time any text is measured, the longest single step of a start. Made first thing in the
// program; Wait() before the first text is measured, so that the window never waits on the
// reading half done and the configuration is read once. Nothing happens where the platform
// does not use fontconfig.
class TFontWarmUp
{
public:
    TFontWarmUp();
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp&) = delete;
    TFontWarmUp& operator=(const TFontWarmUp&) = delete;

    void Wait();

private:
    std::thread FThread;
};
