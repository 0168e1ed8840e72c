// JSON strings as the JSON engines write them, bodies as they read them, and server texts as
// they show them.
#include "JsonService.h"

#include <QJsonArray>
#include <QTest>

class TestJsonService : public QObject
{
    Q_OBJECT
private slots:
    void quoted_data();
    void quoted();
    void quotedReadsBack_data();
    void quotedReadsBack();
    void bodies_data();
    void bodies();
    void serverTexts_data();
    void serverTexts();
    void secretsLeaveFailures();
};

void TestJsonService::quoted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty") << QString() << QByteArray(R"("")");
    QTest::newRow("plain") << QStringLiteral("Hello") << QByteArray(R"("Hello")");
    QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray(R"("a\"b\\c")");
    QTest::newRow("short escapes") << QStringLiteral("\b\f\n\r\t") << QByteArray(R"("\b\f\n\r\t")");
    QTest::newRow("other controls")
        << QString(QChar(0x01)) + QChar(0x1F) << QByteArray(R"("\u0001\u001f")");
    QTest::newRow("zero") << QString(QChar(0)) << QByteArray(R"("\u0000")");
    QTest::newRow("slash and markup") << QStringLiteral("</b>&") << QByteArray(R"("</b>&")");
    QTest::newRow("accents") << QStringLiteral("\u00e9t\u00e9")
                             << QByteArray("\"\xc3\xa9t\xc3\xa9\"");
    QTest::newRow("euro") << QStringLiteral("\u20ac") << QByteArray("\"\xe2\x82\xac\"");
    QTest::newRow("astral") << QString::fromUcs4(U"\U0001F600")
                            << QByteArray("\"\xf0\x9f\x98\x80\"");
    QTest::newRow("lone high surrogate")
        << QString(QChar(0xD83D)) + QLatin1Char('x') << QByteArray("\"\xef\xbf\xbdx\"");
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << QByteArray("\"\xef\xbf\xbd\"");
}

void TestJsonService::quoted()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    QCOMPARE(JsonQuoted(text), json);
    qsizetype size = 2;
    for (const char32_t c : text.toUcs4())
        size += JsonEscapedSize(c);
    QCOMPARE(size, json.size());
}

void TestJsonService::quotedReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QString every;
    for (char16_t c = 0; c < 0x300; ++c)
        every += QChar(c);
    QTest::newRow("the first code points") << every;
    QTest::newRow("mixed") << QStringLiteral("L'\u00e9t\u00e9 \"chaud\"\r\n\u2028\u2029\uFFFF") +
                                  QString::fromUcs4(U"\U0010FFFF");
}

void TestJsonService::quotedReadsBack()
{
    QFETCH(QString, text);
    const QJsonDocument document = QJsonDocument::fromJson("[" + JsonQuoted(text) + "]");
    QVERIFY(document.isArray());
    QCOMPARE(document.array().at(0).toString(), text);
}

void TestJsonService::bodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("detail");
    QTest::newRow("object") << QByteArray(R"({"a":1})") << true << QString();
    QTest::newRow("list") << QByteArray("[1,2]") << true << QString();
    QTest::newRow("empty") << QByteArray() << false
                           << QStringLiteral("The answer is not JSON: illegal value at offset 0.");
    QTest::newRow("cut short") << QByteArray(R"({"a":)") << false
                               << QStringLiteral(
                                      "The answer is not JSON: unterminated object at offset 5.");
    QTest::newRow("ill-formed UTF-8") << QByteArray("{\"a\":\"\xff\"}") << false
                                      << QStringLiteral("The answer is not well-formed UTF-8.");
    QTest::newRow("UTF-8 cut inside a letter")
        << QByteArray("{\"a\":\"\xc3") << false
        << QStringLiteral("The answer is not well-formed UTF-8.");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"a\":1}") << true << QString();
    QTest::newRow("encoded surrogate") << QByteArray("{\"a\":\"\xed\xa0\x80\"}") << false
                                       << QStringLiteral("The answer is not well-formed UTF-8.");
}

void TestJsonService::bodies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QString, detail);
    QJsonDocument document;
    TTranslationFailure failure;
    QCOMPARE(ReadJsonBody(body, document, failure), ok);
    if (!ok) {
        QCOMPARE(failure.Kind, TFailureKind::Unreadable);
        QCOMPARE(failure.Detail, detail);
    }
}

void TestJsonService::serverTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("secrets");
    QTest::addColumn<QString>("shown");
    QTest::newRow("as it is") << "Invalid API key" << QStringList() << "Invalid API key";
    QTest::newRow("lines and tabs") << "  one\r\ntwo\t\tthree \u0007 four \n"
                                    << QStringList() << "one two three four";
    QTest::newRow("a secret") << "key abc:fx refused, abc:fx!"
                              << QStringList{QStringLiteral("abc:fx")} << "key … refused, …!";
    QTest::newRow("an empty secret") << "text" << QStringList{QString()} << "text";
    QTest::newRow("long") << QString(400, QLatin1Char('x')) << QStringList()
                          << QString(MaxServerTextLength - 1, QLatin1Char('x')) +
                                 QStringLiteral("…");
    const QString smile = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("long, cut before a pair")
        << QString(MaxServerTextLength - 2, QLatin1Char('x')) + smile.repeated(3) << QStringList()
        << QString(MaxServerTextLength - 2, QLatin1Char('x')) + QStringLiteral("…");
}

void TestJsonService::serverTexts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, secrets);
    QFETCH(QString, shown);
    QCOMPARE(ServerText(text, secrets), shown);
}

void TestJsonService::secretsLeaveFailures()
{
    TTranslationFailure failure;
    failure.Reason = QStringLiteral("bad key s3cr3t");
    failure.Detail = QStringLiteral("s3cr3t s3cr3t");
    const TTranslationFailure clean = WithoutSecrets(failure, {QStringLiteral("s3cr3t"), {}});
    QCOMPARE(clean.Reason, QStringLiteral("bad key …"));
    QCOMPARE(clean.Detail, QStringLiteral("… …"));
}

QTEST_GUILESS_MAIN(TestJsonService)
#include "tst_jsonservice.moc"
