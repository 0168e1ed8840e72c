#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// Where the pop-up goes (beside the pointer and wholly inside the screen that holds it) and
// what its heading shows.
namespace PopupLayout {

// Space between the pointer and the pop-up's nearest corner, so the pointer does not cover it.
inline constexpr int PointerGap = 12;

// The screen area (one of screens, each a screen's available geometry) the pointer is on; when
// it is on none (between screens), the nearest. Empty without screens.
QRect ScreenAt(const QPoint& pointer, const QList<QRect>& screens);

// The pop-up's geometry: below and to the right of the pointer, on the other side where that
// leaves the screen, pushed back inside when neither side has room, and no larger than the
// screen. Without a screen it stands at the pointer as it is.
QRect Place(const QSize& size, const QPoint& pointer, const QList<QRect>& screens);

// The first lines of a text for the pop-up's heading: at most maxLines lines (blank lines
// left out) and maxCharacters characters in all, with an ellipsis where it was cut.
QString FirstLines(const QString& text, int maxLines, int maxCharacters);

} // namespace PopupLayout
