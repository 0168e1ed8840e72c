// A translation driven from the event loop (TTranslationRun) against the fake service.
#include "EngineRegistry.h"
#include "FakeJsonServices.h"
#include "FakeService.h"
#include "TextTranslator.h"
#include "TranslationRun.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Every run in this file translates from English to French.
const TLanguagePair EnglishToFrench{QStringLiteral("en"), QStringLiteral("fr")};

// Paragraphs of sentences, numbered so that their order shows; each is a request of its own
// for the classic engine.
QString Paragraphs(int count)
{
    QStringList paragraphs;
    for (int p = 0; p < count; ++p) {
        QString paragraph;
        // Each paragraph holds 30 numbered sentences, making it long enough to go out as a request
        // of its own.
        for (int s = 0; s < 30; ++s)
            paragraph += QStringLiteral("Paragraph %1 sentence %2 says something. ").arg(p).arg(s);
        paragraphs.append(paragraph.trimmed());
    }
    // The paragraphs are separated by a blank line in CR LF form. Expected turns these gaps into
    // "<br><br>".
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

// The number of the paragraph a classic request carries.
int ParagraphOf(const QByteArray& request)
{
    const QString text = FakeRequest::QueryValue(request, "text");
    // The second word of the text is the paragraph number. For example, "Paragraph 3 sentence 0 …"
    // gives 3.
    return text.section(QLatin1Char(' '), 1, 1).toInt();
}

QString Expected(const QString& text)
{
    QString expected = FakeTranslation(text);
    // The runs render CR LF gaps as <br>, so the expected text converts them in the same way.
    expected.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    return expected;
}

// The members are built in declaration order: the client needs the service's URL and the run needs
// the client. The spies watch the run for the fixture's whole lifetime.
struct TRunFixture
{
    TFakeService service;
    THttpClient http{service.BaseUrl(), 5s, 3s};
    TTranslationRun run{http};
    QSignalSpy progress{&run, &TTranslationRun::Progress};
    QSignalSpy finished{&run, &TTranslationRun::Finished};

    std::unique_ptr<TEngine> Engine(const QString& id = EngineIds::GoogleClassic) const
    {
        // Both the default base URL and DeepLBaseUrl point at the fake, so every engine id talks
        // to the local service.
        TEngineSettings settings{id, QString(), service.BaseUrl()};
        settings.DeepLBaseUrl = service.BaseUrl();
        return MakeEngine(settings);
    }

    bool Start(const QString& text, const QString& engineId = EngineIds::GoogleClassic)
    {
        return run.Start(Engine(engineId), text, EnglishToFrench);
    }

    TTranslationResult Result() const
    {
        // Before the run has finished, this returns a default result. Afterwards it unpacks the
        // first argument of the last Finished signal.
        return finished.isEmpty() ? TTranslationResult()
                                  : finished.last().at(0).value<TTranslationResult>();
    }
};

} // namespace

class TestTranslationRun : public QObject
{
    Q_OBJECT
private slots:
    void answersInAnyOrderJoinInSourceOrder();
    void eventLoopRunsWhileWaiting();
    void atMostFourInFlight();
    void failureAbandonsTheRest();
    void stopAbandonsAndSendsNoMore();
    void stopBeforeAnImmediateResult();
    void secondStartWhileRunningIsRefused();
    void settingsProblemSendsNothing();
    void emptyTextIsAnEmptyTranslation();
    void busyClient();
    void retryGoesOutAgain();
    void sameResultAsTheWaitingTranslation();
};

void TestTranslationRun::answersInAnyOrderJoinInSourceOrder()
{
    TRunFixture f;
    // Later paragraphs answer first.
    const TFakeRoute google = GoogleRoute();
    f.service.SetRoute([google](const QByteArray& request) {
        // The delays cycle 400, 320, 240, 160, 80 ms for paragraphs 0 to 4, and paragraph 5 is
        // back at 400. Later paragraphs answer first, yet the joined text must follow the source
        // order.
        return google(request).WithDelay(400 - 80 * (ParagraphOf(request) % 5));
    });
    const QString text = Paragraphs(6);
    QVERIFY(f.Start(text));
    QVERIFY(f.run.IsRunning());
    QCOMPARE(f.progress.size(), 1);
    // Start emits Progress(0, 6) synchronously. Each answer then adds one more signal, giving
    // seven in all, counting up to (6, 6).
    QCOMPARE(f.progress.at(0), (QVariantList{0, 6}));
    QVERIFY(f.finished.wait(10000));
    QVERIFY(!f.run.IsRunning());
    QVERIFY(f.Result().Ok());
    QCOMPARE(f.Result().Text(), Expected(text));
    QCOMPARE(f.progress.size(), 7);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(f.progress.at(i), (QVariantList{i, 6}));
    QCOMPARE(f.service.RequestCount(), 6);
    QCOMPARE(f.http.PendingCount(), 0);
    QVERIFY(!f.http.IsBusy());
}

