/*
 * Fits the main window into the available area of one screen at its first show. A stored place
 * picks the screen that holds the largest part of its frame; a first start, or a place on no
 * screen, picks the first screen and is centred there. Sizes are clamped between the designed size
 * and the screen's room, and the frame is then clamped so that its top-left corner stays on the
 * area.
 */
#include "WindowPlacement.h"

namespace {

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

QSize Grown(QSize size, const QMargins& frame)
{
    return size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// The screen holding the largest part of the frame; -1 when none holds any of it.
int ScreenHolding(const QRect& frameRect, const QList<QRect>& screens)
{
    // Ties keep the earlier screen, since only a strictly larger area replaces it; a frame
    // touching no screen leaves -1.
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect common = screens[i].intersected(frameRect);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

TWindowFit FitWindow(const QRect& wanted, QSize designed, const QMargins& frame,
                     const QList<QRect>& screens)
{
    // With no screens there is nothing to clamp against, so the designed size is used and the
    // stored corner is kept.
    if (screens.isEmpty())
        return {wanted.isValid() ? wanted.topLeft() : QPoint(), designed, designed};
    const bool stored = wanted.isValid();
    const int held =
        stored ? ScreenHolding(QRect(wanted.topLeft(), Grown(wanted.size(), frame)), screens) : -1;
    const QRect area = screens[held >= 0 ? held : 0];
    const QSize room = area.size() - Grown(QSize(0, 0), frame);

    TWindowFit fit;
    // The room is the area less the frame's margins: a 1920x1080 area with margins 8, 31, 8 and 8
    // leaves 1904x1041, so the designed 528x545 stays the minimum.
    fit.Minimum = designed.boundedTo(room).expandedTo(QSize(1, 1));
    fit.Size = (stored ? wanted.size() : designed).expandedTo(fit.Minimum).boundedTo(room);
    // Expanded again because the room can be zero or negative on a tiny area, and bounding to it
    // would then leave a size under 1x1.
    fit.Size = fit.Size.expandedTo(fit.Minimum);
    const QSize outer = Grown(fit.Size, frame);
    QPoint pos;
    if (held >= 0) {
        pos = wanted.topLeft();
    } else {
        QRect centred(QPoint(), outer);
        centred.moveCenter(area.center());
        pos = centred.topLeft();
    }
    // Left and top edges win when the window is larger than the area: the title bar shows.
    fit.FramePos =
        QPoint(Clamp(pos.x(), area.left(), qMax(area.left(), area.right() + 1 - outer.width())),
               Clamp(pos.y(), area.top(), qMax(area.top(), area.bottom() + 1 - outer.height())));
    return fit;
}
