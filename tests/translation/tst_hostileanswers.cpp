// Hostile and broken answers against the translation core, from the fake service: control
// characters, answers too large for their text, a text past its deadline, cookies in bulk, keys
// echoed back, answers that are not HTTP, and texts that must come back exactly.
#include "EngineRegistry.h"
#include "FakeJsonServices.h"
#include "FakeService.h"
#include "TextBudget.h"
#include "TextTranslator.h"
#include "TranslationText.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const TLanguagePair EnglishToFrench{QStringLiteral("en"), QStringLiteral("fr")};
const QString DeepLKey = QStringLiteral("h0stile-k3y-0123456789:fx");

TEngineSettings SettingsFor(const QString& engineId, const QByteArray& baseUrl)
{
    TEngineSettings settings{engineId, QString(), baseUrl};
    settings.DeepLKey = DeepLKey;
    settings.DeepLBaseUrl = baseUrl;
    settings.ServerAddress = QString::fromLatin1(baseUrl);
    return settings;
}

// A successful answer of an engine with one translated text.
TFakeReply AnswerOf(const QString& engineId, const QString& text)
{
    if (engineId == EngineIds::DeepL)
        return DeepLAnswer({text});
    if (engineId == EngineIds::LibreTranslate)
        return LibreTranslateAnswer(text);
    return TFakeReply::DjAnswer({text});
}

// Paragraphs of about 1,000 bytes: one classic request each.
QString Paragraphs(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Paragraph %1 says a few words. ").arg(i).repeated(30).trimmed();
    return list.join(QStringLiteral("\n\n"));
}

struct TRun
{
    TFakeService service;
    THttpClient http{service.BaseUrl()};
    std::unique_ptr<TEngine> engine;

    explicit TRun(const QString& engineId = EngineIds::GoogleClassic,
                  const QByteArray& baseUrl = QByteArray())
    {
        engine = MakeEngine(SettingsFor(engineId, baseUrl.isEmpty() ? service.BaseUrl() : baseUrl));
    }
    TTranslationResult Translate(const QString& text, const TTextLimits& limits = {})
    {
        return TranslateText(http, *engine, text, EnglishToFrench, {}, limits);
    }
};

} // namespace

class TestHostileAnswers : public QObject
{
    Q_OBJECT

private slots:
    void controlCharactersAreRemoved_data();
    void controlCharactersAreRemoved();
    void answerBound_data();
    void answerBound();
    void answerOverItsBoundFailsTheText();
    void allAnswersTogetherAreBounded();
    void wholeTextHasADeadline();
    void cookieJarStaysBounded();
    void keysAreMaskedBeforeTheCut();
    void proxyPasswordAndAddressCredentialsAreMasked();
    void brokenAnswersAreUnreadable_data();
    void brokenAnswersAreUnreadable();
    void otherEnginesTextsComeBackExactly_data();
    void otherEnginesTextsComeBackExactly();
    void designedEngineKeepsItsForm();
    void emptyPieceFailsTheText();
    void serviceAddressLeavingNoRoomIsRefused();
};

void TestHostileAnswers::controlCharactersAreRemoved_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::newRow("plain") << QStringLiteral("été\tà\r\nla mer")
                           << QStringLiteral("été\tà\r\nla mer");
    QTest::newRow("terminal escapes") << QStringLiteral("a\x1b[31mred\x1b]0;title\x07 b\x1b[2J")
                                      << QStringLiteral("a[31mred]0;title b[2J");
    QTest::newRow("NUL, DEL and C1")
        << QString::fromUtf16(u"x\u0000y\u007fz\u009b\u0085w", 8) << QStringLiteral("xyzw");
    QTest::newRow("line separators stay")
        << QString::fromUtf16(u"a\u2028b\u2029c") << QString::fromUtf16(u"a\u2028b\u2029c");
}

void TestHostileAnswers::controlCharactersAreRemoved()
{
    QFETCH(QString, text);
    QTEST(WithoutControlCharacters(text), "clean");
}

void TestHostileAnswers::answerBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("bound");
    QTest::newRow("short") << QStringLiteral("Hello") << qint64(64 * 1024 + 32 * 5);
    QTest::newRow("UTF-8 size") << QStringLiteral("été") << qint64(64 * 1024 + 32 * 5);
    QTest::newRow("capped at 4 MB") << QString(200000, QLatin1Char('x')) << qint64(4 * 1024 * 1024);
}

void TestHostileAnswers::answerBound()
{
    QFETCH(QString, text);
    QTEST(TTextBudget().AnswerBound({text}), "bound");
}

