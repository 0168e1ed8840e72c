/*
 * Turns a translation failure into the cause and remedy the user reads, and into a technical line
 * for a tool-tip. Two tables hold the English texts: rows by failure kind, and rows of an engine's
 * own for some kinds, which win over the kind's row when the failing engine matches. Each text is
 * looked up in the language file under a key built from the kind's Key and, for an engine's row,
 * the engine's Name, and the English text is used when the lookup comes back empty. Defaults
 * builds the same keys, so the two stay in step. The cause then loses its full stop, gets the
 * server address and ends with the HTTP status and the service's words.
 */
#include "FailureMessages.h"

#include "Engine.h"
#include "TranslationText.h"
#include "smlLangRes.h"

#include <array>

namespace {

// One row of generic English texts per failure kind; TextsOf searches the rows in order, so the
// order matters only for the fallback index in TextsOf and the order of Defaults.
struct TKindTexts
{
    TFailureKind Kind;
    const char* Key; // strCause<Key>, strRemedy<Key>
    const char* Cause;
    const char* Remedy;
};

// Sixteen rows, matching the array's size; row 10 is the Unreadable row that TextsOf falls back
// to, so a row inserted before it shifts that fallback.
const std::array<TKindTexts, 16> KindTexts{{
    {TFailureKind::Unreachable, "Unreachable", "The service could not be reached",
     "Check the Internet connection and the proxy settings in Options."},
    {TFailureKind::TimedOut, "TimedOut", "The service did not answer in time",
     "Try again later, or check the proxy settings in Options."},
    {TFailureKind::Tls, "Tls", "The secure connection to the service failed",
     "Check the computer's date and time, or the proxy settings in Options."},
    {TFailureKind::Refused, "Refused", "The service refused the request",
     "Choose another service or Google client in Options."},
    {TFailureKind::KeyRefused, "KeyRefused", "The service refused the key",
     "Check the key in Options."},
    {TFailureKind::QuotaExceeded, "QuotaExceeded", "The key's quota is used up",
     "Wait until the quota is renewed, or choose another service in Options."},
    {TFailureKind::RateLimited, "RateLimited", "The service refused the request: too many requests",
     "Wait a while, or choose another service in Options."},
    {TFailureKind::TooLong, "TooLong", "The service refused the text as too long",
     "Translate a shorter text, or choose another service in Options."},
    {TFailureKind::ServerError, "ServerError", "The service failed", "Try again later."},
    {TFailureKind::BadStatus, "BadStatus", "The service gave an unexpected answer",
     "Choose another service in Options."},
    {TFailureKind::Unreadable, "Unreadable", "The service's answer could not be read",
     "Choose another service or Google client in Options."},
    {TFailureKind::Closed, "Closed", "The service closed the connection without an answer",
     "Try again later."},
    {TFailureKind::Cancelled, "Cancelled", "The translation was cancelled", "Translate again."},
    {TFailureKind::Busy, "Busy", "Another translation is under way", "Wait until it has ended."},
    {TFailureKind::ModelNotFound, "ModelNotFound", "The service does not have the model asked for",
     "Choose another model in Options \u203a Service."},
    {TFailureKind::Misconfigured, "Misconfigured", "The connection settings cannot work",
     "Check the proxy settings in Options."},
}};

// Texts of an engine's own for some kinds: its name in the key, after the kind's
// (strCauseKeyRefusedDeepL).
struct TEngineTexts
{
    // A reference to one of the EngineIds strings, compared case-insensitively with the failing
    // engine's id in EngineTextsOf.
    const QString& EngineId;
    const char* Name;
    TFailureKind Kind;
    const char* Cause;
    const char* Remedy;
};

// Each pair of engine and kind appears once: seven DeepL rows, seven LibreTranslate rows and ten
// ModelServer rows. The first match is therefore the only match, and only the ModelServer causes
// carry %s.
const std::array<TEngineTexts, 24> EngineTexts{{
    {EngineIds::DeepL, "DeepL", TFailureKind::KeyRefused, "The DeepL key was refused",
     "Check it in Options \u203a Service."},
    {EngineIds::DeepL, "DeepL", TFailureKind::QuotaExceeded,
     "The DeepL key's monthly quota is used up", "Wait for the next period or use another key."},
    {EngineIds::DeepL, "DeepL", TFailureKind::RateLimited,
     "DeepL refused the request: too many requests", "Wait a while, then translate again."},
    {EngineIds::DeepL, "DeepL", TFailureKind::TooLong, "DeepL refused the request as too large",
     "Translate a shorter text."},
    {EngineIds::DeepL, "DeepL", TFailureKind::BadStatus, "DeepL refused the request",
     "Check the DeepL settings in Options \u203a Service."},
    {EngineIds::DeepL, "DeepL", TFailureKind::ServerError, "DeepL failed", "Try again later."},
    {EngineIds::DeepL, "DeepL", TFailureKind::Misconfigured, "The DeepL settings cannot work",
     "Enter the DeepL key in Options \u203a Service, and check the proxy settings."},
    {EngineIds::LibreTranslate, "LibreTranslate", TFailureKind::KeyRefused,
     "The LibreTranslate server refused the key",
     "Check the server key in Options \u203a Service."},
    {EngineIds::LibreTranslate, "LibreTranslate", TFailureKind::Refused,
     "The LibreTranslate server refused the request",
     "Ask the server's operator, or choose another service in Options \u203a Service."},
    {EngineIds::LibreTranslate, "LibreTranslate", TFailureKind::RateLimited,
     "The LibreTranslate server refused the request: too many requests",
     "Wait a while, then translate again."},
    {EngineIds::LibreTranslate, "LibreTranslate", TFailureKind::TooLong,
     "The LibreTranslate server refused the text as too long",
     "Translate a shorter text, or raise the server's character limit."},
    {EngineIds::LibreTranslate, "LibreTranslate", TFailureKind::BadStatus,
     "The LibreTranslate server refused the request",
     "Check the server address in Options \u203a Service."},
    {EngineIds::LibreTranslate, "LibreTranslate", TFailureKind::Unreachable,
     "The LibreTranslate server could not be reached",
     "Check that the server runs, its address in Options \u203a Service and the proxy settings."},
    {EngineIds::LibreTranslate, "LibreTranslate", TFailureKind::Misconfigured,
     "The LibreTranslate settings cannot work",
     "Enter the server's http:// or https:// address in Options \u203a Service, and check the "
     "proxy settings."},
    // A model server: %s is its address.
    {EngineIds::ModelServer, "ModelServer", TFailureKind::Unreachable,
     "No model server answers at %s",
     "Start it, for example with \"ollama serve\", or check its address in Options \u203a "
     "Service."},
    {EngineIds::ModelServer, "ModelServer", TFailureKind::ModelNotFound,
     "The model server at %s does not have the model",
     "Choose one of its models in Options \u203a Service (Check lists them), or download it, "
     "for example with \"ollama pull\"."},
    {EngineIds::ModelServer, "ModelServer", TFailureKind::KeyRefused,
     "The model server refused the key", "Check the model server's key in Options \u203a Service."},
    {EngineIds::ModelServer, "ModelServer", TFailureKind::RateLimited,
     "The model server refused the request: too many requests",
     "Wait a while, then translate again."},
    {EngineIds::ModelServer, "ModelServer", TFailureKind::ServerError, "The model server failed",
     "Try again later, or choose a smaller model in Options \u203a Service."},
    {EngineIds::ModelServer, "ModelServer", TFailureKind::Closed,
     "The model server's answer stopped before its end",
     "Translate again; if it happens again, read the server's log."},
    {EngineIds::ModelServer, "ModelServer", TFailureKind::TimedOut,
     "The model server did not answer in time",
     "The model may be too slow for this computer: choose a smaller one, or translate a "
     "shorter text."},
    {EngineIds::ModelServer, "ModelServer", TFailureKind::BadStatus,
     "The model server refused the request",
     "Check its address in Options \u203a Service: it often ends in /v1."},
    {EngineIds::ModelServer, "ModelServer", TFailureKind::Unreadable,
     "The model server's answer could not be read",
     "Check that the address in Options \u203a Service is that of an OpenAI-compatible server "
     "(it often ends in /v1)."},
    {EngineIds::ModelServer, "ModelServer", TFailureKind::Misconfigured,
     "The model server settings cannot work",
     "Enter the server's http:// or https:// address and a model in Options \u203a Service, "
     "and check the proxy settings."},
}};

// A linear search by kind; a kind with no row gets Unreadable's texts rather than nothing, so
// callers always get a row to read.
const TKindTexts& TextsOf(TFailureKind kind)
{
    for (const TKindTexts& texts : KindTexts) {
        if (texts.Kind == kind)
            return texts;
    }
    return KindTexts[10]; // unreadable
}

// Null when the engine has no row of its own for this kind, and ChosenTexts then takes the kind's
// generic row.
const TEngineTexts* EngineTextsOf(TFailureKind kind, const QString& engineId)
{
    for (const TEngineTexts& texts : EngineTexts) {
        if (texts.Kind == kind && texts.EngineId.compare(engineId, Qt::CaseInsensitive) == 0)
            return &texts;
    }
    return nullptr;
}

// The services whose refusals carry their own words as the failure's reason.
bool ExplainsRefusals(const QString& engineId)
{
    // Other engines' reasons appear only inside an HTTP status bracket in Cause.
    return engineId.compare(EngineIds::DeepL, Qt::CaseInsensitive) == 0 ||
           engineId.compare(EngineIds::LibreTranslate, Qt::CaseInsensitive) == 0 ||
           engineId.compare(EngineIds::ModelServer, Qt::CaseInsensitive) == 0;
}

// The cause's and the remedy's message keys and English texts for a failure of an engine.
struct TChosenTexts
{
    QString CauseKey;
    const char* Cause;
    QString RemedyKey;
    const char* Remedy;
};

// Prefers the engine's own row, whose keys still put the kind's Key before the engine's Name:
// KeyRefused from DeepL looks up strCauseKeyRefusedDeepL and strRemedyKeyRefusedDeepL, the same
// keys Defaults lists.
TChosenTexts ChosenTexts(TFailureKind kind, const QString& engineId)
{
    if (const TEngineTexts* own = EngineTextsOf(kind, engineId)) {
        const QString suffix = QLatin1String(TextsOf(kind).Key) + QLatin1String(own->Name);
        return {QStringLiteral("strCause") + suffix, own->Cause,
                QStringLiteral("strRemedy") + suffix, own->Remedy};
    }
    // Without an engine row, both keys come from the kind alone, for example strCauseTimedOut and
    // strRemedyTimedOut.
    const TKindTexts& texts = TextsOf(kind);
    return {QStringLiteral("strCause") + QLatin1String(texts.Key), texts.Cause,
            QStringLiteral("strRemedy") + QLatin1String(texts.Key), texts.Remedy};
}

// The status text's %s is replaced by the number in Cause, so status 429 in English reads "HTTP
// 429".
const char* const HttpStatusKey = "strHttpStatus";
const char* const HttpStatusText = "HTTP %s";

// Whenever the lookup returns an empty text, the English fallback given here is used instead.
QString Lookup(const TsmlMsgLangRes& messages, const QString& key, const char* fallback)
{
    const QString text = messages.LookupMessage(key);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Removes every trailing full stop, Latin or ideographic (U+3002), so "Failed..." becomes
// "Failed"; Cause then adds exactly one stop at the end.
QString WithoutFullStop(QString text)
{
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x3002)))
        text.chop(1);
    return text;
}

} // namespace

