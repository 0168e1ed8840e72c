// The Translate button: the source pane's text goes to the translation service, and the
// translation, or what went wrong, into the result pane.
#include "BusyAnimation.h"
#include "FailureMessages.h"
#include "PaneMarkup.h"
#include "PaneOperations.h"
#include "Params.h"
#include "Publisher.h"
#include "ResultReader.h"
#include "ServiceClient.h"
#include "EngineRegistry.h"
#include "ServiceSettings.h"
#include "TextTranslator.h"
#include "frm_Main.h"
#include "smlLangRes.h"

#include <QLabel>
#include <QStatusBar>

namespace {

// Keeps the result pane from repainting until the result is complete.
class TPaneUpdate
{
public:
    // Begins the pane update on construction and ends it in the destructor, so any exit from the
    // enclosing scope lets the pane repaint.
    explicit TPaneUpdate(THtmlPane* pane) : FPane(pane) { BeginPaneUpdate(FPane); }
    ~TPaneUpdate() { EndPaneUpdate(FPane); }
    TPaneUpdate(const TPaneUpdate&) = delete;
    TPaneUpdate& operator=(const TPaneUpdate&) = delete;

private:
    THtmlPane* FPane;
};

class TBusyAnimation
{
public:
    explicit TBusyAnimation(QLabel* image) : FImage(image)
    {
        StartBusyAnimation(FImage, QStringLiteral("bar"));
    }
    ~TBusyAnimation() { StopBusyAnimation(FImage); }
    TBusyAnimation(const TBusyAnimation&) = delete;
    TBusyAnimation& operator=(const TBusyAnimation&) = delete;

private:
    QLabel* FImage;
};

} // namespace

void TfrmMain::btnTranslateClick()
{
    frmMain->Translate();
}

// Starts from Params, but the base URLs are then replaced by the window's HTTP client URL and
// DeepLServiceUrl.
TEngineSettings TfrmMain::EngineSettings() const
{
    TEngineSettings settings = EngineSettingsFromParams(Params);
    settings.BaseUrl = HTTP.BaseUrl();
    settings.DeepLBaseUrl = DeepLServiceUrl;
    return settings;
}

void TfrmMain::Translate()
{
    // Control characters are trimmed first. Text that is empty after trimming sends no request and
    // only moves the focus to the result pane.
    SourceText = TrimControlCharacters(GetPaneText(E1));
    if (SourceText.isEmpty()) {
        e2->setFocus();
        return;
    }
    // Clears the result pane and resets the status bar to the notice before the request, so an
    // earlier translation or cause is not left showing.
    SetPaneHtml(e2, QString());
    ShowFailureCause(nullptr);
    PrepareRequestHeaders(HTTP);
    const TBusyAnimation busy(ImgLoad); // stopped however this ends

    // Direction 0 means English to French; any other value gives French to English.
    const bool englishToFrench = Params.Direction == 0;
    const TLanguagePair languages{englishToFrench ? QStringLiteral("en") : QStringLiteral("fr"),
                                  englishToFrench ? QStringLiteral("fr") : QStringLiteral("en")};
    const std::unique_ptr<TEngine> engine = MakeEngine(EngineSettings());
    const TTranslationResult result = TranslateText(HTTP, *engine, SourceText, languages);
    if (!result.Ok() && result.Failure().Kind == TFailureKind::Cancelled)
        return; // the window is closing
    ShowTranslation(*engine, result);
    if (!result.Ok())
        ShowFailureCause(&result.Failure(), engine->Id());
}

void TfrmMain::ShowFailureCause(const TTranslationFailure* failure, const QString& engineId)
{
    if (!failure) {
        BarPanel->setText(Publisher::Notice);
        BarPanel->setToolTip(QString());
        return;
    }
    // The cause becomes the status text. The escaped technical detail goes in the tool tip, inside
    // a pre-wrap paragraph so its line breaks show.
    BarPanel->setText(FailureMessages::CauseAndRemedy(*failure, *smlMsgLangRes1, engineId));
    // Shown as it stands: the detail comes from the server and is no markup of ours.
    BarPanel->setToolTip(QStringLiteral("<p style=\"white-space:pre-wrap\">") +
                         FailureMessages::Technical(*failure).toHtmlEscaped() +
                         QStringLiteral("</p>"));
}

void TfrmMain::ShowTranslation(const TEngine& engine, const TTranslationResult& result)
{
    {
        const TPaneUpdate update(e2);
        if (result.Ok())
            SetPaneFontName(e2, QStringLiteral("Tahoma"));
        // The pane first holds the meta element alone. The block is then appended to the HTML the
        // pane reports back, so the result follows the meta element.
        SetPaneHtml(e2, PaneMarkup::MetaElement);
        SetPaneHtml(e2, GetPaneHtml(e2) + PaneMarkup::BlockStart +
                            (result.Ok() ? TranslationToMarkup(result.Text())
                                         : PaneErrorText(engine, result.Failure())) +
                            PaneMarkup::BlockEnd);
        // Fix-ups run only on a translation, never on error text.
        if (result.Ok())
            UnescapeResult();
    }
    if (Params.AutoCopy)
        AutoCopyTranslation(result.Text());
}

QString TfrmMain::PaneErrorText(const TEngine& engine, const TTranslationFailure& failure) const
{
    // The GoogleClassic engine shows one of two fixed messages, connection closed or parse failed.
    // Other engines show the escaped cause prefixed with "ERROR: ".
    if (engine.Id() == EngineIds::GoogleClassic)
        return failure.Kind == TFailureKind::Closed ? ResultMessages::ConnectionClosed
                                                    : ResultMessages::ParseFailed;
    return (QStringLiteral("ERROR: ") +
            FailureMessages::Cause(failure, *smlMsgLangRes1, engine.Id()))
        .toHtmlEscaped();
}

void TfrmMain::UnescapeResult()
{
    // For each fix-up pair, every match found is replaced in turn until the search finds no more.
    for (const auto& [pattern, replacement] : TranslationFixUps) {
        if (!FindPaneText(e2, pattern, false, false))
            continue;
        do
            ReplacePaneSelection(e2, replacement);
        while (FindNextPaneText(e2));
    }
}
