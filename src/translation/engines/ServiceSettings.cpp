/*
 * Copies the [Service] fields of the settings record into TEngineSettings one by one, then chooses
 * the engine id: an explicit name first, then the record's own choice, then GoogleClassic.
 */
#include "ServiceSettings.h"

#include "Params.h"

TEngineSettings EngineSettingsFromParams(const TParams& params)
{
    TEngineSettings settings;
    settings.Id = params.ServiceEngine;
    settings.GoogleClient = params.GoogleClient;
    settings.DeepLKey = params.DeepLKey;
    settings.DeepLEnglish = params.DeepLEnglish;
    settings.DeepLFormality = params.DeepLFormality;
    settings.ServerAddress = params.ServerAddress;
    settings.ServerKey = params.ServerKey;
    settings.ModelServerAddress = params.ModelServerAddress;
    settings.ModelName = params.ModelName;
    settings.ModelServerKey = params.ModelServerKey;
    return settings;
}

TEngineSettings EngineSettingsOf(const TParams& params, const QString& engineName)
{
    TEngineSettings settings = EngineSettingsFromParams(params);
    // Example: an empty name with an empty ServiceEngine in the record yields GoogleClassic; a
    // name "x" yields "x" whatever the record chose.
    if (!engineName.isEmpty())
        settings.Id = engineName;
    if (settings.Id.isEmpty())
        settings.Id = EngineIds::GoogleClassic;
    return settings;
}
