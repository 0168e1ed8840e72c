#pragma once

#include <QString>

class QClipboard;

// The text a "translate the selection" asks for.
struct TSourceText
{
    QString Text;
    bool FromClipboard = false; // nothing was selected, or the system has no selection
};

// What is highlighted in any program (the primary selection, where the system has one), or,
// when that is empty, the clipboard's text.
TSourceText SelectionOrClipboard(const QClipboard& clipboard);

// Whether only a window with the keyboard focus may read the selection (Wayland): the pop-up
// shows first and reads it once it has the focus. X11 hands it to any program at any time.
bool SelectionNeedsFocus(const QString& platformName);
