#pragma once

#include <functional>

class QWidget;

// Runs work once the shown window has drawn itself for the first time, so that what the user
// does not see at start (binding global keys, the tray icon, the session-bus name) does not keep
// the window from appearing. A window that is never exposed (started minimised, hidden in the
// tray) has the work done after a short while all the same.
void AfterFirstFrame(QWidget* window, std::function<void()> work);
