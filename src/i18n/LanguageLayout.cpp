/*
 * Shifts three widgets sideways, using the current x positions and widths of the widgets before
 * them.
 */
#include "LanguageLayout.h"

#include <QWidget>

namespace {
void MoveLeft(QWidget* widget, int left)
{
    widget->move(left, widget->y());
}
} // namespace

void LayoutLanguageLabels(QWidget* labFrom, QWidget* labFromLang, QWidget* labTo,
                          QWidget* labToLang, QWidget* imgLoad)
{
    MoveLeft(labFromLang, labFrom->x() + labFrom->width() + 4);
    MoveLeft(labToLang, labTo->x() + labTo->width() + 4);
    // Reads the position of labToLang that was just set above, so this step must come after it.
    MoveLeft(imgLoad, labToLang->x() + labToLang->width() + 20);
}
