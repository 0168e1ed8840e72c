// The LibreTranslate engine and the check of a server's languages, against a fake server.
#include "EngineRegistry.h"
#include "FakeJsonServices.h"
#include "LibreTranslateCheck.h"
#include "LibreTranslateEngine.h"
#include "TestTexts.h"
#include "TextTranslator.h"

#include <QSysInfo>
#include <QTest>
#include <map>

using namespace std::chrono_literals;

namespace {

// These are the two directions the tests send. FrenchToEnglish is used to check the source and
// target fields of the body.
const TLanguagePair EnglishToFrench{QStringLiteral("en"), QStringLiteral("fr")};
const TLanguagePair FrenchToEnglish{QStringLiteral("fr"), QStringLiteral("en")};

// Bundles a fake LibreTranslate server, a client aimed at it and an engine built from settings.
// The service is declared before http, and members initialise in declaration order, so the
// constructor's initialiser list can already read service.BaseUrl().
struct TRun
{
    TFakeService service;
    THttpClient http;
    std::unique_ptr<TEngine> engine;

    // A null address means the fake server's own URL. The check is isNull rather than isEmpty, so
    // a caller can pass an empty but non-null address, like the "none" row of
    // unusableAddressSendsNothing, and it reaches the engine as given.
    explicit TRun(const TFakeLibreTranslate& server = {}, const QString& key = {},
                  const QString& address = {})
        : http(service.BaseUrl(), 5s, 400ms)
    {
        // The route answers like a LibreTranslate server set up by the given TFakeLibreTranslate.
        // A test may replace it afterwards through run.service.
        service.SetRoute(LibreTranslateRoute(server));
        TEngineSettings settings;
        settings.Id = EngineIds::LibreTranslate;
        settings.ServerAddress =
            address.isNull() ? QString::fromLatin1(service.BaseUrl()) : address;
        settings.ServerKey = key;
        engine = MakeEngine(settings);
    }

    TTranslationResult Translate(const QString& text,
                                 const TLanguagePair& languages = EnglishToFrench)
    {
        // Goes through TranslateText, the same path the program takes, so splitting and the
        // joining of chunks are exercised too.
        return TranslateText(http, *engine, text, languages);
    }
};

// Builds an HTTP answer by hand so that ReadServerLanguages can be fed without a network. For
// example, status 403 gives the line "HTTP/1.1 403 " followed by FakeReasonOf(403).
THttpAnswer Answer(int status, const QByteArray& body)
{
    THttpAnswer answer;
    answer.Status = status;
    answer.StatusLine = "HTTP/1.1 " + QByteArray::number(status) + ' ' + FakeReasonOf(status);
    answer.Body = body;
    return answer;
}

} // namespace

class TestLibreTranslateEngine : public QObject
{
    Q_OBJECT
private slots:
    void requestOnTheWire();
    void keyGoesInTheBody();
    void frenchToEnglish();
    void longTextIsSeveralRequests();
    void serverWithASmallerLimit();
    void stallingOrFailingChunkFailsTheWhole_data();
    void stallingOrFailingChunkFailsTheWhole();
    void refusals_data();
    void refusals();
    void invalidKeyShowsTheServersWords();
    void addressWithAPath();
    void addresses_data();
    void addresses();
    void unencryptedRemoteAddress_data();
    void unencryptedRemoteAddress();
    void unusableAddressSendsNothing_data();
    void unusableAddressSendsNothing();
    void checkFindsEnglishAndFrench();
    void checkReadsLanguageLists_data();
    void checkReadsLanguageLists();
    void checkOfAnUnreachableServer();
    void checkOfAnUnusableAddressSendsNothing();
    void goesThroughTheProxy();
};

void TestLibreTranslateEngine::requestOnTheWire()
{
    TRun run;
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY2(result.Ok(), qPrintable(result.Ok() ? QString() : result.Failure().Detail));
    QCOMPARE(result.Text(), QStringLiteral("Bonjour"));
    QCOMPARE(run.service.RequestCount(), 1);
    const QByteArray request = run.service.Requests().at(0);
    QVERIFY(request.startsWith("POST /translate HTTP/1.1\r\n"));
    QCOMPARE(FakeRequest::Header(request, "Host"), run.service.BaseUrl().mid(7));
    QCOMPARE(FakeRequest::Header(request, "Content-Type"), QByteArray("application/json"));
    // The body is compared byte for byte, so the field order and the "format":"text" field are
    // part of what this test holds.
    QCOMPARE(FakeRequest::Body(request),
             QByteArray(R"({"q":"Hello","source":"en","target":"fr","format":"text"})"));
}

