#pragma once

#include "Engine.h"
#include "HttpClient.h"
#include "TextSplitter.h"
#include "TranslationText.h"

#include <functional>

// Called after each chunk's translation has arrived: chunks done so far, and how many there are.
using TTranslationProgress = std::function<void(int done, int total)>;

// Translates a whole text with an engine over the client: splits it to the engine's limit,
// sends the requests (at most engine.MaxInFlight() at once), and joins the translations in
// source order with the text between the chunks. All or nothing: when one request fails the
// others are abandoned and the result is that request's failure. Line breaks between chunks
// come back as "<br>", the form the service's own line breaks take in a translation. A client
// that is already waiting for a translation gives Busy, and an engine whose settings cannot work
// gives its SettingsProblem() without sending anything. Never throws.
TTranslationResult TranslateText(THttpClient& http, const TEngine& engine, const QString& text,
                                 const TLanguagePair& languages,
                                 const TTranslationProgress& progress = {});
