#pragma once

#include "Engine.h"

struct TParams;

// The engine settings of the [Service] section as the settings record holds them; BaseUrl stays
// empty (Google's own service).
TEngineSettings EngineSettingsFromParams(const TParams& params);

// The engine settings the settings record holds, for the engine of that name (empty: the one
// the settings choose).
TEngineSettings EngineSettingsOf(const TParams& params, const QString& engineName = QString());
