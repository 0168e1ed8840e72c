#pragma once

#include "Engine.h"

// Google's web service as maintained clients ask it today: a POST to /translate_a/single with
// dj=1 and the text in the body, on a kept connection. The client value comes from the
// settings (default "at"); after a 429 or 503 the request goes once more with
// "dict-chrome-ex". At most 5000 characters of text per request.
class TGoogleWebEngine : public TEngine
{
public:
    static constexpr qsizetype MaxCharacters = 5000;
    static inline const QString DefaultClient = QStringLiteral("at");
    static inline const QString RetryClient = QStringLiteral("dict-chrome-ex");
    static inline const QByteArray ContentType = "application/x-www-form-urlencoded;charset=UTF-8";

    explicit TGoogleWebEngine(QByteArray baseUrl = TranslationService::DefaultBaseUrl(),
                              QString client = QString());

    QString Id() const override;
    TChunkLimit ChunkLimit(const TLanguagePair& languages) const override;
    THttpRequest Request(const QStringList& chunks, const TLanguagePair& languages,
                         int attempt) const override;
    TEngineReading Read(const THttpAnswer& answer, int chunkCount, int attempt) const override;

    const QString& Client() const { return FClient; }

private:
    QByteArray FBaseUrl;
    QString FClient;
};