void TestLibreTranslateEngine::keyGoesInTheBody()
{
    // The key the engine gets has blanks around it, but the server only accepts it trimmed, so
    // this also checks the trimming.
    TRun run(TFakeLibreTranslate{"s3cret-key"}, QStringLiteral(" s3cret-key "));
    QVERIFY(run.Translate(QStringLiteral("Hello")).Ok());
    const QByteArray request = run.service.Requests().at(0);
    QCOMPARE(FakeRequest::JsonBody(request).value(QLatin1String("api_key")).toString(),
             QStringLiteral("s3cret-key"));
    // Everything before the first blank line is the request line and headers, so the key must
    // travel only in the JSON body.
    QVERIFY(!request.left(request.indexOf("\r\n\r\n")).contains("s3cret"));
}

void TestLibreTranslateEngine::frenchToEnglish()
{
    TRun run;
    const TTranslationResult result =
        run.Translate(QStringLiteral("Bonjour\nmonde"), FrenchToEnglish);
    QVERIFY(result.Ok());
    // The fake's reply for this text comes back unaltered, newline included.
    QCOMPARE(result.Text(), QStringLiteral("BONJOUR\nMONDE")); // exactly as the server sent it
    const QJsonObject body = FakeRequest::JsonBody(run.service.Requests().at(0));
    QCOMPARE(body.value(QLatin1String("source")).toString(), QStringLiteral("fr"));
    QCOMPARE(body.value(QLatin1String("target")).toString(), QStringLiteral("en"));
    QCOMPARE(body.value(QLatin1String("q")).toString(), QStringLiteral("Bonjour\nmonde"));
}

void TestLibreTranslateEngine::longTextIsSeveralRequests()
{
    TRun run;
    // Keep-alive lets the client reuse connections, which the ConnectionCount check at the end
    // relies on.
    run.service.SetKeepAlive(true);
    // Sixteen paragraphs of about 900 characters each make more than 14000 characters, too many
    // for one request, so at least three chunks go out.
    const QString text = WordParagraphs(16, 900);
    QVERIFY(text.size() > 14000);
    const TTranslationResult result = run.Translate(text);
    QVERIFY2(result.Ok(), qPrintable(result.Ok() ? QString() : result.Failure().Detail));
    const QList<QByteArray> requests = run.service.Requests();
    QVERIFY(requests.size() >= 3);
    // Up to four go out at once and arrive in any order: put them in the text's order by the
    // number of their first paragraph.
    std::map<int, QString> sentByFirst;
    for (const QByteArray& request : requests) {
        const QString q = FakeRequest::JsonBody(request).value(QLatin1String("q")).toString();
        QVERIFY(q.size() <= LibreTranslateService::MaxCharacters);
        // Each chunk must start at a paragraph's first word and end at its final full stop, so the
        // splits fall between paragraphs, never inside one.
        QVERIFY(q.startsWith(QLatin1String("Paragraph ")) && q.endsWith(QLatin1Char('.')));
        // The second word of a chunk is its first paragraph's number with a full stop, e.g. "9."
        // becomes 9. The std::map then keeps the chunks in ascending order of that number.
        sentByFirst[q.section(QLatin1Char(' '), 1, 1).chopped(1).toInt()] = q;
    }
    QStringList sent;
    for (const auto& entry : sentByFirst)
        sent.append(entry.second);
    // Joined with blank lines, the chunks must rebuild the text exactly, which proves nothing was
    // dropped, repeated or reordered when the text was split.
    QCOMPARE(sent.join(QStringLiteral("\n\n")), text);
    QCOMPARE(result.Text(), FakeTranslation(text));
    // More than MaxInFlight connections would mean the client opened a new connection instead of
    // reusing one.
    QVERIFY(run.service.ConnectionCount() <= THttpClient::MaxInFlight); // kept connections
}

void TestLibreTranslateEngine::serverWithASmallerLimit()
{
    TFakeLibreTranslate server;
    // This limit is below the engine's own chunk size, so a 3000-character paragraph goes out
    // whole and the server refuses it.
    server.CharLimit = 2000;
    TRun run(server);
    const QString text = WordParagraphs(1, 3000);
    const TTranslationResult result = run.Translate(text);
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::TooLong);
    QCOMPARE(result.Failure().HttpStatus, 400);
    // The reason carries the server's own message, here with the text's real length in place of
    // %1.
    QCOMPARE(
        result.Failure().Reason,
        QStringLiteral("Invalid request: request (%1) exceeds text limit (2000)").arg(text.size()));
}

