#pragma once

#include "DesktopActions.h"
#include "ServiceProfile.h"

#include <QByteArray>
#include <memory>

class QDBusConnection;
class TDesktopService;
class TGlobalShortcuts;
class TPopupTranslator;
class TTrayIcon;
class TfrmMain;
struct TParams;
struct TProgramRequest;

// The program from its start to its end: reads the command line, hands the request to a
// program already running on the session bus (and ends), or opens the main window and offers
// the desktop's ways in (the bus service). Returns the exit status.
int RunProgram(int& argc, char** argv);

// The language file the window will read, as the settings file at hand names it: read ahead on
// a thread of its own while the window is made (TLangFilePreload).
QString ExpectedLanguageFile();

// The parts of a running program: the main window, the pop-up, the bus service, the global
// shortcuts and the tray, made in the order the user first sees them.
class TRunningProgram
{
public:
    explicit TRunningProgram(const QByteArray& serviceUrl = TranslationService::DefaultBaseUrl());
    ~TRunningProgram();

    TfrmMain& Window() const { return *FWindow; }

    // Shows the main window; once it is drawn, binds the shortcuts, shows the tray icon and
    // offers the program on the session bus.
    void Show(const QDBusConnection& bus);
    // What the command line of the first start asked for, once the window is up.
    void Perform(const TProgramRequest& request);

private:
    void OfferDesktopWays(const QDBusConnection& bus);

    std::unique_ptr<TfrmMain> FWindow;
    TDesktopActions FActions;
    std::unique_ptr<TPopupTranslator> FPopup;
    std::unique_ptr<TDesktopService> FService;
    std::unique_ptr<TGlobalShortcuts> FShortcuts;
    std::unique_ptr<TTrayIcon> FTray;
};

// Binds the global shortcuts the settings name.
void ApplyShortcutSettings(TGlobalShortcuts& shortcuts, const TParams& params);
