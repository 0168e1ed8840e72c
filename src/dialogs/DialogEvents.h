#pragma once

#include "ErrorReport.h"

#include <QObject>
#include <utility>

// Runs a dialog's handler when the signal comes, under the default error report. The signal's
// arguments are not passed on.
template <class TSender, class TSignal, class THandler>
QMetaObject::Connection OnEvent(QObject* receiver, TSender* sender, TSignal signal,
                                THandler handler)
{
    return QObject::connect(sender, signal, receiver,
                            [handler = std::move(handler)] { RunReportingErrors(handler); });
}