// An answer over 64 KB + 32 x its text's size fails the whole text: nothing partial.
void TestHostileAnswers::answerOverItsBoundFailsTheText()
{
    TRun run;
    const QString text = QStringLiteral("Hello world");
    const qint64 bound = TTextBudget().AnswerBound({text});
    const QByteArray head = R"({"sentences":[{"trans":")";
    const QByteArray tail = R"("}]})";
    const auto answerOfSize = [&](qint64 size) {
        return TFakeReply::Json(head + QByteArray(size - head.size() - tail.size(), 'x') + tail);
    };
    run.service.Enqueue(answerOfSize(bound));
    QVERIFY(run.Translate(text).Ok());
    run.service.Enqueue(answerOfSize(bound + 1));
    const TTranslationResult over = run.Translate(text);
    QVERIFY(!over.Ok());
    QCOMPARE(over.Failure().Kind, TFailureKind::Unreadable);
    QVERIFY2(over.Failure().Detail.contains(QString::number(bound)),
             qPrintable(over.Failure().Detail));
    QCOMPARE(over.Text(), QString());
}

void TestHostileAnswers::allAnswersTogetherAreBounded()
{
    TRun run;
    run.service.SetRoute(GoogleRoute());
    const QString text = Paragraphs(16);
    TTextLimits limits;
    const TTranslationResult whole = run.Translate(text, limits);
    QVERIFY(whole.Ok());
    const int requests = run.service.RequestCount();
    QVERIFY(requests >= 6);
    // The same text with room for a few of its answers.
    limits.MaxAllAnswers = 4 * 1024;
    const TTranslationResult over = run.Translate(text, limits);
    QVERIFY(!over.Ok());
    QCOMPARE(over.Failure().Kind, TFailureKind::Unreadable);
    QVERIFY(over.Failure().Detail.contains(QLatin1String("together")));
}

// Answers that trickle in, each within every bound of a request, cannot hold the text past its
// deadline.
void TestHostileAnswers::wholeTextHasADeadline()
{
    TRun run;
    THttpLimits patient = run.http.Limits();
    patient.LowSpeedBytes = 1; // a trickle is welcome, as far as one request goes
    run.http.SetLimits(patient);
    const QByteArray body = R"({"sentences":[{"trans":")" + QByteArray(400, 'x') + R"("}]})";
    run.service.SetDefaultReply(TFakeReply::Trickle(body, 100)); // 40 s each
    TTextLimits limits;
    limits.Deadline = 2s;
    QElapsedTimer timer;
    timer.start();
    const TTranslationResult result = run.Translate(Paragraphs(6), limits);
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::TimedOut);
    QVERIFY2(result.Failure().Detail.contains(QLatin1String("within 2 seconds")),
             qPrintable(result.Failure().Detail));
    QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
}

// Answers that each set 50 cookies of 4 KB: the jar keeps 50 per host, the Cookie line stays
// under 8 KB, and every request goes through.
void TestHostileAnswers::cookieJarStaysBounded()
{
    TFakeService service;
    THttpClient http(service.BaseUrl());
    for (int answer = 0; answer < 8; ++answer) {
        TFakeReply reply = TFakeReply::Json(R"({"sentences":[{"trans":"x"}]})");
        for (int i = 0; i < 50; ++i)
            reply.WithHeader("Set-Cookie", "c" + QByteArray::number(answer) + "_" +
                                               QByteArray::number(i) + "=" +
                                               QByteArray(4000, char('a' + answer)) + "; Path=/");
        service.Enqueue(reply);
    }
    THttpRequest request;
    request.Url = service.BaseUrl() + "/x";
    for (int i = 0; i < 10; ++i) {
        const THttpAnswer answer = http.Send(request);
        QVERIFY2(answer.IsSuccess(),
                 qPrintable(answer.Failure ? answer.Failure->Detail : QString()));
        QVERIFY(http.Cookies().Count() <= THttpCookieJar::MaxPerHost);
    }
    const QList<QByteArray> requests = service.Requests();
    QCOMPARE(requests.size(), 10);
    QVERIFY(requests.last().contains("\r\nCookie: c7_")); // the newest are sent
    for (const QByteArray& sent : requests) {
        const qsizetype at = sent.indexOf("\r\nCookie: ");
        const qsizetype length = at < 0 ? 0 : sent.indexOf("\r\n", at + 2) - at;
        QVERIFY2(length < 8192, QByteArray::number(length).constData());
    }
}

// A refusal whose message ends with the key, cut at 300 characters: the key was masked first,
// so not even a part of it shows; an echo in other letter case is masked too.
void TestHostileAnswers::keysAreMaskedBeforeTheCut()
{
    for (const QString& echo : {DeepLKey, DeepLKey.toUpper()}) {
        TRun run(EngineIds::DeepL);
        run.service.Enqueue(
            DeepLError(403, QString(295, QLatin1Char('x')) + QLatin1Char(' ') + echo));
        const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
        QVERIFY(!result.Ok());
        const QString shown = result.Failure().Reason + result.Failure().Detail;
        QVERIFY2(!shown.contains(DeepLKey.left(6), Qt::CaseInsensitive), qPrintable(shown));
    }
}

