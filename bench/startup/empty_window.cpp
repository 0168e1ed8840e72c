// The floor of the start-up benchmark: an empty Qt Widgets window of the program's size, started
// and watched as the program's probe is (see ExposeWatch.h), then ended.
//
//     startup_empty <width> <height>

#include "ExposeWatch.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_empty <width> <height>\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    QApplication app(argc, argv);
    StartupProbe::PrintPhase("application");
    QWidget window;
    window.setFixedSize(width, height);
    StartupProbe::PrintPhase("window");
    StartupProbe::TExposeWatch watch(&window, [&] {
        StartupProbe::PrintExposed(&window);
        app.quit();
    });
    window.show();
    return app.exec();
}
