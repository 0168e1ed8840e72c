// Every engine through the same contract, against the fake service.
#include "Engine.h"
#include "FakeService.h"
#include "TextTranslator.h"

#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Every run translates English to French, so requests carry sl=en and tl=fr.
const TLanguagePair EnglishToFrench{QStringLiteral("en"), QStringLiteral("fr")};

// Paragraphs of sentences, numbered so that their order shows.
QString Paragraphs(int count, int sentencesEach)
{
    // Each sentence is about 40 characters, so Paragraphs(16, 20) passes 12,000 characters;
    // paragraphs are trimmed, end in "something." and are separated by CRLF CRLF.
    QStringList paragraphs;
    for (int p = 0; p < count; ++p) {
        QString paragraph;
        for (int s = 0; s < sentencesEach; ++s)
            paragraph += QStringLiteral("Paragraph %1 sentence %2 says something. ").arg(p).arg(s);
        paragraphs.append(paragraph.trimmed());
    }
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

// The text a request carried, for either engine.
QString SentText(const QByteArray& request)
{
    // The web engine posts the text in the form field q, the classic engine sends it in the query
    // as text.
    return FakeRequest::Method(request) == "POST" ? FakeRequest::FormValue(request, "q")
                                                  : FakeRequest::QueryValue(request, "text");
}

// One engine against a fresh fake service; service is declared first because members are built in
// declaration order and engine and http both take service.BaseUrl().
struct TRun
{
    TFakeService service;
    std::unique_ptr<TEngine> engine;
    THttpClient http;
    QList<QPair<int, int>> progress;

    explicit TRun(const QString& engineId)
        : engine(MakeEngine(TEngineSettings{engineId, QString(), service.BaseUrl()})),
          http(service.BaseUrl(), 5s, 400ms)
    {
        // GoogleRoute answers any request; replies queued with Enqueue are served before it, and
        // tests may replace the route.
        service.SetRoute(GoogleRoute());
    }

    TTranslationResult Translate(const QString& text)
    {
        // Records each progress call as (done, total), one per translated chunk, so tests can
        // compare it with the request count.
        return TranslateText(http, *engine, text, EnglishToFrench, [this](int done, int total) {
            progress.append({done, total});
        });
    }
};

} // namespace

class TestEngines : public QObject
{
    Q_OBJECT
private slots:
    void shortTextIsOneRequest_data() { Engines(); }
    void shortTextIsOneRequest();
    void emptyAnswer_data() { Engines(); }
    void emptyAnswer();
    void longTextIsSplitAndJoined_data() { Engines(); }
    void longTextIsSplitAndJoined();
    void failures_data();
    void failures();
    void unreachableService_data() { Engines(); }
    void unreachableService();
    void stallingChunkFailsTheWhole_data() { Engines(); }
    void stallingChunkFailsTheWhole();
    void failingChunkFailsTheWhole_data() { Engines(); }
    void failingChunkFailsTheWhole();
    void webEngineTriesAnotherClientOnce();
    void webEngineClientFromSettings();
    void busyClientRefusesASecondTranslation();

private:
    // Adds an engine column with one row per engine id, so each test that uses it runs once for
    // each engine.
    static void Engines()
    {
        QTest::addColumn<QString>("engine");
        for (const QString& id : {EngineIds::GoogleClassic, EngineIds::GoogleWeb})
            QTest::newRow(qPrintable(id)) << id;
    }
};

void TestEngines::shortTextIsOneRequest()
{
    QFETCH(QString, engine);
    TRun run(engine);
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(result.Ok());
    QCOMPARE(result.Text(), QStringLiteral("Bonjour"));
    QCOMPARE(run.service.RequestCount(), 1);
    const QByteArray request = run.service.Requests().at(0);
    if (engine == EngineIds::GoogleClassic) {
        // The space after tl=fr shows the query ends there, with the text in the query.
        QVERIFY(request.startsWith("GET /translate_a/t?client=o&text=Hello&sl=en&tl=fr "));
    } else {
        // The web request keeps its parameters in the URL (the trailing & shows more follow) and
        // the text in the body.
        QVERIFY(request.startsWith("POST /translate_a/single?client=at&sl=en&tl=fr&dt=t&dj=1&"));
        QVERIFY(request.endsWith("\r\n\r\nq=Hello"));
    }
    // One chunk gives a single progress call, (1, 1).
    QCOMPARE(run.progress, (QList<QPair<int, int>>{{1, 1}}));
}

