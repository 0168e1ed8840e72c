#pragma once

#include <QString>

// The folder of the windowed program, as seen from the command's own folder: the same folder in
// the build tree and in a portable copy; in an installed copy the command lives in bin/ and the
// program in installAppDir (relative to the prefix).
QString WindowedProgramDir(const QString& commandDir, const QString& installAppDir);

// The settings file the windowed program uses, found without creating anything.
QString DefaultSettingsFile();
