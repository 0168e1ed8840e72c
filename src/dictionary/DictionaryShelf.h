#pragma once

#include "Dictionary.h"

#include <QStringList>
#include <map>
#include <optional>

// The most words a text may have to be looked up in the dictionary.
constexpr int MaxDictionaryWords = 3;

// Whether a text is a word or a short phrase worth looking up: one to MaxDictionaryWords words.
bool IsDictionaryPhrase(const QString& text);

// The folders where dictd's dictionaries live, first match wins: dictd/ under each of the
// user's and the system's data folders (~/.local/share, /usr/local/share, /usr/share).
QStringList DefaultDictionaryFolders();

// The English-French and French-English dictionaries (Debian's dict-freedict-eng-fra and
// dict-freedict-fra-eng: freedict-eng-fra.index + freedict-eng-fra.dict.dz), found in a list
// of folders and opened on first use; a direction whose files are missing or damaged stays
// without a dictionary.
class TDictionaryShelf
{
public:
    explicit TDictionaryShelf(QStringList folders = DefaultDictionaryFolders());

    // The dictionary from one language into the other ("en", "fr"); nothing when there is none.
    const TDictionary* Dictionary(const QString& from, const QString& to);
    // Why the dictionary of the direction is missing; nothing when it is there.
    std::optional<TDictionaryProblem> Problem(const QString& from, const QString& to);
    // The entry of a word or short phrase in the dictionary of the direction; nothing when the
    // text is longer, the dictionary is missing or the word is not in it.
    std::optional<TDictionaryEntry> Lookup(const QString& text, const QString& from,
                                           const QString& to);
    // The base name of a direction's files ("freedict-eng-fra"); empty for another pair.
    static QString FileBaseName(const QString& from, const QString& to);

private:
    struct TSlot
    {
        std::optional<TDictionary> Dictionary;
        TDictionaryProblem Problem = TDictionaryProblem::Missing;
    };
    TSlot& SlotOf(const QString& from, const QString& to);

    QStringList FFolders;
    std::map<QString, TSlot> FSlots;
};
