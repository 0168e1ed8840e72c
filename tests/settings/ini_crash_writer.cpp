// ini_crash_writer <file> <stage>: writes General/Direction=1 to <file> and ends the process
// abruptly when the write reaches <stage> (0 opened, 1 half written, 2 written, 3 committed).
#include "IniFile.h"

#include <QCoreApplication>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const int stop = std::atoi(argv[2]);
    SetIniWriteHook([stop](TIniWriteStage stage) {
        if (int(stage) == stop)
            _exit(7);
    });
    IniWriteString(QString::fromLocal8Bit(argv[1]), QStringLiteral("General"),
                   QStringLiteral("Direction"), QStringLiteral("1"));
    return 0;
}
