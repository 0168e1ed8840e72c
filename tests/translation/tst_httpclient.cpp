#include "FakeService.h"
#include "GoogleClassicEngine.h"
#include "GoogleWebEngine.h"
#include "HttpClient.h"
#include "TextTranslator.h"

#include <QElapsedTimer>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <sys/resource.h>

using namespace std::chrono_literals;

namespace {

const TLanguagePair EnglishToFrench{QStringLiteral("en"), QStringLiteral("fr")};

THttpRequest Get(const TFakeService& service, const QByteArray& path)
{
    THttpRequest request;
    request.Url = service.BaseUrl() + path;
    return request;
}

TFailureKind KindOf(const THttpAnswer& answer)
{
    return answer.Failure ? answer.Failure->Kind : TFailureKind::Busy;
}

} // namespace

class TestHttpClient : public QObject
{
    Q_OBJECT
private slots:
    void postGoesOutWithItsBody();
    void atMostFourInFlight();
    void answersComeAsTheyEnd();
    void keptConnectionsAreUsedAgain();
    void classicRequestsKeepFreshConnections();
    void transportFailures_data();
    void transportFailures();
    void trickleBelowLowSpeedIsAbandoned();
    void wholeAnswerWithinTotalTime();
    void answerOverFourMegabytesIsUnreadable();
    void abandonEndsEveryRequestAtOnce();
    void answersFromTheEventLoop();
    void waitingFromTheEventLoopIsIdle();
    void answersLeftAreToldAgainCalmly();
    void cancelEndsOneRequestUnanswered();
};

void TestHttpClient::postGoesOutWithItsBody()
{
    TFakeService service;
    service.Enqueue(TFakeReply::DjAnswer({QStringLiteral("Bonjour")}));
    THttpClient http(service.BaseUrl());
    const TGoogleWebEngine engine(service.BaseUrl());
    const THttpAnswer answer =
        http.Send(engine.Request({QStringLiteral("Hello & bye")}, EnglishToFrench, 0));
    QVERIFY(answer.IsSuccess());
    const QByteArray host = "127.0.0.1:" + QByteArray::number(service.Port());
    QCOMPARE(service.Requests().value(0),
             "POST /translate_a/single?client=at&sl=en&tl=fr&dt=t&dj=1&ie=UTF-8&oe=UTF-8 "
             "HTTP/1.1\r\n"
             "Connection: keep-alive\r\n"
             "Content-Type: application/x-www-form-urlencoded;charset=UTF-8\r\n"
             "Cache-control: no-cache\r\n"
             "Pragma: no-cache\r\n"
             "Host: " +
                 host +
                 "\r\n"
                 "Accept: */*\r\n"
                 "Accept-Language: en\r\n"
                 "Referer: https://ravozuv.example.org/\r\n"
                 "User-Agent: " +
                 QByteArray(TranslationService::UserAgent) +
                 "\r\n"
                 "Content-Length: 19\r\n"
                 "\r\n"
                 "q=Hello%20%26%20bye");
}

void TestHttpClient::atMostFourInFlight()
{
    TFakeService service;
    service.SetDefaultReply(TFakeReply::Json("{}").WithDelay(600));
    THttpClient http(service.BaseUrl());
    QList<THttpClient::TRequestId> ids;
    for (int i = 0; i < 6; ++i)
        ids.append(http.Submit(Get(service, "/n" + QByteArray::number(i))));
    int arrivedWhileFirstWaited = -1;
    QTimer::singleShot(300, [&] { arrivedWhileFirstWaited = service.RequestCount(); });
    THttpClient::TRequestId id = 0;
    THttpAnswer answer;
    int answers = 0;
    while (http.WaitForAnswer(id, answer)) {
        QVERIFY(answer.IsSuccess());
        ++answers;
    }
    QCOMPARE(answers, 6);
    QCOMPARE(arrivedWhileFirstWaited, 4); // four at once, the others after them
    QCOMPARE(service.RequestCount(), 6);
}

