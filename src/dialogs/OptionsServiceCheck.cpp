// The Check button of the Options dialog's Service page: a translation of "Hello" with the
// settings on the pages, and its answer or cause beside the button.
#include "EngineRegistry.h"
#include "FailureMessages.h"
#include "LibreTranslateCheck.h"
#include "ModelServerCheck.h"
#include "Params.h"
#include "ProxySettings.h"
#include "TextTranslator.h"
#include "TranslationText.h"
#include "frm_Options.h"
#include "smlLangRes.h"

#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringListModel>

// Checks the settings as they are on the page, including unsaved edits. It shows the "checking"
// text, builds a client with the proxy taken from the page, and runs the LibreTranslate and
// model-server pre-checks. It then translates "Hello" from en to fr and shows the answer, or the
// cause of failure, in labCheckResult.
void TfrmOptions::btnCheckClick()
{
    labCheckResult->setText(smlMsgLangRes1->LookupMessage(QStringLiteral("strChecking")));
    labCheckResult->setToolTip(QString());
    // An empty ServiceUrl falls back to the service's default base URL. That URL is later passed
    // to PageEngineSettings as the Google base URL.
    THttpClient http(ServiceUrl.isEmpty() ? TranslationService::DefaultBaseUrl() : ServiceUrl);
    TParams connection;
    // The proxy values come from the Connection page's controls into a local TParams, never from
    // Params, so a proxy not yet saved can be tested.
    connection.NoProxy = rbNoProxy->isChecked();
    connection.ProxyAddress = edtAddress->text();
    connection.ProxyPort = edtPort->text();
    connection.ProxyUserName = edtUserName->text();
    connection.ProxyPassword = edtPassword->text();
    const TEngineSettings settings = PageEngineSettings(http.BaseUrl());
    TTranslationResult result;
    QString note; // what the server offers, after the answer
    bool designed = false;
    try {
        ApplyProxySettings(http, connection);
        // Each pre-check returns true straight away for other engines, so at most one of them does
        // any work. When one returns false it has already written its message, and returning here
        // keeps that message on the label.
        if (!CheckServerPair(http, settings, note) || !CheckServerModels(http, settings, note))
            return;
        const auto engine = MakeEngine(settings);
        result = TranslateText(http, *engine, QStringLiteral("Hello"),
                               TLanguagePair{QStringLiteral("en"), QStringLiteral("fr")});
        designed = engine->TextForm() == TTextForm::Designed;
    } catch (const std::exception&) { // a proxy port that is no number
        // Any std::exception thrown while applying the proxy, running the pre-checks or
        // translating ends up here. It is reported as a Misconfigured failure, with no further
        // detail.
        TTranslationFailure failure;
        failure.Kind = TFailureKind::Misconfigured;
        result = TTranslationResult::Failed(failure);
    }
    if (result.Ok()) {
        // Designed text goes through ApplyFixUps and has "<br>" turned into spaces. All answers
        // then lose control characters and have their whitespace collapsed, so "Bon<br>jour" shows
        // as "Bon jour" on one line.
        QString answer = designed ? ApplyFixUps(result.Text()) : result.Text();
        if (designed)
            answer.replace(QStringLiteral("<br>"), QStringLiteral(" "));
        answer = WithoutControlCharacters(answer).simplified();
        // A note from a pre-check follows the answer after an em dash, for example "Bonjour — "
        // followed by the model count.
        labCheckResult->setText(note.isEmpty() ? answer
                                               : answer + QStringLiteral(" \u2014 ") + note);
        labCheckResult->setToolTip(QString());
    } else {
        ShowCheckFailure(result.Failure(), settings.Id);
    }
}

// The plain cause goes on the label. The technical text is HTML-escaped and placed inside a
// pre-wrap paragraph in the tooltip, so its line breaks and spaces survive rich-text display.
void TfrmOptions::ShowCheckFailure(const TTranslationFailure& failure, const QString& engineId)
{
    labCheckResult->setText(FailureMessages::Cause(failure, *smlMsgLangRes1, engineId));
    labCheckResult->setToolTip(QStringLiteral("<p style=\"white-space:pre-wrap\">") +
                               FailureMessages::Technical(failure).toHtmlEscaped() +
                               QStringLiteral("</p>"));
}

// Runs only for LibreTranslate. It asks the server for its languages and stops the check if the
// request fails or en to fr is not offered. Otherwise it leaves a note saying whether fr to en is
// offered as well.
bool TfrmOptions::CheckServerPair(THttpClient& http, const TEngineSettings& settings, QString& note)
{
    if (settings.Id != EngineIds::LibreTranslate)
        return true;
    const TServerLanguagesCheck check =
        CheckServerLanguages(http, LibreTranslateOptionsFrom(settings));
    if (!check.Ok()) {
        ShowCheckFailure(*check.Failure, settings.Id);
        return false;
    }
    if (!check.Languages.EnglishToFrench) {
        labCheckResult->setText(smlMsgLangRes1->LookupMessage(QStringLiteral("strServerNoPair")));
        // The tooltip lists the language codes the server does offer, so the user can see why the
        // pair is missing.
        labCheckResult->setToolTip(check.Languages.Codes.join(QStringLiteral(", ")));
        return false;
    }
    note = smlMsgLangRes1->LookupMessage(check.Languages.FrenchToEnglish
                                             ? QStringLiteral("strServerOffersPair")
                                             : QStringLiteral("strServerOnlyToFrench"));
    return true;
}

// Runs only for the model server. It lists the server's models and makes them the completions of
// the model field. It lets the translation go ahead only when at least one model exists and a name
// is typed; the note then carries the count.
bool TfrmOptions::CheckServerModels(THttpClient& http, const TEngineSettings& settings,
                                    QString& note)
{
    if (settings.Id != EngineIds::ModelServer)
        return true;
    const TModelListCheck check = CheckModelServer(http, ModelServerOptionsFrom(settings));
    if (!check.Ok()) {
        ShowCheckFailure(*check.Failure, settings.Id);
        return false;
    }
    // The models found become the field's choices; the name typed stays.
    ModelChoices->setModel(new QStringListModel(check.Models, ModelChoices));
    const QString typed = edtModelName->text();
    const QString count = QString::number(check.Models.size());
    QString words;
    // An empty list takes precedence: with no models, the "none" message is shown even if a name
    // is typed.
    if (check.Models.isEmpty())
        words = smlMsgLangRes1->LookupMessage(QStringLiteral("strModelsNone"));
    else if (typed.trimmed().isEmpty())
        words = smlMsgLangRes1->LookupMessage(QStringLiteral("strModelsChoose"));
    else
        note = smlMsgLangRes1->LookupMessage(QStringLiteral("strModelsCount"))
                   .replace(QLatin1String("%s"), count);
    if (words.isEmpty())
        return true;
    // Both messages receive the same count. With 3 models and a blank name, every "%s" in the
    // "choose" message becomes "3".
    labCheckResult->setText(words.replace(QLatin1String("%s"), count));
    labCheckResult->setToolTip(check.Models.join(QStringLiteral(", ")));
    if (!check.Models.isEmpty()) { // every model, to choose from
        edtModelName->setFocus();
        // An empty prefix makes the popup list every model, not only those matching what is typed.
        // Focus moves first so the popup drops down under the model field.
        ModelChoices->setCompletionPrefix(QString());
        ModelChoices->complete();
    }
    // Returning false stops btnCheckClick before any translation. The message on the label is what
    // the user sees.
    return false;
}
