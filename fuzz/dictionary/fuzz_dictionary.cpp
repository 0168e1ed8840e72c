// Fuzz target for the offline dictionary's readers: any bytes taken as an index, as an article
// and as a .dict.dz file must be read without a crash, and what they give back must keep its
// rules.
#include "DictionaryEntry.h"
#include "DictionaryIndex.h"
#include "DictionaryText.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool rule)
{
    if (!rule)
        std::abort();
}

void ReadAsIndex(const QByteArray& bytes)
{
    const TDictionaryIndex index(bytes);
    Check(index.LineCount() + index.SkippedLines() <= bytes.count('\n') + 1);
    int asked = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        const std::optional<TIndexLine> parsed = ParseIndexLine(line);
        if (!parsed)
            continue;
        Check(!parsed->Headword.isEmpty() && !parsed->Headword.contains('\t'));
        // Every line found carries the headword asked for.
        for (const TIndexLine& found : index.Find(parsed->Headword))
            Check(found.Headword == parsed->Headword);
        if (++asked == 64)
            break;
    }
}

void ReadAsArticle(const QByteArray& bytes)
{
    const TDictionaryEntry entry = ParseDictionaryArticle(QString::fromUtf8(bytes));
    for (const TDictionarySense& sense : entry.Senses)
        Check(!sense.Text.trimmed().isEmpty());
    const QString text = DictionaryEntryText(entry);
    Check(text.count(QLatin1Char('\n')) >= entry.Senses.size());
    (void)DictionaryEntryHtml(entry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ReadAsIndex(bytes);
    ReadAsArticle(bytes);
    constexpr qsizetype Limit = 1024 * 1024;
    if (const std::optional<QByteArray> text = InflateDictionaryText(bytes, Limit))
        Check(text->size() <= Limit);
    return 0;
}
