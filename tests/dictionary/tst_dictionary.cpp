// The offline dictionary: the index's numbers and lines, the inflated text, the articles, and
// lookups in a tiny dictionary of our own and in Debian's FreeDict files.

#include "Dictionary.h"
#include "DictionaryShelf.h"
#include "DictionaryText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both folders come from build-time macros, so the fixture path and the system dictionary path are
// fixed when the test is compiled, not read at run time.
const QString Fixtures = QStringLiteral(RAVOZUV_DICTIONARY_FIXTURES);
const QString System = QStringLiteral(RAVOZUV_SYSTEM_DICTIONARIES);

// Returns an empty array when the file cannot be opened, so a missing fixture shows up later as a
// failed comparison rather than here.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE in a void helper return only from this helper on failure; the failure is
// still recorded, but the calling test keeps running.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QString FixtureFile(const QString& name)
{
    return Fixtures + QLatin1Char('/') + name;
}

// Flattens an entry to its sense texts in order, so tests can compare senses without their
// grammar.
QStringList SenseTexts(const TDictionaryEntry& entry)
{
    QStringList texts;
    for (const TDictionarySense& sense : entry.Senses)
        texts.append(sense.Text);
    return texts;
}

// A dictionary made of the fixture's text and an index of our own, in a folder of the test's.
std::optional<TDictionary> WithIndex(const QTemporaryDir& dir, const QByteArray& index,
                                     TDictionaryProblem* problem = nullptr)
{
    // The index is always written as test.index, so a second call in the same folder overwrites
    // the previous one.
    const QString indexFile = dir.filePath(QStringLiteral("test.index"));
    WriteFile(indexFile, index);
    return TDictionary::Open(indexFile, FixtureFile(QStringLiteral("freedict-eng-fra.dict.dz")),
                             problem);
}

} // namespace

// Each slot pair below uses Qt Test's data-driven form: the _data slot fills rows, and the slot of
// the same name runs once per row using QFETCH.
class TestDictionary : public QObject
{
    Q_OBJECT

private slots:
    void indexNumbers_data()
    {
        QTest::addColumn<QByteArray>("digits");
        // Index numbers use the base64 alphabet as digits, most significant first: A is 0, B is 1,
        // / is 63.
        QTest::addColumn<qint64>("value"); // -1: not a number
        QTest::newRow("zero") << QByteArray("A") << qint64(0);
        QTest::newRow("last digit") << QByteArray("/") << qint64(63);
        QTest::newRow("two digits") << QByteArray("BA") << qint64(64);
        // With b=27, 6=58 and r=43, the value is 27*64*64 + 58*64 + 43 = 114347, the same offset
        // the cat line below expects.
        QTest::newRow("cat's offset") << QByteArray("b6r") << qint64(27 * 4096 + 58 * 64 + 43);
        // Leading A digits are zeros and do not change the value: AAB is 0*4096 + 0*64 + 1.
        QTest::newRow("leading zeros") << QByteArray("AAB") << qint64(1);
        QTest::newRow("empty") << QByteArray() << qint64(-1);
        QTest::newRow("minus") << QByteArray("B-") << qint64(-1);
        QTest::newRow("blank") << QByteArray("B ") << qint64(-1);
        // Two bytes of a UTF-8 character are outside the digit alphabet, so the whole number is
        // refused, not just those bytes.
        QTest::newRow("8-bit") << QByteArray("\xc3\xa9") << qint64(-1);
        // Nine digits with a leading B equal 64^8, which is 2^48, so the decoder accepts only
        // values below 2^48.
        QTest::newRow("past 2^48") << QByteArray("BAAAAAAAA") << qint64(-1);
        // Eight digits of 63 give 64^8 - 1, the largest accepted value.
        QTest::newRow("just below 2^48") << QByteArray("////////") << qint64((1LL << 48) - 1);
    }
    void indexNumbers()
    {
        QFETCH(QByteArray, digits);
        QFETCH(qint64, value);
        const std::optional<quint64> decoded = DecodeIndexNumber(digits);
        QCOMPARE(decoded.has_value(), value >= 0);
        if (decoded)
            QCOMPARE(qint64(*decoded), value);
    }

