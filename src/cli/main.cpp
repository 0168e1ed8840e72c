// ravozuv-cli: the translator on the command line, on the windowed program's engines and
// settings. No windows: Qt Core only.
#include "CliRun.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The same name as the windowed program, so both find the same settings folder.
    QCoreApplication::setApplicationName(QStringLiteral("Ravozuv"));
    return RunCli(QCoreApplication::arguments().mid(1));
}