void TestTranslationRun::eventLoopRunsWhileWaiting()
{
    // Start returns at once, and timers of the caller's event loop fire during the run.
    TRunFixture f;
    f.service.Enqueue(TFakeReply::Json(R"({"sentences":[{"trans":"Bonjour"}]})").WithDelay(600));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(f.Start(QStringLiteral("Hello")));
    // Start must return well before the 600 ms reply, which shows the run does not block.
    QVERIFY(timer.elapsed() < 300);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QVERIFY(f.finished.wait(10000));
    QVERIFY(ticks >= 5);
    QCOMPARE(f.Result().Text(), QStringLiteral("Bonjour"));
    // One request alone: Progress(0, 1) and Progress(1, 1).
    QCOMPARE(f.progress.size(), 2);
    QCOMPARE(f.progress.last(), (QVariantList{1, 1}));
}

void TestTranslationRun::atMostFourInFlight()
{
    TRunFixture f;
    const TFakeRoute google = GoogleRoute();
    f.service.SetRoute([google](const QByteArray& request) {
        // Paragraphs 0 to 3 stall and take every slot, so paragraphs 4 to 6 can only be sent if
        // more than four requests are allowed in flight.
        return ParagraphOf(request) < 4 ? TFakeReply::Stall() : google(request);
    });
    QVERIFY(f.Start(Paragraphs(7)));
    QTRY_COMPARE_WITH_TIMEOUT(f.service.RequestCount(), 4, 5000);
    QTest::qWait(500);
    QCOMPARE(f.service.RequestCount(), 4); // the other three wait their turn
    // Stopping ends the stalled requests before the fixture is destroyed.
    f.run.Stop();
}

void TestTranslationRun::failureAbandonsTheRest()
{
    TRunFixture f;
    const TFakeRoute google = GoogleRoute();
    f.service.SetRoute([google](const QByteArray& request) {
        if (ParagraphOf(request) == 1)
            return TFakeReply::WithStatus(500, "Internal Server Error").WithDelay(200);
        return TFakeReply::Stall();
    });
    QElapsedTimer timer;
    timer.start();
    QVERIFY(f.Start(Paragraphs(8)));
    QVERIFY(f.finished.wait(10000));
    QVERIFY(timer.elapsed() < 2500); // not after the stalled ones' time-out
    QCOMPARE(f.Result().Failure().Kind, TFailureKind::ServerError);
    QCOMPARE(f.Result().Text(), QString());
    QCOMPARE(f.progress.size(), 1); // nothing arrived
    QCOMPARE(f.http.PendingCount(), 0);
    QVERIFY(!f.http.IsBusy());
    const int sent = f.service.RequestCount();
    // Four requests were in flight when paragraph 1 failed; paragraphs 4 to 7 stay queued.
    QCOMPARE(sent, 4);
    QTest::qWait(500);
    QCOMPARE(f.service.RequestCount(), sent); // the queued ones never went out
}

void TestTranslationRun::stopAbandonsAndSendsNoMore()
{
    TRunFixture f;
    const TFakeRoute google = GoogleRoute();
    f.service.SetRoute([google](const QByteArray& request) {
        return ParagraphOf(request) == 0 ? google(request).WithDelay(100) : TFakeReply::Stall();
    });
    const QMetaObject::Connection stopper =
        QObject::connect(&f.run, &TTranslationRun::Progress, &f.run, [&](int done, int) {
            // When paragraph 0's answer frees a slot, another request may be sent before Stop
            // runs. That is why the check below allows 4 or 5 requests.
            if (done == 1)
                f.run.Stop(); // from a receiver of the signal, after the first answer
        });
    QVERIFY(f.Start(Paragraphs(8)));
    QTRY_VERIFY_WITH_TIMEOUT(!f.run.IsRunning(), 10000);
    QCOMPARE(f.progress.size(), 2);
    const int sent = f.service.RequestCount();
    QVERIFY(sent >= 4 && sent <= 5); // the four first, and at most the one started at once
    QCOMPARE(f.http.PendingCount(), 0);
    QVERIFY(!f.http.IsBusy());
    QTest::qWait(800);
    QCOMPARE(f.service.RequestCount(), sent);
    // Stop ends the run without emitting Finished, unlike a failure.
    QVERIFY(f.finished.isEmpty()); // a stop is not told

    // The client serves the next run.
    QObject::disconnect(stopper);
    // The stopper is disconnected first, or it would stop the next run at its first answer.
    f.service.SetRoute(GoogleRoute());
    QVERIFY(f.Start(QStringLiteral("Hello")));
    QVERIFY(f.finished.wait(10000));
    QCOMPARE(f.Result().Text(), QStringLiteral("Bonjour"));
}

