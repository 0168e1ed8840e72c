#pragma once

#include "Engine.h"
#include "JsonService.h"

#include <optional>

// A server of language models that speaks OpenAI's chat completions: Ollama on this machine
// (the default address), llama.cpp's server, LM Studio, vLLM, or a hosted one. One request per
// chunk of at most 4,000 characters, two at most at once (a local server runs one at a time):
//
//     POST {address}/chat/completions
//     {"model": ..., "messages": [{"role":"system", ...}, {"role":"user","content": text}],
//      "temperature": 0, "stream": true}
//
// The answer comes as server-sent events, one piece of the translation in each
// ("data: {"choices":[{"delta":{"content":"..."}}]}"), ending with "data: [DONE]"; so a slow
// model keeps the connection busy while it writes. Errors come as {"error":{"message":...}}
// (OpenAI and most servers) or {"error":"..."} (Ollama).

namespace ModelServerService {
inline const QString DefaultAddress = QStringLiteral("http://localhost:11434/v1");
inline constexpr char CompletionsPath[] = "/chat/completions";
inline constexpr char ModelsPath[] = "/models";
inline constexpr qsizetype MaxCharacters = 4000;
inline constexpr int MaxInFlight = 2;
} // namespace ModelServerService

struct TModelServerOptions
{
    QString Address = ModelServerService::DefaultAddress;
    QString Model; // required
    QString Key;   // empty: no Authorization line
};

// The options the settings hold; an empty address is the default one.
TModelServerOptions ModelServerOptionsFrom(const TEngineSettings& settings);

// What a stream of server-sent events held: the pieces of text joined, whether it ended with
// [DONE], the words of an error event; or why it is no such stream.
struct TModelStream
{
    QString Text;
    bool Done = false;
    std::optional<QString> Error; // the server's words, as it sent them
    QString Problem;              // not empty: the body cannot be read
};

// Reads the body of a streamed answer. A body that is one JSON object instead (a server that
// does not stream: choices[0].message.content, or an error) is read as a whole stream. Events
// after [DONE] are not read. Never throws.
TModelStream ReadModelStream(const QByteArray& body);

// The system message asking for a translation between these languages ("en", "fr").
QString TranslationInstruction(const TLanguagePair& languages);

class TModelServerEngine : public TEngine
{
public:
    explicit TModelServerEngine(TModelServerOptions options);

    QString Id() const override;
    TChunkLimit ChunkLimit(const TLanguagePair& languages) const override;
    THttpRequest Request(const QStringList& chunks, const TLanguagePair& languages,
                         int attempt) const override;
    TEngineReading Read(const THttpAnswer& answer, int chunkCount, int attempt) const override;
    std::optional<TTranslationFailure> SettingsProblem() const override;
    int MaxInFlight() const override;
    QStringList Secrets() const override;

    const QByteArray& BaseUrl() const { return FBaseUrl; }
    const TModelServerOptions& Options() const { return FOptions; }
    // The header lines of a request to the server, before its content type.
    QList<THttpHeader> Headers(const QByteArray& accept) const;
    // The failure with the server's address for the words, and without the key.
    TTranslationFailure Shown(TTranslationFailure failure) const;
    // The address is no http:// or https:// address of a server: Misconfigured.
    std::optional<TTranslationFailure> AddressProblem() const;

private:
    TModelServerOptions FOptions;
    QByteArray FBaseUrl;
};

// The failure a refusal of the server's stands for, its error text as the reason: 401 and 403
// KeyRefused; 404 (or 400) about a model ModelNotFound; 429 RateLimited; 413 TooLong; 5xx
// ServerError; anything else BadStatus.
TTranslationFailure ModelServerRefusal(const THttpAnswer& answer);
