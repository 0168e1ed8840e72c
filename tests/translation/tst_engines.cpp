// Every engine through the same contract, against the fake service.
#include "EngineRegistry.h"
#include "FakeJsonServices.h"
#include "FakeModelServer.h"
#include "FakeService.h"
#include "TextTranslator.h"

#include <QJsonArray>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// The language pair of every translation here; the fake routes answer "Hello" in it with
// "Bonjour", as shortTextIsOneRequest checks.
const TLanguagePair EnglishToFrench{QStringLiteral("en"), QStringLiteral("fr")};

// Paragraphs of sentences, numbered so that their order shows.
QString Paragraphs(int count, int sentencesEach)
{
    // Builds count paragraphs of sentencesEach numbered sentences. For example, Paragraphs(2, 1)
    // gives "Paragraph 0 sentence 0 says something.\r\n\r\nParagraph 1 sentence 0 says
    // something.". A sentence with one-digit numbers is 39 characters with its trailing space, so
    // 20 of them make a paragraph of 789 characters after trimming.
    QStringList paragraphs;
    for (int p = 0; p < count; ++p) {
        QString paragraph;
        for (int s = 0; s < sentencesEach; ++s)
            paragraph += QStringLiteral("Paragraph %1 sentence %2 says something. ").arg(p).arg(s);
        // Trimming drops the last sentence's trailing space, so each paragraph ends with
        // "something." and has no space at either edge, which longTextIsSplitAndJoined relies on.
        paragraphs.append(paragraph.trimmed());
    }
    // A blank line in CRLF form separates paragraphs; longTextIsSplitAndJoined expects these
    // breaks back in the translation.
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

// The same key builds the DeepL route and fills the DeepL engine's settings, so the route accepts
// the engine's requests.
const QByteArray DeepLKey = "contract-key:fx";
const QString ModelName = QStringLiteral("llama3.2:latest");

// The texts a request carried, for any engine: DeepL's list of texts, LibreTranslate's q, a
// model server's user message, Google's q or text.
QStringList SentTexts(const QByteArray& request)
{
    // Tells the engines apart by exact path only. Google's paths begin with "/translate_a/" and do
    // not equal "/translate", so they fall through to the last case.
    const QByteArray path = FakeRequest::Path(request);
    // A DeepL request carries every piece as one JSON array, so several texts can come from one
    // request.
    if (path == "/v2/translate") {
        QStringList texts;
        for (const QJsonValue& text :
             FakeRequest::JsonBody(request).value(QLatin1String("text")).toArray())
            texts.append(text.toString());
        return texts;
    }
    if (path == "/translate")
        return {FakeRequest::JsonBody(request).value(QLatin1String("q")).toString()};
    // The text is the second message's content.
    if (path == "/v1/chat/completions")
        return {FakeRequest::JsonBody(request)
                    .value(QLatin1String("messages"))
                    .toArray()
                    .at(1)
                    .toObject()
                    .value(QLatin1String("content"))
                    .toString()};
    // The web engine posts q as a form value, while the classic one sends a GET with text in the
    // query (see shortTextIsOneRequest).
    return {FakeRequest::Method(request) == "POST" ? FakeRequest::FormValue(request, "q")
                                                   : FakeRequest::QueryValue(request, "text")};
}

// Joins a request's texts with line feeds so a route can look for a paragraph in any of them,
// whichever engine sent the request.
QString SentText(const QByteArray& request)
{
    return SentTexts(request).join(QLatin1Char('\n'));
}

// An engine of the contract, with its service at baseUrl.
TEngineSettings SettingsFor(const QString& engineId, const QByteArray& baseUrl)
{
    // Fills the fields of every engine, so any engine id finds its service at baseUrl. The empty
    // second field leaves the web engine with its own client, "at" in the tests below. The model
    // server gets "/v1" appended, which gives the "/v1/chat/completions" path that SentTexts
    // recognises.
    TEngineSettings settings{engineId, QString(), baseUrl};
    settings.DeepLKey = QString::fromLatin1(DeepLKey);
    settings.DeepLBaseUrl = baseUrl;
    settings.ServerAddress = QString::fromLatin1(baseUrl);
    settings.ModelServerAddress = QString::fromLatin1(baseUrl + "/v1");
    settings.ModelName = ModelName;
    return settings;
}

// The fake service's stand-in for an engine's service.
TFakeRoute RouteFor(const QString& engineId)
{
    // Any id other than the three keyed ones gets the Google route, which serves both Google
    // engines.
    if (engineId == EngineIds::DeepL)
        return DeepLRoute(DeepLKey);
    if (engineId == EngineIds::LibreTranslate)
        return LibreTranslateRoute();
    if (engineId == EngineIds::ModelServer)
        return ModelServerRoute();
    return GoogleRoute();
}

// One test's fixture: the fake service, the engine under test, the HTTP client and the progress
// reports. Members are built in declaration order, so service must stay first: the engine and http
// initialisers read its BaseUrl.
struct TRun
{
    TFakeService service;
    std::unique_ptr<TEngine> engine;
    THttpClient http;
    // Each (done, total) report of the progress callback, in the order they came.
    QList<QPair<int, int>> progress;

    explicit TRun(const QString& engineId)
        : engine(MakeEngine(SettingsFor(engineId, service.BaseUrl()))),
          http(service.BaseUrl(), 5s, 400ms)
    {
        // The route is set after construction, because the engine id picks it and service already
        // exists by then.
        service.SetRoute(RouteFor(engineId));
    }

    TTranslationResult Translate(const QString& text)
    {
        // Every translation in a TRun goes from English to French and records progress into this
        // fixture.
        return TranslateText(http, *engine, text, EnglishToFrench, [this](int done, int total) {
            progress.append({done, total});
        });
    }
};

} // namespace

