/*
 * Wires the desktop's requests to the main window, running most slot bodies inside
 * RunReportingErrors. Every text request ends in TranslateInWindow, which shows the window first,
 * then fills the source pane and translates. Selection requests go to the pop-up translator when
 * one is given. Otherwise they go to the window, with the primary selection or the clipboard text.
 * Each connection uses the window or the pop-up as its context object, so it ends when that object
 * is destroyed.
 */
#include "DesktopRouting.h"

#include "DesktopActions.h"
#include "ErrorReport.h"
#include "PaneOperations.h"
#include "PopupTranslator.h"
#include "frm_Main.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace {

void TranslateInWindow(TfrmMain& window, const QString& text)
{
    ShowMainWindow(window);
    if (text.isEmpty())
        return; // nothing to translate: the pane keeps what the user had there
    SetPaneText(window.E1, text);
    window.Translate();
}

// What is highlighted in another program: the primary selection where the system has one,
// else the clipboard.
QString SelectedText()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // supportsSelection is true where a primary selection exists (as on X11); elsewhere only the
    // clipboard can be read.
    return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection)
                                          : clipboard->text(QClipboard::Clipboard);
}

} // namespace

void ShowMainWindow(TfrmMain& window)
{
    // showNormal restores a minimised window, which show alone would leave minimised.
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    // raise and activateWindow bring the window forward and ask for focus; the window manager may
    // still refuse.
    window.raise();
    window.activateWindow();
}

void RouteDesktopActions(TDesktopActions& actions, TfrmMain& window, TPopupTranslator* popup)
{
    QObject::connect(&actions, &TDesktopActions::ShowRequested, &window,
                     [&window] { RunReportingErrors([&] { ShowMainWindow(window); }); });
    if (popup) {
        QObject::connect(&actions, &TDesktopActions::TranslateSelectionRequested, popup,
                         [popup] { RunReportingErrors([&] { popup->TranslateSelection(); }); });
        // Lets the pop-up bring up the main window.
        QObject::connect(popup, &TPopupTranslator::MainWindowWanted, &window,
                         [&window] { ShowMainWindow(window); });
    } else
        QObject::connect(
            &actions, &TDesktopActions::TranslateSelectionRequested, &window,
            [&window] { RunReportingErrors([&] { TranslateInWindow(window, SelectedText()); }); });
    QObject::connect(&actions, &TDesktopActions::TranslateClipboardRequested, &window, [&window] {
        RunReportingErrors([&] {
            TranslateInWindow(window, QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        });
    });
    QObject::connect(&actions, &TDesktopActions::TranslateTextRequested, &window,
                     [&window](const QString& text) {
                         RunReportingErrors([&] { TranslateInWindow(window, text); });
                     });
    QObject::connect(&actions, &TDesktopActions::OptionsRequested, &window, [&window] {
        ShowMainWindow(window);
        // The options action fires only after the window is shown and raised.
        window.miOptions->trigger();
    });
}
