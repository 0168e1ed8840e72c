/*
 * Computes where a pop-up goes near the pointer: ScreenAt picks the screen rectangle nearest the
 * pointer, and Place shrinks the pop-up to that screen and places it on each axis after the
 * pointer, before it, or clamped inside. FirstLines cuts text to a budget of lines and characters,
 * adding an ellipsis when anything was dropped.
 */
#include "PopupLayout.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

// Squared distance from a point to the nearest point of a rectangle (0 inside).
qint64 DistanceSquared(const QPoint& point, const QRect& rect)
{
    // right() and bottom() are the last pixels inside, so a point on them counts as inside with
    // distance 0.
    const qint64 dx = point.x() < rect.left()    ? rect.left() - point.x()
                      : point.x() > rect.right() ? point.x() - rect.right()
                                                 : 0;
    const qint64 dy = point.y() < rect.top()      ? rect.top() - point.y()
                      : point.y() > rect.bottom() ? point.y() - rect.bottom()
                                                  : 0;
    return dx * dx + dy * dy;
}

// One axis: after the pointer when the pop-up fits there, else before it, else as near the
// pointer as the area allows. first/last are the area's first and last coordinates; length is
// at most the area's.
int PlaceOnAxis(int pointer, int length, int first, int last)
{
    // Example with the area 0..1919 and length 300: lastStart is 1620, so a pointer at 1800 fails
    // "after" and is tried at 1501 minus the gap.
    const int lastStart = last - length + 1;
    const int after = pointer + PopupLayout::PointerGap;
    if (after >= first && after <= lastStart)
        return after;
    const int before = pointer - PopupLayout::PointerGap - length + 1;
    if (before >= first && before <= lastStart)
        return before;
    // The clamp is valid because length is at most the area's size, so first never exceeds
    // lastStart.
    return std::clamp(after, first, lastStart);
}

} // namespace

QRect PopupLayout::ScreenAt(const QPoint& pointer, const QList<QRect>& screens)
{
    QRect nearest;
    // The first screen at the least distance wins; an empty list leaves a null rectangle.
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        const qint64 distance = DistanceSquared(pointer, screen);
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

QRect PopupLayout::Place(const QSize& size, const QPoint& pointer, const QList<QRect>& screens)
{
    const QRect screen = ScreenAt(pointer, screens);
    // No screen, or an empty one, puts the pop-up at the pointer at full size.
    if (screen.isEmpty())
        return QRect(pointer, size);
    const int width = std::min(size.width(), screen.width());
    const int height = std::min(size.height(), screen.height());
    return QRect(PlaceOnAxis(pointer.x(), width, screen.left(), screen.right()),
                 PlaceOnAxis(pointer.y(), height, screen.top(), screen.bottom()), width, height);
}

QString PopupLayout::FirstLines(const QString& text, int maxLines, int maxCharacters)
{
    const QChar ellipsis(0x2026);
    QStringList lines;
    bool cut = false;
    // Blank lines are dropped and do not count toward maxLines.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Only a further non-empty line marks the text as cut; trailing blank lines do not.
        if (lines.size() == maxLines) {
            cut = true;
            break;
        }
        lines.append(trimmed);
    }
    QString result = lines.join(QLatin1Char('\n'));
    // The limit counts UTF-16 units, including the newlines that join the lines.
    if (result.size() > maxCharacters) {
        result.truncate(maxCharacters);
        // Half a surrogate pair is removed so the ellipsis never follows a broken character.
        if (result.back().isHighSurrogate())
            result.chop(1);
        cut = true;
    }
    return cut ? result + ellipsis : result;
}
