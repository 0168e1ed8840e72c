// The splitter never loses or adds text, never cuts a surrogate pair, and keeps every chunk
// within the limit unless it is a single character that alone is over it.
//
// Input: one byte choosing the limit (low 6 bits: budget 1-64; high 2 bits: what a character
// costs), then the text as UTF-16 code units (lone surrogates included).

#include "TextSplitter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

TChunkLimit LimitOf(std::uint8_t selector)
{
    TChunkLimit limit;
    limit.Budget = (selector & 0x3F) + 1;
    switch (selector >> 6) {
    case 0: // characters
        limit.CostOf = [](char32_t) -> qsizetype { return 1; };
        break;
    case 1: // UTF-8 bytes
        limit.CostOf = [](char32_t c) -> qsizetype {
            return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        };
        break;
    default: // percent-encoded UTF-8 bytes, as in a URL
        limit.CostOf = [](char32_t c) -> qsizetype {
            return c < 0x80 ? 3 : c < 0x800 ? 6 : c < 0x10000 ? 9 : 12;
        };
        break;
    }
    return limit;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const TChunkLimit limit = LimitOf(data[0]);
    QString text;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
    const TTextSplit split = SplitText(text, limit);
    if (split.Gaps.size() != split.Chunks.size() + 1)
        std::abort();
    if (split.Join(split.Chunks) != text)
        std::abort();
    const auto insidePair = [&text](qsizetype at) {
        return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() &&
               text[at].isLowSurrogate();
    };
    qsizetype at = split.Gaps[0].size();
    for (qsizetype i = 0; i < split.Chunks.size(); ++i) {
        const QString& chunk = split.Chunks[i];
        if (chunk.isEmpty())
            std::abort();
        if (!limit.Fits(chunk) && chunk.toUcs4().size() != 1)
            std::abort();
        if (insidePair(at) || insidePair(at + chunk.size()))
            std::abort();
        at += chunk.size() + split.Gaps[i + 1].size();
    }
    return 0;
}