// A data-driven Qt test. Most cases run once per engine through Engines(), failures has its own
// table, and the last three cases run once.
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
    // failures_data builds its own columns, because each row also carries the reply and the
    // expected failure.
    void failures_data();
    void failures();
    void unreachableService_data() { Engines(); }
    void unreachableService();
    void stallingChunkFailsTheWhole_data() { Engines(); }
    void stallingChunkFailsTheWhole();
    void failingChunkFailsTheWhole_data() { Engines(); }
    void failingChunkFailsTheWhole();
    // These three have no data function; they name their engine themselves.
    void webEngineTriesAnotherClientOnce();
    void webEngineClientFromSettings();
    void busyClientRefusesASecondTranslation();

private:
    // Adds the model server's rows to the table that failures_data has already given its columns,
    // so it may only be called after those columns exist.
    static void ModelServerFailures();
    // Adds one "engine" column and one row per engine, named by its id: five rows in all.
    static void Engines()
    {
        QTest::addColumn<QString>("engine");
        for (const QString& id : {EngineIds::GoogleClassic, EngineIds::GoogleWeb, EngineIds::DeepL,
                                  EngineIds::LibreTranslate, EngineIds::ModelServer})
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
    // Exactly one request: a short text is neither split nor retried.
    QCOMPARE(run.service.RequestCount(), 1);
    const QByteArray request = run.service.Requests().at(0);
    if (engine == EngineIds::GoogleClassic) {
        // The space after "tl=fr" checks that the query ends there.
        QVERIFY(request.startsWith("GET /translate_a/t?client=o&text=Hello&sl=en&tl=fr "));
    } else if (engine == EngineIds::GoogleWeb) {
        // The trailing "&" means more query parameters follow. The text travels in the form body
        // after the blank line that ends the headers.
        QVERIFY(request.startsWith("POST /translate_a/single?client=at&sl=en&tl=fr&dt=t&dj=1&"));
        QVERIFY(request.endsWith("\r\n\r\nq=Hello"));
    } else if (engine == EngineIds::DeepL) {
        QVERIFY(request.startsWith("POST /v2/translate HTTP/1.1\r\n"));
        QCOMPARE(SentTexts(request), QStringList{QStringLiteral("Hello")});
    } else if (engine == EngineIds::ModelServer) {
        QVERIFY(request.startsWith("POST /v1/chat/completions HTTP/1.1\r\n"));
        QCOMPARE(SentTexts(request), QStringList{QStringLiteral("Hello")});
    } else {
        QVERIFY(request.startsWith("POST /translate HTTP/1.1\r\n"));
        QCOMPARE(SentTexts(request), QStringList{QStringLiteral("Hello")});
    }
    // One report, one chunk done out of one.
    QCOMPARE(run.progress, (QList<QPair<int, int>>{{1, 1}}));
}

