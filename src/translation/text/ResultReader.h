#pragma once

#include "TranslationFailure.h"

#include <QByteArray>
#include <QString>

// Messages the reader gives instead of a translation.
namespace ResultMessages {
inline const QString ConnectionClosed = QStringLiteral("Internet Connection Closed.");
inline const QString ParseFailed = QStringLiteral("ERROR: Failed to parse translation results.");
} // namespace ResultMessages

// Turns the service's answer (or the message of a failed request) into the translated text or
// an error text; exactly one of them is set, or neither for an answer without sentences. The
// escaped line break \r\n becomes "<br>"; the "trans" pieces of the sentences are joined with
// nothing between them. Never throws.
void ParseTranslation(const QString& answer, QString& translatedText, QString& errorText);

// The translated text of a service answer's body (UTF-8 JSON, read as ParseTranslation reads
// it), or Unreadable when the body is not well-formed UTF-8 or not such an answer. Without
// designedLineBreaks the escaped \r\n is read as the JSON escapes it is: the text comes back
// exactly as the service sent it. Never throws.
TTranslationResult ReadSentences(const QByteArray& body, bool designedLineBreaks = true);
