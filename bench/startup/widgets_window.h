#pragma once

#include <QString>

class QWidget;

// The program's main window as plain Qt widgets and nothing of the program: the same kinds of
// widget at the same places, the same captions and fonts, the skin's style sheet from
// skinFile, and a flat 16-pixel picture on each tool button. It shows what the main window
// costs in Qt alone, so that a start-up above it is the program's own. False when the skin
// cannot be read: without it the floor would be lighter than the window.
bool AddMainWindowWidgets(QWidget& window, const QString& skinFile);
