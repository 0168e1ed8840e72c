#include "TextSplitter.h"

#include <algorithm>
#include <vector>

namespace {

bool IsLineBreak(QChar c)
{
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case '\v':
    case '\f':
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Blanks where a text may be cut; no-break spaces hold their words together.
bool IsBlank(QChar c)
{
    switch (c.unicode()) {
    case 0x00A0:
    case 0x2007:
    case 0x202F:
    case 0xFEFF:
        return false;
    default:
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || IsLineBreak(c) || c.isSpace();
    }
}

bool IsSentenceEnd(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case '!':
    case '?':
    case 0x2026: // …
    case 0x3002: // 。
    case 0xFF01: // ！
    case 0xFF1F: // ？
        return true;
    default:
        return false;
    }
}

// Costs of the text so far: Prefix[i] is the cost of text[0, i). A surrogate pair costs at its
// first unit, so a cut between its halves never looks cheaper than one after it.
std::vector<qsizetype> PrefixCosts(const QString& text, const TChunkLimit& limit)
{
    std::vector<qsizetype> prefix(size_t(text.size()) + 1, 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype cost = 0;
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            cost = limit.CostOf(QChar::surrogateToUcs4(c, text[i + 1]));
        else if (!(c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            cost = limit.CostOf(c.unicode());
        prefix[size_t(i) + 1] = prefix[size_t(i)] + cost;
    }
    return prefix;
}

bool InsidePair(const QString& text, qsizetype i)
{
    return i > 0 && i < text.size() && text[i - 1].isHighSurrogate() && text[i].isLowSurrogate();
}

struct TCut
{
    qsizetype ChunkEnd;  // the chunk is [start, ChunkEnd)
    qsizetype NextStart; // the gap is [ChunkEnd, NextStart)
};

qsizetype RunEnd(const QString& text, qsizetype from)
{
    while (from < text.size() && IsBlank(text[from]))
        ++from;
    return from;
}

// The best place to end a chunk that starts at start and may reach end (exclusive).
TCut FindCut(const QString& text, qsizetype start, qsizetype end)
{
    qsizetype sentence = -1;
    qsizetype blank = -1;
    // Runs of blanks that start after the chunk's first character and no later than end.
    for (qsizetype s = std::min(end, text.size() - 1); s > start; --s) {
        if (!IsBlank(text[s]) || IsBlank(text[s - 1]))
            continue;
        const qsizetype runEnd = RunEnd(text, s);
        if (std::any_of(text.begin() + s, text.begin() + runEnd, IsLineBreak))
            return {s, runEnd};
        if (sentence < 0 && IsSentenceEnd(text[s - 1]))
            sentence = s;
        if (blank < 0)
            blank = s;
    }
    const qsizetype at = sentence >= 0 ? sentence : blank;
    if (at >= 0)
        return {at, RunEnd(text, at)};
    return {end, end}; // one word longer than the limit
}

} // namespace

QString TTextSplit::Join(const QStringList& pieces) const
{
    QString joined = Gaps.value(0);
    for (qsizetype i = 0; i < Chunks.size(); ++i)
        joined += pieces.value(i) + Gaps.value(i + 1);
    return joined;
}

TTextSplit SplitText(const QString& text, const TChunkLimit& limit)
{
    TTextSplit split;
    if (text.isEmpty()) { // nothing to send
        split.Gaps = QStringList{QString()};
        return split;
    }
    const std::vector<qsizetype> prefix = PrefixCosts(text, limit);
    if (prefix.back() <= limit.Budget) {
        split.Chunks = QStringList{text};
        split.Gaps = QStringList{QString(), QString()};
        return split;
    }
    qsizetype start = RunEnd(text, 0);
    split.Gaps.append(text.left(start));
    const qsizetype n = text.size();
    while (start < n) {
        if (prefix[size_t(n)] - prefix[size_t(start)] <= limit.Budget) {
            qsizetype last = n;
            while (last > start && IsBlank(text[last - 1]))
                --last;
            split.Chunks.append(text.mid(start, last - start));
            split.Gaps.append(text.mid(last));
            break;
        }
        // The farthest end that keeps the chunk within the budget.
        const auto from = prefix.begin() + start;
        qsizetype end =
            (std::upper_bound(from, prefix.end(), *from + limit.Budget) - prefix.begin()) - 1;
        while (InsidePair(text, end))
            --end;
        if (end <= start) // one character costs more than the budget: it goes alone
            end = start + (InsidePair(text, start + 1) ? 2 : 1);
        const TCut cut = FindCut(text, start, end);
        split.Chunks.append(text.mid(start, cut.ChunkEnd - start));
        split.Gaps.append(text.mid(cut.ChunkEnd, cut.NextStart - cut.ChunkEnd));
        start = cut.NextStart;
    }
    return split;
}
