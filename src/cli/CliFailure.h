#pragma once

#include "ExitCodes.h"
#include "TranslationFailure.h"

#include <QString>

// The exit status a failure of the translation stands for.
TExitCode ExitCodeOf(TFailureKind kind);

// What the user reads on standard error: the cause, with the HTTP status when there was one,
// and what to do about it; the technical detail on a line of its own. With the engine that
// failed, its own words where the general ones would mislead.
QString FailureMessage(const TTranslationFailure& failure, const QString& engineId = QString());
