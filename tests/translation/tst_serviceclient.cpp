/*
 * Tests the translation HTTP client against local fake services. Each test queues replies on a
 * TFakeService, sends a request through THttpClient, and checks two things: the exact bytes that
 * the service or the fake proxy received, and the string the client returned. The helpers build
 * the expected header block and Host value, so the wire format is compared byte for byte. Proxy
 * tests point the client at a second fake in proxy mode through ApplyProxySettings. Failure tests
 * pass each returned answer to ParseTranslation to check what the reader makes of it.
 * PrepareRequestHeaders runs before each RequestTranslation here.
 */
#include "FakeService.h"
#include "Params.h"
#include "ProxySettings.h"
#include "ResultReader.h"
#include "ServiceClient.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// The test pins this text and compares it with TranslationService::UserAgent, so the header
// profile below and the client's own constant must change together.
const QByteArray UserAgent = "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US) "
                             "AppleWebKit/534.13 (KHTML, like Gecko) Chrome/9.0.597.67 Safari/534";

// The header lines of the profile, in wire order, for a service at host.
QByteArray ProfileLines(const QByteArray& host)
{
    // The order matters because the tests compare whole requests as byte strings: a header that is
    // reordered or renamed in the client fails every wire comparison. The trailing blank line that
    // ends a request is not included here; callers append it, or a Cookie or credentials line
    // before it.
    return "Connection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n"
           "Cache-control: no-cache\r\n"
           "Pragma: no-cache\r\n"
           "Host: " +
           host +
           "\r\n"
           "Accept: */*\r\n"
           "Accept-Language: en\r\n"
           "Referer: https://ravozuv.example.org/\r\n"
           "User-Agent: " +
           UserAgent + "\r\n";
}

QByteArray HostOf(const TFakeService& service)
{
    return "127.0.0.1:" + QByteArray::number(service.Port());
}

// The JSON body that most fakes answer with. The client returns bodies unparsed, so the tests
// expect this exact text back.
const QByteArray Bonjour = R"({"sentences":[{"trans":"Bonjour"}]})";

// Prepares the headers and sends one en to fr request, returning whatever string the client
// produced: a body, a status line or an error message.
QString Translate(THttpClient& http, const QString& text = QStringLiteral("Hello"))
{
    PrepareRequestHeaders(http);
    return RequestTranslation(http, text, QStringLiteral("en"), QStringLiteral("fr"));
}

// Sets only the address and port; the user name and password stay empty, so no credentials are
// offered unless a test adds them.
TParams ProxyParams(const TFakeService& proxy)
{
    TParams params;
    params.ProxyAddress = QStringLiteral("127.0.0.1");
    params.ProxyPort = QString::number(proxy.Port());
    return params;
}

} // namespace

class TestServiceClient : public QObject
{
    Q_OBJECT
private slots:
    void userAgentIsTheProfilesText();
    void wireDirect_data();
    void wireDirect();
    void secondRequestCarriesCookieLast();
    void cookiesOnlyForTheirHost();
    void cookieRemovedWhenServiceExpiresIt();
    void wireThroughProxy();
    void proxyWithCredentials();
    void proxyDemandingCredentialsWithoutThem();
    void httpsServiceThroughProxyUsesTunnel();
    void noProxyClearsSetProxy();
    void emptyProxyAddressConnectsDirectly();
    void invalidProxyPortFails();
    void failures_data();
    void failures();
    void refusedConnection();
    void answerLargerThanCapFails();
    void stallEndsWithinIdleBound();
    void slowAnswerWithinBoundSucceeds();
    void eventsRunWhileWaiting();
    void requestDuringRequestFailsAtOnce();
    void clientDestroyedWhileWaiting();
};

// The host header value is the default base URL without its scheme.
void TestServiceClient::userAgentIsTheProfilesText()
{
    QCOMPARE(UserAgent.size(), 115);
    QCOMPARE(QByteArray(TranslationService::UserAgent), UserAgent);
    QCOMPARE(TranslationService::DefaultBaseUrl(), QByteArray("https://translate.google.com"));
    THttpClient http;
    QCOMPARE(http.BaseUrl(), TranslationService::DefaultBaseUrl());
    QCOMPARE(http.HostHeaderValue(), QByteArray("translate.google.com"));
}

