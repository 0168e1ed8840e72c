// The floors of the start-up benchmark: an empty Qt Widgets window of the program's size, or the
// same window showing one line of text (the least any window with a caption pays for fonts),
// started and watched as the program's probe is (see ExposeWatch.h), then ended.
//
//     startup_empty <width> <height> [text]

#include "ExposeWatch.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_empty <width> <height> [text]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const bool text = argc > 3 && QByteArray(argv[3]) == "text";
    QApplication app(argc, argv);
    StartupProbe::PrintPhase("application");
    QWidget window;
    window.setFixedSize(width, height);
    if (text)
        (new QLabel(QStringLiteral("Source text"), &window))->move(8, 8);
    StartupProbe::PrintPhase("window");
    StartupProbe::TExposeWatch watch(&window, [&] {
        StartupProbe::PrintExposed(&window);
        StartupProbe::CopyMemoryMap();
        app.quit();
    });
    window.show();
    StartupProbe::PrintPhase("shown");
    return app.exec();
}
