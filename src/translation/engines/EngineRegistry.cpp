/*
 * Maps a settings value to an engine. The trimmed name, compared without regard to case, picks
 * DeepL, LibreTranslate or the model server, each built from its own options. Any other name gives
 * a Google engine on the settings' base URL, or on the default one when that is empty.
 * MakeNamedEngine wraps MakeEngine to refuse names that fell back.
 */
#include "EngineRegistry.h"

#include "DeepLEngine.h"
#include "GoogleClassicEngine.h"
#include "GoogleWebEngine.h"
#include "LibreTranslateEngine.h"
#include "ModelServerEngine.h"

std::unique_ptr<TEngine> MakeEngine(const TEngineSettings& settings)
{
    const auto is = [&settings](const QString& id) {
        return settings.Id.trimmed().compare(id, Qt::CaseInsensitive) == 0;
    };
    if (is(EngineIds::DeepL))
        return std::make_unique<TDeepLEngine>(DeepLOptionsFrom(settings));
    if (is(EngineIds::LibreTranslate))
        return std::make_unique<TLibreTranslateEngine>(LibreTranslateOptionsFrom(settings));
    if (is(EngineIds::ModelServer))
        return std::make_unique<TModelServerEngine>(ModelServerOptionsFrom(settings));
    // An empty BaseUrl means the service's default address.
    const QByteArray baseUrl =
        settings.BaseUrl.isEmpty() ? TranslationService::DefaultBaseUrl() : settings.BaseUrl;
    if (settings.Id.compare(EngineIds::GoogleWeb, Qt::CaseInsensitive) == 0)
        return std::make_unique<TGoogleWebEngine>(baseUrl, settings.GoogleClient);
    return std::make_unique<TGoogleClassicEngine>(baseUrl);
}

std::unique_ptr<TEngine> MakeNamedEngine(const TEngineSettings& settings)
{
    // Every engine MakeEngine can make reports its own name; the fall-back for an unknown name
    // reports the classic engine's, which then differs from the name asked for.
    std::unique_ptr<TEngine> engine = MakeEngine(settings);
    // An engine whose Id differs from the name asked for came from the fall-back, so the name is
    // refused.
    if (engine->Id().compare(settings.Id, Qt::CaseInsensitive) != 0)
        return nullptr;
    return engine;
}

QString EngineDisplayName(const QString& id)
{
    // These comparisons are exact and case-sensitive. The model server has no name of its own
    // here, so its id is returned unchanged.
    if (id == EngineIds::GoogleClassic || id == EngineIds::GoogleWeb)
        return QStringLiteral("Google");
    if (id == EngineIds::DeepL)
        return QStringLiteral("DeepL");
    if (id == EngineIds::LibreTranslate)
        return QStringLiteral("LibreTranslate");
    return id;
}
