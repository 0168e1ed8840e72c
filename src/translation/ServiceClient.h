#pragma once

#include "HttpClient.h"

#include <QByteArray>
#include <QString>

// Sets the header profile of a translation request on the client, replacing whatever an
// earlier call set, and HTTP/1.1.
void PrepareRequestHeaders(THttpClient& http);

// Percent-encodes bytes for the query, up to the end or the first zero byte: the characters
// ! $ ' ( ) * - . 0-9 @ A-Z _ a-z stay, a blank becomes "+", every other byte "%XX" with
// upper-case hexadecimal digits.
QByteArray UrlEncode(const QByteArray& text);

// Asks the translation service for a translation of text from sourceLang to targetLang ("en",
// "fr") and returns its answer decoded as UTF-8 (empty when the answer is not well-formed
// UTF-8), or the message of the failure when the request failed. Never throws.
QString RequestTranslation(THttpClient& http, const QString& text, const QString& sourceLang,
                           const QString& targetLang);

// The URL RequestTranslation asks for.
QByteArray TranslationUrl(const QByteArray& baseUrl, const QString& text, const QString& sourceLang,
                          const QString& targetLang);