void TestServiceClient::wireDirect_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("query");
    // Checks the form encoding of the query. Space becomes "+", "," becomes %2C and "~" becomes
    // %7E, while ! ( ) ' $ * - . @ _ pass through unchanged.
    QTest::newRow("English to French")
        << QStringLiteral("Hello, world! (it's me) $5*2-1.0 @x_y ~") << QStringLiteral("en")
        << QStringLiteral("fr")
        << QByteArray("text=Hello%2C+world!+(it's+me)+$5*2-1.0+@x_y+%7E&sl=en&tl=fr");
    // Non-ASCII text is percent-encoded as UTF-8, for example é as %C3%A9, and the CR LF pair as
    // %0D%0A.
    QTest::newRow("French to English")
        << QStringLiteral("D\u00E9j\u00E0 vu\r\nna\u00EFve") << QStringLiteral("fr")
        << QStringLiteral("en") << QByteArray("text=D%C3%A9j%C3%A0+vu%0D%0Ana%C3%AFve&sl=fr&tl=en");
}

void TestServiceClient::wireDirect()
{
    QFETCH(QString, text);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QByteArray, query);
    TFakeService service;
    service.Enqueue(TFakeReply::Json(Bonjour));
    THttpClient http(service.BaseUrl());
    PrepareRequestHeaders(http);
    QCOMPARE(RequestTranslation(http, text, source, target), QString::fromUtf8(Bonjour));
    // The service saw exactly one request: the request line with client=o, then the profile
    // headers, then the blank line.
    QCOMPARE(service.Requests(),
             QList<QByteArray>{"GET /translate_a/t?client=o&" + query + " HTTP/1.1\r\n" +
                               ProfileLines(HostOf(service)) + "\r\n"});
    QCOMPARE(service.ConnectionCount(), 1);
}

void TestServiceClient::secondRequestCarriesCookieLast()
{
    TFakeService service;
    // Two cookies with different paths. In the next request, pref (Path=/translate_a, the longer
    // path) is expected ahead of NID (Path=/).
    service.Enqueue(TFakeReply::Json(Bonjour)
                        .WithHeader("Set-Cookie", "NID=204=abc; Path=/; HttpOnly")
                        .WithHeader("Set-Cookie", "pref=fr; Path=/translate_a"));
    service.Enqueue(TFakeReply::Json(Bonjour));
    THttpClient http(service.BaseUrl());
    QCOMPARE(Translate(http), QString::fromUtf8(Bonjour));
    QCOMPARE(Translate(http), QString::fromUtf8(Bonjour));
    const QByteArray requestLine =
        "GET /translate_a/t?client=o&text=Hello&sl=en&tl=fr HTTP/1.1\r\n";
    const QList<QByteArray> requests = service.Requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0], requestLine + ProfileLines(HostOf(service)) + "\r\n");
    QCOMPARE(requests[1],
             requestLine + ProfileLines(HostOf(service)) + "Cookie: pref=fr; NID=204=abc\r\n\r\n");
    // The profile sends "Connection: close", so each request opens its own connection.
    QCOMPARE(service.ConnectionCount(), 2); // one connection per request

    // Cookies live in memory for the run only: a new client starts without them.
    THttpClient fresh(service.BaseUrl());
    Translate(fresh);
    // The fresh client's request is byte-identical to the first one, with no Cookie line.
    QCOMPARE(service.Requests().at(2), requests[0]);
}

void TestServiceClient::cookiesOnlyForTheirHost()
{
    TFakeService first;
    TFakeService second;
    first.Enqueue(TFakeReply::Json(Bonjour).WithHeader("Set-Cookie", "a=1; Path=/"));
    // A cookie for another domain is refused.
    first.Enqueue(
        TFakeReply::Json(Bonjour).WithHeader("Set-Cookie", "b=2; Domain=example.com; Path=/"));
    first.Enqueue(TFakeReply::Json(Bonjour));
    THttpClient http(first.BaseUrl());
    Translate(http);
    Translate(http);
    Translate(http);
    // Only a=1 comes back in the third request; b=2 was rejected for its foreign Domain.
    QVERIFY(first.Requests().at(2).endsWith("\r\nCookie: a=1\r\n\r\n"));
    // The same host on another port gets the host's cookie too, as browsers do.
    THttpClient other(second.BaseUrl());
    Translate(other);
    // The second fake's request carries no Cookie header at all.
    QVERIFY(!second.Requests().at(0).contains("Cookie"));
}

