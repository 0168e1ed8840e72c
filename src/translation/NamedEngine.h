#pragma once

#include "Engine.h"

#include <memory>

struct TParams;

// The engine that answers to settings.Id (compared without regard to case), or nullptr when no
// engine the program knows has that name. Unlike MakeEngine, an unknown name does not fall back
// to the classic engine: a front end that takes the name from its user can refuse it.
std::unique_ptr<TEngine> MakeNamedEngine(const TEngineSettings& settings);

// The engine settings the settings record holds, for the engine of that name (empty: the one
// the settings choose).
TEngineSettings EngineSettingsOf(const TParams& params, const QString& engineName = QString());
