/*
 * Reads and writes the main window's placement as the Left, Top, Width, Height and Maximized keys
 * of the settings file's Window section.
 */
#include "StoredPlacement.h"

#include "IniFile.h"
#include "IniKeys.h"

TStoredPlacement ReadStoredPlacement(const QString& fileName)
{
    using namespace IniKeys;
    TStoredPlacement placement;
    const int width = IniReadInteger(fileName, Window, Width);
    const int height = IniReadInteger(fileName, Window, Height);
    // A zero or negative width or height means no usable placement, so a default placement with
    // Stored false comes back and the other keys are not read.
    if (width <= 0 || height <= 0)
        return placement;
    placement.Stored = true;
    placement.Geometry = QRect(IniReadInteger(fileName, Window, Left),
                               IniReadInteger(fileName, Window, Top), width, height);
    placement.Maximized = IniReadBool(fileName, Window, Maximized);
    return placement;
}

void WriteStoredPlacement(const QString& fileName, const TStoredPlacement& placement)
{
    using namespace IniKeys;
    // All five keys are written, whatever Stored holds.
    IniWriteInteger(fileName, Window, Left, placement.Geometry.x());
    IniWriteInteger(fileName, Window, Top, placement.Geometry.y());
    IniWriteInteger(fileName, Window, Width, placement.Geometry.width());
    IniWriteInteger(fileName, Window, Height, placement.Geometry.height());
    IniWriteBool(fileName, Window, Maximized, placement.Maximized);
}
