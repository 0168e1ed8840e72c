#pragma once

#include "DictionaryEntry.h"
#include "DictionaryIndex.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Why a dictionary could not be opened.
enum class TDictionaryProblem
{
    Missing,    // a file is not there
    Unreadable, // a file cannot be read, or is too large to be a dictionary
    Damaged,    // the text does not inflate, or the index has no usable line
};

// The index's spelling of a word or phrase: composed Unicode, lower-case, letters, digits and
// single blanks only (the index leaves out punctuation: "looking-glass" is "lookingglass").
QByteArray DictionaryKey(const QString& text);

// A FreeDict dictionary in the dictd format (.index + .dict.dz), read directly: the index and
// the inflated text stay in memory (about 0.5 MB for Debian's English-French pair).
class TDictionary
{
public:
    // Opens the pair of files; nothing, and the reason in problem, when it cannot be used.
    static std::optional<TDictionary> Open(const QString& indexFile, const QString& textFile,
                                           TDictionaryProblem* problem = nullptr);

    // The entry of a word or phrase, its articles joined; nothing when it is not there.
    std::optional<TDictionaryEntry> Lookup(const QString& word) const;
    qsizetype IndexLineCount() const { return FIndex.LineCount(); }

private:
    TDictionary(TDictionaryIndex index, QByteArray text);
    TDictionaryIndex FIndex;
    QByteArray FText;
};
