/*
 * Reads a dictd index held whole in memory. Each line is split at its two tabs, and its offset and
 * length are decoded from base64 digits. A reference to the headword's bytes is kept in a vector
 * that stays sorted, so Find can binary-search it. Malformed lines, and lines whose headword sorts
 * before the last kept one, are counted as skipped. TLineRef points into the held text, while
 * TIndexLine values carry copies of the headword.
 */
#include "DictionaryIndex.h"

#include <algorithm>

namespace {

constexpr quint64 LargestNumber = quint64(1) << 48; // far beyond any dictionary's size

// Maps one base64 digit to 0..63 in the order A-Z, a-z, 0-9, +, /. Any other byte gives -1, which
// makes the whole number fail.
int DigitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Where the line's two tabs are; false unless there are exactly two, after a headword.
bool SplitLine(QByteArrayView line, qsizetype& firstTab, qsizetype& secondTab)
{
    firstTab = line.indexOf('\t');
    // A tab at position 0 means an empty headword, which is rejected like a line with no tab at
    // all.
    if (firstTab <= 0)
        return false;
    secondTab = line.indexOf('\t', firstTab + 1);
    return secondTab > firstTab && line.indexOf('\t', secondTab + 1) < 0;
}

} // namespace

std::optional<quint64> DecodeIndexNumber(QByteArrayView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // Example: "BA" gives 1 * 64 + 0 = 64.
        value = value * 64 + quint64(digit);
        // This is checked after every digit, so the value is below 2^48 before each multiply and
        // value * 64 + 63 cannot overflow.
        if (value >= LargestNumber)
            return std::nullopt;
    }
    return value;
}

std::optional<TIndexLine> ParseIndexLine(QByteArrayView line)
{
    // With CRLF line ends the CR would stay on the length field, where it is not a digit.
    if (line.endsWith('\r'))
        line.chop(1);
    qsizetype firstTab = 0;
    qsizetype secondTab = 0;
    if (!SplitLine(line, firstTab, secondTab))
        return std::nullopt;
    const auto offset = DecodeIndexNumber(line.sliced(firstTab + 1, secondTab - firstTab - 1));
    const auto length = DecodeIndexNumber(line.sliced(secondTab + 1));
    if (!offset || !length)
        return std::nullopt;
    return TIndexLine{line.first(firstTab).toByteArray(), *offset, *length};
}

TDictionaryIndex::TDictionaryIndex(QByteArray text) : FText(std::move(text))
{
    // The count is an upper bound on the lines, since the last line may lack its newline.
    FLines.reserve(FText.count('\n') + 1);
    qsizetype start = 0;
    while (start < FText.size()) {
        qsizetype end = FText.indexOf('\n', start);
        if (end < 0)
            end = FText.size();
        const QByteArrayView line(FText.constData() + start, end - start);
        // Lines of only blanks are passed over without being counted as skipped.
        if (!line.trimmed().isEmpty()) {
            const std::optional<TIndexLine> parsed = ParseIndexLine(line);
            const TLineRef ref{start, start + line.indexOf('\t'), parsed ? parsed->Offset : 0,
                               parsed ? parsed->Length : 0};
            // Each key is compared only with the last kept one: with keys a, c, b, the b is
            // skipped, which keeps FLines sorted for lower_bound. KeyOf is never reached for a
            // line that failed to parse.
            if (!parsed || (!FLines.isEmpty() && KeyOf(ref) < KeyOf(FLines.last())))
                ++FSkipped;
            else
                FLines.append(ref);
        }
        start = end + 1;
    }
}

QByteArrayView TDictionaryIndex::KeyOf(const TLineRef& line) const
{
    return QByteArrayView(FText.constData() + line.Start, line.KeyEnd - line.Start);
}

QVector<TIndexLine> TDictionaryIndex::Find(QByteArrayView headword) const
{
    // Uses the same bytewise order the constructor enforces to find the first line not less than
    // the headword. Equal keys follow it contiguously.
    const auto first = std::lower_bound(
        FLines.cbegin(), FLines.cend(), headword,
        [this](const TLineRef& line, QByteArrayView key) { return KeyOf(line) < key; });
    QVector<TIndexLine> found;
    for (auto line = first; line != FLines.cend() && KeyOf(*line) == headword; ++line)
        found.append(TIndexLine{KeyOf(*line).toByteArray(), line->Offset, line->Length});
    return found;
}
