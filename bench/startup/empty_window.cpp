// The floors of the start-up benchmark: an empty Qt Widgets window of the program's size, the
// same window showing one line of text (the least any window with a caption pays for fonts), or
// a dialog holding the program's widgets without the program (see widgets_window.h), started
// and watched as the program's probe is (see ExposeWatch.h), then ended.
//
//     startup_empty <width> <height> [text | widgets <skin file>]

#include "ExposeWatch.h"
#include "widgets_window.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QWidget>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_empty <width> <height> [text | widgets <skin>]\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const QByteArray kind = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    QApplication app(argc, argv);
    StartupProbe::PrintPhase("application");
    // The program's window is a dialog; the plain floors are the plainest window there is.
    std::unique_ptr<QWidget> made =
        kind == "widgets" ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    QWidget& window = *made;
    window.setFixedSize(width, height);
    if (kind == "text")
        (new QLabel(QStringLiteral("Source text"), &window))->move(8, 8);
    else if (kind == "widgets" &&
             !AddMainWindowWidgets(window,
                                   argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString())) {
        std::fprintf(stderr, "startup_empty: cannot read the skin\n");
        return 2;
    }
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