void TestHttpClient::answersComeAsTheyEnd()
{
    TFakeService service;
    service.SetRoute([](const QByteArray& request) {
        return FakeRequest::Path(request) == "/slow" ? TFakeReply::Json("slow").WithDelay(400)
                                                     : TFakeReply::Json("fast");
    });
    THttpClient http(service.BaseUrl());
    const auto slow = http.Submit(Get(service, "/slow"));
    const auto fast = http.Submit(Get(service, "/fast"));
    THttpClient::TRequestId id = 0;
    THttpAnswer answer;
    QVERIFY(http.WaitForAnswer(id, answer));
    QCOMPARE(id, fast);
    QCOMPARE(answer.Body, QByteArray("fast"));
    QVERIFY(http.WaitForAnswer(id, answer));
    QCOMPARE(id, slow);
    QCOMPARE(answer.Body, QByteArray("slow"));
    QVERIFY(!http.WaitForAnswer(id, answer));
}

void TestHttpClient::keptConnectionsAreUsedAgain()
{
    TFakeService service;
    service.SetKeepAlive(true);
    service.SetRoute(GoogleRoute());
    THttpClient http(service.BaseUrl());
    const TGoogleWebEngine engine(service.BaseUrl());
    for (int i = 0; i < 3; ++i)
        QVERIFY(
            http.Send(engine.Request({QStringLiteral("Hello")}, EnglishToFrench, 0)).IsSuccess());
    QCOMPARE(service.RequestCount(), 3);
    QCOMPARE(service.ConnectionCount(), 1);
}

void TestHttpClient::classicRequestsKeepFreshConnections()
{
    TFakeService service;
    service.SetKeepAlive(true);
    service.SetRoute(GoogleRoute());
    THttpClient http(service.BaseUrl());
    const TGoogleClassicEngine engine(service.BaseUrl());
    for (int i = 0; i < 2; ++i) {
        const THttpAnswer answer =
            http.Send(engine.Request({QStringLiteral("Hello")}, EnglishToFrench, 0));
        QVERIFY(answer.IsSuccess());
    }
    QCOMPARE(service.ConnectionCount(), 2);
    QVERIFY(service.Requests().at(1).contains("\r\nConnection: close\r\n"));
}

void TestHttpClient::transportFailures_data()
{
    QTest::addColumn<TFakeReply>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");
    QTest::newRow("closed without answer")
        << TFakeReply::CloseWithoutAnswer() << int(TFailureKind::Closed)
        << QStringLiteral("Connection Closed Gracefully.");
    QTest::newRow("silence") << TFakeReply::Stall() << int(TFailureKind::TimedOut)
                             << QStringLiteral("Read timed out.");
    QTest::newRow("cut short") << TFakeReply::Truncated("{\"sen", 50)
                               << int(TFailureKind::Unreadable)
                               << QStringLiteral("transfer closed with 45 bytes remaining to read");
}

void TestHttpClient::transportFailures()
{
    QFETCH(TFakeReply, reply);
    QFETCH(int, kind);
    QFETCH(QString, detail);
    TFakeService service;
    service.Enqueue(reply);
    THttpClient http(service.BaseUrl(), 5s, 300ms);
    const THttpAnswer answer = http.Send(Get(service, "/x"));
    QVERIFY(!answer.Arrived());
    QCOMPARE(int(answer.Failure->Kind), kind);
    QCOMPARE(answer.Failure->Detail, detail);
}

void TestHttpClient::trickleBelowLowSpeedIsAbandoned()
{
    // One byte every 150 ms never leaves the line silent for the idle bound, but stays far
    // below 1 KB in the window.
    TFakeService service;
    service.Enqueue(TFakeReply::Trickle(QByteArray(200, 'x'), 150));
    THttpClient http(service.BaseUrl(), 5s, 5s);
    THttpLimits limits = http.Limits();
    limits.LowSpeedWindow = 1s;
    http.SetLimits(limits);
    QElapsedTimer timer;
    timer.start();
    const THttpAnswer answer = http.Send(Get(service, "/x"));
    QCOMPARE(KindOf(answer), TFailureKind::TimedOut);
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
}