void TestHostileAnswers::proxyPasswordAndAddressCredentialsAreMasked()
{
    TRun run;
    run.http.Proxy = TProxySettings{QStringLiteral("127.0.0.1"), run.service.Port(),
                                    QStringLiteral("user"), QStringLiteral("Pr0xyPa55")};
    run.service.Enqueue(TFakeReply::WithStatus(502, "Bad pr0xypa55"));
    const TTranslationResult proxied = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!proxied.Ok());
    QVERIFY2(!(proxied.Failure().Reason + proxied.Failure().Detail)
                  .contains(QLatin1String("pa55"), Qt::CaseInsensitive),
             qPrintable(proxied.Failure().Detail));

    TFakeService server;
    THttpClient http(server.BaseUrl());
    TEngineSettings settings = SettingsFor(EngineIds::LibreTranslate, server.BaseUrl());
    settings.ServerAddress =
        QStringLiteral("http://alice:s3cretpw@127.0.0.1:%1").arg(server.Port());
    const auto engine = MakeEngine(settings);
    server.Enqueue(LibreTranslateError(403, QStringLiteral("Who is alice:S3CRETPW?")));
    const TTranslationResult refused =
        TranslateText(http, *engine, QStringLiteral("Hello"), EnglishToFrench);
    QVERIFY(!refused.Ok());
    QVERIFY2(!refused.Failure().Reason.contains(QLatin1String("s3cret"), Qt::CaseInsensitive),
             qPrintable(refused.Failure().Reason));
}

void TestHostileAnswers::brokenAnswersAreUnreadable_data()
{
    QTest::addColumn<TFakeReply>("reply");
    for (const auto& [name, reply] : BrokenAnswers())
        QTest::newRow(name.constData()) << reply;
}

void TestHostileAnswers::brokenAnswersAreUnreadable()
{
    QFETCH(TFakeReply, reply);
    TRun run;
    run.service.Enqueue(reply);
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QVERIFY2(result.Failure().Kind == TFailureKind::Unreadable,
             qPrintable(FailureKindName(result.Failure().Kind) + QStringLiteral(": ") +
                        result.Failure().Detail));
}

void TestHostileAnswers::otherEnginesTextsComeBackExactly_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("google-web") << EngineIds::GoogleWeb;
    QTest::newRow("deepl") << EngineIds::DeepL;
    QTest::newRow("libretranslate") << EngineIds::LibreTranslate;
}

void TestHostileAnswers::otherEnginesTextsComeBackExactly()
{
    QFETCH(QString, engine);
    TRun run(engine);
    const QString sent =
        QString::fromUtf16(u"Use <br> x \\u003d 1 AT\\u0026amp;T\u2028line\u2029para\r\nend");
    run.service.Enqueue(AnswerOf(engine, sent));
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(result.Ok());
    QCOMPARE(result.Text(), sent);

    // Between pieces, the source's own line breaks.
    run.service.SetRoute(engine == EngineIds::DeepL            ? DeepLRoute(DeepLKey.toLatin1())
                         : engine == EngineIds::LibreTranslate ? LibreTranslateRoute()
                                                               : GoogleRoute());
    const QString text = QString(6000, QLatin1Char('a')) + QStringLiteral("\r\n\u2028\n") +
                         QString(6000, QLatin1Char('b'));
    const TTranslationResult joined = run.Translate(text);
    QVERIFY(joined.Ok());
    QCOMPARE(joined.Text(), text.toUpper());
}

void TestHostileAnswers::designedEngineKeepsItsForm()
{
    TRun run;
    QCOMPARE(run.engine->TextForm(), TTextForm::Designed);
    run.service.Enqueue(TFakeReply::Json(R"({"sentences":[{"trans":"a\r\nb \\u003d"}]})"));
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(result.Ok());
    QCOMPARE(result.Text(), QStringLiteral("a<br>b \\u003d"));
}

// One answer of several without a sentence: the text fails, no piece goes missing.
void TestHostileAnswers::emptyPieceFailsTheText()
{
    TRun run;
    run.service.SetRoute(GoogleRoute());
    run.service.Enqueue(TFakeReply::Json(R"({"sentences":[]})"));
    const TTranslationResult result = run.Translate(Paragraphs(5));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::Unreadable);
    QVERIFY2(result.Failure().Detail.contains(QLatin1String("no text for piece")),
             qPrintable(result.Failure().Detail));
}

void TestHostileAnswers::serviceAddressLeavingNoRoomIsRefused()
{
    TFakeService service;
    TRun run(EngineIds::GoogleClassic, service.BaseUrl() + '/' + QByteArray(1600, 'p'));
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::Misconfigured);
    QCOMPARE(result.Failure().Setting, TFailureSetting::ServiceAddress);
    QCOMPARE(run.service.RequestCount() + service.RequestCount(), 0);
}

QTEST_GUILESS_MAIN(TestHostileAnswers)
#include "tst_hostileanswers.moc"
