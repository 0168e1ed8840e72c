// The command line's parts: its options, the exit status and message of each failure, where it
// finds the windowed program, and how it decodes its input.
#include "CliFailure.h"
#include "CliInput.h"
#include "CliOptions.h"
#include "EngineRegistry.h"
#include "Params.h"
#include "ServiceSettings.h"
#include "SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets TFailureKind serve as a QTest data column.
Q_DECLARE_METATYPE(TFailureKind)

namespace {
// Builds a QStringList from UTF-8 literals.
QStringList Args(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}
} // namespace

class TestCliParts : public QObject
{
    Q_OBJECT

private slots:
    void options_data();
    void options();
    void exitCodes_data();
    void exitCodes();
    void failureMessage();
    void namedEngine();
    void windowedProgramDir();
    void decodeInput();
};

void TestCliParts::options_data()
{
    // from, to and words are compared only for rows whose ok is true.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("ok");
    const QStringList none;
    // With no option, From and To stay empty: the parser does not pick the default direction
    // itself.
    QTest::newRow("nothing") << none << ""
                             << "" << none << true;
    QTest::newRow("words") << Args({"a", "b"}) << ""
                           << "" << Args({"a", "b"}) << true;
    // Naming one side fills in the other as en, so -t fr gives en to fr and -f fr gives fr to en.
    QTest::newRow("-t fr") << Args({"-t", "fr"}) << "en"
                           << "fr" << none << true;
    QTest::newRow("-f fr") << Args({"-f", "fr"}) << "fr"
                           << "en" << none << true;
    // Options after words still count, and -t en makes From fr.
    QTest::newRow("options after words") << Args({"a", "-t", "en"}) << "fr"
                                         << "en" << Args({"a"}) << true;
    // Single-letter options can be run together; the t in -qt still takes the next argument, fr.
    QTest::newRow("compacted -qt") << Args({"-qt", "fr"}) << "en"
                                   << "fr" << none << true;
    // After --, every argument is a word, even one that looks like an option.
    QTest::newRow("after --") << Args({"--", "-t", "fr"}) << ""
                              << "" << Args({"-t", "fr"}) << true;
    // "french" is not a language code, so it is refused.
    QTest::newRow("bad -t") << Args({"-t", "french"}) << ""
                            << "" << none << false;
    // The same language on both sides is refused even when the case differs.
    QTest::newRow("same") << Args({"-f", "fr", "-t", "FR"}) << ""
                          << "" << none << false;
    QTest::newRow("unknown") << Args({"--colour"}) << ""
                             << "" << none << false;
    QTest::newRow("no value") << Args({"-c"}) << ""
                              << "" << none << false;
    // Words and -i with a file cannot be used together.
    QTest::newRow("words and -i") << Args({"a", "-i", "f"}) << ""
                                  << "" << none << false;
}

void TestCliParts::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, ok);
    const TCliParse parse = ParseCliOptions(arguments);
    QCOMPARE(parse.Ok(), ok);
    if (!ok) {
        // Every failed parse must carry a message.
        QVERIFY(!parse.Error.isEmpty());
        return;
    }
    QTEST(parse.Options.From, "from");
    QTEST(parse.Options.To, "to");
    QTEST(parse.Options.Words, "words");
}

void TestCliParts::exitCodes_data()
{
    QTest::addColumn<TFailureKind>("kind");
    QTest::addColumn<int>("code");
    using K = TFailureKind;
    // Network kinds give 3, refusals 4, failed answers 5, Cancelled 130 and Misconfigured 2.
    const std::pair<K, int> rows[] = {
        {K::Unreachable, 3}, {K::TimedOut, 3},      {K::Tls, 3},          {K::Refused, 4},
        {K::KeyRefused, 4},  {K::QuotaExceeded, 4}, {K::RateLimited, 4},  {K::TooLong, 5},
        {K::ServerError, 5}, {K::BadStatus, 5},     {K::Unreadable, 5},   {K::Closed, 5},
        {K::Busy, 5},        {K::Cancelled, 130},   {K::Misconfigured, 2}};
    for (const auto& [kind, code] : rows)
        QTest::newRow(qPrintable(FailureKindName(kind))) << kind << code;
}

void TestCliParts::exitCodes()
{
    QFETCH(TFailureKind, kind);
    QFETCH(int, code);
    QCOMPARE(int(ExitCodeOf(kind)), code);
    // Every kind has a cause of its own, ending in a full stop.
    TTranslationFailure failure;
    // Only Kind is set, so each message must stand up without a status, reason or detail.
    failure.Kind = kind;
    const QString message = FailureMessage(failure);
    QVERIFY(!message.isEmpty());
    QVERIFY2(message.endsWith(QLatin1Char('.')), qPrintable(message));
    QVERIFY(!message.contains(u"\n"));
}

