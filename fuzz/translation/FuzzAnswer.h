#pragma once

// An answer built from a fuzzer's input: the first byte picks the status, the second how many
// texts were sent (1 to 4), the rest is the body.

#include "Engine.h"
#include "HttpClient.h"
#include "JsonService.h"
#include "TranslationText.h"

#include <cstddef>
#include <cstdint>

struct TFuzzAnswer
{
    THttpAnswer Answer;
    int ChunkCount = 1;
};

inline TFuzzAnswer FuzzAnswer(const std::uint8_t* data, std::size_t size)
{
    static const int statuses[] = {200, 200, 200, 200, 400, 401, 403, 404,
                                   413, 429, 456, 500, 502, 503, 529, 302};
    TFuzzAnswer fuzz;
    const int status = size > 0 ? statuses[data[0] % (sizeof statuses / sizeof *statuses)] : 200;
    fuzz.ChunkCount = size > 1 ? 1 + data[1] % 4 : 1;
    const std::size_t skip = size < 2 ? size : 2;
    fuzz.Answer.Status = status;
    fuzz.Answer.StatusLine = "HTTP/1.1 " + QByteArray::number(status) + " Reason";
    fuzz.Answer.Body =
        QByteArray(reinterpret_cast<const char*>(data + skip), qsizetype(size - skip));
    return fuzz;
}

// The output filter over a text, as the command line and the window's messages run it: what
// comes out holds no control character but tab and line ends, and is the text without them.
inline bool FiltersCleanly(const QString& text)
{
    const QString clean = WithoutControlCharacters(text);
    qsizetype kept = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control =
            (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || (u >= 0x7F && u <= 0x9F);
        if (!control && (kept >= clean.size() || clean[kept++] != c))
            return false;
    }
    return kept == clean.size();
}

// What every reading must be: chunkCount texts, or one failure whose texts hold no secret (in
// any letter case, not even its start) and no server text longer than allowed; every text
// passes the output filter.
inline bool IsSoundReading(const TEngineReading& reading, int chunkCount, const QString& secret)
{
    if (reading.Retry)
        return false;
    if (reading.Failure) {
        const TTranslationFailure& failure = *reading.Failure;
        const QString start = secret.left(8);
        return reading.Texts.isEmpty() && !failure.Reason.contains(start, Qt::CaseInsensitive) &&
               !failure.Detail.contains(start, Qt::CaseInsensitive) &&
               failure.Reason.size() <= 2 * MaxServerTextLength && FiltersCleanly(failure.Reason) &&
               FiltersCleanly(failure.Detail);
    }
    if (reading.Texts.size() != chunkCount)
        return false;
    for (const QString& text : reading.Texts) {
        if (!FiltersCleanly(text))
            return false;
    }
    return true;
}
