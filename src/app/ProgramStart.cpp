/*
 * Runs the program from its command line to the event loop. Options are parsed, and a hand-over
 * question is put to the session bus; while it is pending, the fonts, language file and main
 * window are prepared. If a running program took the request, this start exits. Otherwise
 * TRunningProgram shows the window and, after its first frame, binds the shortcuts, shows the tray
 * and registers the bus service. The command-line request runs last, from the event loop.
 */
#include "ProgramStart.h"

#include "Application.h"
#include "CurrentLanguage.h"
#include "DesktopActions.h"
#include "DesktopRouting.h"
#include "DesktopService.h"
#include "FirstFrame.h"
#include "FontWarmUp.h"
#include "GlobalShortcuts.h"
#include "HandOverQuestion.h"
#include "LangFilePreload.h"
#include "ListenButtons.h"
#include "Params.h"
#include "PopupTranslator.h"
#include "ProgramOptions.h"
#include "Speaker.h"
#include "TrayIcon.h"
#include "TrayRouting.h"
#include "frm_Main.h"

#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// Writes the parser's output in the local 8-bit encoding, to stderr when OutputIsError is set and
// to stdout otherwise. It flushes because the program returns right after.
void Print(const TProgramOptions& options)
{
    const QByteArray text = options.Output.toLocal8Bit();
    std::FILE* stream = options.OutputIsError ? stderr : stdout;
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
}

// Maps the start request onto FActions, the same object the global shortcuts and tray are built
// with. A given text goes out as a signal rather than an action.
void PerformAtStart(TDesktopActions& actions, const TProgramRequest& request)
{
    switch (request.Kind) {
    case TProgramRequestKind::None:
    case TProgramRequestKind::Show:
        return; // the window shows anyway
    case TProgramRequestKind::TranslateSelection:
        actions.Trigger(TDesktopAction::TranslateSelection);
        return;
    case TProgramRequestKind::TranslateClipboard:
        actions.Trigger(TDesktopAction::TranslateClipboard);
        return;
    case TProgramRequestKind::TranslateText:
        emit actions.TranslateTextRequested(request.Text);
        return;
    }
}

} // namespace

void ApplyShortcutSettings(TGlobalShortcuts& shortcuts, const TParams& params)
{
    shortcuts.Apply(TDesktopAction::TranslateSelection, params.TranslateSelectionKey);
    shortcuts.Apply(TDesktopAction::TranslateClipboard, params.TranslateClipboardKey);
    shortcuts.Apply(TDesktopAction::ShowWindow, params.ShowWindowKey);
}

// Members are made in declaration order. The window comes first, since the pop-up takes a
// reference to it, and FActions exists before the service is given it.
TRunningProgram::TRunningProgram(const QByteArray& serviceUrl)
    : FWindow(TfrmRoot::Create<TfrmMain>(nullptr, serviceUrl)),
      FPopup(std::make_unique<TPopupTranslator>(*FWindow)),
      FService(std::make_unique<TDesktopService>(FActions))
{
    // The pop-up's Listen speaks with the main window's speaker: one voice at a time.
    if (TSpeaker* speaker = FWindow->ListenButtons->Speaker(); speaker && speaker->Available())
        FPopup->SetSpeech([speaker](const QString& text, const QString& language) {
            speaker->Speak(text, language);
        });
    RouteDesktopActions(FActions, *FWindow, FPopup.get());
}

TRunningProgram::~TRunningProgram() = default;

void TRunningProgram::Show(const QDBusConnection& bus)
{
    FWindow->show(); // the settings are loaded now
    // The shortcuts, tray and bus service wait for the first frame. The lambda captures this, so
    // the program object must still exist when that frame is drawn.
    AfterFirstFrame(FWindow.get(), [this, bus] { OfferDesktopWays(bus); });
}

void TRunningProgram::OfferDesktopWays(const QDBusConnection& bus)
{
    FShortcuts = std::make_unique<TGlobalShortcuts>(FActions, bus);
    ApplyShortcutSettings(*FShortcuts, Params);
    if (TTrayIcon::Available()) {
        FTray = std::make_unique<TTrayIcon>(FActions, FWindow->windowIcon());
        RouteTray(*FTray, FActions, *FWindow);
        FTray->Show();
    }
    // Last: a program that sees the name on the bus finds the keys bound and the tray shown.
    FService->Register(bus); // without a bus, or beside a program that does not answer: alone
}

void TRunningProgram::Perform(const TProgramRequest& request)
{
    PerformAtStart(FActions, request);
}

QString ExpectedLanguageFile()
{
    return ExpectedLanguageFilePath(ProgramIniFileName());
}

int RunProgram(int& argc, char** argv)
{
    TFontWarmUp fonts;
    TApplication app(argc, argv);
    const TFontWarmUp::TWithApplication fontsWithApplication(fonts);
    const TProgramOptions options = ParseProgramOptions(QCoreApplication::arguments());
    if (options.ExitNow) {
        Print(options);
        return options.ExitCode;
    }
    // The bus is asked while the window is made; a start that hands its request over never
    // shows its window.
    THandOverQuestion question(options.Request);
    fonts.Wait();
    const TLangFilePreload language(ExpectedLanguageFile());
    // The window is built even when the request will be handed over. The answer is read only
    // afterwards, so the bus query overlaps window creation.
    TRunningProgram program;
    if (question.Answer() == THandOver::HandedOver)
        return 0;
    program.Show(question.Bus());
    // A zero timer makes the request run from the event loop, after Show has returned.
    QTimer::singleShot(0, &app, [&] { program.Perform(options.Request); });
    return app.exec();
}