void TestHttpClient::wholeAnswerWithinTotalTime()
{
    // Fast enough for the low-speed bound, but the whole answer would take 20 s.
    TFakeService service;
    service.Enqueue(TFakeReply::Trickle(QByteArray(2000, 'x'), 10));
    THttpClient http(service.BaseUrl(), 5s, 5s);
    THttpLimits limits = http.Limits();
    limits.LowSpeedBytes = 10;
    limits.LowSpeedWindow = 5s;
    limits.Total = 800ms;
    http.SetLimits(limits);
    QElapsedTimer timer;
    timer.start();
    const THttpAnswer answer = http.Send(Get(service, "/x"));
    QCOMPARE(KindOf(answer), TFailureKind::TimedOut);
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    // The same answer, given time, arrives whole.
    service.Enqueue(TFakeReply::Trickle(QByteArray(20, 'x'), 10));
    QCOMPARE(http.Send(Get(service, "/x")).Body, QByteArray(20, 'x'));
}

void TestHttpClient::answerOverFourMegabytesIsUnreadable()
{
    TFakeService service;
    const qint64 cap = 4 * 1024 * 1024;
    service.Enqueue(TFakeReply::Garbage(cap + 1));
    TFakeReply unannounced = TFakeReply::Garbage(cap + 1);
    unannounced.SendLength = false;
    service.Enqueue(unannounced);
    service.Enqueue(TFakeReply::Garbage(cap));
    THttpClient http(service.BaseUrl());
    QCOMPARE(http.MaxAnswerSize(), cap);
    for (int i = 0; i < 2; ++i) {
        const THttpAnswer answer = http.Send(Get(service, "/x"));
        QCOMPARE(KindOf(answer), TFailureKind::Unreadable);
        QCOMPARE(answer.Failure->Detail,
                 QStringLiteral("The answer is larger than 4194304 bytes."));
    }
    QCOMPARE(http.Send(Get(service, "/x")).Body.size(), cap);
}

void TestHttpClient::abandonEndsEveryRequestAtOnce()
{
    TFakeService service;
    service.SetDefaultReply(TFakeReply::Stall());
    THttpClient http(service.BaseUrl());
    for (int i = 0; i < 6; ++i)
        http.Submit(Get(service, "/x"));
    QTimer::singleShot(200, [&] { http.Abandon(); });
    QElapsedTimer timer;
    timer.start();
    THttpClient::TRequestId id = 0;
    THttpAnswer answer;
    int cancelled = 0;
    while (http.WaitForAnswer(id, answer))
        cancelled += KindOf(answer) == TFailureKind::Cancelled;
    QCOMPARE(cancelled, 6);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(http.PendingCount(), 0);
    // Usable afterwards.
    service.Enqueue(TFakeReply::Json("{}"));
    QVERIFY(http.Send(Get(service, "/x")).IsSuccess());
}

void TestHttpClient::answersFromTheEventLoop()
{
    // Nothing blocks: the caller hears of each answer from its event loop, silence included.
    TFakeService service;
    service.Enqueue(TFakeReply::Json("{\"n\":1}").WithDelay(300));
    service.Enqueue(TFakeReply::Stall());
    THttpClient http(service.BaseUrl(), 5s, 600ms);
    QMap<THttpClient::TRequestId, THttpAnswer> answers;
    int calls = 0;
    http.SetAnswerArrived([&] {
        ++calls;
        THttpClient::TRequestId id = 0;
        THttpAnswer answer;
        while (http.TakeAnswer(id, answer))
            answers.insert(id, answer);
    });
    const THttpClient::TRequestId first = http.Submit(Get(service, "/a"));
    QTRY_COMPARE(service.RequestCount(), 1); // the replies go in this order
    const THttpClient::TRequestId second = http.Submit(Get(service, "/b"));
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 10000);
    QCOMPARE(answers[first].Body, QByteArray("{\"n\":1}"));
    QCOMPARE(KindOf(answers[second]), TFailureKind::TimedOut);
    QCOMPARE(http.PendingCount(), 0);
    const int callsAtEnd = calls;
    QTest::qWait(100);
    QCOMPARE(calls, callsAtEnd); // nothing pending: no more calls
    http.SetAnswerArrived({});
}

