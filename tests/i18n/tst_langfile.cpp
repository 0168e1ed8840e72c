/*
 * Tests TLangFile, the reader of language files, together with StripEnclosingBrackets. The read
 * helper parses bytes in memory and looks up one section and key. Read removes one pair of
 * matching outer quotes but leaves angle brackets alone, and StripEnclosingBrackets is applied to
 * its result separately. The tests also cover matching of names in any case, the first section and
 * key winning, comments and blanks, decoding in UTF-8 or the local code page, input that reads as
 * empty, and Load reading the disk on every call.
 */
#include "LangFile.h"

#include <QTemporaryDir>
#include <QTest>

class TestLangFile : public QObject
{
    Q_OBJECT

    static QString read(const QByteArray& file, const char* section, const char* key)
    {
        // Parse works on the bytes directly, so no file is needed.
        return TLangFile::Parse(file).Read(QString::fromUtf8(section), QString::fromUtf8(key));
    }

private slots:
    // A single pair is removed only when the value both starts with < and ends with >. Blanks
    // inside the pair are kept.
    void bracketRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("blanks kept inside brackets") << "<  OK  >"
                                                     << "  OK  ";
        QTest::newRow("brackets alone: empty text") << "<>"
                                                    << "";
        QTest::newRow("opening bracket only") << "<OK"
                                              << "<OK";
        QTest::newRow("closing bracket only") << "OK>"
                                              << "OK>";
        QTest::newRow("a lone opening bracket") << "<"
                                                << "<";
        QTest::newRow("a lone closing bracket") << ">"
                                                << ">";
        QTest::newRow("one pair removed") << "<<OK>>"
                                          << "<OK>";
        QTest::newRow("brackets inside") << "a <b> c"
                                         << "a <b> c";
        QTest::newRow("plain") << "&Translate"
                               << "&Translate";
    }
    void bracketRule()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        // The value is read raw and then stripped, so this row tests StripEnclosingBrackets alone.
        const QByteArray file = "[TfrmMain]\nbtnOk_Caption=" + stored.toUtf8() + "\n";
        QCOMPARE(StripEnclosingBrackets(read(file, "TfrmMain", "btnOk_Caption")), text);
    }

    // Values read as the settings file's do: one matching pair of outer quotes goes, before
    // the brackets rule applies to what is inside.
    void quotedValues_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("double quotes") << QByteArray("\"  OK  \"") << "  OK  ";
        QTest::newRow("single quotes") << QByteArray("'&Valider'") << "&Valider";
        // Quotes of different kinds are not a pair and stay.
        QTest::newRow("quotes that do not match") << QByteArray("\"OK'") << "\"OK'";
        QTest::newRow("brackets inside quotes") << QByteArray("\"< OK >\"") << "< OK >";
        // Quotes are removed only when they are the outermost characters.
        QTest::newRow("quotes inside brackets") << QByteArray("<\"OK\">") << "<\"OK\">";
    }
    void quotedValues()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        QCOMPARE(read("[TfrmMain]\nbtnOk_Caption=" + stored + "\n", "TfrmMain", "btnOk_Caption"),
                 text);
    }

    void sectionsAndKeysIgnoreCase()
    {
        // CRLF line ends read like LF.
        const QByteArray file = "[tfrmmain]\r\nBTNOK_caption=Fermer\r\n";
        QCOMPARE(read(file, "TfrmMain", "btnOk_Caption"), QStringLiteral("Fermer"));
        QCOMPARE(read(file, "TFRMMAIN", "btnok_CAPTION"), QStringLiteral("Fermer"));
        // Beyond ASCII, letters still match in either case, and only their own.
        const QByteArray accented = "[Fenêtre]\nÉTAT_Caption=Prêt\nETAT_Caption=Autre\n";
        QCOMPARE(read(accented, "FENÊTRE", "état_caption"), QStringLiteral("Prêt"));
        QCOMPARE(read(accented, "fenêtre", "etat_caption"), QStringLiteral("Autre"));
    }

    // A missing section, a missing key, an empty value and a value of blanks all give the same
    // empty result.
    void missingAndEmptyReadAlike()
    {
        const QByteArray file = "[TfrmMain]\nempty=\nblank=   \n";
        QCOMPARE(read(file, "TfrmMain", "empty"), QString());
        QCOMPARE(read(file, "TfrmMain", "blank"), QString());
        QCOMPARE(read(file, "TfrmMain", "missing"), QString());
        QCOMPARE(read(file, "TfrmOther", "empty"), QString());
    }

    void keysBelongToTheirSection()
    {
        // A key before the first section belongs to no section.
        const QByteArray file = "top=outside\n[TfrmMain]\nbtnOk_Caption=Main\n"
                                "[TfrmAbout]\nbtnOk_Caption=About\n";
        QCOMPARE(read(file, "TfrmMain", "btnOk_Caption"), QStringLiteral("Main"));
        QCOMPARE(read(file, "TfrmAbout", "btnOk_Caption"), QStringLiteral("About"));
        QCOMPARE(read(file, "TfrmMain", "top"), QString());
    }

    // The later k in [A] is ignored. [a] matches [A] in any case but comes second, so its "other"
    // key is never found.
    void firstSectionAndKeyCount()
    {
        const QByteArray file = "[A]\nk=first\nk=second\n[B]\nk=b\n[a]\nk=third\nother=late\n";
        QCOMPARE(read(file, "A", "k"), QStringLiteral("first"));
        QCOMPARE(read(file, "A", "other"), QString());
    }

    // Blanks around section names, keys and values are trimmed. Lines starting with ; or # are
    // comments, and a line with no = is skipped.
    void blanksAndComments()
    {
        const QByteArray file = "; comment=no\n  [ TfrmMain ]  \n  key  =  a value  \n"
                                "# hidden=no\n;k2=no\nnoequals\n=novalue\n";
        QCOMPARE(read(file, "TfrmMain", "key"), QStringLiteral("a value"));
        QCOMPARE(read(file, "TfrmMain", "; comment"), QString());
        QCOMPARE(read(file, "TfrmMain", "k2"), QString());
        QCOMPARE(read(file, "TfrmMain", "noequals"), QString());
    }

    // UTF-8 is used when the bytes are valid UTF-8. A leading byte-order mark is skipped.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("[S]\nk=Fran\xC3\xA7"
                                             "ais\n")
                               << QStringLiteral("Fran\u00E7ais");
        QTest::newRow("UTF-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBF[S]\nk=\xE7\xBF\xBB\xE8\xAF\x91\n")
            << QStringLiteral("\u7FFB\u8BD1");
        // The repeated marks still leave the section readable. \xE7 is not valid UTF-8, so the
        // value is decoded with the local code page.
        QTest::newRow("8-bit after three byte-order marks")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=v\xE7\n")
            << QString::fromLocal8Bit("v\xE7");
        // Not UTF-8: the local 8-bit code page decodes it.
        QTest::newRow("8-bit") << QByteArray("[S]\nk=Fran\xE7"
                                             "ais\n")
                               << QString::fromLocal8Bit("Fran\xE7"
                                                         "ais");
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(read(bytes, "S", "k"), text);
    }

    // An absent file, a folder, binary data and an oversized file all load as an empty file.
    void whatIsNoLanguageFileReadsEmpty()
    {
        QTemporaryDir dir;
        QCOMPARE(TLangFile::Load(dir.filePath(QStringLiteral("absent.lng")))
                     .Read(QStringLiteral("S"), QStringLiteral("k")),
                 QString());
        QVERIFY(TLangFile::Load(dir.path()).IsEmpty()); // a folder

        // The explicit length 11 (8 text bytes plus \0, \x01, \x02) keeps the bytes after the NUL,
        // which a plain C string would drop.
        QVERIFY(TLangFile::Parse(QByteArray("[S]\nk=v\n\0\x01\x02", 11)).IsEmpty()); // binary

        QFile big(dir.filePath(QStringLiteral("big.lng")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write("[S]\nk=v\n");
        // The content ends up 8 bytes beyond MaxFileSize.
        big.write(QByteArray(TLangFile::MaxFileSize, 'x'));
        big.close();
        QVERIFY(TLangFile::Load(big.fileName()).IsEmpty());
    }

    // Rewriting the same path between the two loads must show the new value, so Load keeps no
    // cache.
    void loadReadsTheFileEachTime()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("x.lng"));
        for (const char* value : {"one", "two"}) {
            QFile file(name);
            // Truncate makes "two" replace "one" instead of following it.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("[S]\nk=") + value + "\n");
            file.close();
            QCOMPARE(TLangFile::Load(name).Read(QStringLiteral("S"), QStringLiteral("k")),
                     QLatin1String(value));
        }
    }
};

// These tests use no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestLangFile)
#include "tst_langfile.moc"
