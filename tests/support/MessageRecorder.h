#pragma once

#include "ErrorReport.h"

#include <QStringList>

// Catches every message box the program would show, for the time it lives: error reports and
// plain messages are recorded instead of opening a modal box.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList errors;   // texts of error reports, as shown (with the final full stop)
    QStringList messages; // texts of plain message boxes
    QStringList all() const { return errors + messages; }
    void clear()
    {
        errors.clear();
        messages.clear();
    }
};