void TestLibreTranslateEngine::stallingOrFailingChunkFailsTheWhole_data()
{
    QTest::addColumn<TFakeReply>("reply");
    QTest::addColumn<int>("kind");
    // The kind is carried as an int and compared by name in the test, so a mismatch prints
    // readable kind names.
    QTest::newRow("stalls") << TFakeReply::Stall() << int(TFailureKind::TimedOut);
    QTest::newRow("fails") << LibreTranslateError(500, QStringLiteral("Cannot translate text"))
                           << int(TFailureKind::ServerError);
}

void TestLibreTranslateEngine::stallingOrFailingChunkFailsTheWhole()
{
    QFETCH(TFakeReply, reply);
    QFETCH(int, kind);
    TRun run;
    // The test keeps the normal route so that every chunk but one is answered as usual.
    const TFakeRoute server = LibreTranslateRoute();
    // The others are answered first, so the failure is not a race with them.
    run.service.SetRoute([server, reply](const QByteArray& request) {
        const QString q = FakeRequest::JsonBody(request).value(QLatin1String("q")).toString();
        // Only the chunk holding paragraph 9 gets the reply under test, 200 ms late. The copy is
        // made because reply is captured const.
        return q.contains(QLatin1String("Paragraph 9.")) ? TFakeReply(reply).WithDelay(200)
                                                         : server(request);
    });
    const TTranslationResult result = run.Translate(WordParagraphs(16, 900));
    QVERIFY(!result.Ok());
    QCOMPARE(FailureKindName(result.Failure().Kind), FailureKindName(TFailureKind(kind)));
    // A failed chunk leaves no partial translation: the whole text fails.
    QCOMPARE(result.Text(), QString());
    QVERIFY(run.service.RequestCount() > 1);
    // Once the failure is returned, the client has no request left waiting and is idle, so the
    // other chunks were not left running.
    QCOMPARE(run.http.PendingCount(), 0);
    QVERIFY(!run.http.IsBusy());
}

void TestLibreTranslateEngine::refusals_data()
{
    QTest::addColumn<TFakeReply>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char* name, const TFakeReply& reply, TFailureKind kind, int status,
                        const QString& reason) {
        QTest::newRow(name) << reply << int(kind) << status << reason;
    };
    // The same status can map to different kinds by the server's words. At 400, an unsupported
    // language is BadStatus, a key request is KeyRefused and an exceeded limit is TooLong. At 403,
    // an invalid key is KeyRefused and a ban is Refused.
    row("400 unsupported language", LibreTranslateError(400, QStringLiteral("fr is not supported")),
        TFailureKind::BadStatus, 400, QStringLiteral("fr is not supported"));
    row("400 a key is needed",
        LibreTranslateError(400,
                            QStringLiteral("Please contact the server operator to get an API key")),
        TFailureKind::KeyRefused, 400,
        QStringLiteral("Please contact the server operator to get an API key"));
    row("400 over the server's limit",
        LibreTranslateError(
            400, QStringLiteral("Invalid request: request (6000) exceeds text limit (5000)")),
        TFailureKind::TooLong, 400,
        QStringLiteral("Invalid request: request (6000) exceeds text limit (5000)"));
    row("403 invalid key", LibreTranslateError(403, QStringLiteral("Invalid API key")),
        TFailureKind::KeyRefused, 403, QStringLiteral("Invalid API key"));
    row("403 banned",
        LibreTranslateError(403, QStringLiteral("Too many request limits violations")),
        TFailureKind::Refused, 403, QStringLiteral("Too many request limits violations"));
    row("429 slow down", LibreTranslateError(429, QStringLiteral("Slowdown: 30 per 1 minute")),
        TFailureKind::RateLimited, 429, QStringLiteral("Slowdown: 30 per 1 minute"));
    // When a proxy answers with a non-JSON page, the reason falls back to the words of the status
    // line.
    row("413 from a proxy in front", TFakeReply::WithStatus(413, "Payload Too Large", "<html/>"),
        TFailureKind::TooLong, 413, QStringLiteral("Payload Too Large"));
    // The line break inside the server's message becomes a space in the reason.
    row("500 with the server's words",
        LibreTranslateError(500, QStringLiteral("Cannot translate text: model\nmissing")),
        TFailureKind::ServerError, 500, QStringLiteral("Cannot translate text: model missing"));
    row("502 from a proxy in front", TFakeReply::WithStatus(502, "Bad Gateway", "unusual traffic"),
        TFailureKind::ServerError, 502, QStringLiteral("Bad Gateway"));
    row("404 no such server", TFakeReply::WithStatus(404, "Not Found", "<html/>"),
        TFailureKind::BadStatus, 404, QStringLiteral("Not Found"));
    // For these unreadable or broken answers the expected HttpStatus is 0 and the reason is empty.
    // The Detail must still be filled, as the test checks.
    row("not JSON", TFakeReply::Json("Bonjour"), TFailureKind::Unreadable, 0, QString());
    row("no translated text", TFakeReply::Json(R"({"detectedLanguage":{}})"),
        TFailureKind::Unreadable, 0, QString());
    row("translated text not text", TFakeReply::Json(R"({"translatedText":null})"),
        TFailureKind::Unreadable, 0, QString());
    row("a list for one text", TFakeReply::Json(R"({"translatedText":["a","b"]})"),
        TFailureKind::Unreadable, 0, QString());
    row("closed without answer", TFakeReply::CloseWithoutAnswer(), TFailureKind::Closed, 0,
        QString());
    row("silence", TFakeReply::Stall(), TFailureKind::TimedOut, 0, QString());
}

