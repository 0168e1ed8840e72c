#pragma once

#include <QApplication>

// The program's application object. Handlers run through RunReportingErrors already; this is
// the last line: an error that still reaches the event loop is reported there, and the loop
// goes on.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
