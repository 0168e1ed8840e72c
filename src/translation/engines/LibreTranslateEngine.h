#pragma once

#include "Engine.h"
#include "JsonService.h"

// A LibreTranslate server, often the user's own: POST {address}/translate with a JSON body
// ({"q", "source", "target", "format":"text", "api_key"}), one request per chunk of at most
// 5000 characters, on kept connections. Errors come as {"error": "..."}: the server's own words
// are the reason of the failure.

namespace LibreTranslateService {
inline constexpr char TranslatePath[] = "/translate";
inline constexpr char LanguagesPath[] = "/languages";
inline constexpr qsizetype MaxCharacters = 5000;
} // namespace LibreTranslateService

struct TLibreTranslateOptions
{
    QString Address; // "http://localhost:5000", "https://translate.example.org/libre"
    QString Key;     // empty: none is sent
};

TLibreTranslateOptions LibreTranslateOptionsFrom(const TEngineSettings& settings);

class TLibreTranslateEngine : public TEngine
{
public:
    explicit TLibreTranslateEngine(TLibreTranslateOptions options);

    QString Id() const override;
    TChunkLimit ChunkLimit(const TLanguagePair& languages) const override;
    THttpRequest Request(const QStringList& chunks, const TLanguagePair& languages,
                         int attempt) const override;
    TEngineReading Read(const THttpAnswer& answer, int chunkCount, int attempt) const override;
    std::optional<TTranslationFailure> SettingsProblem() const override;
    QStringList Secrets() const override;

    const QByteArray& BaseUrl() const { return FBaseUrl; }
    const TLibreTranslateOptions& Options() const { return FOptions; }

private:
    TLibreTranslateOptions FOptions;
    QByteArray FBaseUrl;
};

// The header lines of a request to the server at baseUrl, before its content type.
QList<THttpHeader> LibreTranslateHeaders(const QByteArray& baseUrl);

// The failure a refusal of the server's stands for, its "error" text as the reason: 429
// RateLimited; 413, and 400 about a limit, TooLong; 400 or 403 about the API key KeyRefused;
// other 403 Refused; 5xx ServerError; anything else BadStatus.
// The secrets are masked in that reason before it is cut to length.
TTranslationFailure LibreTranslateRefusal(const THttpAnswer& answer,
                                          const QStringList& secrets = {});

// Reads an answer of the server's: chunkCount translations (one text, or a list for several)
// exactly as sent, or the failure it stands for.
TEngineReading ReadLibreTranslateAnswer(const THttpAnswer& answer, int chunkCount,
                                        const QStringList& secrets = {});

// The secrets of a server's settings: its key, and the credentials an address may hold
// ("http://user:password@host"), as written and percent-decoded.
QStringList LibreTranslateSecrets(const TLibreTranslateOptions& options);
