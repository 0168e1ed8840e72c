#pragma once

#include "GifWriter.h"

// The busy animation of the main window: a small bar with a light track in which a blue block
// runs from left to right and comes round again, looping for ever. The area around the bar is
// transparent (its colour is the button face, for viewers that ignore transparency).
constexpr int BusyBarWidth = 16;
constexpr int BusyBarHeight = 13;
constexpr int BusyBarFrameCount = 7;
constexpr int BusyBarDelayCentiseconds = 10;

TGifAnimation BusyBarAnimation();
