/*
 * Turns the DeepL settings into an engine that groups chunks into JSON POST requests and reads the
 * JSON answers. DeepLOptionsFrom parses the settings' names. The constructor chooses the free or
 * the paid base URL once, from the key's ":fx" suffix. Batches groups chunk indices so that each
 * body stays within MaxTexts and MaxBodyBytes. Request builds the body with Body, and Read turns
 * the answer into translations or a failure, with the key masked in the failure's texts.
 */
#include "DeepLEngine.h"

#include "JsonService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Room in a body for everything but the texts: braces, names, languages, formality.
constexpr qsizetype BodyOverhead = 256;

// Upper-cases the code, so "fr" becomes "FR". Plain English alone gets a variant from the options:
// "en" becomes "EN-US" or "EN-GB".
QByteArray TargetCode(const QString& target, TDeepLEnglish english)
{
    const QByteArray code = target.toUpper().toLatin1();
    if (code == "EN")
        return english == TDeepLEnglish::American ? "EN-US" : "EN-GB";
    return code;
}

// A key goes into a header line: printable ASCII without blanks, as DeepL's keys are.
bool IsKeyText(const QString& key)
{
    // Any code point at or below the blank (0x20), or at or above 0x7F, rejects the key. An empty
    // key passes here, but SettingsProblem tests for emptiness first.
    for (const QChar c : key) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return false;
    }
    return true;
}

// The API's own words about a refusal: {"message": "...", "detail": "..."}.
QString MessageOf(const QByteArray& body, const QStringList& secrets)
{
    QJsonDocument document;
    TTranslationFailure unused;
    // When the body is not JSON or not an object, the message is empty and Refusal keeps the
    // status's reason. The failure ReadJsonBody fills is not used.
    if (!ReadJsonBody(body, document, unused) || !document.isObject())
        return QString();
    const QJsonObject root = document.object();
    QString message = root.value(QLatin1String("message")).toString();
    const QString detail = root.value(QLatin1String("detail")).toString();
    // With both fields, the result is "message: detail"; with only one, it is that field alone.
    if (!detail.isEmpty())
        message = message.isEmpty() ? detail : message + QStringLiteral(": ") + detail;
    // Passes the secrets so that the key is masked in the text that is shown.
    return ServerText(message, secrets);
}

TTranslationFailure Refusal(const THttpAnswer& answer, const QStringList& secrets)
{
    // By the status alone: no body of DeepL's is Google's page.
    TTranslationFailure failure = FailureFromStatus(answer.Status, answer.StatusLine, {});
    // The kind FailureFromStatus chose is overridden only for 401, 403, 456 and 529; every other
    // status keeps it.
    switch (answer.Status) {
    case 401:
    case 403:
        failure.Kind = TFailureKind::KeyRefused;
        break;
    case 456:
        failure.Kind = TFailureKind::QuotaExceeded;
        break;
    case 529:
        failure.Kind = TFailureKind::RateLimited;
        break;
    default:
        break;
    }
    const QString message = MessageOf(answer.Body, secrets);
    // An empty message keeps the reason that FailureFromStatus gave.
    if (!message.isEmpty())
        failure.Reason = message;
    return failure;
}

TEngineReading Unreadable(const QString& detail)
{
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Unreadable;
    failure.Detail = detail;
    return TEngineReading::Failed(failure);
}

} // namespace

QString DeepLEnglishName(TDeepLEnglish english)
{
    return english == TDeepLEnglish::American ? QStringLiteral("en-US") : QStringLiteral("en-GB");
}

TDeepLEnglish DeepLEnglishFromName(const QString& name)
{
    // Only "en-US" gives American, after trimming and in any case; anything else, including an
    // empty name, gives British.
    return name.trimmed().compare(QLatin1String("en-US"), Qt::CaseInsensitive) == 0
               ? TDeepLEnglish::American
               : TDeepLEnglish::British;
}

