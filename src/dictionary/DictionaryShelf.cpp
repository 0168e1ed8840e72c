/*
 * Finds and opens FreeDict dictionaries for the English-French pairs. A language pair maps to a
 * file base name, and SlotOf searches the folders for that name once and caches the outcome in
 * FSlots. Dictionary, Problem and Lookup all go through that cache. IsDictionaryPhrase screens a
 * text before any file is opened.
 */
#include "DictionaryShelf.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Only the two supported languages have codes; any other gives an empty code.
QString ThreeLetterCode(const QString& language)
{
    if (language == u"en")
        return QStringLiteral("eng");
    if (language == u"fr")
        return QStringLiteral("fra");
    return QString();
}

} // namespace

bool IsDictionaryPhrase(const QString& text)
{
    // Far longer than any headword: a text to translate, not to look up (and not worth
    // normalising whole).
    constexpr qsizetype LongestPhrase = 200;
    // A text this long is rejected before DictionaryKey runs on it.
    if (text.size() > LongestPhrase)
        return false;
    const QByteArray key = DictionaryKey(text);
    // The key must have fewer than MaxDictionaryWords spaces: with 3, a key with two spaces passes
    // and one with three does not. An empty key fails.
    return !key.isEmpty() && key.count(' ') < MaxDictionaryWords;
}

QStringList DefaultDictionaryFolders()
{
    QStringList folders;
    // Folders keep the order Qt returns, the user's location first, so an earlier folder's files
    // take precedence.
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(QDir(data).filePath(QStringLiteral("dictd")));
    return folders;
}

TDictionaryShelf::TDictionaryShelf(QStringList folders) : FFolders(std::move(folders)) {}

QString TDictionaryShelf::FileBaseName(const QString& from, const QString& to)
{
    const QString source = ThreeLetterCode(from);
    const QString target = ThreeLetterCode(to);
    // The same language on both sides, or a language without a code, gives an empty name.
    if (source.isEmpty() || target.isEmpty() || source == target)
        return QString();
    return QStringLiteral("freedict-%1-%2").arg(source, target);
}

TDictionaryShelf::TSlot& TDictionaryShelf::SlotOf(const QString& from, const QString& to)
{
    const QString name = FileBaseName(from, to);
    const auto known = FSlots.find(name);
    // Found and not-found outcomes are both cached, so the folders are searched at most once per
    // name.
    if (known != FSlots.end())
        return known->second;
    TSlot& slot = FSlots[name];
    // Every unsupported pair shares the slot under the empty name. That slot stays without a
    // dictionary and keeps its default Missing problem.
    if (name.isEmpty())
        return slot;
    for (const QString& folder : FFolders) {
        const QDir dir(folder);
        const QString index = dir.filePath(name + QStringLiteral(".index"));
        if (!QFileInfo::exists(index))
            continue;
        QString text = dir.filePath(name + QStringLiteral(".dict.dz"));
        if (!QFileInfo::exists(text)) // dictd also reads an uncompressed .dict
            text = dir.filePath(name + QStringLiteral(".dict"));
        // The first folder holding the index ends the search even when opening fails; later
        // folders are not tried.
        slot.Dictionary = TDictionary::Open(index, text, &slot.Problem);
        break;
    }
    return slot;
}

const TDictionary* TDictionaryShelf::Dictionary(const QString& from, const QString& to)
{
    TSlot& slot = SlotOf(from, to);
    // This points into a std::map node, whose address stays fixed as other slots are added.
    return slot.Dictionary ? &*slot.Dictionary : nullptr;
}

std::optional<TDictionaryProblem> TDictionaryShelf::Problem(const QString& from, const QString& to)
{
    const TSlot& slot = SlotOf(from, to);
    if (slot.Dictionary)
        return std::nullopt;
    return slot.Problem;
}

std::optional<TDictionaryEntry> TDictionaryShelf::Lookup(const QString& text, const QString& from,
                                                         const QString& to)
{
    // Checked before Dictionary, so a long text does not cause any files to be opened.
    if (!IsDictionaryPhrase(text))
        return std::nullopt;
    const TDictionary* dictionary = Dictionary(from, to);
    return dictionary ? dictionary->Lookup(text) : std::nullopt;
}
