#pragma once

#include <QString>

// The progress of a translation in several chunks ("3/8"), redrawn in place on standard error.
// Shown only when asked for and standard error is a terminal; a text of one chunk shows nothing.
class TProgressDisplay
{
public:
    explicit TProgressDisplay(bool wanted);
    ~TProgressDisplay() { Clear(); }
    TProgressDisplay(const TProgressDisplay&) = delete;
    TProgressDisplay& operator=(const TProgressDisplay&) = delete;

    void Show(int done, int total);
    // Removes what is shown, so that a message or the prompt starts on a clean line.
    void Clear();

private:
    bool FEnabled;
    qsizetype FShownWidth = 0;
};
