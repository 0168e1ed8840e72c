#pragma once

// An answer built from a fuzzer's input: the first byte picks the status, the second how many
// texts were sent (1 to 4), the rest is the body.

#include "Engine.h"
#include "HttpClient.h"
#include "JsonService.h"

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

// What every reading must be: chunkCount texts without raw line breaks, or one failure whose
// texts hold no secret and no server text longer than allowed.
inline bool IsSoundReading(const TEngineReading& reading, int chunkCount, const QString& secret)
{
    if (reading.Retry)
        return false;
    if (reading.Failure) {
        const TTranslationFailure& failure = *reading.Failure;
        return reading.Texts.isEmpty() && !failure.Reason.contains(secret) &&
               !failure.Detail.contains(secret) && failure.Reason.size() <= 2 * MaxServerTextLength;
    }
    if (reading.Texts.size() != chunkCount)
        return false;
    for (const QString& text : reading.Texts) {
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
            return false;
    }
    return true;
}