void TestEngines::emptyAnswer()
{
    QFETCH(QString, engine);
    TRun run(engine);
    // An answer whose sentences list is empty is a success with empty text, unlike an answer with
    // no sentences at all, which the failures rows expect to be Unreadable.
    run.service.Enqueue(TFakeReply::Json(R"({"sentences":[],"src":"en"})"));
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(result.Ok());
    QCOMPARE(result.Text(), QString());
}

void TestEngines::longTextIsSplitAndJoined()
{
    QFETCH(QString, engine);
    TRun run(engine);
    // 12,000 characters and more; paragraphs of about 900 characters.
    const QString text = Paragraphs(16, 20);
    QVERIFY(text.size() > 12000);
    const TTranslationResult result = run.Translate(text);
    QVERIFY2(result.Ok(), qPrintable(result.Ok() ? QString() : result.Failure().Detail));
    const QList<QByteArray> requests = run.service.Requests();
    // With at most 5000 characters a request, 12,000 characters need at least 3 requests; the
    // classic engine's 2000-byte URL limit gives it more.
    QVERIFY(requests.size() >= (engine == EngineIds::GoogleClassic ? 8 : 3));
    QStringList sent;
    for (const QByteArray& request : requests) {
        if (engine == EngineIds::GoogleClassic) // the whole URL within 2000 bytes
            QVERIFY(run.service.BaseUrl().size() + request.indexOf(" HTTP/1.1") - 4 <= 2000);
        else
            QVERIFY(SentText(request).size() <= 5000);
        sent.append(SentText(request));
    }
    // Every paragraph went whole, in one piece with its neighbours or alone.
    for (const QString& piece : sent) {
        // A piece cut inside a sentence would begin or end otherwise, and no separator is left at
        // a piece's edges.
        QVERIFY(!piece.startsWith(QLatin1Char(' ')) && !piece.endsWith(QLatin1Char(' ')));
        QVERIFY(piece.startsWith(QLatin1String("Paragraph ")));
        QVERIFY(piece.endsWith(QLatin1String("something.")));
    }
    // The translation is every paragraph's, in source order, with its line breaks.
    QString expected = FakeTranslation(text);
    // The expected result has each CRLF of the source as <br>.
    expected.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    QCOMPARE(result.Text(), expected);
    // One progress call per request, the last reporting all chunks done, for example (8, 8) after
    // 8 requests.
    QCOMPARE(run.progress.size(), requests.size());
    QCOMPARE(run.progress.last(), qMakePair(int(requests.size()), int(requests.size())));
}

