/*
 * Pins down how ParseTranslation turns a raw answer from the translation service into either text
 * or an error message. It clears both output strings. It then fills the translation by joining the
 * "trans" strings of the top-level "sentences" array, or sets one of two fixed error texts. The
 * data rows cover joining, escape handling, tolerated odd elements and the many shapes that count
 * as a parse failure. A separate slot checks that old output values never survive a call.
 */
#include "ResultReader.h"

#include <QTest>

class TestResultReader : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void clearsEarlierOutputs();
};

void TestResultReader::reads_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    // The exact answer "Connection Closed Gracefully." maps to closed, and anything else that
    // cannot be parsed maps to failed, so case and trailing blanks matter.
    const QString failed = QStringLiteral("ERROR: Failed to parse translation results.");
    const QString closed = QStringLiteral("Internet Connection Closed.");

    QTest::newRow("one sentence") << QStringLiteral(R"({"sentences":[{"trans":"Bonjour"}]})")
                                  << QStringLiteral("Bonjour") << QString();
    QTest::newRow("pieces joined with nothing between")
        << QStringLiteral(R"({"sentences":[{"trans":"Bonjour. "},{"trans":"Au revoir."}]})")
        << QStringLiteral("Bonjour. Au revoir.") << QString();
    // Only the escaped pair \r\n together becomes <br>, replaced in the raw text before decoding;
    // raw a\\\r\nb becomes a\\<br>b, which decodes to a\<br>b. Each escape alone decodes to its
    // plain control character.
    QTest::newRow("escaped CR LF becomes a line break")
        << QStringLiteral(R"({"sentences":[{"trans":"un\r\ndeux"}]})")
        << QStringLiteral("un<br>deux") << QString();
    QTest::newRow("escaped LF alone stays a line feed")
        << QStringLiteral(R"({"sentences":[{"trans":"un\ndeux"}]})") << QStringLiteral("un\ndeux")
        << QString();
    QTest::newRow("escaped CR alone stays a carriage return")
        << QStringLiteral(R"({"sentences":[{"trans":"un\rdeux"}]})") << QStringLiteral("un\rdeux")
        << QString();
    QTest::newRow("other escapes decoded")
        << QStringLiteral(R"({"sentences":[{"trans":"\"\u00e9\\ \/"}]})")
        << QStringLiteral("\"\u00E9\\ /") << QString();
    QTest::newRow("other members ignored")
        << QStringLiteral(R"({"src":"en","sentences":[{"orig":"Hi","trans":"Salut","x":1}]})")
        << QStringLiteral("Salut") << QString();
    // Elements without trans, or with a null trans, add nothing, while an element that is not an
    // object or a trans that is not a string fails the whole answer.
    QTest::newRow("transliteration-only element adds nothing")
        << QStringLiteral(R"({"sentences":[{"trans":"Salut"},{"src_translit":"x"}]})")
        << QStringLiteral("Salut") << QString();
    QTest::newRow("null trans adds nothing")
        << QStringLiteral(R"({"sentences":[{"trans":null},{"trans":"Salut"}]})")
        << QStringLiteral("Salut") << QString();
    // An empty array counts as success with empty text, unlike a missing sentences member, which
    // fails.
    QTest::newRow("empty sentences")
        << QStringLiteral(R"({"sentences":[]})") << QString() << QString();
    QTest::newRow("closed gracefully")
        << QStringLiteral("Connection Closed Gracefully.") << QString() << closed;
    QTest::newRow("closed gracefully with a blank")
        << QStringLiteral("Connection Closed Gracefully. ") << QString() << failed;
    QTest::newRow("closed gracefully other case")
        << QStringLiteral("connection closed gracefully.") << QString() << failed;
    QTest::newRow("empty answer") << QString() << QString() << failed;
    QTest::newRow("status line") << QStringLiteral("HTTP/1.1 500 Internal Server Error")
                                 << QString() << failed;
    QTest::newRow("no sentences member")
        << QStringLiteral(R"({"src":"en","spell":{}})") << QString() << failed;
    QTest::newRow("truncated JSON")
        << QStringLiteral(R"({"sentences":[{"trans":"Bon)") << QString() << failed;
    QTest::newRow("unterminated string")
        << QStringLiteral(R"({"sentences":[{"trans":"Bon}]})") << QString() << failed;
    QTest::newRow("trailing garbage")
        << QStringLiteral(R"({"sentences":[]} x)") << QString() << failed;
    QTest::newRow("top-level array")
        << QStringLiteral(R"([{"sentences":[]}])") << QString() << failed;
    QTest::newRow("sentences not an array")
        << QStringLiteral(R"({"sentences":{"trans":"x"}})") << QString() << failed;
    QTest::newRow("sentences a string")
        << QStringLiteral(R"({"sentences":"Bonjour"})") << QString() << failed;
    QTest::newRow("element not an object")
        << QStringLiteral(R"({"sentences":[{"trans":"a"},"b"]})") << QString() << failed;
    QTest::newRow("trans a number")
        << QStringLiteral(R"({"sentences":[{"trans":5}]})") << QString() << failed;
    // The replacement works on the raw answer: after an escaped backslash the four
    // characters still match.
    QTest::newRow("raw replacement after an escaped backslash")
        << QStringLiteral(R"({"sentences":[{"trans":"a\\\r\nb"}]})") << QStringLiteral("a\\<br>b")
        << QString();
}

void TestResultReader::reads()
{
    QFETCH(QString, answer);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString translated;
    QString errorText;
    // Both outputs are overwritten through their references; translated stays empty whenever
    // errorText is set.
    ParseTranslation(answer, translated, errorText);
    QCOMPARE(translated, text);
    QCOMPARE(errorText, error);
}

// Both outputs start as "old", so a call that leaves either one untouched would show: success
// clears errorText, and failure clears translated.
void TestResultReader::clearsEarlierOutputs()
{
    QString translated = QStringLiteral("old");
    QString errorText = QStringLiteral("old");
    ParseTranslation(QStringLiteral(R"({"sentences":[]})"), translated, errorText);
    QVERIFY(translated.isEmpty());
    QVERIFY(errorText.isEmpty());
    translated = QStringLiteral("old");
    ParseTranslation(QStringLiteral("nonsense"), translated, errorText);
    QVERIFY(translated.isEmpty());
    QCOMPARE(errorText, QStringLiteral("ERROR: Failed to parse translation results."));
}

QTEST_GUILESS_MAIN(TestResultReader)
#include "tst_resultreader.moc"
