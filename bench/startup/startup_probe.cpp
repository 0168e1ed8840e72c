// The program's own start-up, as in main.cpp (the window, the pop-up, the session-bus service,
// the global shortcuts and the tray), with a watch on the main window: once its first
// exposure has been handled (the window drawn), the probe prints the time on the system's
// monotonic clock and the peak resident memory so far, on one line:
//
//     exposed <nanoseconds> <peak KB> <width> <height>
//
// Given a service URL and a text size, it then types that much text into the source pane,
// clicks Translate and prints
//
//     translated <result characters> <peak KB>
//
// and ends; with "paste" after the size it only puts the text in the source pane and prints
//
//     pasted <source characters> <peak KB>
//
// It runs in the program folder given as the first argument.
//
//     startup_probe <program folder> [<service URL> <text size> [paste]]

#include "AppPaths.h"
#include "Application.h"
#include "BenchSupport.h"
#include "DesktopService.h"
#include "ExposeWatch.h"
#include "FontWarmUp.h"
#include "HandOverQuestion.h"
#include "LangFilePreload.h"
#include "PaneOperations.h"
#include "ProgramOptions.h"
#include "ProgramStart.h"
#include "frm_Main.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe <program folder> [<service URL> <size>]\n");
        return 2;
    }
    SetExecutableDirOverride(QString::fromLocal8Bit(argv[1]));
    const QByteArray serviceUrl = argc > 3 ? QByteArray(argv[2]) : QByteArray();
    const int textSize = argc > 3 ? std::atoi(argv[3]) : 0;
    const bool pasteOnly = argc > 4 && QByteArray(argv[4]) == "paste";

    TFontWarmUp fonts;
    TApplication app(argc, argv);
    const TFontWarmUp::TWithApplication fontsWithApplication(fonts);
    StartupProbe::PrintPhase("application");
    THandOverQuestion question{TProgramRequest()};
    fonts.Wait();
    const TLangFilePreload language(ExpectedLanguageFile());
    auto program = serviceUrl.isEmpty() ? std::make_unique<TRunningProgram>()
                                        : std::make_unique<TRunningProgram>(serviceUrl);
    TfrmMain* window = &program->Window();
    StartupProbe::PrintPhase("window");
    if (question.Answer() == THandOver::HandedOver) {
        std::fprintf(stderr, "the program already runs on this session bus\n");
        return 1;
    }
    StartupProbe::PrintPhase("bus");
    StartupProbe::TExposeWatch watch(window, [&] {
        StartupProbe::PrintExposed(window);
        StartupProbe::CopyMemoryMap();
        if (textSize > 0) {
            SetPaneText(window->E1, Bench::SampleText(textSize));
            if (pasteOnly) {
                std::printf("pasted %lld %ld\n", (long long)GetPaneText(window->E1).size(),
                            StartupProbe::PeakKilobytes());
                std::fflush(stdout);
                app.quit();
                return;
            }
            window->btnTranslate->click();
            // The translation runs from the event loop: the result is there once it has ended.
            while (window->IsTranslating())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            std::printf("translated %lld %ld\n", (long long)GetPaneText(window->e2).size(),
                        StartupProbe::PeakKilobytes());
        }
        std::fflush(stdout);
        app.quit();
    });
    program->Show(question.Bus());
    StartupProbe::PrintPhase("shown");
    return app.exec();
}