// Every kind's two entries come first, then every engine row's two, keyed as ChosenTexts keys
// them, and last the HTTP status entry: 16 × 2 + 24 × 2 + 1 = 81 entries.
QStringList FailureMessages::Defaults()
{
    QStringList entries;
    for (const TKindTexts& texts : KindTexts) {
        entries.append(QStringLiteral("strCause") + QLatin1String(texts.Key) + QLatin1Char('=') +
                       QString::fromUtf8(texts.Cause));
        entries.append(QStringLiteral("strRemedy") + QLatin1String(texts.Key) + QLatin1Char('=') +
                       QString::fromUtf8(texts.Remedy));
    }
    for (const TEngineTexts& texts : EngineTexts) {
        const QString suffix = QLatin1String(TextsOf(texts.Kind).Key) + QLatin1String(texts.Name);
        entries.append(QStringLiteral("strCause") + suffix + QLatin1Char('=') +
                       QString::fromUtf8(texts.Cause));
        entries.append(QStringLiteral("strRemedy") + suffix + QLatin1Char('=') +
                       QString::fromUtf8(texts.Remedy));
    }
    entries.append(QLatin1String(HttpStatusKey) + QLatin1Char('=') +
                   QString::fromUtf8(HttpStatusText));
    return entries;
}

QString FailureMessages::Cause(const TTranslationFailure& failure, const TsmlMsgLangRes& messages,
                               const QString& engineId)
{
    const TChosenTexts texts = ChosenTexts(failure.Kind, engineId);
    // The full stop goes so that the status bracket can stand before the single stop added at the
    // end.
    QString cause = WithoutFullStop(Lookup(messages, texts.CauseKey, texts.Cause));
    // The words about the user's own server name where it is.
    cause.replace(QLatin1String("%s"), failure.ServerAddress);
    // Control characters are taken out and runs of white space folded to one space before the
    // reason is quoted, so a server message of several lines becomes one; its full stop goes as
    // well, because the quote sits inside the sentence.
    const QString reason = WithoutFullStop(WithoutControlCharacters(failure.Reason).simplified());
    // A status of zero or less counts as none, and then only the engines of ExplainsRefusals have
    // their reason shown. Status 429 with reason "429" gives " (HTTP 429)", without repeating the
    // number; with reason "Too Many Requests" it gives " (HTTP 429, "Too Many Requests")".
    if (failure.HttpStatus > 0) {
        QString status = Lookup(messages, QLatin1String(HttpStatusKey), HttpStatusText);
        status.replace(QLatin1String("%s"), QString::number(failure.HttpStatus));
        // The service's own words, quoted as it gave them (a refusal's message, the status
        // line's reason).
        if (!reason.isEmpty() && reason != QString::number(failure.HttpStatus))
            status += QStringLiteral(", \"") + reason + QLatin1Char('"');
        cause += QStringLiteral(" (") + status + QLatin1Char(')');
    } else if (!reason.isEmpty() && ExplainsRefusals(engineId)) {
        // A service's words without a status (a model server's error inside its stream).
        cause += QStringLiteral(" (\"") + reason + QStringLiteral("\")");
    }
    // Exactly one full stop ends the cause, whatever the language file's text ended with.
    return cause + QLatin1Char('.');
}

// The cause and the remedy are joined by one space; the remedy is used as the language file gives
// it, with its full stop kept.
QString FailureMessages::CauseAndRemedy(const TTranslationFailure& failure,
                                        const TsmlMsgLangRes& messages, const QString& engineId)
{
    const TChosenTexts texts = ChosenTexts(failure.Kind, engineId);
    return Cause(failure, messages, engineId) + QLatin1Char(' ') +
           Lookup(messages, texts.RemedyKey, texts.Remedy);
}

// The reason is added in brackets only when the detail does not already hold it, so a detail of
// "HTTP/1.1 429 Too Many Requests" with the reason "Too Many Requests" shows it once.
QString FailureMessages::Technical(const TTranslationFailure& failure)
{
    QString technical = FailureKindName(failure.Kind);
    if (!failure.Detail.isEmpty())
        technical += QStringLiteral(": ") + failure.Detail;
    if (!failure.Reason.isEmpty() && !failure.Detail.contains(failure.Reason))
        technical += QStringLiteral(" (") + failure.Reason + QLatin1Char(')');
    // The detail and the reason are raw server text, so the whole line is cleaned once at the end
    // rather than part by part.
    return WithoutControlCharacters(technical);
}