void TestTranslationRun::stopBeforeAnImmediateResult()
{
    TRunFixture f;
    // Blank text finishes without a request, but the result is delivered later from the event
    // loop, so Stop can still suppress it.
    QVERIFY(f.Start(QStringLiteral("   ")));
    f.run.Stop();
    QTest::qWait(100);
    QVERIFY(f.finished.isEmpty());
    QVERIFY(!f.run.IsRunning());
}

void TestTranslationRun::secondStartWhileRunningIsRefused()
{
    TRunFixture f;
    f.service.SetRoute([google = GoogleRoute()](const QByteArray& request) {
        return google(request).WithDelay(300);
    });
    QVERIFY(f.Start(QStringLiteral("Hello")));
    // The second Start is refused, and only the first text's single request reaches the service.
    QVERIFY(!f.Start(QStringLiteral("Other")));
    QVERIFY(f.finished.wait(10000));
    QCOMPARE(f.finished.size(), 1);
    QCOMPARE(f.Result().Text(), QStringLiteral("Bonjour"));
    QCOMPARE(f.service.RequestCount(), 1);
}

void TestTranslationRun::settingsProblemSendsNothing()
{
    TRunFixture f;
    // The DeepL engine has no key here. Start still returns true, and the failure arrives as
    // Finished.
    QVERIFY(f.Start(QStringLiteral("Hello"), EngineIds::DeepL)); // no key
    QVERIFY(f.finished.isEmpty()); // told from the event loop, not from Start
    QVERIFY(f.finished.wait(5000));
    QCOMPARE(f.Result().Failure().Kind, TFailureKind::Misconfigured);
    QCOMPARE(f.service.RequestCount(), 0);
    QVERIFY(!f.http.IsBusy());
}

void TestTranslationRun::emptyTextIsAnEmptyTranslation()
{
    TRunFixture f;
    QVERIFY(f.Start(QString()));
    QVERIFY(f.finished.wait(5000));
    QVERIFY(f.Result().Ok());
    QCOMPARE(f.Result().Text(), QString());
    QCOMPARE(f.service.RequestCount(), 0);
}

void TestTranslationRun::busyClient()
{
    TRunFixture f;
    // The scope holds the client busy, so the run fails as Busy without sending anything.
    const THttpClient::TBusyScope other(f.http);
    QVERIFY(f.Start(QStringLiteral("Hello")));
    QVERIFY(f.finished.wait(5000));
    QCOMPARE(f.Result().Failure().Kind, TFailureKind::Busy);
    QCOMPARE(f.service.RequestCount(), 0);
}

void TestTranslationRun::retryGoesOutAgain()
{
    TRunFixture f;
    f.service.SetRoute(GoogleRoute());
    // The queued reply is expected to answer the first request and the route to answer the retry,
    // so two requests reach the service for one piece of text.
    f.service.Enqueue(TFakeReply::UnusualTraffic());
    QVERIFY(f.Start(QStringLiteral("Hello"), EngineIds::GoogleWeb));
    QVERIFY(f.finished.wait(10000));
    QCOMPARE(f.Result().Text(), QStringLiteral("Bonjour"));
    QCOMPARE(f.service.RequestCount(), 2);
    QCOMPARE(f.progress.last(), (QVariantList{1, 1})); // the retry is no request of its own
}

void TestTranslationRun::sameResultAsTheWaitingTranslation()
{
    // Both ways share one bookkeeping: the same text gives the same requests and result.
    TRunFixture f;
    f.service.SetRoute(GoogleRoute());
    // Leading and trailing line breaks and spaces around three paragraphs exercise the gap
    // handling on both sides.
    const QString text = QStringLiteral("\r\n  ") + Paragraphs(3) + QStringLiteral("\n\n");
    QVERIFY(f.Start(text));
    QVERIFY(f.finished.wait(10000));
    const QList<QByteArray> sentByRun = f.service.Requests();
    // The log is cleared so that the count below covers only the waiting translation's requests.
    f.service.ClearRequests();
    const TTranslationResult waited = TranslateText(f.http, *f.Engine(), text, EnglishToFrench);
    QCOMPARE(f.Result().Text(), waited.Text());
    QCOMPARE(f.service.Requests().size(), sentByRun.size());
}

QTEST_GUILESS_MAIN(TestTranslationRun)
#include "tst_translationrun.moc"
