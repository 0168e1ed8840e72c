#pragma once

#include <QString>

// The program's skin: a style sheet file beside the executable, named by its bare file name.
// A missing or unreadable file leaves the normal look. Returns whether a skin was applied.
bool SkinH_AttachEx(const QString& skinFile, const QString& password);