void TestEngines::failures_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<TFakeReply>("reply");
    // The kind is stored as an int and compared through FailureKindName, so a mismatch reports
    // readable names.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail");
    // Adds one row per engine for each case, named "engine, case".
    const auto rows = [](const char* name, const TFakeReply& reply, TFailureKind kind, int status,
                         const QString& detail) {
        for (const QString& id : {EngineIds::GoogleClassic, EngineIds::GoogleWeb})
            QTest::addRow("%s, %s", qPrintable(id), name)
                << id << reply << int(kind) << status << detail;
    };
    rows("too many requests", TFakeReply::WithStatus(429, "Too Many Requests"),
         TFailureKind::RateLimited, 429, QStringLiteral("HTTP/1.1 429 Too Many Requests"));
    rows("unusual traffic page", TFakeReply::UnusualTraffic(503), TFailureKind::RateLimited, 503,
         QStringLiteral("HTTP/1.1 503 Service Unavailable"));
    rows("forbidden", TFakeReply::WithStatus(403, "Forbidden"), TFailureKind::Refused, 403,
         QStringLiteral("HTTP/1.1 403 Forbidden"));
    rows("unauthorized", TFakeReply::WithStatus(401, "Unauthorized"), TFailureKind::Refused, 401,
         QStringLiteral("HTTP/1.1 401 Unauthorized"));
    rows("payload too large", TFakeReply::WithStatus(413, "Payload Too Large"),
         TFailureKind::TooLong, 413, QStringLiteral("HTTP/1.1 413 Payload Too Large"));
    rows("URI too long", TFakeReply::WithStatus(414, "URI Too Long"), TFailureKind::TooLong, 414,
         QStringLiteral("HTTP/1.1 414 URI Too Long"));
    rows("server error", TFakeReply::WithStatus(500, "Internal Server Error"),
         TFailureKind::ServerError, 500, QStringLiteral("HTTP/1.1 500 Internal Server Error"));
    // A redirect is not followed: it fails as BadStatus with its 302.
    rows("redirect", TFakeReply::Redirect("/elsewhere"), TFailureKind::BadStatus, 302,
         QStringLiteral("HTTP/1.1 302 Found"));
    // From here on the status is 0: the HTTP exchange itself gave no failing status.
    rows("not JSON", TFakeReply::Json("<html>Sorry</html>"), TFailureKind::Unreadable, 0,
         QStringLiteral("The answer is not JSON: illegal value at offset 1."));
    rows("no sentences", TFakeReply::Json("{\"dict\":[]}"), TFailureKind::Unreadable, 0,
         QStringLiteral("The answer holds no translated sentences."));
    rows("ill-formed UTF-8", TFakeReply::Json("{\"sentences\":[{\"trans\":\"caf\xe9\"}]}"),
         TFailureKind::Unreadable, 0, QStringLiteral("The answer is not well-formed UTF-8."));
    rows("closed without answer", TFakeReply::CloseWithoutAnswer(), TFailureKind::Closed, 0,
         QStringLiteral("Connection Closed Gracefully."));
    rows("silence", TFakeReply::Stall(), TFailureKind::TimedOut, 0,
         QStringLiteral("Read timed out."));
}

void TestEngines::failures()
{
    QFETCH(QString, engine);
    QFETCH(TFakeReply, reply);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, detail);
    TRun run(engine);
    // With the route cleared, the default reply answers every request, including a retry.
    run.service.SetRoute({});
    run.service.SetDefaultReply(reply); // a retry meets the same answer
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Text(), QString());
    QCOMPARE(FailureKindName(result.Failure().Kind), FailureKindName(TFailureKind(kind)));
    QCOMPARE(result.Failure().HttpStatus, status);
    QCOMPARE(result.Failure().Detail, detail);
    // The current web request tries once more after 429 or 503, the classic one never.
    const bool retried = engine == EngineIds::GoogleWeb && (status == 429 || status == 503);
    QCOMPARE(run.service.RequestCount(), retried ? 2 : 1);
    // No chunk succeeded, so progress was never reported.
    QVERIFY(run.progress.isEmpty());
}

void TestEngines::unreachableService()
{
    QFETCH(QString, engine);
    QByteArray url;
    {
        TFakeService gone;
        url = gone.BaseUrl();
    }
    // A client of its own, since a TRun would keep a live service behind the URL.
    THttpClient http(url, 5s, 5s);
    const auto translator = MakeEngine(TEngineSettings{engine, QString(), url});
    const TTranslationResult result =
        TranslateText(http, *translator, QStringLiteral("Hello"), EnglishToFrench);
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::Unreachable);
    QVERIFY2(result.Failure().Detail.contains(QLatin1String("Couldn't connect to server")),
             qPrintable(result.Failure().Detail));
}

void TestEngines::stallingChunkFailsTheWhole()
{
    QFETCH(QString, engine);
    TRun run(engine);
    const TFakeRoute google = GoogleRoute();
    // Only the chunk holding paragraph 5 gets no answer; the others are answered after 50 ms.
    run.service.SetRoute([google](const QByteArray& request) {
        return SentText(request).contains(QLatin1String("Paragraph 5 "))
                   ? TFakeReply::Stall()
                   : google(request).WithDelay(50);
    });
    const TTranslationResult result = run.Translate(Paragraphs(12, 20));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::TimedOut);
    QCOMPARE(result.Text(), QString());
    // After the failure no request is left pending and the client is free for another translation.
    QCOMPARE(run.http.PendingCount(), 0);
    QVERIFY(!run.http.IsBusy());
}

