#include "LibreTranslateEngine.h"

#include "JsonService.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// The server's own words about a refusal: {"error": "..."}.
QString ErrorOf(const QByteArray& body, const QStringList& secrets)
{
    QJsonDocument document;
    TTranslationFailure unused;
    if (!ReadJsonBody(body, document, unused) || !document.isObject())
        return QString();
    return ServerText(document.object().value(QLatin1String("error")).toString(), secrets);
}

TEngineReading Unreadable(const QString& detail)
{
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Unreadable;
    failure.Detail = detail;
    return TEngineReading::Failed(failure);
}

} // namespace

TLibreTranslateOptions LibreTranslateOptionsFrom(const TEngineSettings& settings)
{
    return TLibreTranslateOptions{settings.ServerAddress.trimmed(), settings.ServerKey.trimmed()};
}

TLibreTranslateEngine::TLibreTranslateEngine(TLibreTranslateOptions options)
    : FOptions(std::move(options)), FBaseUrl(ServerBaseUrl(FOptions.Address))
{}

QString TLibreTranslateEngine::Id() const
{
    return EngineIds::LibreTranslate;
}

TChunkLimit TLibreTranslateEngine::ChunkLimit(const TLanguagePair&) const
{
    return TChunkLimit::Characters(LibreTranslateService::MaxCharacters);
}

QList<THttpHeader> LibreTranslateHeaders(const QByteArray& baseUrl)
{
    return {
        {"Host", HostHeaderOf(baseUrl)},
        {"User-Agent", ProgramAgent()},
        {"Accept", "application/json"},
    };
}

THttpRequest TLibreTranslateEngine::Request(const QStringList& chunks,
                                            const TLanguagePair& languages, int) const
{
    THttpRequest request;
    request.Method = THttpMethod::Post;
    request.Url = FBaseUrl + LibreTranslateService::TranslatePath;
    request.Headers = LibreTranslateHeaders(FBaseUrl);
    request.Headers.append(THttpHeader{"Content-Type", "application/json"});
    QByteArray q;
    if (chunks.size() == 1) {
        q = JsonQuoted(chunks.front());
    } else {
        q = "[";
        for (qsizetype i = 0; i < chunks.size(); ++i)
            q += (i > 0 ? "," : "") + JsonQuoted(chunks[i]);
        q += ']';
    }
    request.Body = "{\"q\":" + q + ",\"source\":" + JsonQuoted(languages.Source) +
                   ",\"target\":" + JsonQuoted(languages.Target) + ",\"format\":\"text\"";
    if (!FOptions.Key.isEmpty())
        request.Body += ",\"api_key\":" + JsonQuoted(FOptions.Key);
    request.Body += '}';
    request.FreshConnection = false;
    return request;
}

TEngineReading TLibreTranslateEngine::Read(const THttpAnswer& answer, int chunkCount, int) const
{
    const QStringList secrets = Secrets();
    TEngineReading reading = ReadLibreTranslateAnswer(answer, chunkCount, secrets);
    if (reading.Failure)
        reading.Failure = WithoutSecrets(*reading.Failure, secrets);
    return reading;
}

QStringList TLibreTranslateEngine::Secrets() const
{
    return LibreTranslateSecrets(FOptions);
}

QStringList LibreTranslateSecrets(const TLibreTranslateOptions& options)
{
    QStringList secrets{options.Key};
    const QUrl url(options.Address.trimmed());
    if (!url.password().isEmpty()) {
        secrets << url.userInfo(QUrl::FullyEncoded)
                << url.userName(QUrl::FullyDecoded) + QLatin1Char(':') +
                       url.password(QUrl::FullyDecoded)
                << url.password(QUrl::FullyEncoded) << url.password(QUrl::FullyDecoded);
    } else if (!url.userName().isEmpty()) {
        secrets << url.userName(QUrl::FullyEncoded) << url.userName(QUrl::FullyDecoded);
    }
    return secrets;
}

std::optional<TTranslationFailure> TLibreTranslateEngine::SettingsProblem() const
{
    TTranslationFailure failure;
    failure.Kind = TFailureKind::Misconfigured;
    failure.Setting = TFailureSetting::ServerAddress;
    if (FOptions.Address.trimmed().isEmpty())
        failure.Detail = QStringLiteral("No server address is set.");
    else if (FBaseUrl.isEmpty())
        failure.Detail =
            QStringLiteral("The server address is not an http:// or https:// address of a server.");
    else
        return std::nullopt;
    return failure;
}

TTranslationFailure LibreTranslateRefusal(const THttpAnswer& answer, const QStringList& secrets)
{
    // By the status alone (no body: a server's page is not Google's), then by the server's words.
    TTranslationFailure failure = FailureFromStatus(answer.Status, answer.StatusLine, {});
    const QString error = ErrorOf(answer.Body, secrets);
    const bool aboutKey = error.contains(QLatin1String("key"), Qt::CaseInsensitive);
    const bool aboutLimit = error.contains(QLatin1String("limit"), Qt::CaseInsensitive);
    if (answer.Status == 400 && aboutLimit)
        failure.Kind = TFailureKind::TooLong;
    else if ((answer.Status == 400 || answer.Status == 403) && aboutKey)
        failure.Kind = TFailureKind::KeyRefused;
    if (!error.isEmpty())
        failure.Reason = error;
    return failure;
}

TEngineReading ReadLibreTranslateAnswer(const THttpAnswer& answer, int chunkCount,
                                        const QStringList& secrets)
{
    QJsonDocument document;
    const auto refusal = [&secrets](const THttpAnswer& refused) {
        return LibreTranslateRefusal(refused, secrets);
    };
    if (const auto failure = ReadJsonAnswer(answer, refusal, document))
        return TEngineReading::Failed(*failure);
    const QJsonValue translated = document.object().value(QLatin1String("translatedText"));
    QJsonArray list;
    if (translated.isString() && chunkCount == 1)
        list.append(translated);
    else if (translated.isArray())
        list = translated.toArray();
    else
        return Unreadable(QStringLiteral("The answer holds no translated text."));
    if (list.size() != chunkCount)
        return Unreadable(QStringLiteral("The answer holds %1 translations for %2 texts.")
                              .arg(list.size())
                              .arg(chunkCount));
    QStringList texts;
    for (const QJsonValue& text : list) {
        if (!text.isString())
            return Unreadable(QStringLiteral("A translation in the answer is not text."));
        texts.append(text.toString());
    }
    return TEngineReading::Translated(texts);
}
