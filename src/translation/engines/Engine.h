#pragma once

#include "HttpClient.h"
#include "TranslationFailure.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Language codes of one translation ("en", "fr").
struct TLanguagePair
{
    QString Source;
    QString Target;
};

// How much text one chunk may hold: the cost of each code point, and the budget of one chunk.
// A chunk fits when the sum of its code points' costs is at most Budget.
struct TChunkLimit
{
    std::function<qsizetype(char32_t)> CostOf;
    qsizetype Budget = 0;
    bool Fits(QStringView text) const;
    // At most this many code points, each costing 1.
    static TChunkLimit Characters(qsizetype budget);
};

// The least budget a chunk may have: an engine whose settings leave less (a very long service
// address) cannot work.
inline constexpr qsizetype MinChunkBudget = 500;

// What an engine read from one answer: one text per chunk of the request, a failure, or the
// wish to send the request again (as attempt + 1).
struct TEngineReading
{
    QStringList Texts;
    std::optional<TTranslationFailure> Failure;
    bool Retry = false;

    static TEngineReading Translated(QStringList texts);
    static TEngineReading Failed(TTranslationFailure failure);
    static TEngineReading TryAgain();
};

// The form of the texts an engine reads from its answers.
enum class TTextForm
{
    Exact,    // as the service sent them, line breaks and all
    Designed, // the designed service's: line breaks as "<br>", with the escapes the fix-ups mend
};

// A translation service, as the chunk orchestration (TranslateText) drives it. The engine only
// describes its requests and reads their answers; the orchestration sends them. It owns its
// identity: host, path, agent and header profile.
class TEngine
{
public:
    virtual ~TEngine() = default;

    // Its name in the settings ("google-classic").
    virtual QString Id() const = 0;

    // The most one chunk may hold for this language pair.
    virtual TChunkLimit ChunkLimit(const TLanguagePair& languages) const = 0;

    // Which chunks go together in one request: lists of chunk indices, in order. By default
    // every chunk goes alone.
    virtual QList<QList<int>> Batches(const QStringList& chunks) const;

    // The request for some chunks; attempt counts the retries the engine asked for (0 first).
    virtual THttpRequest Request(const QStringList& chunks, const TLanguagePair& languages,
                                 int attempt) const = 0;

    // Reads the answer to Request(chunks, languages, attempt): chunkCount texts or a failure.
    virtual TEngineReading Read(const THttpAnswer& answer, int chunkCount, int attempt) const = 0;

    // Why the engine cannot work with its settings (no key, no server address), found before
    // any request goes out; nothing when it can. By default an engine always can.
    virtual std::optional<TTranslationFailure> SettingsProblem() const;

    // How many of its requests may run at once, at most THttpClient::MaxInFlight (the default):
    // a server that answers one request at a time gains nothing from more.
    virtual int MaxInFlight() const;
    // The form of the texts Read gives; by default exact.
    virtual TTextForm TextForm() const { return TTextForm::Exact; }

    // What the engine's settings hold that no one may read (keys, credentials), to be masked in
    // every text shown; none by default.
    virtual QStringList Secrets() const { return {}; }
};

// The engines the program offers, by their names in the settings.
namespace EngineIds {
inline const QString GoogleClassic = QStringLiteral("google-classic");
inline const QString GoogleWeb = QStringLiteral("google-web");
inline const QString DeepL = QStringLiteral("deepl");
inline const QString LibreTranslate = QStringLiteral("libretranslate");
inline const QString ModelServer = QStringLiteral("model-server");
} // namespace EngineIds

// Settings an engine may need beyond where its service is. Keys are secrets: no engine puts
// them in a failure's texts.
struct TEngineSettings
{
    QString Id = EngineIds::GoogleClassic;
    QString GoogleClient; // empty: the engine's default
    QByteArray BaseUrl;   // where Google's service is; empty: its own
    // DeepL: the key, the English of a translation into English ("en-GB", "en-US") and the
    // formality of French ("default", "more", "less"); empty values are the defaults. The
    // service follows from the key (free or paid API) unless DeepLBaseUrl names another.
    QString DeepLKey{};
    QString DeepLEnglish{};
    QString DeepLFormality{};
    QByteArray DeepLBaseUrl{};
    // LibreTranslate: the server's address ("http://localhost:5000") and its key, if any.
    QString ServerAddress{};
    QString ServerKey{};
    // A model server (OpenAI's chat completions): its address (empty: Ollama's on this
    // machine), the model's name and the key, if any.
    QString ModelServerAddress{};
    QString ModelName{};
    QString ModelServerKey{};
};
