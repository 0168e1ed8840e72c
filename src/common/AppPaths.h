#pragma once

#include <QString>

// The folder of the executable, with a trailing separator. Every file of the program
// (settings, language files, skin, resource bundle) is looked up there. Tests point it at a
// temporary folder of their own.
QString ExecutableDir();
void SetExecutableDirOverride(const QString& dir); // empty text: back to the real folder
