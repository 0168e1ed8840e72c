/*
 * Redraws a done/total counter on standard error from the start of the line, and remembers its
 * width so that Clear can blank it.
 */
#include "ProgressDisplay.h"

#include <cstdio>
#include <unistd.h>

TProgressDisplay::TProgressDisplay(bool wanted) : FEnabled(wanted && isatty(STDERR_FILENO) == 1) {}

void TProgressDisplay::Show(int done, int total)
{
    if (!FEnabled || total < 2)
        return;
    const QByteArray text = QStringLiteral("%1/%2").arg(done).arg(total).toLatin1();
    std::fprintf(stderr, "\r%s", text.constData());
    std::fflush(stderr);
    FShownWidth = text.size();
}

void TProgressDisplay::Clear()
{
    if (FShownWidth == 0)
        return;
    // With "3/8" shown, the width is 3: three spaces cover it, and a second carriage return puts
    // the cursor back.
    std::fprintf(stderr, "\r%*s\r", int(FShownWidth), "");
    std::fflush(stderr);
    FShownWidth = 0;
}
