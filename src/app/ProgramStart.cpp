#include "ProgramStart.h"

#include "Application.h"
#include "DesktopActions.h"
#include "DesktopRouting.h"
#include "DesktopService.h"
#include "GlobalShortcuts.h"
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

void Print(const TProgramOptions& options)
{
    const QByteArray text = options.Output.toLocal8Bit();
    std::FILE* stream = options.OutputIsError ? stderr : stdout;
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
}

// What the command line of the first start asked for, once the window is up.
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

int RunProgram(int& argc, char** argv)
{
    TApplication app(argc, argv);
    const TProgramOptions options = ParseProgramOptions(QCoreApplication::arguments());
    if (options.ExitNow) {
        Print(options);
        return options.ExitCode;
    }
    const QDBusConnection bus = DesktopBus::SessionBus();
    if (HandOverRequest(bus, options.Request) == THandOver::HandedOver)
        return 0;

    const std::unique_ptr<TfrmMain> window(TfrmRoot::Create<TfrmMain>());
    TDesktopActions actions;
    TPopupTranslator popup(*window);
    // The pop-up's Listen speaks with the main window's speaker: one voice at a time.
    if (TSpeaker* speaker = window->ListenButtons->Speaker(); speaker && speaker->Available())
        popup.SetSpeech([speaker](const QString& text, const QString& language) {
            speaker->Speak(text, language);
        });
    RouteDesktopActions(actions, *window, &popup);
    TDesktopService service(actions);
    service.Register(bus); // without a bus, or beside a program that does not answer: alone
    window->show();        // the settings are loaded now
    TGlobalShortcuts shortcuts(actions, bus);
    ApplyShortcutSettings(shortcuts, Params);
    std::unique_ptr<TTrayIcon> tray;
    if (TTrayIcon::Available()) {
        tray = std::make_unique<TTrayIcon>(actions, window->windowIcon());
        RouteTray(*tray, actions, *window);
        tray->Show();
    }
    QTimer::singleShot(0, &actions, [&] { PerformAtStart(actions, options.Request); });
    return app.exec();
}
