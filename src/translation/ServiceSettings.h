#pragma once

#include "Engine.h"

struct TParams;

// The engine settings of the [Service] section as the settings record holds them; BaseUrl stays
// empty (Google's own service).
TEngineSettings EngineSettingsFromParams(const TParams& params);