void TestLibreTranslateEngine::refusals()
{
    QFETCH(TFakeReply, reply);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, reason);
    TRun run;
    // Clearing the route makes every request get the default reply under test.
    run.service.SetRoute({});
    run.service.SetDefaultReply(reply);
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(FailureKindName(result.Failure().Kind), FailureKindName(TFailureKind(kind)));
    QCOMPARE(result.Failure().HttpStatus, status);
    QCOMPARE(result.Failure().Reason, reason);
    QVERIFY(!result.Failure().Detail.isEmpty());
    // Exactly one request shows that no refusal or failure here is retried.
    QCOMPARE(run.service.RequestCount(), 1);
}

void TestLibreTranslateEngine::invalidKeyShowsTheServersWords()
{
    TRun run(TFakeLibreTranslate{"right-key"}, QStringLiteral("wrong-key-51ab"));
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::KeyRefused);
    QCOMPARE(result.Failure().HttpStatus, 403);
    QCOMPARE(result.Failure().Reason, QStringLiteral("Invalid API key"));
    // Neither the Detail nor, as the second half shows, the Reason may repeat the key the user
    // typed.
    QVERIFY(!result.Failure().Detail.contains(QLatin1String("wrong-key")));
    // A server that repeats the key it was given does not get it shown.
    TRun echo({}, QStringLiteral("wrong-key-51ab"));
    echo.service.Enqueue(
        LibreTranslateError(403, QStringLiteral("Invalid API key: wrong-key-51ab")));
    const TTranslationResult echoed = echo.Translate(QStringLiteral("Hello"));
    // The key quoted back in the server's message is replaced by an ellipsis, while the rest of
    // its words stay.
    QCOMPARE(echoed.Failure().Reason, QStringLiteral("Invalid API key: …"));
}

void TestLibreTranslateEngine::addressWithAPath()
{
    TFakeService service;
    service.Enqueue(LibreTranslateAnswer(QStringLiteral("Bonjour")));
    TEngineSettings settings;
    settings.Id = EngineIds::LibreTranslate;
    // The trailing slash of "/libre/" is dropped before "/translate" is appended, as the request
    // line below shows.
    settings.ServerAddress = QString::fromLatin1(service.BaseUrl()) + QStringLiteral("/libre/");
    THttpClient http(service.BaseUrl());
    const auto engine = MakeEngine(settings);
    QVERIFY(TranslateText(http, *engine, QStringLiteral("Hello"), EnglishToFrench).Ok());
    QVERIFY(service.Requests().at(0).startsWith("POST /libre/translate HTTP/1.1\r\n"));
}