void TestHttpClient::waitingFromTheEventLoopIsIdle()
{
    // While the service thinks, the window's thread sleeps until a socket or a time-out wakes
    // it: a wait of 600 ms takes a small part of that in processor time, where a loop that kept
    // looking would take all of it.
    TFakeService service;
    service.Enqueue(TFakeReply::Json("{}").WithDelay(600));
    THttpClient http(service.BaseUrl());
    bool arrived = false;
    http.SetAnswerArrived([&] {
        THttpClient::TRequestId id = 0;
        THttpAnswer answer;
        while (http.TakeAnswer(id, answer))
            arrived = answer.IsSuccess();
    });
    http.Submit(Get(service, "/slow"));
    QTRY_COMPARE(service.RequestCount(), 1);
    const auto threadTime = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 +
               usage.ru_stime.tv_sec * 1000.0 + usage.ru_stime.tv_usec / 1000.0;
    };
    const double before = threadTime();
    QTRY_VERIFY_WITH_TIMEOUT(arrived, 10000);
    const double used = threadTime() - before;
    QVERIFY2(used < 200, qPrintable(QStringLiteral("%1 ms of processor time").arg(used)));
    http.SetAnswerArrived({});
}

void TestHttpClient::answersLeftAreToldAgainCalmly()
{
    // A caller may leave an answer for later: it hears of it again every few milliseconds, not
    // in a loop that holds its thread.
    TFakeService service;
    service.Enqueue(TFakeReply::Json("{}"));
    THttpClient http(service.BaseUrl());
    int calls = 0;
    bool take = false;
    THttpAnswer taken;
    http.SetAnswerArrived([&] {
        ++calls;
        THttpClient::TRequestId id = 0;
        if (take)
            http.TakeAnswer(id, taken);
    });
    http.Submit(Get(service, "/later"));
    QTRY_VERIFY(calls > 0);
    const int first = calls;
    QTest::qWait(200);
    QVERIFY2(calls - first >= 2 && calls - first < 400, qPrintable(QString::number(calls - first)));
    take = true;
    QTRY_VERIFY(taken.IsSuccess());
    QCOMPARE(http.PendingCount(), 0);
    http.SetAnswerArrived({});
}

void TestHttpClient::cancelEndsOneRequestUnanswered()
{
    TFakeService service;
    service.SetDefaultReply(TFakeReply::Json("{}").WithDelay(400));
    THttpClient http(service.BaseUrl());
    QList<THttpClient::TRequestId> answered;
    http.SetAnswerArrived([&] {
        THttpClient::TRequestId id = 0;
        THttpAnswer answer;
        while (http.TakeAnswer(id, answer))
            answered.append(id);
    });
    QList<THttpClient::TRequestId> ids;
    for (int i = 0; i < 6; ++i)
        ids.append(http.Submit(Get(service, "/x")));
    QTRY_COMPARE(service.RequestCount(), 4);
    http.Cancel(ids[1]); // under way
    http.Cancel(ids[5]); // still queued
    http.Cancel(999);    // unknown
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 4, 10000);
    QTest::qWait(600);
    std::sort(answered.begin(), answered.end());
    QCOMPARE(answered, (QList<THttpClient::TRequestId>{ids[0], ids[2], ids[3], ids[4]}));
    QCOMPARE(service.RequestCount(), 5); // the cancelled queued one never went out
    QCOMPARE(http.PendingCount(), 0);
    http.SetAnswerArrived({});
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
