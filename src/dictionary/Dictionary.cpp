/*
 * Loads a dictd dictionary whole. ReadWhole reads the index and the compressed text, refusing
 * either above 64 MiB, and InflateDictionaryText expands the text under the same limit. Open
 * parses the index once. Lookup turns a word into the index's key, cuts each matching article out
 * of the text by offset and length, and parses it. It then orders the articles by how closely
 * their headword matches what was typed and merges them into one entry.
 */
#include "Dictionary.h"

#include "DictionaryText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr qint64 LargestFile = 64 * 1024 * 1024;
// dictd's own entries about the dictionary (00databaseinfo, 00databaseshort…), not words.
constexpr char DatabaseEntryPrefix[] = "00database";

// Missing only when the path does not exist; a directory, an oversized file or a failed open all
// count as Unreadable.
std::optional<QByteArray> ReadWhole(const QString& path, TDictionaryProblem& problem)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        problem = TDictionaryProblem::Missing;
        return std::nullopt;
    }
    QFile file(path);
    if (!info.isFile() || info.size() > LargestFile || !file.open(QIODevice::ReadOnly)) {
        problem = TDictionaryProblem::Unreadable;
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

QByteArray DictionaryKey(const QString& text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C).toLower();
    QString key;
    key.reserve(composed.size());
    bool blank = false;
    // A blank is never written at once: one pending blank goes in only before the next kept
    // character, so leading, trailing and repeated blanks vanish. "  Looking  Glass!" gives
    // "looking glass". "a - b" gives "a b", because the dropped hyphen leaves the blank pending.
    for (const QChar c : composed) {
        if (c.isSpace()) {
            blank = !key.isEmpty();
        } else if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate()) {
            if (blank)
                key += QLatin1Char(' ');
            blank = false;
            key += c;
        }
    }
    return key.toUtf8();
}

TDictionary::TDictionary(TDictionaryIndex index, QByteArray text)
    : FIndex(std::move(index)), FText(std::move(text))
{}

std::optional<TDictionary> TDictionary::Open(const QString& indexFile, const QString& textFile,
                                             TDictionaryProblem* problem)
{
    // why stays Damaged unless a read fails. The text file is read only after the index, so
    // problem names the first file that failed.
    TDictionaryProblem why = TDictionaryProblem::Damaged;
    std::optional<QByteArray> index = ReadWhole(indexFile, why);
    std::optional<QByteArray> compressed = index ? ReadWhole(textFile, why) : std::nullopt;
    std::optional<QByteArray> text =
        compressed ? InflateDictionaryText(*compressed, LargestFile) : std::nullopt;
    if (index && compressed && !text)
        why = TDictionaryProblem::Damaged;
    if (text) {
        TDictionaryIndex parsed(std::move(*index));
        if (parsed.LineCount() > 0)
            return TDictionary(std::move(parsed), std::move(*text));
        why = TDictionaryProblem::Damaged;
    }
    if (problem)
        *problem = why;
    return std::nullopt;
}

std::optional<TDictionaryEntry> TDictionary::Lookup(const QString& word) const
{
    const QByteArray key = DictionaryKey(word);
    if (key.isEmpty() || key.startsWith(DatabaseEntryPrefix))
        return std::nullopt;
    QVector<TDictionaryEntry> articles;
    for (const TIndexLine& line : FIndex.Find(key)) {
        // Written as a subtraction so that Offset plus Length cannot wrap around. With a text of
        // 1000 bytes, offset 990 and length 20 are skipped, since 20 > 10.
        if (line.Offset > quint64(FText.size()) ||
            line.Length > quint64(FText.size()) - line.Offset)
            continue; // points past the text: a damaged index
        const TDictionaryEntry article = ParseDictionaryArticle(
            QString::fromUtf8(FText.constData() + line.Offset, qsizetype(line.Length)));
        if (!article.Senses.isEmpty())
            articles.append(article);
    }
    if (articles.isEmpty())
        return std::nullopt;
    // The article spelt as the word was typed comes first ("God" before "god"), then those
    // that differ only in case, then the rest ("-able" after "able").
    const QString typed = word.trimmed();
    const auto closeness = [&typed](const TDictionaryEntry& article) {
        if (article.Headword == typed)
            return 0;
        return article.Headword.compare(typed, Qt::CaseInsensitive) == 0 ? 1 : 2;
    };
    std::stable_sort(articles.begin(), articles.end(),
                     [&closeness](const TDictionaryEntry& a, const TDictionaryEntry& b) {
                         return closeness(a) < closeness(b);
                     });
    return MergeDictionaryArticles(articles);
}
