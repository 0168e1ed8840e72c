// The pop-up by the pointer: from the request to translate the selection (the action the global
// shortcut, the tray and the session bus trigger) to the pop-up drawn with the translation, with
// the selection owned by another program (xclip), against the fake service on loopback; in
// turns with it the same request sent alone on a client of its own, the service's answer time.
// And the resident memory the pop-up adds to a running program. Run on a real X server (Xvfb,
// QT_QPA_PLATFORM=xcb); times in milliseconds.
//
//     bench_popup [runs]
//     bench_popup --fresh     (one pop-up in a program that has not translated yet: memory only)

#include "AppPaths.h"
#include "Application.h"
#include "BenchSupport.h"
#include "DesktopActions.h"
#include "DesktopRouting.h"
#include "EngineRegistry.h"
#include "FakeService.h"
#include "PaneOperations.h"
#include "PopupTranslator.h"
#include "ResidentMemory.h"
#include "ServiceClient.h"
#include "frm_Main.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

namespace {

using Bench::Clock;
using Bench::Since;

const QByteArray Selected = "The cat sleeps on the sofa, and the dog watches the garden.";
const QString Translated =
    QStringLiteral("Le chat dort sur le canapé, et le chien garde le jardin.");

// Another program owning the primary selection until it ends.
struct TSelectionOwner
{
    QProcess Xclip;
    explicit TSelectionOwner(const QByteArray& text)
    {
        Xclip.start(QStringLiteral("xclip"),
                    {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                     QStringLiteral("primary"), QStringLiteral("-i")});
        Xclip.waitForStarted(10000);
        Xclip.write(text);
        Xclip.closeWriteChannel();
        QTest::qWait(300); // xclip owns the selection once it has read its input
    }
    ~TSelectionOwner()
    {
        Xclip.kill();
        Xclip.waitForFinished(5000);
    }
};

// One pop-up, from the action to its window drawn with the translation; then closed. Negative
// when the pop-up did not show the translation.
double OnePopup(TDesktopActions& actions, TPopupTranslator& popup)
{
    QSignalSpy shown(&popup, &TPopupTranslator::Shown);
    const auto start = Clock::now();
    actions.Trigger(TDesktopAction::TranslateSelection);
    if (!shown.wait(10000) || !popup.Popup())
        return -1;
    popup.Popup()->repaint(); // drawn now, with the translation
    const double elapsed = Since(start);
    if (popup.Popup()->Translation() != Translated)
        return -1;
    return elapsed;
}

void ClosePopup(TPopupTranslator& popup)
{
    if (popup.Popup())
        popup.Popup()->close();
    QTest::qWait(20); // the closed pop-up is deleted from the event loop
}

} // namespace

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    const bool fresh = argc > 1 && qstrcmp(argv[1], "--fresh") == 0;
    const int runs = !fresh && argc > 1 ? std::max(3, std::atoi(argv[1])) : 51;

    QTemporaryDir folder;
    SetExecutableDirOverride(folder.path());
    QFile::copy(QStringLiteral(RAVOZUV_BUSY_BUNDLE),
                folder.filePath(QStringLiteral("DovaraSys.DLL")));
    TFakeService service;
    service.SetDefaultReply(
        TFakeReply::Json("{\"sentences\":[{\"trans\":\"" + Translated.toUtf8() + "\"}]}"));
    TfrmMain* window = TfrmRoot::Create<TfrmMain>(nullptr, service.BaseUrl());
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    TDesktopActions actions;
    TPopupTranslator popup(*window);
    RouteDesktopActions(actions, *window, &popup);
    const TSelectionOwner selection(Selected);
    if (!fresh) { // a program in use: the main window has translated once
        SetPaneText(window->E1, QStringLiteral("Hello"));
        window->Translate();
        while (window->IsTranslating())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QTest::qWait(100);

    const double before = ResidentMegabytes();
    const double first = OnePopup(actions, popup);
    const double withPopup = ResidentMegabytes();
    ClosePopup(popup);
    if (first < 0) {
        std::fprintf(stderr, "the pop-up did not show the translation\n");
        return 1;
    }
    if (fresh) {
        std::printf("fresh %.3f\n", withPopup - before);
        delete window;
        return 0;
    }

    // The service's answer: the same request on a client of its own, in turns with the pop-up.
    THttpClient alone(service.BaseUrl());
    const std::unique_ptr<TEngine> engine = MakeEngine(window->EngineSettings());
    const THttpRequest request = engine->Request({QString::fromUtf8(Selected)},
                                                 {QStringLiteral("en"), QStringLiteral("fr")}, 0);
    std::vector<double> answer, whole;
    const double afterFirst = ResidentMegabytes();
    for (int run = 0; run < runs; ++run) {
        PrepareRequestHeaders(alone);
        auto start = Clock::now();
        const THttpAnswer reply = alone.Send(request);
        answer.push_back(Since(start));
        if (reply.Failure || reply.Status != 200)
            return 1;
        const double elapsed = OnePopup(actions, popup);
        ClosePopup(popup);
        if (elapsed < 0)
            return 1;
        whole.push_back(elapsed);
    }
    const double afterRuns = ResidentMegabytes();

    QProcess freshRun;
    freshRun.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    freshRun.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--fresh")});
    freshRun.waitForFinished(60000);
    const QByteArray freshLine = freshRun.readAllStandardOutput().trimmed();

    Bench::PrintHeader();
    double unused = 0;
    Bench::PrintInTurns({"pop-up", QStringLiteral("selection, %1 characters").arg(Selected.size()),
                         1, "the service's answer alone",
                         "action to pop-up drawn with the translation",
                         "above the service's answer", QStringLiteral("target: at most 50 ms")},
                        answer, whole, unused);
    Bench::PrintRow("pop-up", QStringLiteral("first pop-up of the run, action to drawn"),
                    Bench::Summarize({first}), "ms");
    Bench::PrintRow(
        "memory", QStringLiteral("resident added by the first pop-up (after a translation)"),
        Bench::Summarize({withPopup - before}), "MB", QStringLiteral("target: at most 3 MB"));
    if (freshLine.startsWith("fresh "))
        Bench::PrintRow(
            "memory", QStringLiteral("resident added by the first pop-up (no translation before)"),
            Bench::Summarize({freshLine.mid(6).toDouble()}), "MB");
    Bench::PrintRow("memory", QStringLiteral("resident growth over %1 more pop-ups").arg(runs),
                    Bench::Summarize({afterRuns - afterFirst}), "MB");
    delete window;
    return 0;
}