    void indexLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("headword"); // empty: malformed
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("length");
        // The offset b6r is 114347 as traced above, and the length digit 1 is 53 in the base64
        // alphabet.
        QTest::newRow("word") << QByteArray("cat\tb6r\t1") << QByteArray("cat") << qint64(114347)
                              << qint64(53);
        // ES is 4*64 + 18 = 274 and Z is 25; the headword may contain blanks because only tabs
        // separate the fields.
        QTest::newRow("phrase") << QByteArray("a lot\tES\tZ") << QByteArray("a lot") << qint64(274)
                                << qint64(25);
        // A trailing carriage return is dropped before the length is decoded, so C still reads as
        // 2.
        QTest::newRow("CR line end")
            << QByteArray("dog\tB\tC\r") << QByteArray("dog") << qint64(1) << qint64(2);
        QTest::newRow("8-bit headword") << QByteArray("caf\xc3\xa9\tB\tC")
                                        << QByteArray("caf\xc3\xa9") << qint64(1) << qint64(2);
        // In the rows from here on, an empty expected headword means the line must be rejected, so
        // the offset and length columns are not checked.
        QTest::newRow("empty") << QByteArray() << QByteArray() << qint64(0) << qint64(0);
        QTest::newRow("headword only")
            << QByteArray("cat") << QByteArray() << qint64(0) << qint64(0);
        QTest::newRow("no length")
            << QByteArray("cat\tB") << QByteArray() << qint64(0) << qint64(0);
        QTest::newRow("empty length")
            << QByteArray("cat\tB\t") << QByteArray() << qint64(0) << qint64(0);
        QTest::newRow("empty offset")
            << QByteArray("cat\t\tC") << QByteArray() << qint64(0) << qint64(0);
        QTest::newRow("no headword")
            << QByteArray("\tB\tC") << QByteArray() << qint64(0) << qint64(0);
        QTest::newRow("fourth field")
            << QByteArray("cat\tB\tC\tD") << QByteArray() << qint64(0) << qint64(0);
        QTest::newRow("decimal offset")
            << QByteArray("cat\t12.5\tC") << QByteArray() << qint64(0) << qint64(0);
        // Ten digits of 63 exceed the 2^48 limit, so a length that does not decode rejects the
        // whole line.
        QTest::newRow("huge length")
            << QByteArray("cat\tB\t//////////") << QByteArray() << qint64(0) << qint64(0);
        QTest::newRow("blanks for tabs")
            << QByteArray("cat B C") << QByteArray() << qint64(0) << qint64(0);
    }
    void indexLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, headword);
        QFETCH(qint64, offset);
        QFETCH(qint64, length);
        const std::optional<TIndexLine> parsed = ParseIndexLine(line);
        QCOMPARE(parsed.has_value(), !headword.isEmpty());
        if (!parsed)
            return;
        QCOMPARE(parsed->Headword, headword);
        QCOMPARE(qint64(parsed->Offset), offset);
        QCOMPARE(qint64(parsed->Length), length);
    }

    // Malformed lines and lines out of order are left out; the others are still found.
    void indexLeavesOutBadLines()
    {
        // Of these lines, apple, both cat lines and zebra are kept. The broken line, the
        // out-of-order aardvark and dog with its invalid length digit are the three counted as
        // skipped. The blank line falls under neither count.
        const TDictionaryIndex index(QByteArray("apple\tA\tB\n"
                                                "broken line\n"
                                                "cat\tB\tC\n"
                                                "\n"
                                                "cat\tD\tE\n"
                                                "aardvark\tF\tG\n" // out of order
                                                "dog\tH\t!\n"
                                                "zebra\tI\tJ")); // no line end at the end
        QCOMPARE(index.LineCount(), 4);
        QCOMPARE(index.SkippedLines(), 3);
        // Both cat lines are kept in file order, so duplicates of a headword are returned together
        // and the second has offset D, which is 3.
        QCOMPARE(index.Find("cat").size(), 2);
        QCOMPARE(index.Find("cat").at(1).Offset, quint64(3));
        QCOMPARE(index.Find("zebra").size(), 1);
        QVERIFY(index.Find("aardvark").isEmpty());
        QVERIFY(index.Find("dog").isEmpty());
        // Find matches whole headwords only, so a prefix such as ca returns nothing.
        QVERIFY(index.Find("ca").isEmpty());
        QVERIFY(index.Find("").isEmpty());
    }

    void keys_data()
    {
        // A key is the lookup form of a text: lowercase, trimmed, stripped of punctuation, hyphens
        // and apostrophes, with inner whitespace runs reduced to one blank, in UTF-8.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("capital") << QStringLiteral("Cat") << QByteArray("cat");
        QTest::newRow("blanks around") << QStringLiteral("  cat\n") << QByteArray("cat");
        QTest::newRow("punctuation") << QStringLiteral("cat.") << QByteArray("cat");
        QTest::newRow("hyphen") << QStringLiteral("Looking-Glass") << QByteArray("lookingglass");
        QTest::newRow("apostrophe") << QStringLiteral("aujourd'hui") << QByteArray("aujourdhui");
        QTest::newRow("blanks inside") << QStringLiteral("a \t lot") << QByteArray("a lot");
        // Capitals with accents lowercase to the accented letters, so ÉTÉ and été share one key.
        QTest::newRow("accent") << QStringLiteral("ÉTÉ") << QString::fromUtf8("été").toUtf8();
        // An e followed by a combining acute accent gives the same key as the precomposed é, so
        // both spellings find the same headword.
        QTest::newRow("decomposed accent")
            << QStringLiteral("cafe\u0301") << QStringLiteral("caf\u00e9").toUtf8();
        // When nothing is left after stripping punctuation, the key is empty.
        QTest::newRow("punctuation only") << QStringLiteral("?!") << QByteArray();
    }
    void keys()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, key);
        QCOMPARE(DictionaryKey(text), key);
    }

    void phrases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("phrase");
        // A phrase is text of at most three words; a line break counts as a word separator like a
        // blank.
        QTest::newRow("word") << QStringLiteral("cat") << true;
        QTest::newRow("three words") << QStringLiteral("a lot of") << true;
        QTest::newRow("four words") << QStringLiteral("a lot of cats") << false;
        QTest::newRow("two lines") << QStringLiteral("look\nafter") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("punctuation") << QStringLiteral("...") << false;
        // A single word of 201 letters is refused, so there is a length limit as well as a word
        // limit.
        QTest::newRow("one long word") << QStringLiteral("a").repeated(201) << false;
    }
    void phrases()
    {
        QFETCH(QString, text);
        QFETCH(bool, phrase);
        QCOMPARE(IsDictionaryPhrase(text), phrase);
    }

    void articles_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<QString>("headword");
        QTest::addColumn<QString>("pronunciation");
        QTest::addColumn<QString>("grammar");
        QTest::addColumn<QStringList>("senses");
        // The first line gives the headword and the pronunciation between slashes; each following
        // line is a sense, with its leading number and dot removed.
        QTest::newRow("numbered") << QStringLiteral("cat /kæt/\n1. mégère, rosse\n2. chat\n")
                                  << QStringLiteral("cat") << QStringLiteral("kæt") << QString()
                                  << QStringList{QStringLiteral("mégère, rosse"),
                                                 QStringLiteral("chat")};
        // Grammar in angle brackets on the headword line is attached to every sense of that
        // article, and the articles slot checks this for each sense.
        QTest::newRow("grammar") << QStringLiteral("chat /ʃa/ <n, masc>\ncat\n")
                                 << QStringLiteral("chat") << QStringLiteral("ʃa")
                                 << QStringLiteral("n, masc") << QStringList{QStringLiteral("cat")};
        // A leading empty line is skipped before the headword is taken, and the CR of a CRLF line
        // end is removed from the sense.
        QTest::newRow("no pronunciation")
            << QStringLiteral("\nampere\nampère\r\n") << QStringLiteral("ampere") << QString()
            << QString() << QStringList{QStringLiteral("ampère")};
        // An indented line continues the sense above it and is joined to it with a single blank:
        // s'occuper de, + prendre soin de.
        QTest::newRow("continued sense")
            << QStringLiteral("look after /lʊk/\n1. s'occuper de,\n   prendre soin de\n2. garder")
            << QStringLiteral("look after") << QStringLiteral("lʊk") << QString()
            << QStringList{QStringLiteral("s'occuper de, prendre soin de"),
                           QStringLiteral("garder")};
        QTest::newRow("headword only") << QStringLiteral("cat /kæt/\n") << QStringLiteral("cat")
                                       << QStringLiteral("kæt") << QString() << QStringList();
        // An empty article gives an entry with all fields empty and no senses, not a failure.
        QTest::newRow("empty") << QString() << QString() << QString() << QString() << QStringList();
    }
    void articles()
    {
        QFETCH(QString, article);
        QFETCH(QString, headword);
        QFETCH(QString, pronunciation);
        QFETCH(QString, grammar);
        QFETCH(QStringList, senses);
        const TDictionaryEntry entry = ParseDictionaryArticle(article);
        QCOMPARE(entry.Headword, headword);
        QCOMPARE(entry.Pronunciation, pronunciation);
        QCOMPARE(SenseTexts(entry), senses);
        for (const TDictionarySense& sense : entry.Senses)
            QCOMPARE(sense.Grammar, grammar);
    }

    void entryAsText()
    {
        TDictionaryEntry entry =
            ParseDictionaryArticle(QStringLiteral("adulte /adylt/ <n>\nadult\n"));
        // A second sense with no grammar is added to show that the text form prints the grammar
        // prefix only where a sense has one.
        entry.Senses.append(TDictionarySense{QString(), QStringLiteral("<grown-up> & co")});
        // The text form puts the pronunciation back between slashes, numbers the senses from 1 and
        // moves each sense's grammar in front of its text.
        QCOMPARE(DictionaryEntryText(entry),
                 QStringLiteral("adulte /adylt/\n1. <n> adult\n2. <grown-up> & co\n"));
        const QString html = DictionaryEntryHtml(entry);
        QVERIFY(html.contains(QStringLiteral("<b>adulte</b>")));
        // In the HTML form, sense text is escaped, so the angle brackets and ampersand typed into
        // the sense appear as entities, never as markup.
        QVERIFY(html.contains(QStringLiteral("&lt;grown-up&gt; &amp; co")));
        QVERIFY(!html.contains(QStringLiteral("<grown-up>")));
    }

    void fixtureLookups_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("headword"); // empty: not found
        QTest::addColumn<QString>("sense");    // one of the entry's senses
        const QString en = QStringLiteral("en");
        const QString fr = QStringLiteral("fr");
        // Each row needs the fixture folder to hold the English to French and French to English
        // files that the shelf finds by language pair.
        QTest::newRow("cat") << en << fr << QStringLiteral("cat") << QStringLiteral("cat")
                             << QStringLiteral("chat");
        QTest::newRow("chat, French to English") << fr << en << QStringLiteral("chat")
                                                 << QStringLiteral("chat") << QStringLiteral("cat");
        // The typed word is reduced to its key before lookup, so the blanks and the capital do not
        // matter.
        QTest::newRow("capital, blanks") << en << fr << QStringLiteral(" Cat\n")
                                         << QStringLiteral("cat") << QStringLiteral("chat");
        QTest::newRow("phrase") << en << fr << QStringLiteral("a lot") << QStringLiteral("a lot")
                                << QStringLiteral("beaucoup");
        QTest::newRow("hyphen") << en << fr << QStringLiteral("looking-glass")
                                << QStringLiteral("looking-glass") << QStringLiteral("miroir");
        QTest::newRow("apostrophe") << fr << en << QStringLiteral("aujourd'hui")
                                    << QStringLiteral("aujourd'hui") << QStringLiteral("today");
        QTest::newRow("accents") << fr << en << QStringLiteral("été") << QStringLiteral("été")
                                 << QStringLiteral("summer");
        // Where several headwords share a key, the headword spelled exactly as typed is chosen, so
        // God is found rather than god.
        QTest::newRow("typed capital first")
            << en << fr << QStringLiteral("God") << QStringLiteral("God") << QStringLiteral("dieu");
        QTest::newRow("exact spelling first")
            << en << fr << QStringLiteral("able") << QStringLiteral("able")
            << QStringLiteral("\u2010able");
        QTest::newRow("missing word")
            << en << fr << QStringLiteral("zebra") << QString() << QString();
        QTest::newRow("word of the other direction")
            << en << fr << QStringLiteral("chien") << QString() << QString();
        // The key of 00-database-info is 00databaseinfo, yet dictd's own metadata entry is never
        // returned as a word.
        QTest::newRow("dictd's own entry")
            << en << fr << QStringLiteral("00databaseinfo") << QString() << QString();
        QTest::newRow("four words")
            << en << fr << QStringLiteral("cat dog cat dog") << QString() << QString();
        // A pair from and to the same language has no dictionary, so the lookup fails instead of
        // falling back.
        QTest::newRow("no pair") << en << en << QStringLiteral("cat") << QString() << QString();
    }
    void fixtureLookups()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, word);
        QFETCH(QString, headword);
        QFETCH(QString, sense);
        // A new shelf is built for each row, so no lookup depends on an earlier row.
        TDictionaryShelf shelf({Fixtures});
        const std::optional<TDictionaryEntry> entry = shelf.Lookup(word, from, to);
        QCOMPARE(entry.has_value(), !headword.isEmpty());
        if (!entry)
            return;
        QCOMPARE(entry->Headword, headword);
        // On failure, the whole entry is printed, so a wrong sense can be seen without rerunning
        // the test.
        QVERIFY2(SenseTexts(*entry).contains(sense), qPrintable(DictionaryEntryText(*entry)));
    }

    // Two articles of one headword make one entry, each sense with its own grammar.
    void articlesJoined()
    {
        TDictionaryShelf shelf({Fixtures});
        const auto entry =
            shelf.Lookup(QStringLiteral("adulte"), QStringLiteral("fr"), QStringLiteral("en"));
        QVERIFY(entry);
        // The two adulte articles, a noun and an adjective, become one entry with one
        // pronunciation and two numbered senses, each carrying its own grammar.
        QCOMPARE(DictionaryEntryText(*entry),
                 QStringLiteral("adulte /adylt/\n1. <n, masc> adult, grown-up\n"
                                "2. <adj> adult, fully-grown\n"));
        const auto cat =
            shelf.Lookup(QStringLiteral("cat"), QStringLiteral("en"), QStringLiteral("fr"));
        QVERIFY(cat);
        QCOMPARE(cat->Pronunciation, QStringLiteral("kæt"));
        // The cat entry's senses come out in the same order as in the fixture text.
        QCOMPARE(SenseTexts(*cat), (QStringList{QStringLiteral("mégère, peau de vache, rosse"),
                                                QStringLiteral("chat")}));
    }

    void missingDictionaries()
    {
        QTemporaryDir empty;
        // A folder that does not exist is passed over like an empty one, and with no files in any
        // folder the pair's problem is Missing.
        TDictionaryShelf shelf({empty.path(), QStringLiteral("/nonexistent")});
        QVERIFY(!shelf.Dictionary(QStringLiteral("en"), QStringLiteral("fr")));
        QCOMPARE(shelf.Problem(QStringLiteral("en"), QStringLiteral("fr")),
                 std::optional(TDictionaryProblem::Missing));
        QVERIFY(!shelf.Lookup(QStringLiteral("cat"), QStringLiteral("en"), QStringLiteral("fr")));
        // The first folder that holds the files is the one read.
        TDictionaryShelf later({empty.path(), Fixtures});
        QVERIFY(later.Lookup(QStringLiteral("cat"), QStringLiteral("en"), QStringLiteral("fr")));
        // Once a pair loads, it reports no problem at all, not a stale Missing.
        QCOMPARE(later.Problem(QStringLiteral("en"), QStringLiteral("fr")), std::nullopt);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<int>("cut"); // bytes cut from the end of the .dict.dz; -1: garbage
        QTest::addColumn<int>("problem");
        const QByteArray index = ReadFile(FixtureFile(QStringLiteral("freedict-eng-fra.index")));
        // Here a cut of 12 bytes removes the end of the gzip stream, including its trailer, so the
        // text cannot be inflated.
        QTest::newRow("text cut short") << index << 12 << int(TDictionaryProblem::Damaged);
        // The first two bytes are the gzip magic number, so the text is treated as gzip, and the
        // deflate data that follows fails.
        QTest::newRow("text not gzip but 1f8b") << index << -1 << int(TDictionaryProblem::Damaged);
        // A cut of 0 keeps the text whole, so only the index, which has no line that parses, makes
        // the dictionary damaged.
        QTest::newRow("index without a good line")
            << QByteArray("cat\nbroken\t\t\n") << 0 << int(TDictionaryProblem::Damaged);
        QTest::newRow("empty index") << QByteArray() << 0 << int(TDictionaryProblem::Damaged);
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, index);
        QFETCH(int, cut);
        QFETCH(int, problem);
        QTemporaryDir dir;
        QByteArray text = ReadFile(FixtureFile(QStringLiteral("freedict-eng-fra.dict.dz")));
        // Cutting from the end keeps the gzip header intact, so the damage is found only while
        // inflating.
        text = cut >= 0 ? text.left(text.size() - cut) : QByteArray("\x1f\x8bnot deflate data");
        WriteFile(dir.filePath(QStringLiteral("freedict-eng-fra.dict.dz")), text);
        WriteFile(dir.filePath(QStringLiteral("freedict-eng-fra.index")), index);
        // The damaged copy sits in the first folder and the good fixture in the second. The shelf
        // reads only the first folder that holds the files, so it reports Damaged and does not
        // fall back to the good copy.
        TDictionaryShelf shelf({dir.path(), Fixtures});
        QVERIFY(!shelf.Lookup(QStringLiteral("cat"), QStringLiteral("en"), QStringLiteral("fr")));
        QCOMPARE(shelf.Problem(QStringLiteral("en"), QStringLiteral("fr")),
                 std::optional(TDictionaryProblem(problem)));
    }

    // An index pointing past the text finds nothing there, and the other words still work.
    void indexPastTheText()
    {
        QTemporaryDir dir;
        // The problem starts at Missing so that a successful open leaves it visibly untouched.
        TDictionaryProblem problem = TDictionaryProblem::Missing;
        const auto dictionary =
            WithIndex(dir, "cat\tBB\t1\ndog\tB2\tR\nzebra\t////\tB\n", &problem);
        // Opening still succeeds even though one line points past the text, because lines are
        // checked against the text only when looked up.
        QVERIFY(dictionary);
        QVERIFY(!dictionary->Lookup(QStringLiteral("zebra")));
        QVERIFY(dictionary->Lookup(QStringLiteral("cat")));
        QCOMPARE(SenseTexts(*dictionary->Lookup(QStringLiteral("dog"))),
                 QStringList{QStringLiteral("chien")});
    }

    void inflating()
    {
        const QByteArray packed = ReadFile(FixtureFile(QStringLiteral("freedict-eng-fra.dict.dz")));
        const auto text = InflateDictionaryText(packed);
        QVERIFY(text);
        // The text starts with dictd's 00-database-info article, which shows the fixture inflated
        // from its beginning.
        QVERIFY(text->startsWith("00-database-info\n"));
        // gzip members one after the other make one text.
        const auto twice = InflateDictionaryText(packed + packed);
        QVERIFY(twice);
        // Concatenated gzip members inflate to the concatenation of their texts, not just the
        // first member.
        QCOMPARE(*twice, *text + *text);
        // A limit below the text's size refuses it; at its size it passes.
        QVERIFY(!InflateDictionaryText(packed, text->size() - 1));
        QVERIFY(InflateDictionaryText(packed, text->size()));
        // An uncompressed .dict is taken as it is.
        QCOMPARE(InflateDictionaryText(*text), text);
    }

    // Debian's dictionaries, when installed (scripts/test.sh installs them).
    void systemDictionaries_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("sense"); // empty: not found
        QTest::newRow("cat") << QStringLiteral("en") << QStringLiteral("fr")
                             << QStringLiteral("cat") << QStringLiteral("chat");
        QTest::newRow("chat") << QStringLiteral("fr") << QStringLiteral("en")
                              << QStringLiteral("chat") << QStringLiteral("cat");
        QTest::newRow("phrase") << QStringLiteral("en") << QStringLiteral("fr")
                                << QStringLiteral("a lot") << QStringLiteral("beaucoup");
        QTest::newRow("missing") << QStringLiteral("en") << QStringLiteral("fr")
                                 << QStringLiteral("xylophonist") << QString();
        QTest::newRow("missing, French") << QStringLiteral("fr") << QStringLiteral("en")
                                         << QStringLiteral("zzzyzzx") << QString();
    }
    void systemDictionaries()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, word);
        QFETCH(QString, sense);
        // The expected file name comes from the shelf itself, so the skip check looks for the same
        // file the shelf will open.
        const QString name = TDictionaryShelf::FileBaseName(from, to);
        if (!QFile::exists(System + QLatin1Char('/') + name + QStringLiteral(".index")))
            QSKIP(
                "Debian's FreeDict dictionaries are not installed (scripts/test.sh installs them)");
        TDictionaryShelf shelf({System});
        QVERIFY(shelf.Dictionary(from, to));
        // More than 8000 index lines shows that a full dictionary loaded, not a small one such as
        // the fixture.
        QVERIFY(shelf.Dictionary(from, to)->IndexLineCount() > 8000);
        const auto entry = shelf.Lookup(word, from, to);
        // Here the row's sense column decides whether a match is expected, and an empty sense
        // means no entry.
        QCOMPARE(entry.has_value(), !sense.isEmpty());
        if (entry)
            QVERIFY2(DictionaryEntryText(*entry).contains(sense),
                     qPrintable(DictionaryEntryText(*entry)));
    }
};

// Runs the tests under a QCoreApplication, since these tests create no widgets.
QTEST_GUILESS_MAIN(TestDictionary)
#include "tst_dictionary.moc"
