#include "Application.h"

#include "ErrorReport.h"

#include <QFont>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(ApplicationTitle());
    // The windows are designed in Tahoma; where it is missing a close sans-serif stands in.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunReportingErrors([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