// Each engine gets an answer in its own shape that holds no text for the one piece sent. Google's
// answer is a JSON object with an empty sentences list.
void TestEngines::emptyAnswer()
{
    QFETCH(QString, engine);
    TRun run(engine);
    if (engine == EngineIds::DeepL)
        run.service.Enqueue(DeepLAnswer({QString()}));
    else if (engine == EngineIds::LibreTranslate)
        run.service.Enqueue(LibreTranslateAnswer(QString()));
    else if (engine == EngineIds::ModelServer)
        run.service.Enqueue(ModelServerStream({}));
    else
        run.service.Enqueue(TFakeReply::Json(R"({"sentences":[],"src":"en"})"));
    // A piece without text for a text that has some is a failure, never a silent gap.
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    // The failure leaves no partial text behind.
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::Unreadable);
    QCOMPARE(result.Text(), QString());
}

// A text too long for one piece must go in pieces that keep paragraphs whole and must come back in
// order.
void TestEngines::longTextIsSplitAndJoined()
{
    QFETCH(QString, engine);
    TRun run(engine);
    // 12,000 characters and more; paragraphs of about 900 characters.
    const QString text = Paragraphs(16, 20);
    // By the sizes in Paragraphs, ten paragraphs of 789 characters and six of 809, plus 15
    // separators of 4, make 12,804 characters.
    QVERIFY(text.size() > 12000);
    const TTranslationResult result = run.Translate(text);
    QVERIFY2(result.Ok(), qPrintable(result.Ok() ? QString() : result.Failure().Detail));
    const QList<QByteArray> requests = run.service.Requests();
    // Other engines send one piece per request. The classic engine is capped by a 2000-byte URL,
    // so it needs at least 8 requests; the others' limit of 4000 or 5000 characters per piece
    // needs at least 3 (12,804 / 5000 is about 2.6).
    if (engine == EngineIds::DeepL) // several texts of one request
        QCOMPARE(requests.size(), 1);
    else
        QVERIFY(requests.size() >= (engine == EngineIds::GoogleClassic ? 8 : 3));
    QStringList sent;
    for (const QByteArray& request : requests) {
        for (const QString& piece : SentTexts(request)) {
            if (engine == EngineIds::GoogleClassic) // the whole URL within 2000 bytes
                QVERIFY(run.service.BaseUrl().size() + request.indexOf(" HTTP/1.1") - 4 <= 2000);
            else if (engine == EngineIds::ModelServer)
                QVERIFY(piece.size() <= 4000);
            else
                QVERIFY(piece.size() <= 5000);
            // Pieces are collected in request order, and within a DeepL request in array order.
            sent.append(piece);
        }
    }
    QVERIFY(sent.size() >= 3);
    // Every paragraph went whole, in one piece with its neighbours or alone.
    for (const QString& piece : sent) {
        QVERIFY(!piece.startsWith(QLatin1Char(' ')) && !piece.endsWith(QLatin1Char(' ')));
        QVERIFY(piece.startsWith(QLatin1String("Paragraph ")));
        QVERIFY(piece.endsWith(QLatin1String("something.")));
    }
    // The translation is every paragraph's, in source order, with its line breaks.
    // The designed engine's line breaks come as "<br>"; any other engine's text exactly.
    QString expected = FakeTranslation(text);
    if (engine == EngineIds::GoogleClassic)
        expected.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    QString translated = result.Text();
    // Both sides are brought to line feeds, so only the text is compared.
    if (engine == EngineIds::ModelServer) { // a model is sent its text with line feeds alone
        expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        translated.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    QCOMPARE(translated, expected);
    // One report per request, the last one with every chunk done.
    QCOMPARE(run.progress.size(), requests.size());
    // The report counts pieces, so DeepL's single report is (n, n) for all n pieces of its one
    // request.
    QCOMPARE(run.progress.last(), qMakePair(int(sent.size()), int(sent.size())));
}

// The kind is kept as an int and compared through FailureKindName in failures, so a mismatch
// prints names. Status 0 marks failures in the body or the connection rather than in the HTTP
// status.
void TestEngines::failures_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<TFakeReply>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("detail");
    // Adds the same case for both Google engines, named "engine, case".
    const auto rows = [](const char* name, const TFakeReply& reply, TFailureKind kind, int status,
                         const QString& detail) {
        for (const QString& id : {EngineIds::GoogleClassic, EngineIds::GoogleWeb})
            QTest::addRow("%s, %s", qPrintable(id), name)
                << id << reply << int(kind) << status << detail;
    };
    // For Google, a 429 and the unusual-traffic page at 503 both count as rate limiting.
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
    // A redirect is not followed; its 302 is reported as a bad status.
    rows("redirect", TFakeReply::Redirect("/elsewhere"), TFailureKind::BadStatus, 302,
         QStringLiteral("HTTP/1.1 302 Found"));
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

    // The services with a key: their own statuses, and answers of their own shapes.
    const auto keyed = [](const char* name, const TFakeReply& reply, TFailureKind deepL,
                          TFailureKind libreTranslate, int status, const QString& detail) {
        QTest::addRow("deepl, %s", name)
            << EngineIds::DeepL << reply << int(deepL) << status << detail;
        QTest::addRow("libretranslate, %s", name)
            << EngineIds::LibreTranslate << reply << int(libreTranslate) << status << detail;
    };
    keyed("too many requests", TFakeReply::WithStatus(429, "Too Many Requests"),
          TFailureKind::RateLimited, TFailureKind::RateLimited, 429,
          QStringLiteral("HTTP/1.1 429 Too Many Requests"));
    // Unlike Google, the keyed services treat the unusual-traffic 503 as a plain server error.
    keyed("a page about unusual traffic", TFakeReply::UnusualTraffic(503),
          TFailureKind::ServerError, TFailureKind::ServerError, 503,
          QStringLiteral("HTTP/1.1 503 Service Unavailable"));
    // A bare 403 means a refused key for DeepL but a general refusal for LibreTranslate.
    // LibreTranslate reports KeyRefused only with its own error body, as the next rows show.
    keyed("forbidden", TFakeReply::WithStatus(403, "Forbidden"), TFailureKind::KeyRefused,
          TFailureKind::Refused, 403, QStringLiteral("HTTP/1.1 403 Forbidden"));
    QTest::addRow("deepl, wrong key")
        << EngineIds::DeepL << DeepLError(403, QStringLiteral("Authorization failure"))
        << int(TFailureKind::KeyRefused) << 403 << QStringLiteral("HTTP/1.1 403 Forbidden");
    QTest::addRow("libretranslate, wrong key")
        << EngineIds::LibreTranslate << LibreTranslateError(403, QStringLiteral("Invalid API key"))
        << int(TFailureKind::KeyRefused) << 403 << QStringLiteral("HTTP/1.1 403 Forbidden");
    // Only DeepL gives 456 a meaning; for LibreTranslate it is just a bad status.
    keyed("quota used up", DeepLError(456, QStringLiteral("Quota exceeded")),
          TFailureKind::QuotaExceeded, TFailureKind::BadStatus, 456,
          QStringLiteral("HTTP/1.1 456 Quota Exceeded"));
    keyed("payload too large", TFakeReply::WithStatus(413, "Payload Too Large"),
          TFailureKind::TooLong, TFailureKind::TooLong, 413,
          QStringLiteral("HTTP/1.1 413 Payload Too Large"));
    // LibreTranslate reads its 400 text-limit message as TooLong, while DeepL sees only a 400.
    keyed("over the server's limit",
          LibreTranslateError(400, QStringLiteral("request (6000) exceeds text limit (5000)")),
          TFailureKind::BadStatus, TFailureKind::TooLong, 400,
          QStringLiteral("HTTP/1.1 400 Bad Request"));
    keyed("server error", TFakeReply::WithStatus(500, "Internal Server Error"),
          TFailureKind::ServerError, TFailureKind::ServerError, 500,
          QStringLiteral("HTTP/1.1 500 Internal Server Error"));
    keyed("redirect", TFakeReply::Redirect("/elsewhere"), TFailureKind::BadStatus,
          TFailureKind::BadStatus, 302, QStringLiteral("HTTP/1.1 302 Found"));
    keyed("not JSON", TFakeReply::Json("<html>Sorry</html>"), TFailureKind::Unreadable,
          TFailureKind::Unreadable, 0,
          QStringLiteral("The answer is not JSON: illegal value at offset 1."));
    keyed("ill-formed UTF-8", TFakeReply::Json("{\"translatedText\":\"caf\xe9\"}"),
          TFailureKind::Unreadable, TFailureKind::Unreadable, 0,
          QStringLiteral("The answer is not well-formed UTF-8."));
    keyed("closed without answer", TFakeReply::CloseWithoutAnswer(), TFailureKind::Closed,
          TFailureKind::Closed, 0, QStringLiteral("Connection Closed Gracefully."));
    keyed("silence", TFakeReply::Stall(), TFailureKind::TimedOut, TFailureKind::TimedOut, 0,
          QStringLiteral("Read timed out."));
    // Each keyed engine names its own missing field in the detail.
    QTest::addRow("deepl, no translations")
        << EngineIds::DeepL << TFakeReply::Json("{\"dict\":[]}") << int(TFailureKind::Unreadable)
        << 0 << QStringLiteral("The answer holds no translations.");
    QTest::addRow("libretranslate, no translated text")
        << EngineIds::LibreTranslate << TFakeReply::Json("{\"dict\":[]}")
        << int(TFailureKind::Unreadable) << 0
        << QStringLiteral("The answer holds no translated text.");
    // The model server's rows go into the same table.
    ModelServerFailures();
}

