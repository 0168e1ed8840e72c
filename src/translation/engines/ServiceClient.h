#pragma once

#include "ClassicRequest.h"
#include "HttpClient.h"

#include <QByteArray>
#include <QString>

// Sets the header profile of a translation request on the client, replacing whatever an
// earlier call set, and HTTP/1.1.
void PrepareRequestHeaders(THttpClient& http);

// Asks the translation service for a translation of text from sourceLang to targetLang ("en",
// "fr") and returns its answer decoded as UTF-8 (empty when the answer is not well-formed
// UTF-8), or the message of the failure when the request failed. Never throws.
QString RequestTranslation(THttpClient& http, const QString& text, const QString& sourceLang,
                           const QString& targetLang);
