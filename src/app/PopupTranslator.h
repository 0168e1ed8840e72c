#pragma once

#include "Engine.h"
#include "HttpClient.h"
#include "TranslationRun.h"
#include "frm_Popup.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TfrmMain;

// Translations in the pop-up by the pointer: of the selection in any program, of the clipboard
// or of a given text. The direction follows the text's language (the main window's when the
// text does not tell); the main window's direction stays as it is. One pop-up at a time: a new
// request closes the one before, and closing a pop-up abandons its requests. The pop-up has a
// client of its own, so it never waits for the main window's translation nor holds it up.
class TPopupTranslator : public QObject
{
    Q_OBJECT
public:
    // Reads a text aloud in a language ("en", "fr").
    using TSpeak = std::function<void(const QString& text, const QString& language)>;

    explicit TPopupTranslator(TfrmMain& window);
    ~TPopupTranslator() override;

    // What is highlighted in any program; when nothing is, the clipboard (and the pop-up says
    // so). Where only a focused window may read the selection (Wayland), the pop-up shows first
    // and reads it once it has the focus.
    void TranslateSelection();
    void TranslateText(const QString& text);

    // Whether the selection is read only once the pop-up has the focus: on Wayland. Tests take
    // that way on X11 too.
    void SetReadSelectionOnFocus(bool onFocus) { FReadOnFocus = onFocus; }

    // Speech for the Listen button; without it the button is hidden.
    void SetSpeech(TSpeak speak) { FSpeak = std::move(speak); }

    // The pop-up on the screen, or null.
    TfrmPopup* Popup() const { return FPopup; }
    THttpClient& Http() { return FHttp; }

signals:
    // The pop-up shows a translation or a failure (tests and benchmarks wait for it).
    void Shown();
    // Open in window has put the text and its translation into the panes: the main window
    // should show.
    void MainWindowWanted();

private:
    void OpenPopup();
    void ShowPopup();
    void ReadSelectionWhenFocused();
    void Translate(const QString& text, bool fromClipboard);
    void ShowResult(const TTranslationResult& result);
    void OpenInMainWindow();
    void PopupClosed();

    TfrmMain& FWindow;
    THttpClient FHttp;
    TTranslationRun FRun;
    QPointer<TfrmPopup> FPopup;
    TSpeak FSpeak;
    bool FReadOnFocus;
    QString FSource;
    QString FTranslation;
    TLanguagePair FLanguages;
};