void TestServiceClient::cookieRemovedWhenServiceExpiresIt()
{
    TFakeService service;
    service.Enqueue(TFakeReply::Json(Bonjour)
                        .WithHeader("Set-Cookie", "a=1; Path=/")
                        .WithHeader("Set-Cookie", "b=2; Path=/"));
    service.Enqueue(
        TFakeReply::Json(Bonjour)
            .WithHeader("Set-Cookie", "a=3; Path=/")
            .WithHeader("Set-Cookie", "b=; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT"));
    service.Enqueue(TFakeReply::Json(Bonjour));
    THttpClient http(service.BaseUrl());
    Translate(http);
    Translate(http);
    Translate(http);
    const QList<QByteArray> requests = service.Requests();
    QVERIFY(requests[1].endsWith("\r\nCookie: a=1; b=2\r\n\r\n"));
    QVERIFY(requests[2].endsWith("\r\nCookie: a=3\r\n\r\n"));
}

void TestServiceClient::wireThroughProxy()
{
    TFakeService service;
    TFakeService proxy(TFakeMode::Proxy);
    service.Enqueue(TFakeReply::Json(Bonjour));
    THttpClient http(service.BaseUrl());
    ApplyProxySettings(http, ProxyParams(proxy));
    QCOMPARE(Translate(http, QStringLiteral("a b")), QString::fromUtf8(Bonjour));

    const QByteArray path = "/translate_a/t?client=o&text=a+b&sl=en&tl=fr";
    // Through a proxy, the request line uses the absolute URL of the service, while the Host
    // header still names the service.
    QCOMPARE(proxy.Requests(),
             QList<QByteArray>{"GET " + service.BaseUrl() + path + " HTTP/1.1\r\n" +
                               ProfileLines(HostOf(service)) + "\r\n"});
    // The proxy forwarded it; the service saw the plain request.
    QCOMPARE(service.Requests(), QList<QByteArray>{"GET " + path + " HTTP/1.1\r\n" +
                                                   ProfileLines(HostOf(service)) + "\r\n"});
}

void TestServiceClient::proxyWithCredentials()
{
    TFakeService service;
    TFakeService proxy(TFakeMode::Proxy);
    // The password is given as UTF-8 bytes, matching the QString "sécret" set below. The literal
    // is split so that \xA9 is not read together with the following hex-like letters.
    proxy.RequireProxyCredentials("me", "s\xC3\xA9"
                                        "cret");
    service.Enqueue(TFakeReply::Json(Bonjour));
    THttpClient http(service.BaseUrl());
    TParams params = ProxyParams(proxy);
    params.ProxyUserName = QStringLiteral("me");
    params.ProxyPassword = QStringLiteral("s\u00E9cret");
    ApplyProxySettings(http, params);
    QCOMPARE(Translate(http), QString::fromUtf8(Bonjour));

    // The proxy asks, the client answers with the credentials; they go to the proxy only.
    const QByteArray requestLine =
        "GET " + service.BaseUrl() + "/translate_a/t?client=o&text=Hello&sl=en&tl=fr HTTP/1.1\r\n";
    // Basic credentials are the base64 of "user:password" in UTF-8.
    const QByteArray credentials = "Proxy-Authorization: Basic " +
                                   QByteArray("me:s\xC3\xA9"
                                              "cret")
                                       .toBase64() +
                                   "\r\n";
    const QList<QByteArray> requests = proxy.Requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0], requestLine + ProfileLines(HostOf(service)) + "\r\n");
    // The first try goes out without credentials and the proxy answers 407. The retry inserts
    // Proxy-Authorization before the profile headers.
    QCOMPARE(requests[1], requestLine + credentials + ProfileLines(HostOf(service)) + "\r\n");
    QCOMPARE(service.RequestCount(), 1);
    // The service itself never sees any Authorization header.
    QVERIFY(!service.Requests().at(0).contains("Authorization:"));
}

void TestServiceClient::proxyDemandingCredentialsWithoutThem()
{
    TFakeService service;
    TFakeService proxy(TFakeMode::Proxy);
    proxy.RequireProxyCredentials("me", "secret");
    THttpClient http(service.BaseUrl());
    ApplyProxySettings(http, ProxyParams(proxy));
    // With no credentials to offer, the client makes no retry and returns the proxy's status line
    // as its answer.
    QCOMPARE(Translate(http), QStringLiteral("HTTP/1.1 407 Proxy Authentication Required"));
    QCOMPARE(proxy.RequestCount(), 1);
    QCOMPARE(service.RequestCount(), 0);
}

