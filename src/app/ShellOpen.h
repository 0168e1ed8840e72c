#pragma once

#include <QUrl>
#include <functional>

// Hands a web or mail link to the desktop. Tests install an opener of their own; an empty
// function restores the desktop's.
void ShellOpen(const QUrl& url);
void SetShellOpener(std::function<void(const QUrl&)> opener);