QString DeepLFormalityName(TDeepLFormality formality)
{
    switch (formality) {
    case TDeepLFormality::More:
        return QStringLiteral("more");
    case TDeepLFormality::Less:
        return QStringLiteral("less");
    case TDeepLFormality::Default:
        break;
    }
    return QStringLiteral("default");
}

TDeepLFormality DeepLFormalityFromName(const QString& name)
{
    const QString value = name.trimmed().toLower();
    // Accepts both the settings' words and the API's "prefer_" words, after trimming and
    // lower-casing.
    if (value == QLatin1String("more") || value == QLatin1String("prefer_more"))
        return TDeepLFormality::More;
    if (value == QLatin1String("less") || value == QLatin1String("prefer_less"))
        return TDeepLFormality::Less;
    return TDeepLFormality::Default;
}

TDeepLOptions DeepLOptionsFrom(const TEngineSettings& settings)
{
    TDeepLOptions options;
    options.Key = settings.DeepLKey.trimmed();
    options.English = DeepLEnglishFromName(settings.DeepLEnglish);
    options.Formality = DeepLFormalityFromName(settings.DeepLFormality);
    // A base URL from the settings replaces both hosts, so the key's suffix no longer makes a
    // difference.
    if (!settings.DeepLBaseUrl.isEmpty()) {
        options.FreeBaseUrl = settings.DeepLBaseUrl;
        options.ProBaseUrl = settings.DeepLBaseUrl;
    }
    return options;
}

bool IsDeepLFreeKey(const QString& key)
{
    // The test ignores case, so "…:FX" also counts as a free key.
    return key.trimmed().endsWith(QLatin1String(":fx"), Qt::CaseInsensitive);
}

TDeepLEngine::TDeepLEngine(TDeepLOptions options) : FOptions(std::move(options))
{
    // The options may come straight from a caller, so the key is trimmed again before the suffix
    // test and before it goes into the Authorization header.
    FOptions.Key = FOptions.Key.trimmed();
    FBaseUrl = IsDeepLFreeKey(FOptions.Key) ? FOptions.FreeBaseUrl : FOptions.ProBaseUrl;
}

QString TDeepLEngine::Id() const
{
    return EngineIds::DeepL;
}

TChunkLimit TDeepLEngine::ChunkLimit(const TLanguagePair&) const
{
    return TChunkLimit::Characters(DeepLService::MaxTextCharacters);
}

QList<QList<int>> TDeepLEngine::Batches(const QStringList& chunks) const
{
    // In order, as many texts as a request takes: at most MaxTexts, and a body within
    // MaxBodyBytes (each text quoted, with a comma after it).
    QList<QList<int>> batches;
    qsizetype bodySize = BodyOverhead;
    for (int i = 0; i < chunks.size(); ++i) {
        // The 3 covers the two quotes and the comma after the text; each code point then adds its
        // escaped JSON size.
        qsizetype size = 3;
        for (const char32_t c : chunks[i].toUcs4())
            size += JsonEscapedSize(c);
        // A new batch starts at the first chunk, after MaxTexts chunks, or when this text would
        // push the body past MaxBodyBytes. A text larger than the whole budget is still added,
        // alone in a batch of its own.
        if (batches.isEmpty() || batches.back().size() >= DeepLService::MaxTexts ||
            bodySize + size > DeepLService::MaxBodyBytes) {
            batches.append(QList<int>());
            bodySize = BodyOverhead;
        }
        batches.back().append(i);
        bodySize += size;
    }
    return batches;
}