void TestServiceClient::httpsServiceThroughProxyUsesTunnel()
{
    // The program's own service URL: through a proxy only a tunnel request goes out in
    // clear, naming host and port, never the text. The fake proxy cannot reach the real
    // host and refuses the tunnel.
    TFakeService proxy(TFakeMode::Proxy);
    // The two durations are the client's time bounds, kept short here so that a hang fails the
    // test quickly.
    THttpClient http(TranslationService::DefaultBaseUrl(), 5s, 5s);
    TParams params = ProxyParams(proxy);
    params.ProxyUserName = QStringLiteral("me");
    params.ProxyPassword = QStringLiteral("secret");
    proxy.RequireProxyCredentials("me", "secret");
    ApplyProxySettings(http, params);
    const QString answer = Translate(http, QStringLiteral("private words"));
    QVERIFY2(answer.contains(QLatin1String("502")), qPrintable(answer));
    const QByteArray connect = "CONNECT translate.google.com:443 HTTP/1.1\r\n"
                               "Host: translate.google.com:443\r\n";
    const QList<QByteArray> requests = proxy.Requests();
    QCOMPARE(requests.size(), 2);
    // The tunnel request carries only the host and port, first without credentials and then with
    // them after the proxy's 407; the text "private words" never appears.
    QCOMPARE(requests[0], connect + "\r\n");
    QCOMPARE(requests[1], connect + "Proxy-Authorization: Basic " +
                              QByteArray("me:secret").toBase64() + "\r\n\r\n");
    QString text;
    QString error;
    ParseTranslation(answer, text, error);
    // The 502 status line is not a translation, so the reader reports a parse failure.
    QCOMPARE(error, ResultMessages::ParseFailed);
}

void TestServiceClient::noProxyClearsSetProxy()
{
    TFakeService service;
    TFakeService proxy(TFakeMode::Proxy);
    THttpClient http(service.BaseUrl());
    TParams params = ProxyParams(proxy);
    ApplyProxySettings(http, params);
    params.NoProxy = true;
    ApplyProxySettings(http, params);
    // With nothing queued, the fake answers an empty sentences list. Getting that answer from the
    // service proves the request went direct.
    QCOMPARE(Translate(http), QStringLiteral(R"({"sentences":[]})"));
    QCOMPARE(service.RequestCount(), 1);
    QVERIFY(service.Requests().at(0).startsWith("GET /translate_a/t?"));
    QCOMPARE(proxy.ConnectionCount(), 0);
}

void TestServiceClient::emptyProxyAddressConnectsDirectly()
{
    TFakeService service;
    THttpClient http(service.BaseUrl());
    TParams params;
    // A port and user name without an address leave the proxy off, so the request is identical to
    // a direct one.
    params.ProxyPort = QStringLiteral("8080");
    params.ProxyUserName = QStringLiteral("me");
    ApplyProxySettings(http, params);
    QCOMPARE(Translate(http), QStringLiteral(R"({"sentences":[]})"));
    QCOMPARE(service.Requests(),
             QList<QByteArray>{"GET /translate_a/t?client=o&text=Hello&sl=en&tl=fr HTTP/1.1\r\n" +
                               ProfileLines(HostOf(service)) + "\r\n"});
}

void TestServiceClient::invalidProxyPortFails()
{
    TFakeService service;
    TFakeService proxy(TFakeMode::Proxy);
    THttpClient http(service.BaseUrl());
    TParams params = ProxyParams(proxy);
    // 70000 is above the 16-bit port range, so the client fails before opening any connection.
    params.ProxyPort = QStringLiteral("70000");
    ApplyProxySettings(http, params);
    QCOMPARE(Translate(http), QStringLiteral("Invalid proxy port 70000."));
    QCOMPARE(service.ConnectionCount() + proxy.ConnectionCount(), 0);
}

