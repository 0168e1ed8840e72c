#include "WindowLayout.h"

#include <QWidget>

namespace {

// How much of the extra room a control takes: none, the upper half of the extra height (the
// source pane's share), the rest of it (the result pane's), or all of it.
enum TShare
{
    None,
    Upper,
    Lower,
    All
};

struct TMotion
{
    bool MoveRight;
    TShare MoveDown;
    bool GrowWide;
    TShare GrowHigh;
};

TMotion MotionOf(TFollow follow)
{
    switch (follow) {
    case TFollow::Stay:
    case TFollow::RowOnly:
        break;
    case TFollow::Right:
        return {true, None, false, None};
    case TFollow::SourcePane:
        return {false, None, true, Upper};
    case TFollow::ResultPane:
        return {false, Upper, true, Lower};
    case TFollow::ResultRow:
        return {false, Upper, false, None};
    case TFollow::ResultSide:
        return {true, Upper, false, None};
    case TFollow::Bottom:
        return {false, All, false, None};
    case TFollow::BottomRight:
        return {true, All, false, None};
    case TFollow::BottomWide:
        return {false, All, true, None};
    }
    return {false, None, false, None};
}

int Part(TShare share, int extra)
{
    const int upper = extra / 2;
    switch (share) {
    case None:
        return 0;
    case Upper:
        return upper;
    case Lower:
        return extra - upper;
    case All:
        return extra;
    }
    return 0;
}

} // namespace

void TWindowLayout::Add(QWidget* control, TFollow follow)
{
    FItems.push_back({control, control->geometry(), follow});
}

void TWindowLayout::Apply(QSize size) const
{
    const int dx = size.width() - FDesigned.width();
    const int dy = size.height() - FDesigned.height();
    for (const TItem& item : FItems) {
        QRect r = item.Designed;
        if (item.Follow == TFollow::RowOnly) {
            // The language labels are placed along their row by the language layout.
            const QRect now = item.Control->geometry();
            r = QRect(now.x(), r.y() + Part(Upper, dy), now.width(), now.height());
        } else {
            const TMotion motion = MotionOf(item.Follow);
            r.translate(motion.MoveRight ? dx : 0, Part(motion.MoveDown, dy));
            r.setSize(r.size() + QSize(motion.GrowWide ? dx : 0, Part(motion.GrowHigh, dy)));
        }
        item.Control->setGeometry(r);
    }
}