QByteArray TDeepLEngine::Body(const QStringList& texts, const TLanguagePair& languages) const
{
    // For ["a","b"] from "en" to "fr", the body is
    // {"text":["a","b"],"source_lang":"EN","target_lang":"FR"}.
    QByteArray body = "{\"text\":[";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            body += ',';
        body += JsonQuoted(texts[i]);
    }
    const QByteArray target = TargetCode(languages.Target, FOptions.English);
    body += "],\"source_lang\":" + JsonQuoted(languages.Source.toUpper()) +
            ",\"target_lang\":" + JsonQuoted(QString::fromLatin1(target));
    // Formality is French's: a translation into English has none.
    if (target == "FR" && FOptions.Formality != TDeepLFormality::Default)
        body += FOptions.Formality == TDeepLFormality::More ? ",\"formality\":\"prefer_more\""
                                                            : ",\"formality\":\"prefer_less\"";
    body += '}';
    return body;
}

THttpRequest TDeepLEngine::Request(const QStringList& chunks, const TLanguagePair& languages,
                                   int) const
{
    THttpRequest request;
    request.Method = THttpMethod::Post;
    // FBaseUrl was fixed in the constructor, so every request goes to the same host.
    request.Url = FBaseUrl + DeepLService::TranslatePath;
    request.Headers = {
        {"Host", HostHeaderOf(FBaseUrl)},
        {"User-Agent", ProgramAgent()},
        {"Authorization", "DeepL-Auth-Key " + FOptions.Key.toLatin1()},
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
    };
    request.Body = Body(chunks, languages);
    request.FreshConnection = false;
    return request;
}

TEngineReading TDeepLEngine::Read(const THttpAnswer& answer, int chunkCount, int) const
{
    // ReadDeepLAnswer masks the API's message; WithoutSecrets then goes over the whole failure
    // again with the same secrets.
    TEngineReading reading = ReadDeepLAnswer(answer, chunkCount, Secrets());
    if (reading.Failure)
        reading.Failure = WithoutSecrets(*reading.Failure, Secrets());
    return reading;
}

QStringList TDeepLEngine::Secrets() const
{
    return {FOptions.Key};
}

std::optional<TTranslationFailure> TDeepLEngine::SettingsProblem() const
{
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Misconfigured;
    failure.Setting = TFailureSetting::DeepLKey;
    // Emptiness is tested before the characters, so each case gets its own detail.
    if (FOptions.Key.isEmpty())
        failure.Detail = QStringLiteral("No DeepL key is set.");
    else if (!IsKeyText(FOptions.Key))
        failure.Detail = QStringLiteral(
            "The DeepL key holds blanks, control characters or letters that no key holds.");
    else
        return std::nullopt;
    return failure;
}

TEngineReading ReadDeepLAnswer(const THttpAnswer& answer, int chunkCount,
                               const QStringList& secrets)
{
    QJsonDocument document;
    // Adapts Refusal to the callback form that ReadJsonAnswer takes, carrying the secrets along.
    const auto refusal = [&secrets](const THttpAnswer& refused) {
        return Refusal(refused, secrets);
    };
    // Any failure that ReadJsonAnswer reports ends the reading; refusal is how it turns a refused
    // answer into a failure.
    if (const auto failure = ReadJsonAnswer(answer, refusal, document))
        return TEngineReading::Failed(*failure);
    // QJsonDocument::object() of a non-object is empty, so translations is undefined and the test
    // below fails either way.
    const QJsonValue translations = document.object().value(QLatin1String("translations"));
    if (!document.isObject() || !translations.isArray())
        return Unreadable(QStringLiteral("The answer holds no translations."));
    const QJsonArray list = translations.toArray();
    // The count must match exactly: 3 texts with 2 translations give "The answer holds 2
    // translations for 3 texts."
    if (list.size() != chunkCount)
        return Unreadable(QStringLiteral("The answer holds %1 translations for %2 texts.")
                              .arg(list.size())
                              .arg(chunkCount));
    QStringList texts;
    for (const QJsonValue& element : list) {
        const QJsonValue text = element.toObject().value(QLatin1String("text"));
        // One element without a string text fails the whole batch; no partial list is returned.
        if (!text.isString())
            return Unreadable(QStringLiteral("A translation in the answer holds no text."));
        texts.append(text.toString());
    }
    return TEngineReading::Translated(texts);
}