void TestLibreTranslateEngine::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("base");
    // ServerBaseUrl trims blanks, drops trailing slashes and lowercases the scheme. It returns an
    // empty QByteArray for anything unusable: no scheme, a bare host, another scheme, no host, a
    // query, an empty string or a blank inside.
    QTest::newRow("local") << "http://localhost:5000" << QByteArray("http://localhost:5000");
    QTest::newRow("trailing slashes")
        << " http://localhost:5000// " << QByteArray("http://localhost:5000");
    QTest::newRow("https with a path") << "https://translate.example.org/libre/"
                                       << QByteArray("https://translate.example.org/libre");
    QTest::newRow("upper-case scheme")
        << "HTTPS://translate.example.org" << QByteArray("https://translate.example.org");
    QTest::newRow("IPv6") << "http://[::1]:5000" << QByteArray("http://[::1]:5000");
    QTest::newRow("no scheme") << "localhost:5000" << QByteArray();
    QTest::newRow("bare host") << "translate.example.org" << QByteArray();
    QTest::newRow("other scheme") << "ftp://translate.example.org" << QByteArray();
    QTest::newRow("no host") << "http://" << QByteArray();
    QTest::newRow("query") << "http://localhost:5000/?x=1" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("blank inside") << "http://local host:5000" << QByteArray();
}

void TestLibreTranslateEngine::addresses()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, base);
    QCOMPARE(ServerBaseUrl(address), base);
}

void TestLibreTranslateEngine::unencryptedRemoteAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("warned");
    // Only plain http to a host outside this machine is warned about. Loopback names, any
    // 127.x.x.x address, ::1 and the machine's own host name are not, and neither is https or an
    // empty address.
    QTest::newRow("localhost") << "http://localhost:5000" << false;
    QTest::newRow("LOCALHOST") << "http://LOCALHOST:5000" << false;
    QTest::newRow("a .localhost name") << "http://libre.localhost" << false;
    QTest::newRow("127.0.0.1") << "http://127.0.0.1:5000" << false;
    QTest::newRow("127.1.2.3") << "http://127.1.2.3" << false;
    QTest::newRow("::1") << "http://[::1]:5000" << false;
    QTest::newRow("this machine's name")
        << QStringLiteral("http://%1:5000").arg(QSysInfo::machineHostName()) << false;
    QTest::newRow("https remote") << "https://translate.example.org" << false;
    QTest::newRow("http remote") << "http://translate.example.org" << true;
    QTest::newRow("http on the local network") << "http://192.168.1.20:5000" << true;
    QTest::newRow("http to 127 in a name") << "http://127.0.0.1.example.org" << true;
    QTest::newRow("empty") << "" << false;
}

void TestLibreTranslateEngine::unencryptedRemoteAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, warned);
    QCOMPARE(IsUnencryptedRemoteAddress(address), warned);
}

void TestLibreTranslateEngine::unusableAddressSendsNothing_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("detail");
    QTest::newRow("none") << "" << QStringLiteral("No server address is set.");
    QTest::newRow("no scheme")
        << "localhost:5000"
        << QStringLiteral("The server address is not an http:// or https:// address of a server.");
}

void TestLibreTranslateEngine::unusableAddressSendsNothing()
{
    QFETCH(QString, address);
    QFETCH(QString, detail);
    // The empty string here is not null, so TRun passes it through instead of using the fake
    // server's address.
    TRun run({}, {}, address);
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::Misconfigured);
    QCOMPARE(result.Failure().Detail, detail);
    // The address is rejected before any connection is made, with a Detail worded for each case.
    QCOMPARE(run.service.RequestCount(), 0);
}

void TestLibreTranslateEngine::checkFindsEnglishAndFrench()
{
    TFakeService service;
    service.SetRoute(LibreTranslateRoute());
    THttpClient http(service.BaseUrl());
    // The check is given a key, but the languages request must not carry it.
    const TServerLanguagesCheck check = CheckServerLanguages(
        http, TLibreTranslateOptions{QString::fromLatin1(service.BaseUrl()), QStringLiteral("k")});
    QVERIFY(check.Ok());
    QVERIFY(check.Languages.OffersEnglishFrench());
    QCOMPARE(check.Languages.Codes, (QStringList{QStringLiteral("en"), QStringLiteral("fr")}));
    QCOMPARE(service.RequestCount(), 1);
    const QByteArray request = service.Requests().at(0);
    QVERIFY(request.startsWith("GET /languages HTTP/1.1\r\n"));
    // The request must have no body beginning with the key and no api_key field anywhere.
    QVERIFY(!request.contains("\r\n\r\nk") && !request.contains("api_key"));
}

