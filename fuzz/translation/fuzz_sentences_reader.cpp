// The typed reader of an answer body gives a text or an Unreadable failure, never a crash, and
// agrees with the designed reader on every well-formed UTF-8 body; what it reads passes the
// output filter.

#include "FuzzAnswer.h"
#include "ResultReader.h"

#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const TTranslationResult result = ReadSentences(body);
    if (!result.Ok() &&
        (result.Failure().Kind != TFailureKind::Unreadable || !result.Text().isEmpty()))
        std::abort();
    const TTranslationResult exact = ReadSentences(body, false);
    if (!FiltersCleanly(exact.Ok() ? exact.Text() : exact.Failure().Detail) ||
        !FiltersCleanly(result.Ok() ? ApplyFixUps(result.Text()) : result.Failure().Detail))
        std::abort();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString answer = decoder.decode(body);
    if (decoder.hasError() || answer == QLatin1String("Connection Closed Gracefully."))
        return 0;
    QString text;
    QString error;
    ParseTranslation(answer, text, error);
    if (result.Ok() != error.isEmpty() || (result.Ok() && result.Text() != text))
        std::abort();
    return 0;
}
