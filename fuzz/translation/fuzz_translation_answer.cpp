// Any answer, however broken, gives either a translated text or an error text, never both,
// and never a crash.

#include "ResultReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString text;
    QString error;
    ParseTranslation(answer, text, error);
    if (!error.isEmpty() && !text.isEmpty())
        std::abort();
    if (!error.isEmpty() && error != ResultMessages::ParseFailed &&
        error != ResultMessages::ConnectionClosed)
        std::abort();
    return 0;
}
