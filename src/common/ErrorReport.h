#pragma once

#include "Error.h"

#include <QString>
#include <exception>
#include <functional>

// The application title: the caption of every message box and the program's name.
QString ApplicationTitle();

// The error text as the report shows it: a full stop is appended when the last character comes
// after the full stop in character order (a letter, a digit, a question mark …).
QString WithFinalStop(const QString& text);

enum class TMessageKind
{
    Error,
    Plain
};
using TMessageHandler = std::function<void(TMessageKind kind, const QString& text)>;

// Where message boxes go. By default they are modal boxes over the program's windows; tests
// install a handler that records them. An empty handler restores the default.
void SetMessageHandler(TMessageHandler handler);

// The default error report: cancels any mouse capture and shows the text (with the full-stop
// rule) in a modal error box captioned with the application title; the focus returns to the
// window that had it.
void ShowErrorReport(const QString& text);

// A plain message box (OK, the application title as caption), text as given.
void ShowPlainMessage(const QString& text);

// Runs one piece of event handling; an error that leaves it ends it there and goes to the
// default error report. Returns false when that happened. Every handler of the program's
// windows runs through this, so errors never cross Qt's event loop.
bool RunReportingErrors(const std::function<void()>& handling);
