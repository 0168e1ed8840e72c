#pragma once

#include <QUrl>
#include <functional>

// Hands a web or mail link to the desktop. False when nothing took it (no browser or mail
// program).
bool ShellOpen(const QUrl& url);

// Tests install an opener of their own, which tells whether it took the link; an empty function
// restores the desktop's.
using TUrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(TUrlOpener opener);
// An opener that takes every link.
void SetShellOpener(std::function<void(const QUrl&)> opener);
