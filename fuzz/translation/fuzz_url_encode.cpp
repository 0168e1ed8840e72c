// The encoded text is plain query text (kept characters, "+" and %XX only), at most three
// times as long as the input, and decodes back to the input up to its first zero byte.

#include "ServiceClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool IsQuerySafe(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::strchr("!$'()*-._@+%", c) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray encoded = UrlEncode(input);
    const qsizetype zero = input.indexOf('\0');
    const QByteArray kept = zero < 0 ? input : input.left(zero);
    if (encoded.size() > 3 * kept.size())
        std::abort();
    for (const char c : encoded) {
        if (!IsQuerySafe(c))
            std::abort();
    }
    QByteArray decoded = encoded;
    decoded.replace('+', ' ');
    if (QByteArray::fromPercentEncoding(decoded) != kept)
        std::abort();
    return 0;
}