void TestEngines::ModelServerFailures()
{
    const auto row = [](const char* name, const TFakeReply& reply, TFailureKind kind, int status,
                        const QString& detail) {
        QTest::addRow("model-server, %s", name)
            << EngineIds::ModelServer << reply << int(kind) << status << detail;
    };
    // Both error shapes that name a missing model map to ModelNotFound, while a 404 without such a
    // body (next rows) is a bad status.
    row("model not found, OpenAI's shape",
        ModelServerError(404, QStringLiteral("The model `x` does not exist."),
                         QStringLiteral("model_not_found")),
        TFailureKind::ModelNotFound, 404, QStringLiteral("HTTP/1.1 404 Not Found"));
    row("model not found, Ollama's shape",
        OllamaError(404, QStringLiteral("model \"x\" not found, try pulling it first")),
        TFailureKind::ModelNotFound, 404, QStringLiteral("HTTP/1.1 404 Not Found"));
    row("no such path", TFakeReply::WithStatus(404, "Not Found", "404 page not found"),
        TFailureKind::BadStatus, 404, QStringLiteral("HTTP/1.1 404 Not Found"));
    row("key refused", ModelServerError(401, QStringLiteral("Incorrect API key provided.")),
        TFailureKind::KeyRefused, 401, QStringLiteral("HTTP/1.1 401 Unauthorized"));
    row("too many requests", ModelServerError(429, QStringLiteral("Rate limit reached.")),
        TFailureKind::RateLimited, 429, QStringLiteral("HTTP/1.1 429 Too Many Requests"));
    row("server error", OllamaError(500, QStringLiteral("model requires more system memory")),
        TFailureKind::ServerError, 500, QStringLiteral("HTTP/1.1 500 Internal Server Error"));
    // The status was fine, so it is 0; the failure comes from an error event after some text had
    // already streamed.
    row(
        "error event in the stream",
        []() {
            TFakeReply reply = ModelServerStream({QStringLiteral("Bon")}, false);
            reply.Pieces.append(ModelServerEvent(R"({"error":"an error was encountered"})"));
            return reply;
        }(),
        TFailureKind::ServerError, 0,
        QStringLiteral("The server reported an error in its answer."));
    row(
        "stream cut in the middle",
        []() {
            // The stream is cut after its pieces; the detail joins the engine's message with the
            // transport's.
            TFakeReply reply = ModelServerStream({QStringLiteral("Bon")}, false);
            reply.CutAfterPieces = true;
            return reply;
        }(),
        TFailureKind::Closed, 0,
        QStringLiteral("The answer stopped before its end: transfer closed with outstanding "
                       "read data remaining"));
    row(
        "stream ended before [DONE]",
        []() {
            // With neither chunking nor a length, the body ends when the connection closes. The
            // stream then ends without its closing [DONE] event and counts as closed early.
            TFakeReply reply = ModelServerStream({QStringLiteral("Bon")}, false);
            reply.Chunked = false;
            reply.SendLength = false;
            return reply;
        }(),
        TFailureKind::Closed, 0, QStringLiteral("The answer stopped before its end ([DONE])."));
    row(
        "stall in the middle of the stream",
        []() {
            // A stall after some text has arrived still fails the whole translation; "Bon" is not
            // kept.
            TFakeReply reply = ModelServerStream({QStringLiteral("Bon")}, false);
            reply.StallAfter = true;
            return reply;
        }(),
        TFailureKind::TimedOut, 0, QStringLiteral("Read timed out."));
    // For a stream engine, an HTML body fails as "not a stream of events" rather than as "not
    // JSON".
    row("not a stream", TFakeReply::Json("<html>Sorry</html>"), TFailureKind::Unreadable, 0,
        QStringLiteral("The answer is not a stream of events."));
    row(
        "ill-formed UTF-8",
        []() {
            // A stream that ends properly with [DONE], so the failure comes from the ill-formed
            // bytes in its one content event alone.
            TFakeReply reply = ModelServerStream({}, false);
            reply.Pieces.append(
                ModelServerEvent("{\"choices\":[{\"delta\":{\"content\":\"caf\xe9\"}}]}"));
            reply.Pieces.append(ModelServerEvent("[DONE]"));
            return reply;
        }(),
        TFailureKind::Unreadable, 0, QStringLiteral("The answer is not well-formed UTF-8."));
    row("closed without answer", TFakeReply::CloseWithoutAnswer(), TFailureKind::Closed, 0,
        QStringLiteral("Connection Closed Gracefully."));
    row("silence", TFakeReply::Stall(), TFailureKind::TimedOut, 0,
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
    // Clearing the route leaves only the default reply, so every request, a retry included, meets
    // the row's reply.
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
    // A failed chunk reports no progress.
    QVERIFY(run.progress.isEmpty());
}

void TestEngines::unreachableService()
{
    QFETCH(QString, engine);
    QByteArray url;
    {
        // The service is destroyed when this block ends, so its URL points to a port where nothing
        // listens.
        TFakeService gone;
        url = gone.BaseUrl();
    }
    THttpClient http(url, 5s, 5s);
    const auto translator = MakeEngine(SettingsFor(engine, url));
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
    // The wrapped route answers as the engine's normal route, except that it stalls any request
    // holding paragraph 5. The other requests are delayed 50 ms so they are still in flight.
    const TFakeRoute service = RouteFor(engine);
    run.service.SetRoute([service](const QByteArray& request) {
        // The trailing space keeps this from matching paragraph numbers that begin with 5, such as
        // 50.
        return SentText(request).contains(QLatin1String("Paragraph 5 "))
                   ? TFakeReply::Stall()
                   : service(request).WithDelay(50);
    });
    // Nine-thousand-odd characters: one request for DeepL, several chunks for the others.
    const TTranslationResult result = run.Translate(Paragraphs(12, 20));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::TimedOut);
    QCOMPARE(result.Text(), QString());
    // After the failure, no request is left pending and the client is free for the next
    // translation.
    QCOMPARE(run.http.PendingCount(), 0);
    QVERIFY(!run.http.IsBusy());
}

