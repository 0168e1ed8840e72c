/*
 * Gives the engine types their shared pieces: a character-cost check for chunk size, the three
 * kinds of engine reading, default batching and settings check, and the factory that builds an
 * engine from its settings. MakeEngine tests the id against DeepL and LibreTranslate, and
 * otherwise builds a Google engine on the configured or default base URL.
 */
#include "Engine.h"

#include "DeepLEngine.h"
#include "GoogleClassicEngine.h"
#include "GoogleWebEngine.h"
#include "LibreTranslateEngine.h"

bool TChunkLimit::Fits(QStringView text) const
{
    qsizetype total = 0;
    // Sums CostOf over code points (toUcs4 joins surrogate pairs into one) and stops at the first
    // that passes Budget; with Budget 5 and a cost of 1 each, five fit and six do not. Empty text
    // fits.
    for (const char32_t c : text.toUcs4()) {
        total += CostOf(c);
        if (total > Budget)
            return false;
    }
    return true;
}

// Each factory sets one of Texts, Failure or Retry and leaves the rest as a default reading has
// them.
TEngineReading TEngineReading::Translated(QStringList texts)
{
    TEngineReading reading;
    reading.Texts = std::move(texts);
    return reading;
}

TEngineReading TEngineReading::Failed(TTranslationFailure failure)
{
    TEngineReading reading;
    reading.Failure = std::move(failure);
    return reading;
}

TEngineReading TEngineReading::TryAgain()
{
    TEngineReading reading;
    reading.Retry = true;
    return reading;
}

QList<QList<int>> TEngine::Batches(const QStringList& chunks) const
{
    // Default: each chunk in a batch of its own, so 3 chunks give {{0},{1},{2}} and none give no
    // batches.
    QList<QList<int>> batches;
    for (int i = 0; i < chunks.size(); ++i)
        batches.append(QList<int>{i});
    return batches;
}

std::optional<TTranslationFailure> TEngine::SettingsProblem() const
{
    // Default: nothing wrong with the settings.
    return std::nullopt;
}

std::unique_ptr<TEngine> MakeEngine(const TEngineSettings& settings)
{
    // The DeepL and LibreTranslate ids match ignoring case and surrounding blanks.
    const auto is = [&settings](const QString& id) {
        return settings.Id.trimmed().compare(id, Qt::CaseInsensitive) == 0;
    };
    if (is(EngineIds::DeepL))
        return std::make_unique<TDeepLEngine>(DeepLOptionsFrom(settings));
    if (is(EngineIds::LibreTranslate))
        return std::make_unique<TLibreTranslateEngine>(LibreTranslateOptionsFrom(settings));
    // Any id not matched above, an empty one included, gives a Google engine; an empty BaseUrl
    // means the default service URL.
    const QByteArray baseUrl =
        settings.BaseUrl.isEmpty() ? TranslationService::DefaultBaseUrl() : settings.BaseUrl;
    if (settings.Id.compare(EngineIds::GoogleWeb, Qt::CaseInsensitive) == 0)
        return std::make_unique<TGoogleWebEngine>(baseUrl, settings.GoogleClient);
    return std::make_unique<TGoogleClassicEngine>(baseUrl);
}