void TestCliParts::failureMessage()
{
    // The expected text shows where each field goes: status and reason in the parenthesis, and the
    // raw status line after "Detail:" with its CR LF dropped.
    TTranslationFailure failure{TFailureKind::RateLimited, 429, QStringLiteral("Too Many Requests"),
                                QStringLiteral("HTTP/1.1 429 Too Many Requests\r\n")};
    QCOMPARE(FailureMessage(failure),
             QStringLiteral("The service refused the request: too many requests (HTTP 429 Too "
                            "Many Requests). Wait a while, or choose another service with "
                            "--engine.\nDetail: HTTP/1.1 429 Too Many Requests"));
    // With an empty detail there is no Detail line, and the reason follows the colon of the cause.
    failure = {TFailureKind::Unreadable, 0, QStringLiteral("bad JSON"), QString()};
    QCOMPARE(FailureMessage(failure),
             QStringLiteral("The service's answer is not a translation: bad JSON. Try again "
                            "later, or choose another service with --engine."));
}

void TestCliParts::namedEngine()
{
    // Names are matched without regard to case, so "GOOGLE-WEB" gives the google-web engine; Id is
    // compared lower-cased.
    for (const QString& name :
         {EngineIds::GoogleClassic, EngineIds::GoogleWeb, QStringLiteral("GOOGLE-WEB")}) {
        const auto engine = MakeNamedEngine(TEngineSettings{name, {}, {}});
        QVERIFY(engine);
        QCOMPARE(engine->Id().toLower(), name.toLower());
    }
    // Empty, unknown, and the bare prefix "google" all give no engine.
    for (const QString& name : {QString(), QStringLiteral("babelfish"), QStringLiteral("google")})
        QVERIFY(!MakeNamedEngine(TEngineSettings{name, {}, {}}));

    TParams params;
    // Default params give google-classic.
    QCOMPARE(EngineSettingsOf(params).Id, EngineIds::GoogleClassic);
    params.ServiceEngine = EngineIds::GoogleWeb;
    params.GoogleClient = QStringLiteral("gtx");
    QCOMPARE(EngineSettingsOf(params).Id, EngineIds::GoogleWeb);
    // A second argument overrides the engine id taken from params.
    QCOMPARE(EngineSettingsOf(params, QStringLiteral("x")).Id, QStringLiteral("x"));
    // GoogleClient is carried over from params unchanged.
    QCOMPARE(EngineSettingsOf(params).GoogleClient, QStringLiteral("gtx"));
}

void TestCliParts::windowedProgramDir()
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("bin"));
    // Without lib/ravozuv/ravozuv present, the first folder comes back as given.
    QCOMPARE(WindowedProgramDir(root + QStringLiteral("bin/"), QStringLiteral("lib/ravozuv")),
             root + QStringLiteral("bin/"));
    QDir().mkpath(root + QStringLiteral("lib/ravozuv"));
    QFile program(root + QStringLiteral("lib/ravozuv/ravozuv"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    // Once that program file exists, its folder is returned, with a trailing slash.
    QCOMPARE(WindowedProgramDir(root + QStringLiteral("bin/"), QStringLiteral("lib/ravozuv")),
             root + QStringLiteral("lib/ravozuv/"));
}

void TestCliParts::decodeInput()
{
    // CR LF and a lone CR each become LF.
    QCOMPARE(DecodeInput("a\r\nb\rc\n", QStringLiteral("x")).Text, QStringLiteral("a\nb\nc\n"));
    // A NUL byte marks the input as not text, and the error starts with the name passed in.
    const TCliInput binary = DecodeInput(QByteArray("a\0b", 3), QStringLiteral("the file \"f\""));
    QVERIFY(!binary.Ok());
    QVERIFY(binary.Error.startsWith(QStringLiteral("the file \"f\" is not text")));
    // UTF-16 with a surrogate pair is text; a surrogate alone is not.
    QCOMPARE(DecodeInput(QByteArray("\xff\xfe\x3d\xd8\x00\xde"
                                    "A\0",
                                    8),
                         {})
                 .Text,
             QStringLiteral("\U0001F600A"));
    // A low surrogate with no high one before it makes the input fail.
    QVERIFY(!DecodeInput(QByteArray("\xff\xfe\x00\xde"
                                    "A\0",
                                    6),
                         {})
                 .Ok());

    // More than the bound is refused without decoding it.
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("big.txt")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // resize sets the size to one byte past MaxInputSize without writing any content, so only the
    // size can cause the refusal.
    QVERIFY(big.resize(MaxInputSize + 1));
    big.close();
    const TCliInput tooLarge = ReadInputFile(big.fileName());
    QVERIFY(!tooLarge.Ok());
    QVERIFY2(tooLarge.Error.contains(QStringLiteral("too large")), qPrintable(tooLarge.Error));
    // A stream that only says it is large when read (a pipe) is refused too.
    QVERIFY(big.open(QIODevice::ReadOnly));
    // The same file read as a stream through ReadInput, where the size is only known by reading.
    const TCliInput streamed = ReadInput(big, QStringLiteral("standard input"));
    QVERIFY2(streamed.Error.contains(QStringLiteral("too large")), qPrintable(streamed.Error));
}

QTEST_GUILESS_MAIN(TestCliParts)
#include "tst_cliparts.moc"