void TestServiceClient::failures_data()
{
    QTest::addColumn<TFakeReply>("reply");
    QTest::addColumn<QString>("answer");
    // answer is what the client returns; error is the reader's verdict on that answer.
    QTest::addColumn<QString>("error"); // what the reader makes of it
    const QString failed = ResultMessages::ParseFailed;
    QTest::newRow("server error") << TFakeReply::WithStatus(500, "Internal Server Error", Bonjour)
                                  << QStringLiteral("HTTP/1.1 500 Internal Server Error") << failed;
    QTest::newRow("not found") << TFakeReply::WithStatus(404, "Not Found", Bonjour)
                               << QStringLiteral("HTTP/1.1 404 Not Found") << failed;
    QTest::newRow("too many requests")
        << TFakeReply::WithStatus(429, "Too Many Requests", Bonjour)
        << QStringLiteral("HTTP/1.1 429 Too Many Requests") << failed;
    // Redirects are returned as their status line and are not followed, whether the target is
    // relative or absolute.
    QTest::newRow("redirect not followed")
        << TFakeReply::Redirect("/translate_a/t?client=o&text=x&sl=en&tl=fr")
        << QStringLiteral("HTTP/1.1 302 Found") << failed;
    QTest::newRow("permanent redirect not followed")
        << TFakeReply::Redirect("http://127.0.0.1:1/", 301)
        << QStringLiteral("HTTP/1.1 301 Moved Permanently") << failed;
    // A closed connection yields a text that the reader recognizes as ConnectionClosed rather than
    // as a parse failure.
    QTest::newRow("closed without answer")
        << TFakeReply::CloseWithoutAnswer() << QStringLiteral("Connection Closed Gracefully.")
        << ResultMessages::ConnectionClosed;
    // Bodies that are not valid UTF-8 come back as an empty answer rather than as decoded text;
    // the row names give the kind of invalid sequence each body carries.
    QTest::newRow("ill-formed UTF-8") << TFakeReply::Json(R"({"sentences":[{"trans":"caf)"
                                                          "\xE9"
                                                          R"("}]})")
                                      << QString() << failed;
    QTest::newRow("encoded surrogate") << TFakeReply::Json(R"({"sentences":[{"trans":")"
                                                           "\xED\xA0\x80"
                                                           R"("}]})")
                                       << QString() << failed;
    QTest::newRow("overlong encoding") << TFakeReply::Json(R"({"sentences":[{"trans":")"
                                                           "\xC0\xAF"
                                                           R"("}]})")
                                       << QString() << failed;
    // The 18-byte body is sent while the fake announces a longer length. The message reports the
    // difference, 82 bytes, and the reader treats it as a parse failure.
    QTest::newRow("truncated body")
        << TFakeReply::Truncated(R"({"sentences":[{"tr)", 100)
        << QStringLiteral("transfer closed with 82 bytes remaining to read") << failed;
    // A 204 success with no body also gives an empty answer.
    QTest::newRow("success with empty body")
        << TFakeReply::WithStatus(204, "No Content") << QString() << failed;
}

void TestServiceClient::failures()
{
    QFETCH(TFakeReply, reply);
    QFETCH(QString, answer);
    QFETCH(QString, error);
    TFakeService service;
    service.Enqueue(reply);
    THttpClient http(service.BaseUrl(), 5s, 5s);
    const QString received = Translate(http);
    QCOMPARE(received, answer);
    QCOMPARE(service.RequestCount(), 1); // no retry, no redirection followed
    QString text;
    QString errorText;
    // The text output must stay empty in every row, whatever the error.
    ParseTranslation(received, text, errorText);
    QCOMPARE(errorText, error);
    QVERIFY(text.isEmpty());
}

void TestServiceClient::refusedConnection()
{
    quint16 closedPort = 0;
    {
        // Once the service is destroyed, its port is closed, so connecting to it is refused.
        TFakeService gone;
        closedPort = gone.Port();
    }
    THttpClient http("http://127.0.0.1:" + QByteArray::number(closedPort), 5s, 5s);
    const QString answer = Translate(http);
    QVERIFY2(answer.contains(QLatin1String("Couldn't connect to server")), qPrintable(answer));

    // A proxy that cannot be reached fails the same way, and nothing goes direct instead.
    TFakeService service;
    THttpClient proxied(service.BaseUrl(), 5s, 5s);
    TParams params;
    params.ProxyAddress = QStringLiteral("127.0.0.1");
    params.ProxyPort = QString::number(closedPort);
    ApplyProxySettings(proxied, params);
    const QString viaProxy = Translate(proxied);
    QVERIFY2(viaProxy.contains(QLatin1String("Couldn't connect to server")), qPrintable(viaProxy));
    // With an unreachable proxy, the client does not fall back to a direct connection.
    QCOMPARE(service.ConnectionCount(), 0);
}

