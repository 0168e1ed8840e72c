#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the main window goes when it is first shown.
struct TWindowFit
{
    QPoint FramePos; // the frame's top-left corner
    QSize Size;      // the inside of the window
    QSize Minimum;   // the smallest size the window may take on that screen
};

// Fits a window inside the available area of one of the screens that exist now, so that its
// title bar and its edges are on that screen.
// wanted: the frame's top-left corner and the inside's size the window had; an invalid
// rectangle for a first start, which gets the designed size centred on the first screen.
// The screen is the one that holds most of the wanted window, or the first when none holds any
// of it (a screen that has gone); the window is then centred there.
// frame: the frame's margins around the inside (the title bar in the top one).
// The designed size is the smallest, unless the screen is smaller still.
TWindowFit FitWindow(const QRect& wanted, QSize designed, const QMargins& frame,
                     const QList<QRect>& screens);
