/*
 * Builds POST requests with the languages and fixed options in the URL and the form-encoded text
 * in the body. It reuses the classic header list, keeping the connection alive and using a UTF-8
 * content type. The first attempt uses the configured client. After a 429 or 503, Read asks for
 * exactly one retry, and the retry uses RetryClient.
 */
#include "GoogleWebEngine.h"

#include "ClassicRequest.h"
#include "GoogleClassicEngine.h"

#include <QUrl>

TGoogleWebEngine::TGoogleWebEngine(QByteArray baseUrl, QString client)
    : FBaseUrl(std::move(baseUrl)),
      FClient(client.trimmed().isEmpty() ? DefaultClient : client.trimmed())
{}

QString TGoogleWebEngine::Id() const
{
    return EngineIds::GoogleWeb;
}

TChunkLimit TGoogleWebEngine::ChunkLimit(const TLanguagePair&) const
{
    return TChunkLimit::Characters(MaxCharacters);
}

THttpRequest TGoogleWebEngine::Request(const QStringList& chunks, const TLanguagePair& languages,
                                       int attempt) const
{
    // QUrl::toPercentEncoding encodes a blank as "%20", not "+".
    const auto encode = [](const QString& text) { return QUrl::toPercentEncoding(text); };
    THttpRequest request;
    request.Method = THttpMethod::Post;
    request.Url = FBaseUrl +
                  "/translate_a/single?client=" + encode(attempt == 0 ? FClient : RetryClient) +
                  "&sl=" + encode(languages.Source) + "&tl=" + encode(languages.Target) +
                  "&dt=t&dj=1&ie=UTF-8&oe=UTF-8";
    request.Body = "q=" + encode(chunks.join(QString()));
    request.FreshConnection = false;
    // Keeps the header order and replaces only two values.
    for (THttpHeader header : ClassicHeaderProfile(FBaseUrl)) {
        if (header.Name == "Connection")
            header.Value = "keep-alive";
        else if (header.Name == "Content-Type")
            header.Value = ContentType;
        request.Headers.append(header);
    }
    return request;
}

TEngineReading TGoogleWebEngine::Read(const THttpAnswer& answer, int, int attempt) const
{
    // Only the first attempt retries, so a second 429 or 503 becomes a failure through
    // ReadGoogleAnswer.
    if (attempt == 0 && answer.Arrived() && (answer.Status == 429 || answer.Status == 503))
        return TEngineReading::TryAgain();
    // Reads the text exactly, line breaks included, as TextForm's default promises.
    const TTranslationResult result = ReadGoogleAnswer(answer, TTextForm::Exact);
    if (!result.Ok())
        return TEngineReading::Failed(result.Failure());
    return TEngineReading::Translated({result.Text()});
}
