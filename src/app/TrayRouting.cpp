/*
 * Decides what closing the main window does. While KeepInTray is set and the tray icon is shown, a
 * close only hides the window. Any other close, or a quit requested through the desktop actions,
 * ends the whole program. The routing object is a child of the window and filters its close
 * events.
 */
#include "TrayRouting.h"

#include "DesktopActions.h"
#include "Params.h"
#include "TrayIcon.h"
#include "frm_Main.h"
#include "smlLangRes.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

class TTrayRouting : public QObject
{
public:
    TTrayRouting(TfrmMain& window, std::function<bool()> trayShown)
        : QObject(&window), FWindow(window), FTrayShown(std::move(trayShown))
    {
        window.installEventFilter(this);
    }

    void Quit()
    {
        // Set before closing so that the event filter lets this close through instead of hiding
        // the window in the tray.
        FQuitting = true;
        FWindow.close();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &FWindow || event->type() != QEvent::Close)
            return false;
        if (!FQuitting && Params.KeepInTray && FTrayShown()) {
            FWindow.hide();
            event->ignore();
            return true;
        }
        // The window closes for good: so does the program, whatever other window is left.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        return false;
    }

private:
    TfrmMain& FWindow;
    std::function<bool()> FTrayShown;
    bool FQuitting = false;
};

TTrayRouting* KeepInTray(TDesktopActions& actions, TfrmMain& window,
                         std::function<bool()> trayShown)
{
    auto* routing = new TTrayRouting(window, std::move(trayShown));
    QObject::connect(&actions, &TDesktopActions::QuitRequested, routing,
                     [routing] { routing->Quit(); });
    return routing;
}

TTrayRouting* RouteTray(TTrayIcon& tray, TDesktopActions& actions, TfrmMain& window)
{
    // Tray texts come from the language resources, falling back to the English text when the name
    // has no translation.
    tray.SetTexts([&window](const QString& name, const QString& english) {
        const QString text = window.smlMsgLangRes1->LookupMessage(name);
        return text.isEmpty() ? english : text;
    });
    // The Options dialog opened from the tray may be the last window shown: it does not end
    // the program.
    QApplication::setQuitOnLastWindowClosed(false);
    return KeepInTray(actions, window, [&tray] { return tray.IsShown(); });
}
