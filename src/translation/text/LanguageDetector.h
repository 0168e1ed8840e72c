#pragma once

#include "Engine.h"

#include <QString>
#include <QStringView>

// The language a text is written in, as far as the program can tell offline.
enum class TTextLanguage
{
    Undecided, // too short, mixed, or neither language shows
    English,
    French,
};

// What speaks for each language in a text: common words (two points each), French elisions
// ("l'", "qu'") and English contractions ("'s", "n't") (two points), words with French accents,
// English word endings ("-ing", "-ed", "-ly") and letters ("w", "k"), French endings ("-eaux",
// "-oir", "-ez") and French quotation marks (one point each). Words in capitals within a text
// that has small letters, and words holding digits or underscores, are names and count for
// nothing. Only the first MaxWeighedCharacters characters are read.
struct TLanguageEvidence
{
    int English = 0;
    int French = 0;
};
inline constexpr qsizetype MaxWeighedCharacters = 8000;
TLanguageEvidence WeighLanguages(QStringView text);

// English or French when that language has at least three points in all and at least twice
// the points of the other; otherwise Undecided.
TTextLanguage DetectLanguage(QStringView text);

// The direction to translate a text in: from its language to the other one. An undecided text
// goes in the fallback direction (0 English to French, 1 French to English), the main window's.
TLanguagePair DirectionForText(QStringView text, int fallbackDirection);
