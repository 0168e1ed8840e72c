// Cookie lines of any shape are stored or skipped without a crash; a header value never holds
// a line break.

#include "CookieJar.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    THttpCookieJar jar;
    jar.Store(input.split('\n'), 1'800'000'000);
    const QByteArray value =
        jar.HeaderValue(true, "translate.google.com", "/translate_a/t", 1'800'000'000);
    if (value.contains('\n'))
        std::abort();
    return 0;
}
