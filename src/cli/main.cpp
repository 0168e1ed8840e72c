// ravozuv-cli: the translator on the command line, on the windowed program's engines and
// settings. No windows: Qt Core only.
#include "CliInput.h"
#include "CliOutput.h"
#include "CliRun.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    ReserveStandardStreams();
    // The arguments as the system gave them: their text may not be UTF-8, and file names are
    // used as they are.
    QList<QByteArray> native;
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        native.append(QByteArray(argv[i]));
        arguments.append(DecodeArgument(native.back()));
    }
    QCoreApplication app(argc, argv);
    // The same name as the windowed program, so both find the same settings folder.
    QCoreApplication::setApplicationName(QStringLiteral("Ravozuv"));
    return RunCli(arguments, native);
}
