// ravozuv-cli -d: the entry of a word from the dictionary on this computer, run as a separate
// process on a tiny dictionary of our own; nothing goes to any service.
#include "CliProcess.h"
#include "FakeService.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Fixtures = QStringLiteral(RAVOZUV_DICTIONARY_FIXTURES);

// A service that must not be asked, and a sandbox whose dictionaries are the fixtures.
struct TFixture
{
    TFakeService Service;
    // Declared after Service because members are built in declaration order, so Service already
    // exists when its BaseUrl is passed to the sandbox.
    TCliSandbox Sandbox{Service.BaseUrl()};
    QString Ini;
    // folders replaces the dictionary search path for the child process, and settings, empty by
    // default, becomes the content of the settings file.
    explicit TFixture(const QString& folders = Fixtures, const QByteArray& settings = {})
    {
        // Set on the sandbox's environment before any Run, so every process this fixture starts
        // looks for dictionaries only in folders.
        Sandbox.Environment.insert(QStringLiteral("RAVOZUV_DICTIONARY_DIR"), folders);
        Ini = Sandbox.Settings(settings);
    }
    TCliRun Run(const QStringList& arguments, const QByteArray& input = QByteArray()) const
    {
        // Every run gets -c with the fixture's settings ahead of the test's own arguments, so the
        // settings each row wrote are the ones read.
        return Sandbox.Run(QStringList{QStringLiteral("-c"), Ini} + arguments, input);
    }
};

} // namespace

class TestCliDictionary : public QObject
{
    Q_OBJECT

private slots:
    void entries_data()
    {
        // One row per lookup: the command line, the settings content, the bytes fed to standard
        // input, and the exact bytes expected on standard output.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("entry");
        // No direction is given, so the default one is used; the "zebra" row in notFound shows
        // that the default is English-French.
        QTest::newRow("cat") << QStringList{QStringLiteral("-d"), QStringLiteral("cat")}
                             << QByteArray() << QByteArray()
                             << QByteArray("cat /k\xc3\xa6t/\n1. m\xc3\xa9g\xc3\xa8re, peau de "
                                           "vache, rosse\n2. chat\n");
        // --dictionary is the long spelling of -d, and -f fr turns the direction round so that a
        // French word is found.
        QTest::newRow("chat, French to English")
            << QStringList{QStringLiteral("--dictionary"), QStringLiteral("-f"),
                           QStringLiteral("fr"), QStringLiteral("chat")}
            << QByteArray() << QByteArray()
            << QByteArray("chat /\xca\x83\x61/\n1. <n, masc> cat\n");
        // Direction=1 in [General] gives the same French-to-English lookup as -f fr, with no
        // option on the command line.
        QTest::newRow("direction from the settings")
            << QStringList{QStringLiteral("-d"), QStringLiteral("chien")}
            << QByteArray("[General]\nDirection=1\n") << QByteArray()
            << QByteArray("chien /\xca\x83j\xc9\x9b\xcc\x83/\n1. <n, masc> dog\n");
        // Words given as separate arguments are joined with one space and looked up as a single
        // phrase.
        QTest::newRow("phrase in two arguments")
            << QStringList{QStringLiteral("-d"), QStringLiteral("a"), QStringLiteral("lot")}
            << QByteArray() << QByteArray()
            << QByteArray("a lot /\xc9\x99 l\xc9\x92t/\n1. beaucoup\n");
        // With no word among the arguments, -d reads it from standard input; "Dog\n" comes out as
        // the entry for "dog", so the line end is dropped and the case is folded before the
        // lookup.
        QTest::newRow("standard input")
            << QStringList{QStringLiteral("-d")} << QByteArray() << QByteArray("Dog\n")
            << QByteArray("dog /d\xc9\x92g/\n1. chien\n");
    }
    void entries()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, entry);
        // A fresh fixture for each row, so no row's settings or request count carry over to the
        // next.
        TFixture f(Fixtures, settings);
        const TCliRun run = f.Run(arguments, input);
        QVERIFY(run.Finished);
        QCOMPARE(run.Err, QByteArray());
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Out, entry);
        // A dictionary lookup must never reach the service, so the fake must have seen no request
        // at all.
        QCOMPARE(f.Service.RequestCount(), 0);
    }

    void notFound_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QByteArray>("reason");
        // Only part of the message is checked: the word in quotes and the name of the default
        // direction.
        QTest::newRow("missing word") << QStringList{QStringLiteral("zebra")}
                                      << QByteArray("\"zebra\" is not in the English-French");
        // Four words go past the phrase limit, and the message must name that limit of 3 words.
        QTest::newRow("four words") << QStringList{QStringLiteral("a"), QStringLiteral("lot"),
                                                   QStringLiteral("of"), QStringLiteral("cats")}
                                    << QByteArray("at most 3 words");
    }
    void notFound()
    {
        QFETCH(QStringList, words);
        QFETCH(QByteArray, reason);
        TFixture f;
        // The same -d path as in entries, but a failed lookup ends with status 1 and writes
        // nothing to standard output.
        const TCliRun run = f.Run(QStringList{QStringLiteral("-d")} + words);
        QCOMPARE(run.ExitCode, 1);
        QCOMPARE(run.Out, QByteArray());
        QVERIFY2(run.Err.contains(reason), run.Err.constData());
        QCOMPARE(f.Service.RequestCount(), 0);
    }

    void nothingToLookUp()
    {
        TFixture f;
        // Input of only a space and a line end counts as no word at all: a usage failure with
        // status 2, not a lookup that finds nothing.
        const TCliRun run = f.Run({QStringLiteral("-d")}, " \n");
        QCOMPARE(run.ExitCode, 2);
        QVERIFY2(run.Err.contains("-d needs a word"), run.Err.constData());
    }

    // Without a dictionary for the direction the command says which package brings it.
    void noDictionary()
    {
        // An empty temporary folder is the only dictionary folder, so no direction has a
        // dictionary.
        QTemporaryDir empty;
        TFixture f(empty.path());
        // -t en with a French word asks for French to English, and the message must name that
        // direction's package.
        const TCliRun run = f.Run({QStringLiteral("-d"), QStringLiteral("-t"), QStringLiteral("en"),
                                   QStringLiteral("chat")});
        // Status 8 keeps a missing dictionary apart from a missing word, which gives 1.
        QCOMPARE(run.ExitCode, 8);
        QCOMPARE(run.Out, QByteArray());
        QVERIFY2(run.Err.contains("install the package dict-freedict-fra-eng"),
                 run.Err.constData());
    }

    void helpTellsOfIt()
    {
        TFixture f;
        const TCliRun help = f.Run({QStringLiteral("--help")});
        QCOMPARE(help.ExitCode, 0);
        // The help must show both spellings of the option and the -d lines for statuses 1 and 8.
        for (const char* line : {"-d, --dictionary", "  1  -d:", "  8  -d:"})
            QVERIFY2(help.Out.contains(line), line);
    }
};

QTEST_GUILESS_MAIN(TestCliDictionary)
#include "tst_clidictionary.moc"