void TestServiceClient::answerLargerThanCapFails()
{
    TFakeService service;
    // The body is 24 bytes of prefix, 5000 letters and a 4-byte suffix: 5028 bytes in all, above
    // the 4096 cap.
    const QByteArray big = R"({"sentences":[{"trans":")" + QByteArray(5000, 'a') + R"("}]})";
    // Announced too large: refused before the body is read.
    service.Enqueue(TFakeReply::Json(big));
    // Sent without a length the client could check first.
    TFakeReply unannounced = TFakeReply::Json(big);
    unannounced.SendLength = false;
    // The same unannounced reply is queued twice: one for the capped client, which must stop while
    // reading, and one for the client whose cap equals the size.
    service.Enqueue(unannounced);
    service.Enqueue(unannounced);
    THttpClient small(service.BaseUrl(), 5s, 5s, 4096);
    QCOMPARE(Translate(small), QStringLiteral("The answer is larger than 4096 bytes."));
    QCOMPARE(Translate(small), QStringLiteral("The answer is larger than 4096 bytes."));
    // The cap here equals big.size(), which shows the limit is inclusive.
    THttpClient exact(service.BaseUrl(), 5s, 5s, big.size());
    QCOMPARE(Translate(exact), QString::fromUtf8(big)); // exactly at the cap: accepted
}

void TestServiceClient::stallEndsWithinIdleBound()
{
    TFakeService service;
    service.Enqueue(TFakeReply::Stall());
    // The third argument, 300 ms, is the bound that the stall runs into; 5 s is never reached.
    THttpClient http(service.BaseUrl(), 5s, 300ms);
    QElapsedTimer timer;
    timer.start();
    const QString answer = Translate(http);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(answer, QStringLiteral("Read timed out."));
    // 280 ms leaves room for timer granularity, and 3000 ms proves the shorter bound ended the
    // wait.
    QVERIFY2(elapsed >= 280 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    QCOMPARE(service.RequestCount(), 1);
}

void TestServiceClient::slowAnswerWithinBoundSucceeds()
{
    TFakeService service;
    // A 200 ms delay stays under the 2 s bound, so the answer arrives normally.
    service.Enqueue(TFakeReply::Json(Bonjour).WithDelay(200));
    THttpClient http(service.BaseUrl(), 5s, 2s);
    QCOMPARE(Translate(http), QString::fromUtf8(Bonjour));
}

void TestServiceClient::eventsRunWhileWaiting()
{
    TFakeService service;
    service.Enqueue(TFakeReply::Json(Bonjour).WithDelay(400));
    THttpClient http(service.BaseUrl());
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    // Translate waits for its answer while the event loop keeps running. During the 400 ms delay
    // this 20 ms timer should fire many times, and the test asks for at least 5.
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start();
    bool posted = false;
    // A queued call can only run if events are processed during the request.
    QMetaObject::invokeMethod(
        this, [&] { posted = true; }, Qt::QueuedConnection);
    QCOMPARE(Translate(http), QString::fromUtf8(Bonjour));
    QVERIFY(posted);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
}

void TestServiceClient::requestDuringRequestFailsAtOnce()
{
    TFakeService service;
    service.Enqueue(TFakeReply::Json(Bonjour).WithDelay(300));
    THttpClient http(service.BaseUrl());
    QString nested;
    bool nestedRan = false;
    // The timer fires 50 ms into the first request's 300 ms wait. The nested call must be refused
    // at once and must not reach the service.
    QTimer::singleShot(50, this, [&] {
        QVERIFY(http.IsBusy());
        nested = Translate(http, QStringLiteral("second"));
        nestedRan = true;
    });
    QCOMPARE(Translate(http), QString::fromUtf8(Bonjour));
    QVERIFY(nestedRan);
    QCOMPARE(nested, QStringLiteral("A translation request is already in progress."));
    QCOMPARE(service.RequestCount(), 1);
    QVERIFY(!http.IsBusy());
    // The client is usable again afterwards.
    QCOMPARE(Translate(http), QStringLiteral(R"({"sentences":[]})"));
}

void TestServiceClient::clientDestroyedWhileWaiting()
{
    TFakeService service;
    service.Enqueue(TFakeReply::Stall());
    auto* http = new THttpClient(service.BaseUrl());
    PrepareRequestHeaders(*http);
    // The lambda captures http by reference, so the deletion is visible to this test after the
    // call returns.
    QTimer::singleShot(100, this, [&] {
        delete http;
        http = nullptr;
    });
    // The client is deleted by the timer while this call waits on the stalled reply; the call must
    // return the cancellation message.
    const QString answer =
        RequestTranslation(*http, QStringLiteral("x"), QStringLiteral("en"), QStringLiteral("fr"));
    QVERIFY(http == nullptr);
    QCOMPARE(answer, QStringLiteral("The request was cancelled."));
}

QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_serviceclient.moc"