void TestEngines::failingChunkFailsTheWhole()
{
    // The last chunk fails after the others have been translated: nothing of theirs is kept.
    QFETCH(QString, engine);
    TRun run(engine);
    // DeepL takes 128 KiB of texts in one request: its text is long enough for two.
    const int paragraphs = engine == EngineIds::DeepL ? 200 : 12;
    // This is "Paragraph 199 " or "Paragraph 11 "; the space keeps it from matching longer
    // numbers.
    const QString last = QStringLiteral("Paragraph %1 ").arg(paragraphs - 1);
    const TFakeRoute service = RouteFor(engine);
    run.service.SetRoute([service, last](const QByteArray& request) {
        // The 300 ms delay lets the other chunks finish before this one fails.
        return SentText(request).contains(last)
                   ? TFakeReply::WithStatus(500, "Internal Server Error").WithDelay(300)
                   : service(request);
    });
    const TTranslationResult result = run.Translate(Paragraphs(paragraphs, 20));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::ServerError);
    QCOMPARE(result.Failure().HttpStatus, 500);
    QCOMPARE(result.Text(), QString());
    const int requests = run.service.RequestCount();
    QVERIFY(requests > 1);
    // One report per successful request; the failed one reports nothing.
    QCOMPARE(run.progress.size(), requests - 1); // every other chunk arrived
}

