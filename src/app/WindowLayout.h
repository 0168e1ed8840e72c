#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// How a control follows the window when it grows beyond its designed size: which edges move
// with the extra width, and whether it sits in the upper half of the extra height (the source
// pane's share), the lower half (the result pane's) or at the bottom.
enum class TFollow
{
    Stay,        // keeps its designed place
    Right,       // moves right with the extra width
    SourcePane,  // grows with the extra width and the upper half of the extra height
    ResultPane,  // moves down by the upper half, grows by the rest and the extra width
    ResultRow,   // moves down by the upper half of the extra height (the result pane's row)
    ResultSide,  // both: right with the width, down by the upper half
    Bottom,      // moves down with the extra height
    BottomRight, // moves right and down
    BottomWide,  // moves down and grows with the extra width
    RowOnly      // moves down by the upper half, keeps its horizontal place and width
};

// The main window's controls at their designed places, moved and stretched as the window is
// resized. At the designed size every control is exactly where it was designed.
class TWindowLayout
{
public:
    explicit TWindowLayout(QSize designed) : FDesigned(designed) {}
    // Takes the control's current geometry as its designed one.
    void Add(QWidget* control, TFollow follow);
    void Apply(QSize size) const;

private:
    struct TItem
    {
        QWidget* Control;
        QRect Designed;
        TFollow Follow;
    };
    QSize FDesigned;
    std::vector<TItem> FItems;
};
