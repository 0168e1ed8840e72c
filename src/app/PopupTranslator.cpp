#include "PopupTranslator.h"

#include "DictionaryEntry.h"
#include "DictionaryPanel.h"
#include "DictionaryShelf.h"
#include "EngineRegistry.h"
#include "ErrorReport.h"
#include "FailureMessages.h"
#include "LanguageDetector.h"
#include "PaneOperations.h"
#include "Params.h"
#include "ProxySettings.h"
#include "SelectionSource.h"
#include "ServiceClient.h"
#include "TranslationText.h"
#include "frm_Main.h"
#include "frm_Popup.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QTimer>
#include <memory>

namespace {

// Where a focused pop-up waits for the selection before it takes what there is.
constexpr int SelectionWaitMs = 1000;

// What the main window's result pane would show of a translation, as plain text: its line
// breaks and character references as the pane reads them, and the six fix-ups.
QString TranslationToPlainText(const QString& translated)
{
    return ApplyFixUps(
        QTextDocumentFragment::fromHtml(TranslationToMarkup(translated)).toPlainText());
}

QList<QRect> AvailableScreenAreas()
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

} // namespace

TPopupTranslator::TPopupTranslator(TfrmMain& window)
    : FWindow(window), FHttp(window.HTTP.BaseUrl()), FRun(FHttp),
      FReadOnFocus(SelectionNeedsFocus(QGuiApplication::platformName()))
{
    FHttp.SetLimits(window.HTTP.Limits());
    connect(&FRun, &TTranslationRun::Progress, this, [this](int done, int total) {
        if (FPopup)
            FPopup->ShowProgress(done, total);
    });
    connect(&FRun, &TTranslationRun::Finished, this, [this](const TTranslationResult& result) {
        RunReportingErrors([&] { ShowResult(result); });
    });
}

TPopupTranslator::~TPopupTranslator()
{
    FRun.Stop();
    delete FPopup;
}

void TPopupTranslator::OpenPopup()
{
    FRun.Stop();
    delete FPopup; // one at a time
    FPopup = new TfrmPopup;
    FPopup->ApplyLanguage();
    FPopup->SetListenAvailable(bool(FSpeak));
    connect(FPopup, &TfrmPopup::Closed, this, &TPopupTranslator::PopupClosed);
    connect(FPopup, &TfrmPopup::OpenClicked, this,
            [this] { RunReportingErrors([&] { OpenInMainWindow(); }); });
    connect(FPopup, &TfrmPopup::ListenClicked, this, [this] {
        if (FSpeak)
            RunReportingErrors([&] { FSpeak(FTranslation, FLanguages.Target); });
    });
}

void TPopupTranslator::ShowPopup()
{
    FPopup->PlaceByPointer(QCursor::pos(), AvailableScreenAreas());
    FPopup->show();
    FPopup->raise();
    FPopup->activateWindow();
}

void TPopupTranslator::TranslateSelection()
{
    if (!FReadOnFocus) {
        const TSourceText source = SelectionOrClipboard(*QGuiApplication::clipboard());
        OpenPopup();
        Translate(source.Text, source.FromClipboard);
        return;
    }
    OpenPopup();
    FPopup->ShowReadingSelection();
    ReadSelectionWhenFocused();
}

// The compositor offers the selection once the pop-up has the focus: it is read then, or after
// a second when the focus never comes.
void TPopupTranslator::ReadSelectionWhenFocused()
{
    TfrmPopup* popup = FPopup;
    auto done = std::make_shared<bool>(false);
    auto read = [this, popup, done] {
        if (*done || FPopup != popup)
            return; // read already, or another pop-up by now
        *done = true;
        const TSourceText source = SelectionOrClipboard(*QGuiApplication::clipboard());
        Translate(source.Text, source.FromClipboard);
    };
    connect(popup, &TfrmPopup::Activated, this, read, Qt::QueuedConnection);
    QTimer::singleShot(SelectionWaitMs, popup, read);
    ShowPopup();
}

void TPopupTranslator::TranslateText(const QString& text)
{
    OpenPopup();
    Translate(text, false);
}

void TPopupTranslator::Translate(const QString& text, bool fromClipboard)
{
    FSource = TrimControlCharacters(text);
    FTranslation.clear();
    FLanguages = DirectionForText(FSource, Params.Direction);
    if (FSource.isEmpty())
        FPopup->ShowNothingToTranslate();
    else
        FPopup->ShowSource(FSource, fromClipboard);
    if (!FPopup->isVisible())
        ShowPopup();
    if (FSource.isEmpty()) {
        emit Shown();
        return;
    }
    FHttp.SetBaseUrl(FWindow.HTTP.BaseUrl());
    ApplyProxySettings(FHttp, Params);
    PrepareRequestHeaders(FHttp);
    FRun.Start(MakeEngine(FWindow.EngineSettings()), FSource, FLanguages);
}

void TPopupTranslator::ShowResult(const TTranslationResult& result)
{
    if (!FPopup)
        return;
    const QString engineId = FRun.Engine() ? FRun.Engine()->Id() : QString();
    const QString engineName = EngineDisplayName(engineId);
    // The entry of a word or short phrase, from the dictionary on this computer: there also
    // when the service could not be reached.
    const std::optional<TDictionaryEntry> entry =
        SharedDictionaryShelf().Lookup(FSource, FLanguages.Source, FLanguages.Target);
    FPopup->ShowEntry(entry ? DictionaryEntryHtml(*entry) : QString());
    if (result.Ok()) {
        FTranslation = TranslationToPlainText(result.Text());
        FPopup->ShowTranslation(FTranslation, engineName);
    } else {
        FPopup->ShowFailure(
            FailureMessages::CauseAndRemedy(result.Failure(), *FWindow.smlMsgLangRes1, engineId),
            FailureMessages::Technical(result.Failure()), engineName);
    }
    emit Shown();
}

// The text and its translation go into the panes; the direction stays as the user set it.
void TPopupTranslator::OpenInMainWindow()
{
    SetPaneText(FWindow.E1, FSource);
    SetPaneText(FWindow.e2, FTranslation);
    if (FPopup)
        FPopup->close();
    emit MainWindowWanted();
}

void TPopupTranslator::PopupClosed()
{
    FRun.Stop(); // its requests are abandoned
}