void TestEngines::failingChunkFailsTheWhole()
{
    // The last chunk fails after the others have been translated: nothing of theirs is kept.
    QFETCH(QString, engine);
    TRun run(engine);
    const TFakeRoute google = GoogleRoute();
    run.service.SetRoute([google](const QByteArray& request) {
        // The trailing space keeps the match to one paragraph number: "Paragraph 1 " would not
        // match inside "Paragraph 11".
        return SentText(request).contains(QLatin1String("Paragraph 11 "))
                   ? TFakeReply::WithStatus(500, "Internal Server Error").WithDelay(300)
                   : google(request);
    });
    const TTranslationResult result = run.Translate(Paragraphs(12, 20));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::ServerError);
    QCOMPARE(result.Failure().HttpStatus, 500);
    QCOMPARE(result.Text(), QString());
    const int requests = run.service.RequestCount();
    QVERIFY(requests > 1);
    QCOMPARE(run.progress.size(), requests - 1); // every other chunk arrived
}

void TestEngines::webEngineTriesAnotherClientOnce()
{
    TRun run(EngineIds::GoogleWeb);
    // Only the first request meets the unusual-traffic page; the second falls through to the route
    // and is answered.
    run.service.Enqueue(TFakeReply::UnusualTraffic());
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(result.Ok());
    QCOMPARE(result.Text(), QStringLiteral("Bonjour"));
    const QList<QByteArray> requests = run.service.Requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(FakeRequest::QueryValue(requests[0], "client"), QStringLiteral("at"));
    // The retry changes only the client parameter and sends the same text.
    QCOMPARE(FakeRequest::QueryValue(requests[1], "client"), QStringLiteral("dict-chrome-ex"));
    QCOMPARE(FakeRequest::FormValue(requests[1], "q"), QStringLiteral("Hello"));
}

void TestEngines::webEngineClientFromSettings()
{
    TFakeService service;
    service.SetRoute(GoogleRoute());
    THttpClient http(service.BaseUrl());
    const auto engine = MakeEngine(
        TEngineSettings{QStringLiteral("Google-Web"), QStringLiteral("gtx"), service.BaseUrl()});
    QCOMPARE(engine->Id(), EngineIds::GoogleWeb);
    QVERIFY(TranslateText(http, *engine, QStringLiteral("Hello"), EnglishToFrench).Ok());
    QCOMPARE(FakeRequest::QueryValue(service.Requests().at(0), "client"), QStringLiteral("gtx"));
    // An unknown name is the classic engine.
    QCOMPARE(MakeEngine(TEngineSettings{QStringLiteral("babelfish"), {}, {}})->Id(),
             EngineIds::GoogleClassic);
}

void TestEngines::busyClientRefusesASecondTranslation()
{
    TRun run(EngineIds::GoogleWeb);
    // The first answer waits 300 ms, so the timer at 50 ms fires while the first translation is
    // still waiting for it.
    run.service.Enqueue(TFakeReply::DjAnswer({QStringLiteral("Bonjour")}).WithDelay(300));
    TTranslationResult nested;
    // This runs inside the wait of the first Translate; the nested call must fail as Busy without
    // sending anything, which leaves a single request at the service.
    QTimer::singleShot(50, [&] { nested = run.Translate(QStringLiteral("second")); });
    QVERIFY(run.Translate(QStringLiteral("Hello")).Ok());
    QVERIFY(!nested.Ok());
    QCOMPARE(nested.Failure().Kind, TFailureKind::Busy);
    QCOMPARE(run.service.RequestCount(), 1);
}

// The engines need no widgets, so a GUI-less application runs the test.
QTEST_GUILESS_MAIN(TestEngines)
#include "tst_Engines.moc"
