#pragma once

#include "TranslationFailure.h"

#include <QString>
#include <QStringList>

class TsmlMsgLangRes;

// The words the user reads about a failed translation: what went wrong and what to do about
// it. The texts come from the language file (messages strCause<Kind> and strRemedy<Kind>, with
// strHttpStatus for the status), through the window's message component.
namespace FailureMessages {

// The message entries ("key=English text") a window that shows failures adds to its list.
QStringList Defaults();

// The cause in words, with the HTTP status and the service's own words (quoted as it gave
// them) when there was a status, ending in a full stop, in every language and for every
// service alike: "The DeepL key's monthly quota is used up (HTTP 456, "Quota exceeded")."
// With the engine that failed (engineId), the engine's own texts where it has them
// (strCause<Kind><Engine>: "The DeepL key was refused").
QString Cause(const TTranslationFailure& failure, const TsmlMsgLangRes& messages,
              const QString& engineId = QString());

// The cause and what to do: "… (HTTP 456, "Quota exceeded"). Wait for the next period or use
// another key."
QString CauseAndRemedy(const TTranslationFailure& failure, const TsmlMsgLangRes& messages,
                       const QString& engineId = QString());

// Every text here is free of control characters other than tab and line ends, whatever the
// server sent (WithoutControlCharacters).

// The technical detail for a tool-tip: the kind's name and the detail ("rate-limited: HTTP/1.1
// 429 Too Many Requests").
QString Technical(const TTranslationFailure& failure);

} // namespace FailureMessages
