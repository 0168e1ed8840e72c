/*
 * Parses the settings file's integers and checks proxy ports by the same rules. IsPortNumber only
 * adds a range check to the result of TryParseInteger.
 */
#include "IntegerText.h"

#include <cctype>
#include <limits>

bool TryParseInteger(const QString& text, std::int32_t& value)
{
    // QString::trimmed removes any Unicode whitespace here, not only ASCII blanks.
    const QString s = text.trimmed();
    int i = 0;
    bool negative = false;
    // The sign comes before the base prefix, so "-$10" gives -16 and "$-10" fails.
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == QLatin1Char('0') &&
               (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;

    std::uint64_t magnitude = 0;
    // A negative decimal may go one higher, so "-2147483648" passes while "2147483648" fails.
    // Hexadecimal allows up to 0xFFFFFFFF with either sign. Checking after every digit keeps the
    // magnitude far from 64-bit overflow.
    const std::uint64_t limit =
        base == 16 ? 0xFFFFFFFFull
                   : std::uint64_t(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    for (; i < s.size(); ++i) {
        const int digit = QChar(s[i]).isDigit() && s[i].unicode() < 128
                              ? s[i].unicode() - '0'
                              : (base == 16 && s[i].unicode() < 128 && std::isxdigit(s[i].unicode())
                                     ? (s[i].toLower().unicode() - 'a' + 10)
                                     : -1);
        if (digit < 0)
            return false;
        magnitude = magnitude * base + std::uint64_t(digit);
        if (magnitude > limit)
            return false;
    }
    std::int64_t result;
    if (base == 16)
        result = std::int32_t(std::uint32_t(magnitude)); // eight hex digits wrap into the sign
    else
        result = std::int64_t(magnitude);
    // Every failure returns before this point, so value is left as it was. "-$FFFFFFFF" first
    // wraps to -1 and so gives 1.
    value = std::int32_t(negative ? -result : result);
    return true;
}

bool IsPortNumber(const QString& text)
{
    std::int32_t port = 0;
    return TryParseInteger(text, port) && port >= 1 && port <= 65535;
}
