// The Translate button: the source pane's text goes to the translation service, and the
// translation, or what went wrong, into the result pane.
#include "BusyAnimation.h"
#include "PaneMarkup.h"
#include "PaneOperations.h"
#include "Params.h"
#include "ResultReader.h"
#include "ServiceClient.h"
#include "frm_Main.h"

#include <QLabel>
#include <array>
#include <utility>

namespace {

// Escaped characters that the service leaves in its text, with what they stand for.
const std::array<std::pair<QString, QString>, 6> FixUps{{
    {QStringLiteral("\\u0026lt;"), QStringLiteral("<")},
    {QStringLiteral("\\u0026gt;"), QStringLiteral(">")},
    {QStringLiteral("\\u0026quot;"), QStringLiteral("\"")},
    {QStringLiteral("\\u0026amp;"), QStringLiteral("&")},
    {QStringLiteral("\\u003d"), QStringLiteral("=")},
    {QStringLiteral("\\u0026#39;"), QStringLiteral("'")},
}};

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

void TfrmMain::Translate()
{
    QString translated;
    SourceText = TrimControlCharacters(GetPaneText(E1));
    if (SourceText.isEmpty()) {
        e2->setFocus();
        return;
    }
    SetPaneHtml(e2, QString());
    PrepareRequestHeaders(HTTP);
    const TBusyAnimation busy(ImgLoad); // stopped however this ends

    const bool englishToFrench = Params.Direction == 0;
    const QString answer = RequestTranslation(
        HTTP, SourceText, englishToFrench ? QStringLiteral("en") : QStringLiteral("fr"),
        englishToFrench ? QStringLiteral("fr") : QStringLiteral("en"));
    QString errorText;
    ParseTranslation(answer, translated, errorText);
    {
        const TPaneUpdate update(e2);
        const bool success = errorText.isEmpty();
        if (success)
            SetPaneFontName(e2, QStringLiteral("Tahoma"));
        SetPaneHtml(e2, PaneMarkup::MetaElement);
        SetPaneHtml(e2, GetPaneHtml(e2) + PaneMarkup::BlockStart +
                            (success ? TranslationToMarkup(translated) : errorText) +
                            PaneMarkup::BlockEnd);
        if (success)
            UnescapeResult();
    }
    if (Params.AutoCopy) {
        LastResultText = translated;
        CopyBuffer = translated;
    }
}

void TfrmMain::UnescapeResult()
{
    for (const auto& [pattern, replacement] : FixUps) {
        if (!FindPaneText(e2, pattern, false, false))
            continue;
        do
            ReplacePaneSelection(e2, replacement);
        while (FindNextPaneText(e2));
    }
}