void TestLibreTranslateEngine::checkReadsLanguageLists_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("toFrench");
    QTest::addColumn<bool>("toEnglish");
    QTest::newRow("both ways") << 200 << LibreTranslateEnglishFrench << true << true << true;
    // English lists French as a target but French lists only German, so only the English to French
    // direction holds.
    QTest::newRow("English to French only")
        << 200
        << QByteArray(R"([{"code":"en","targets":["fr"]},{"code":"fr","targets":["de"]},)"
                      R"({"code":"de","targets":["fr"]}])")
        << true << true << false;
    QTest::newRow("no French") << 200
                               << QByteArray(R"([{"code":"en","targets":["de"]},)"
                                             R"({"code":"de","targets":["en"]}])")
                               << true << false << false;
    // Without "targets" lists, both directions count as offered once both codes are present.
    QTest::newRow("an older server without targets")
        << 200 << QByteArray(R"([{"code":"en","name":"English"},{"code":"fr","name":"French"}])")
        << true << true << true;
    // Codes match whatever their case and region, so "EN-us" counts as en and "fr-FR" as fr.
    QTest::newRow("regional codes")
        << 200
        << QByteArray(R"([{"code":"EN-us","targets":["fr-FR"]},{"code":"fr","targets":["en"]}])")
        << true << true << true;
    // An empty list is a readable answer that offers neither direction. An entry without a code,
    // by contrast, makes the whole list unreadable.
    QTest::newRow("empty list") << 200 << QByteArray("[]") << true << false << false;
    QTest::newRow("not a list") << 200 << QByteArray(R"({"code":"en"})") << false << false << false;
    QTest::newRow("a language without code")
        << 200 << QByteArray(R"([{"name":"English"}])") << false << false << false;
    QTest::newRow("not JSON") << 200 << QByteArray("<html/>") << false << false << false;
    QTest::newRow("refused") << 403 << QByteArray(R"({"error":"Banned"})") << false << false
                             << false;
}

void TestLibreTranslateEngine::checkReadsLanguageLists()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(bool, toFrench);
    QFETCH(bool, toEnglish);
    const TServerLanguagesCheck check = ReadServerLanguages(Answer(status, body));
    QCOMPARE(check.Ok(), ok);
    QCOMPARE(check.Languages.EnglishToFrench, toFrench);
    QCOMPARE(check.Languages.FrenchToEnglish, toEnglish);
    // A 403 must give Refused with the server's error text. Any other failed row must give
    // Unreadable.
    if (status == 403) {
        QCOMPARE(check.Failure->Kind, TFailureKind::Refused);
        QCOMPARE(check.Failure->Reason, QStringLiteral("Banned"));
    } else if (!ok) {
        QCOMPARE(check.Failure->Kind, TFailureKind::Unreadable);
    }
}

void TestLibreTranslateEngine::checkOfAnUnreachableServer()
{
    QByteArray url;
    {
        // The fake server is destroyed at the end of this block, which leaves an address with
        // nothing listening on it.
        TFakeService gone;
        url = gone.BaseUrl();
    }
    THttpClient http(url, 5s, 5s);
    const TServerLanguagesCheck check =
        CheckServerLanguages(http, TLibreTranslateOptions{QString::fromLatin1(url), {}});
    QVERIFY(!check.Ok());
    QCOMPARE(check.Failure->Kind, TFailureKind::Unreachable);
}

void TestLibreTranslateEngine::checkOfAnUnusableAddressSendsNothing()
{
    // A default client is enough, since an address without a scheme fails before any connection is
    // tried.
    THttpClient http;
    const TServerLanguagesCheck check =
        CheckServerLanguages(http, TLibreTranslateOptions{QStringLiteral("localhost:5000"), {}});
    QVERIFY(!check.Ok());
    QCOMPARE(check.Failure->Kind, TFailureKind::Misconfigured);
}

void TestLibreTranslateEngine::goesThroughTheProxy()
{
    TRun run;
    TFakeService proxy(TFakeMode::Proxy);
    run.http.Proxy.Server = QStringLiteral("127.0.0.1");
    run.http.Proxy.Port = proxy.Port();
    QVERIFY(run.Translate(QStringLiteral("Hello")).Ok());
    QCOMPARE(proxy.RequestCount(), 1);
    // Through a proxy the request line carries the absolute URL of the server, not just the path.
    QVERIFY(proxy.Requests().at(0).startsWith("POST " + run.service.BaseUrl() +
                                              "/translate HTTP/1.1\r\n"));
    // The proxy forwards the request, so the real server still sees it exactly once.
    QCOMPARE(run.service.RequestCount(), 1); // forwarded by the proxy
}

QTEST_GUILESS_MAIN(TestLibreTranslateEngine)
#include "tst_libretranslateengine.moc"
