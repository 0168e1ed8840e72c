#pragma once

#include <QObject>
#include <QString>

// What the desktop asks of the program from outside its window. The session-bus service, the
// global shortcuts and the tray icon all emit these signals on the program's one instance; the
// program start connects them to the windows that act on them (src/app/DesktopRouting).
enum class TDesktopAction
{
    ShowWindow,
    TranslateSelection,
    TranslateClipboard
};

class TDesktopActions : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Emits the signal of the action.
    void Trigger(TDesktopAction action);

signals:
    // Raise the main window (and show it when it is hidden in the tray).
    void ShowRequested();
    // Translate what is highlighted in any program (the primary selection on X11).
    void TranslateSelectionRequested();
    // Translate the text on the system clipboard.
    void TranslateClipboardRequested();
    // Translate the given text.
    void TranslateTextRequested(const QString& text);
    // The tray's menu: the Options dialog, and the end of the program.
    void OptionsRequested();
    void QuitRequested();
};
