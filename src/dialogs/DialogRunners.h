#pragma once

#include <QByteArray>
#include <functional>

// The Help menu's dialogs, as the main window opens them: made without an owner, shown
// modally, destroyed when closed. The Options dialog's result is not looked at; afterClose runs
// when it has closed (the main window takes the new settings over there), and the dialog is
// destroyed also when afterClose raises, the error going on to the caller.
// serviceUrl is where its Check button's request goes (empty: the engine's own service).
void ShowOptionsDialog(const std::function<void()>& afterClose,
                       const QByteArray& serviceUrl = QByteArray());
void ShowAboutDialog();
