#pragma once

#include <functional>

// The Help menu's dialogs, as the main window opens them: made without an owner, shown
// modally, destroyed when closed. The Options dialog's result is not looked at; afterClose runs
// when it has closed (the main window takes the new settings over there), and the dialog is
// destroyed also when afterClose raises, the error going on to the caller.
void ShowOptionsDialog(const std::function<void()>& afterClose);
void ShowAboutDialog();
