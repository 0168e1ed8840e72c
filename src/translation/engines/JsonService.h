#pragma once

#include "HttpTypes.h"
#include "TranslationFailure.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

// What the engines of the JSON services (DeepL, LibreTranslate) share: how the program names
// itself, JSON written and read, and the texts of a server's shown with care.

// The User-Agent of the program's own requests: "Ravozuv/<version>".
QByteArray ProgramAgent();

// Bytes one code point takes inside a JSON string written by JsonQuoted: '"', '\' and the
// control characters escaped, everything else in UTF-8; a lone surrogate is U+FFFD.
qsizetype JsonEscapedSize(char32_t c);

// The text as a JSON string in UTF-8, quotes included: 2 bytes more than the sum of
// JsonEscapedSize over its code points.
QByteArray JsonQuoted(QStringView text);

// Reads an answer's body as JSON: well-formed UTF-8, then one JSON document. When it is not,
// false, with failure set to Unreadable and its detail saying why.
bool ReadJsonBody(const QByteArray& body, QJsonDocument& document, TTranslationFailure& failure);

// Reads a JSON service's answer: nothing when it succeeded and its body is JSON (in document);
// else the failure: the transport's, the service's refusal as refusal makes it from the answer,
// or the body's (ReadJsonBody).
std::optional<TTranslationFailure>
ReadJsonAnswer(const THttpAnswer& answer,
               const std::function<TTranslationFailure(const THttpAnswer&)>& refusal,
               QJsonDocument& document);

// The longest text of a server's that a failure carries.
inline constexpr qsizetype MaxServerTextLength = 300;

// A text of a server's (an error message) fit to be shown on one line: every secret in it
// replaced by "…" (MaskSecrets, before anything is cut), control characters and runs of blanks as
// one blank, trimmed, and cut to MaxServerTextLength characters.
QString ServerText(const QString& text, const QStringList& secrets = {});

// The user's own servers (LibreTranslate, a model server): their addresses.

// The address as requests are formed on it (trimmed, without a trailing "/"); empty when it is
// not an http:// or https:// address of a host, without query or fragment.
QByteArray ServerBaseUrl(const QString& address);

// True for an http:// address of a host that is not this machine: the text would travel
// unencrypted over the network.
bool IsUnencryptedRemoteAddress(const QString& address);

// A server's address as the user may read it: without user name and password.
QString ShownServerAddress(const QByteArray& baseUrl);
