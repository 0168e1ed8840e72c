/*
 * Guesses whether a text is English or French from its words alone. It reads the text once to
 * learn whether it holds any small letter, then splits it into words. Each word that is not a name
 * is lowercased and scored against fixed word lists and spelling clues. The two point totals
 * decide the language, and the language decides the translation direction.
 */
#include "LanguageDetector.h"

#include <QSet>
#include <QStringList>

namespace {

QSet<QString> WordSet(const QString& words)
{
    // Skipping empty parts means doubled spaces in the lists add no empty word.
    const QStringList list = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// The words each language is known by: common words of one language that are rare in the
// other (words both use, "a", "on", "plus", "me", "son", "or", "file", "type", "message", are in
// neither), the French words that end in an apostrophe ("l'", "qu'", "jusqu'"), and what
// follows the apostrophe of an English contraction ("it's", "don't", "we'll").
struct TWordLists
{
    QSet<QString> French;
    QSet<QString> English;
    QSet<QString> FrenchElisions;
    QSet<QString> EnglishContractions;
};

const TWordLists& Words()
{
    // A function-local static is built on first use only, and C++ makes that first build
    // thread-safe.
    static const TWordLists lists{
        WordSet(QStringLiteral(
            "le la les des du un une et est sont dans pour par avec sur au aux ce cette ces cet "
            "qui que quoi dont où il ils elle elles nous vous leur leurs sa ses se ne pas être "
            "était étaient peut peuvent doit doivent fait font lorsque quand si mais ou comme "
            "aussi tout tous toutes toute même entre sans sous vers chaque donc alors ainsi "
            "autre autres été avoir ont sera seront cela ceci plusieurs également selon depuis "
            "afin cas lui y en de très bien oui bonjour merci mon ma mes ton ta tes notre nos "
            "votre vos je tu moi toi nouveau nouvelle fichier utilisé utilisée peu")),
        WordSet(QStringLiteral(
            "the of and to in is are that for with this be by it as from not can which will if "
            "when was were has have had its an any all these those other such no may must "
            "should would could there their they them we you your but also only than then into "
            "more most used using use does do been being so between after before while where "
            "how what who why about over under same some each both hello thanks please my our "
            "his her he she i new first following value set returns specified see called given "
            "at on up out per one two three many various through without within upon against "
            "during because however although though whether every another own just very well "
            "either neither here now again still even much few less least often never always "
            "usually usual default support supports supported return returned provide provides "
            "allow allows required require requires number user users process processes memory "
            "version information display create enable disable show get make take give find "
            "read write written run running call calls contain contains system systems")),
        WordSet(QStringLiteral("l d j n s c qu m t jusqu lorsqu puisqu quelqu")),
        WordSet(QStringLiteral("s t re ll ve d m")),
    };
    return lists;
}

bool HasFrenchAccent(const QString& word)
{
    static const QString accents = QStringLiteral("éèêëàâîïôûùçœ");
    for (const QChar c : word)
        if (accents.contains(c))
            return true;
    return false;
}

bool HasEnglishShape(const QString& word)
{
    // A "w" or "k" counts even in short words: "week" and "ask" give English a point.
    if (word.contains(QLatin1Char('w')) || word.contains(QLatin1Char('k')))
        return true;
    // Short words are too ambiguous for endings: without this "bed" or "fly" would count as
    // English.
    if (word.size() <= 3)
        return false;
    static const char* const endings[] = {"ing", "ed", "ly", "ness", "ship"};
    for (const char* ending : endings)
        if (word.endsWith(QLatin1String(ending)))
            return true;
    // "many" counts as English, while "money" and other words ending in "ey" do not.
    return word.endsWith(QLatin1Char('y')) && !word.endsWith(QLatin1String("ey"));
}

bool HasFrenchShape(const QString& word)
{
    // "eux" alone or "ez" in a three-letter word earns nothing; "beaux" and "avez" earn a point.
    if (word.size() <= 3)
        return false;
    static const char* const endings[] = {"eux", "aux", "eau", "oir", "ez", "ons"};
    for (const char* ending : endings)
        if (word.endsWith(QLatin1String(ending)))
            return true;
    return false;
}

bool IsApostrophe(QChar c)
{
    // U+2019 is the typographic right single quote, used as an apostrophe as often as the plain
    // one.
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

// Adds the evidence of one word (small letters, apostrophes as "'").
void WeighWord(QString word, TLanguageEvidence& evidence)
{
    const qsizetype apostrophe = word.indexOf(QLatin1Char('\''));
    // Only the first apostrophe splits the word. Elisions are tried before contractions. "qu'il"
    // gives French 2 for "qu" and 2 more for "il". "it's" gives English 2 for "s", then 2 for
    // "it".
    if (apostrophe > 0) {
        const QString before = word.left(apostrophe);
        const QString after = word.mid(apostrophe + 1);
        if (Words().FrenchElisions.contains(before)) {
            evidence.French += 2;
            word = after;
        } else if (Words().EnglishContractions.contains(after)) {
            evidence.English += 2;
            word = before;
        }
    }
    // Only the first rule that matches scores a word, so a listed word's accent or ending adds
    // nothing more.
    if (Words().French.contains(word))
        evidence.French += 2;
    else if (Words().English.contains(word))
        evidence.English += 2;
    else if (HasFrenchAccent(word))
        evidence.French += 1;
    else if (HasEnglishShape(word))
        evidence.English += 1;
    else if (HasFrenchShape(word))
        evidence.French += 1;
}

bool IsWordCharacter(QChar c)
{
    // Apostrophes are word characters so that "don't" and "l'homme" reach WeighWord whole.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || IsApostrophe(c);
}

// A name rather than a word: holds a digit or an underscore, or is in capitals (when the text
// has small letters elsewhere).
bool IsName(QStringView word, bool textHasSmallLetters)
{
    bool hasSmall = false;
    for (const QChar c : word) {
        if (c.isDigit() || c == QLatin1Char('_'))
            return true;
        hasSmall = hasSmall || c.isLower();
    }
    // The size check keeps the lone capitals "I" and "A" as words, so "I" still scores as the
    // English "i".
    return textHasSmallLetters && !hasSmall && word.size() > 1;
}

} // namespace

TLanguageEvidence WeighLanguages(QStringView text)
{
    // Longer texts are cut, so the time spent stays bounded whatever the input.
    text = text.left(MaxWeighedCharacters);
    TLanguageEvidence evidence;
    bool hasSmallLetters = false;
    // Small letters must be known for the whole weighed text before any word is judged as a name,
    // hence a separate first pass.
    for (const QChar c : text) {
        hasSmallLetters = hasSmallLetters || c.isLower();
        if (c == QChar(0x00AB) || c == QChar(0x00BB)) // « »
            evidence.French += 1;
    }
    qsizetype i = 0;
    while (i < text.size()) {
        if (!IsWordCharacter(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && IsWordCharacter(text[end]))
            ++end;
        QStringView word = text.mid(i, end - i);
        i = end;
        // Apostrophes at a word's edges are quotation marks, not elisions: 'mot' is weighed as
        // mot.
        while (!word.isEmpty() && IsApostrophe(word.front()))
            word = word.mid(1);
        while (!word.isEmpty() && IsApostrophe(word.back()))
            word.chop(1);
        if (word.isEmpty() || IsName(word, hasSmallLetters))
            continue;
        QString lower = word.toString().toLower();
        // Lowercasing and turning the curly apostrophe into the plain one make the lookups match
        // the lists.
        lower.replace(QChar(0x2019), QLatin1Char('\''));
        WeighWord(lower, evidence);
    }
    return evidence;
}

TTextLanguage DetectLanguage(QStringView text)
{
    const TLanguageEvidence evidence = WeighLanguages(text);
    // One listed French word (2 points) alone is Undecided. French 4 against English 2 is French,
    // since 4 ≥ 2×2. English 3 against French 2 is Undecided.
    if (evidence.English + evidence.French < 3)
        return TTextLanguage::Undecided;
    if (evidence.French >= 2 * evidence.English)
        return TTextLanguage::French;
    if (evidence.English >= 2 * evidence.French)
        return TTextLanguage::English;
    return TTextLanguage::Undecided;
}

TLanguagePair DirectionForText(QStringView text, int fallbackDirection)
{
    const TTextLanguage language = DetectLanguage(text);
    // Any fallback other than 0 sends an undecided text from French to English.
    const bool fromEnglish = language == TTextLanguage::English ||
                             (language == TTextLanguage::Undecided && fallbackDirection == 0);
    const QString english = QStringLiteral("en");
    const QString french = QStringLiteral("fr");
    return fromEnglish ? TLanguagePair{english, french} : TLanguagePair{french, english};
}
