#pragma once

#include <QRect>
#include <QString>

// The main window's place as the settings file keeps it ([Window] Left, Top, Width, Height,
// Maximized): the frame's top-left corner and the inside's size of the window in its normal
// state, and whether it was maximised.
struct TStoredPlacement
{
    bool Stored = false; // false: the file has no usable place (a first start)
    QRect Geometry;
    bool Maximized = false;

    bool operator==(const TStoredPlacement& other) const
    {
        return Stored == other.Stored && Geometry == other.Geometry && Maximized == other.Maximized;
    }
    bool operator!=(const TStoredPlacement& other) const { return !(*this == other); }
};

// The place in the file; not stored when the section lacks a size or holds no positive one.
TStoredPlacement ReadStoredPlacement(const QString& fileName);
// Writes the place through the settings helpers (raises as they do).
void WriteStoredPlacement(const QString& fileName, const TStoredPlacement& placement);
