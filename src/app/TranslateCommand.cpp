// The Translate button: the source pane's text goes to the translation service, and the
// translation, or what went wrong, into the result pane.
#include "BusyAnimation.h"
#include "CauseLabel.h"
#include "DictionaryPanel.h"
#include "EngineRegistry.h"
#include "FailureMessages.h"
#include "PaneMarkup.h"
#include "PaneOperations.h"
#include "Params.h"
#include "Publisher.h"
#include "ResultReader.h"
#include "ServiceClient.h"
#include "ServiceSettings.h"
#include "TextTranslator.h"
#include "frm_Main.h"
#include "smlLangRes.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Keeps the result pane from repainting until the result is complete.
class TPaneUpdate
{
public:
    explicit TPaneUpdate(THtmlPane* pane) : FPane(pane) { BeginPaneUpdate(FPane); }
    ~TPaneUpdate() { EndPaneUpdate(FPane); }
    TPaneUpdate(const TPaneUpdate&) = delete;
    TPaneUpdate& operator=(const TPaneUpdate&) = delete;

private:
    THtmlPane* FPane;
};

} // namespace

void TfrmMain::btnTranslateClick()
{
    // While a translation runs the button is Stop: a click never sends the text again.
    if (frmMain->IsTranslating())
        frmMain->StopTranslation();
    else
        frmMain->Translate();
}

TEngineSettings TfrmMain::EngineSettings() const
{
    TEngineSettings settings = EngineSettingsFromParams(Params);
    settings.BaseUrl = HTTP.BaseUrl();
    settings.DeepLBaseUrl = DeepLServiceUrl;
    return settings;
}

void TfrmMain::Translate()
{
    if (IsTranslating())
        return;
    SourceText = TrimControlCharacters(GetPaneText(E1));
    if (SourceText.isEmpty()) {
        e2->setFocus();
        return;
    }
    // The result pane keeps its content until the result is there, so a stop leaves it as it
    // was and nothing typed there meanwhile is lost.
    ShowFailureCause(nullptr);
    PrepareRequestHeaders(HTTP);
    try {
        StartBusyAnimation(ImgLoad, QStringLiteral("bar"));
    } catch (...) {
        SetPaneHtml(e2, QString()); // no translation can start: the pane is emptied
        throw;
    }
    const bool englishToFrench = Params.Direction == 0;
    const TLanguagePair languages{englishToFrench ? QStringLiteral("en") : QStringLiteral("fr"),
                                  englishToFrench ? QStringLiteral("fr") : QStringLiteral("en")};
    // The entry of a word or short phrase, from the dictionary on this computer: there even
    // when the service cannot be reached.
    pnlDictionary->LookUp(SourceText, languages.Source, languages.Target);
    ShowTranslating(true);
    TranslationRun.Start(MakeEngine(EngineSettings()), SourceText, languages);
}

void TfrmMain::TranslationFinished(const TTranslationResult& result)
{
    const TEngine& engine = *TranslationRun.Engine();
    try {
        if (!result.Ok() && result.Failure().Kind == TFailureKind::Cancelled) {
            ShowTranslating(false);
            return; // the window is closing
        }
        ShowTranslation(engine, result);
        if (!result.Ok())
            ShowFailureCause(&result.Failure(), engine.Id());
    } catch (...) {
        ShowTranslating(false);
        throw;
    }
    ShowTranslating(false); // the busy image goes once the result is written
}

void TfrmMain::StopTranslation()
{
    if (!IsTranslating())
        return;
    TranslationRun.Stop();
    ShowTranslating(false);
    BarPanel->ShowNotice(smlMsgLangRes1->LookupMessage(QStringLiteral("strStopped")));
}

void TfrmMain::ShowTranslating(bool running)
{
    if (running) {
        TranslateCaption = btnTranslate->text();
        btnTranslate->setText(smlMsgLangRes1->LookupMessage(QStringLiteral("strStop")));
        return;
    }
    btnTranslate->setText(TranslateCaption);
    labProgress->hide();
    StopBusyAnimation(ImgLoad);
}

void TfrmMain::ShowProgress(int done, int total)
{
    // One request shows the busy image alone.
    if (total <= 1 || !IsTranslating()) {
        labProgress->hide();
        return;
    }
    labProgress->setText(smlMsgLangRes1->LookupMessage(QStringLiteral("strProgress"))
                             .replace(QLatin1String("%1"), QString::number(done))
                             .replace(QLatin1String("%2"), QString::number(total)));
    labProgress->adjustSize();
    const QRect image = ImgLoad->geometry();
    labProgress->move(image.right() + 6, image.center().y() - labProgress->height() / 2);
    labProgress->show();
}

void TfrmMain::ShowFailureCause(const TTranslationFailure* failure, const QString& engineId)
{
    if (!failure) {
        BarPanel->ShowNotice(Publisher::Notice);
        return;
    }
    BarPanel->ShowCause(FailureMessages::CauseAndRemedy(*failure, *smlMsgLangRes1, engineId),
                        FailureMessages::Technical(*failure));
}

void TfrmMain::ShowTranslation(const TEngine& engine, const TTranslationResult& result)
{
    {
        const TPaneUpdate update(e2);
        if (result.Ok())
            SetPaneFontName(e2, QStringLiteral("Tahoma"));
        // The designed engine's text is markup with escapes to mend; any other engine's is
        // shown exactly as it came, its line breaks as line breaks.
        const bool designed = engine.TextForm() == TTextForm::Designed;
        SetPaneHtml(e2, PaneMarkup::MetaElement);
        if (result.Ok() && !designed)
            SetPaneHtml(e2, GetPaneHtml(e2) + PaneMarkup::PlainBlockStart +
                                PlainTextToMarkup(result.Text()) + PaneMarkup::BlockEnd);
        else
            SetPaneHtml(e2, GetPaneHtml(e2) + PaneMarkup::BlockStart +
                                (result.Ok() ? TranslationToMarkup(result.Text())
                                             : PaneErrorText(engine, result.Failure())) +
                                PaneMarkup::BlockEnd);
        if (result.Ok() && designed)
            UnescapeResult();
    }
    if (Params.AutoCopy)
        AutoCopyTranslation(result.Text());
}

QString TfrmMain::PaneErrorText(const TEngine& engine, const TTranslationFailure& failure) const
{
    if (engine.Id() == EngineIds::GoogleClassic)
        return failure.Kind == TFailureKind::Closed ? ResultMessages::ConnectionClosed
                                                    : ResultMessages::ParseFailed;
    return (QStringLiteral("ERROR: ") +
            FailureMessages::Cause(failure, *smlMsgLangRes1, engine.Id()))
        .toHtmlEscaped();
}

void TfrmMain::UnescapeResult()
{
    for (const auto& [pattern, replacement] : TranslationFixUps) {
        if (!FindPaneText(e2, pattern, false, false))
            continue;
        do
            ReplacePaneSelection(e2, replacement);
        while (FindNextPaneText(e2));
    }
}
