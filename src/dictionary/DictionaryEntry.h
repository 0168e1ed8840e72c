#pragma once

#include <QString>
#include <QVector>

// One meaning of a headword: its translation(s), and the grammar of the article it comes from
// ("n, masc", "adj"; empty when the dictionary gives none).
struct TDictionarySense
{
    QString Grammar;
    QString Text;

    bool operator==(const TDictionarySense& other) const
    {
        return Grammar == other.Grammar && Text == other.Text;
    }
};

// What the dictionary says of a word: the headword as the dictionary writes it, its
// pronunciation (IPA, without the slashes; may be empty) and its numbered senses.
struct TDictionaryEntry
{
    QString Headword;
    QString Pronunciation;
    QVector<TDictionarySense> Senses;
};

// One article of a FreeDict dictionary as the .dict file holds it:
//   cat /kæt/
//   1. mégère, peau de vache, rosse
//   2. chat
// or a first line with the grammar after the pronunciation ("chat /ʃa/ <n, masc>") and a
// single unnumbered sense. Lines indented deeper continue the sense before them.
TDictionaryEntry ParseDictionaryArticle(const QString& article);

// Joins the articles of one headword (a noun and an adjective, "God" and "god") into one entry:
// the headword and pronunciation of the first, the senses of all in order, repeated senses once.
TDictionaryEntry MergeDictionaryArticles(const QVector<TDictionaryEntry>& articles);

// The entry as plain text: the headword with its pronunciation, then one numbered line per
// sense, the grammar in angle brackets before it.
QString DictionaryEntryText(const TDictionaryEntry& entry);
// The same as HTML for a rich-text view: the headword bold, the pronunciation and the grammar
// in grey, the senses as a numbered list. Every text from the dictionary is escaped.
QString DictionaryEntryHtml(const TDictionaryEntry& entry);
