#pragma once

#include "HttpTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The request of Google's service as the program was designed to send it: its header profile
// and its URL. The classic engine and the designed request function share them.

// The designed header profile of a request to the service at baseUrl.
QList<THttpHeader> ClassicHeaderProfile(const QByteArray& baseUrl);

// Percent-encodes bytes for the query, up to the end or the first zero byte: the characters
// ! $ ' ( ) * - . 0-9 @ A-Z _ a-z stay, a blank becomes "+", every other byte "%XX" with
// upper-case hexadecimal digits.
QByteArray UrlEncode(const QByteArray& text);

// The URL of a translation of text from sourceLang to targetLang at the service at baseUrl.
QByteArray TranslationUrl(const QByteArray& baseUrl, const QString& text, const QString& sourceLang,
                          const QString& targetLang);
