#pragma once

#include "Engine.h"

#include <memory>

// The one place that knows every engine: a new engine is one more line here.

// The engine a settings value names; an unknown or empty name gives the classic engine.
std::unique_ptr<TEngine> MakeEngine(const TEngineSettings& settings);

// The engine that answers to settings.Id (compared without regard to case), or nullptr when no
// engine the program knows has that name. Unlike MakeEngine, an unknown name does not fall back
// to the classic engine: a front end that takes the name from its user can refuse it.
std::unique_ptr<TEngine> MakeNamedEngine(const TEngineSettings& settings);

// The service an engine's name stands for, as its users know it ("Google", "DeepL",
// "LibreTranslate"); an unknown name as it is.
QString EngineDisplayName(const QString& id);
