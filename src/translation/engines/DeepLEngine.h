#pragma once

#include "Engine.h"

// DeepL's API: POST {base}/v2/translate with the key in the Authorization header and a JSON
// body holding the texts of one batch; the answer holds one translation per text, in order.
// Keys ending in ":fx" belong to the free API and its own host.

enum class TDeepLEnglish
{
    British,  // "EN-GB"
    American, // "EN-US"
};

enum class TDeepLFormality
{
    Default,
    More, // sent as "prefer_more", which never fails for a language without formality
    Less, // "prefer_less"
};

namespace DeepLService {
inline const QByteArray FreeBaseUrl = "https://api-free.deepl.com";
inline const QByteArray ProBaseUrl = "https://api.deepl.com";
inline constexpr char TranslatePath[] = "/v2/translate";
// What one request may hold: texts, and bytes of body.
inline constexpr int MaxTexts = 50;
inline constexpr qsizetype MaxBodyBytes = 128 * 1024;
// What one text may hold, in code points: long texts go as several texts of one request.
inline constexpr qsizetype MaxTextCharacters = 5000;
} // namespace DeepLService

struct TDeepLOptions
{
    QString Key;
    TDeepLEnglish English = TDeepLEnglish::British;
    TDeepLFormality Formality = TDeepLFormality::Default;
    // Where the free and the paid API are; the key chooses between them.
    QByteArray FreeBaseUrl = DeepLService::FreeBaseUrl;
    QByteArray ProBaseUrl = DeepLService::ProBaseUrl;
};

// The settings' names of the choices ("en-GB", "en-US"; "default", "more", "less") and back.
// An unknown or empty name is the default: British English, default formality.
QString DeepLEnglishName(TDeepLEnglish english);
TDeepLEnglish DeepLEnglishFromName(const QString& name);
QString DeepLFormalityName(TDeepLFormality formality);
TDeepLFormality DeepLFormalityFromName(const QString& name);

TDeepLOptions DeepLOptionsFrom(const TEngineSettings& settings);

// Whether a key is one of the free API's: it ends in ":fx".
bool IsDeepLFreeKey(const QString& key);

class TDeepLEngine : public TEngine
{
public:
    explicit TDeepLEngine(TDeepLOptions options);

    QString Id() const override;
    TChunkLimit ChunkLimit(const TLanguagePair& languages) const override;
    QList<QList<int>> Batches(const QStringList& chunks) const override;
    THttpRequest Request(const QStringList& chunks, const TLanguagePair& languages,
                         int attempt) const override;
    TEngineReading Read(const THttpAnswer& answer, int chunkCount, int attempt) const override;
    std::optional<TTranslationFailure> SettingsProblem() const override;
    QStringList Secrets() const override;

    const QByteArray& BaseUrl() const { return FBaseUrl; }
    // The JSON body of a request for these texts.
    QByteArray Body(const QStringList& texts, const TLanguagePair& languages) const;

private:
    TDeepLOptions FOptions;
    QByteArray FBaseUrl;
};

// Reads an answer of DeepL's: chunkCount translations exactly as sent, or the failure it stands
// for: 401/403 KeyRefused, 456 QuotaExceeded, 429/529 RateLimited, 413 TooLong, 5xx
// ServerError, any other status BadStatus; the API's "message" is the reason, with the secrets
// masked before it is cut to length.
TEngineReading ReadDeepLAnswer(const THttpAnswer& answer, int chunkCount,
                               const QStringList& secrets = {});