void TestEngines::webEngineTriesAnotherClientOnce()
{
    TRun run(EngineIds::GoogleWeb);
    // Only the first request meets the unusual-traffic page; the retry falls through to the route.
    run.service.Enqueue(TFakeReply::UnusualTraffic());
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(result.Ok());
    QCOMPARE(result.Text(), QStringLiteral("Bonjour"));
    const QList<QByteArray> requests = run.service.Requests();
    QCOMPARE(requests.size(), 2);
    // The retry switches client and sends the same text again as form value q.
    QCOMPARE(FakeRequest::QueryValue(requests[0], "client"), QStringLiteral("at"));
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
    // The answer is delayed so the first translation is still waiting when the timer fires.
    run.service.Enqueue(TFakeReply::DjAnswer({QStringLiteral("Bonjour")}).WithDelay(300));
    TTranslationResult nested;
    // The timer can fire during the first translation only if TranslateText processes events while
    // it waits. The nested call then meets a busy client.
    QTimer::singleShot(50, [&] { nested = run.Translate(QStringLiteral("second")); });
    QVERIFY(run.Translate(QStringLiteral("Hello")).Ok());
    QVERIFY(!nested.Ok());
    QCOMPARE(nested.Failure().Kind, TFailureKind::Busy);
    // The refused translation sent nothing.
    QCOMPARE(run.service.RequestCount(), 1);
}

// A Qt test main without a GUI; its event loop drives the timers and the fake service.
QTEST_GUILESS_MAIN(TestEngines)
#include "tst_engines.moc"
