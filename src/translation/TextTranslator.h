#pragma once

#include "Engine.h"
#include "HttpClient.h"
#include "TextBudget.h"
#include "TextSplitter.h"
#include "TranslationText.h"

#include <functional>

// Called after each chunk's translation has arrived: chunks done so far, and how many there are.
using TTranslationProgress = std::function<void(int done, int total)>;

// Translates a whole text with an engine over the client: splits it to the engine's limit,
// sends the requests (at most engine.MaxInFlight() at once), and joins the translations in
// source order with the text between the chunks. All or nothing: when one request fails the
// others are abandoned and the result is that request's failure; so is a chunk that comes back
// without text, and a text past its limits (an answer or all answers too large, the deadline
// passed: TTextBudget). For an engine whose answers come in the designed form, line breaks
// between chunks come back as "<br>", the form the service's own line breaks take in a
// translation; for any other engine the text between chunks comes back as it is. A client
// that is already waiting for a translation gives Busy, and an engine whose settings cannot work
// gives its SettingsProblem() without sending anything. Never throws.
TTranslationResult TranslateText(THttpClient& http, const TEngine& engine, const QString& text,
                                 const TLanguagePair& languages,
                                 const TTranslationProgress& progress = {},
                                 const TTextLimits& limits = {});
