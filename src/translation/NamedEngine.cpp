#include "NamedEngine.h"

#include "Params.h"
#include "ServiceSettings.h"

std::unique_ptr<TEngine> MakeNamedEngine(const TEngineSettings& settings)
{
    // Every engine MakeEngine can make reports its own name; the fall-back for an unknown name
    // reports the classic engine's, which then differs from the name asked for.
    std::unique_ptr<TEngine> engine = MakeEngine(settings);
    if (engine->Id().compare(settings.Id, Qt::CaseInsensitive) != 0)
        return nullptr;
    return engine;
}

TEngineSettings EngineSettingsOf(const TParams& params, const QString& engineName)
{
    TEngineSettings settings = EngineSettingsFromParams(params);
    if (!engineName.isEmpty())
        settings.Id = engineName;
    if (settings.Id.isEmpty())
        settings.Id = EngineIds::GoogleClassic;
    return settings;
}
