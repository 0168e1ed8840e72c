// The model-server engine, its stream reader and the check of a server's models, against the
// fake model server.
#include "EngineRegistry.h"
#include "FakeAnswer.h"
#include "FakeJsonServices.h"
#include "FakeModelServer.h"
#include "ModelServerCheck.h"
#include "ModelServerEngine.h"
#include "TestTexts.h"
#include "TextTranslator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace {

const TLanguagePair EnglishToFrench{QStringLiteral("en"), QStringLiteral("fr")};
// This is the model name that every test's engine sends and requestOnTheWire checks.
const QString Model = QStringLiteral("llama3.2:latest");

// Same pattern as in the other engine tests: service first, so http can be built from its BaseUrl.
// The engine talks to the fake model server under the "/v1" path.
struct TRun
{
    TFakeService service;
    THttpClient http;
    std::unique_ptr<TEngine> engine;

    explicit TRun(const TFakeModelServer& server = {}, const QString& key = {},
                  const QString& model = Model)
        : http(service.BaseUrl(), 5s, 400ms)
    {
        service.SetRoute(ModelServerRoute(server));
        engine = MakeEngine(Settings(key, model));
    }

    // Returns fresh settings rather than reusing the engine's, so a test can change a field and
    // build another engine from them.
    TEngineSettings Settings(const QString& key = {}, const QString& model = Model) const
    {
        TEngineSettings settings;
        settings.Id = EngineIds::ModelServer;
        settings.ModelServerAddress = QString::fromLatin1(service.BaseUrl() + "/v1");
        settings.ModelName = model;
        settings.ModelServerKey = key;
        return settings;
    }

    TTranslationResult Translate(const QString& text)
    {
        return TranslateText(http, *engine, text, EnglishToFrench);
    }

    // Asks the server for its models with this key.
    TModelListCheck Check(const QString& key)
    {
        // The options carry the same "/v1" address as the engine, no model and the given key.
        return CheckModelServer(
            http, TModelServerOptions{QString::fromLatin1(service.BaseUrl() + "/v1"), {}, key});
    }
};

// Builds one stream event's data line with a content delta. The text is pasted in unescaped, so
// any JSON escapes in the argument reach the reader as written. The blank line ending the event is
// left for the caller to add.
QByteArray Delta(const char* content)
{
    return "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"" + QByteArray(content) +
           "\"}}]}";
}

} // namespace

class TestModelServerEngine : public QObject
{
    Q_OBJECT
private slots:
    void requestOnTheWire();
    void keyGoesAsBearer();
    void keyNeverInAFailure();
    void lineBreaksAndWhatTheModelAdds_data();
    void lineBreaksAndWhatTheModelAdds();
    void streamReader_data();
    void streamReader();
    void refusals_data();
    void refusals();
    void longTextIsChunksOfAtMost4000();
    void atMostTwoRequestsAtOnce();
    void slowStreamOutlastsTheTotalTime();
    void lowSpeedLimitStillHolds();
    void settingsThatCannotWork_data();
    void settingsThatCannotWork();
    void defaultAddressAndTheCommandLineName();
    void failureNamesTheAddressWithoutPassword();
    void checkListsTheModels();
    void checkReadsModelLists_data();
    void checkReadsModelLists();
    void checkOfAnUnreachableServer();
    void goesThroughTheProxy();
};

void TestModelServerEngine::requestOnTheWire()
{
    // The answer and the count of requests are the engine contract's (tst_engines).
    TRun run;
    QVERIFY(run.Translate(QStringLiteral("Hello")).Ok());
    // value(0) yields an empty request rather than failing if nothing was sent, so the startsWith
    // check fails cleanly instead.
    const QByteArray request = run.service.Requests().value(0);
    QVERIFY(request.startsWith("POST /v1/chat/completions HTTP/1.1\r\n"));
    QCOMPARE(FakeRequest::Header(request, "Host"), run.service.BaseUrl().mid(7));
    QCOMPARE(FakeRequest::Header(request, "Accept"), QByteArray("text/event-stream"));
    QCOMPARE(FakeRequest::Header(request, "Content-Type"), QByteArray("application/json"));
    // With no key set, the Authorization header must be absent altogether.
    QVERIFY(FakeRequest::Header(request, "Authorization").isEmpty());
    const QJsonObject body = FakeRequest::JsonBody(request);
    QCOMPARE(body.value(QLatin1String("model")).toString(), Model);
    // The default of -1 makes a missing temperature fail the comparison instead of passing as 0.
    QCOMPARE(body.value(QLatin1String("temperature")).toDouble(-1), 0.0);
    QCOMPARE(body.value(QLatin1String("stream")), QJsonValue(true));
    const QJsonArray messages = body.value(QLatin1String("messages")).toArray();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].toObject().value(QLatin1String("role")).toString(),
             QStringLiteral("system"));
    const QString instruction = messages[0].toObject().value(QLatin1String("content")).toString();
    QCOMPARE(instruction, TranslationInstruction(EnglishToFrench));
    // Besides equalling TranslationInstruction, the instruction must name the direction, ask for
    // the translation only and mention line breaks.
    for (const char* words : {"from English into French", "translation only", "line breaks"})
        QVERIFY2(instruction.contains(QLatin1String(words)), words);
    QCOMPARE(messages[1].toObject().value(QLatin1String("role")).toString(),
             QStringLiteral("user"));
    QCOMPARE(messages[1].toObject().value(QLatin1String("content")).toString(),
             QStringLiteral("Hello"));
}

void TestModelServerEngine::keyGoesAsBearer()
{
    TFakeModelServer server;
    server.Key = "sk-l0cal-s3cret";
    // The server accepts only the trimmed key, and it must arrive as a Bearer header and never in
    // the body.
    TRun run(server, QStringLiteral(" sk-l0cal-s3cret "));
    QVERIFY(run.Translate(QStringLiteral("Hello")).Ok());
    const QByteArray request = run.service.Requests().at(0);
    QCOMPARE(FakeRequest::Header(request, "Authorization"), QByteArray("Bearer sk-l0cal-s3cret"));
    QVERIFY(!FakeRequest::Body(request).contains("s3cret"));
}

void TestModelServerEngine::keyNeverInAFailure()
{
    // A server that repeats the key in its refusal, in both shapes, and in an error event.
    const QString key = QStringLiteral("sk-l0cal-s3cret");
    const QString words = QStringLiteral("Incorrect API key provided: sk-l0cal-s3cret.");
    // The third shape is a stream whose last piece is an error event carrying the same words.
    TFakeReply event = ModelServerStream({}, false);
    event.Pieces.append(ModelServerEvent("{\"error\":{\"message\":\"" + words.toUtf8() + "\"}}"));
    for (const TFakeReply& reply : {ModelServerError(401, words), OllamaError(403, words), event}) {
        TRun run({}, key);
        run.service.SetRoute({});
        run.service.SetDefaultReply(reply);
        const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
        QVERIFY(!result.Ok());
        const TTranslationFailure& failure = result.Failure();
        // The HTTP refusals give KeyRefused, while the error event inside a stream gives
        // ServerError, so either kind is accepted.
        QVERIFY(failure.Kind == TFailureKind::KeyRefused ||
                failure.Kind == TFailureKind::ServerError);
        QVERIFY2(failure.Reason.contains(QLatin1String("Incorrect API key")),
                 qPrintable(failure.Reason));
        // The server's words must survive with the key removed from every field that a user could
        // see.
        for (const QString& text : {failure.Reason, failure.Detail, failure.ServerAddress})
            QVERIFY2(!text.contains(QLatin1String("s3cret")), qPrintable(text));
    }
}

void TestModelServerEngine::lineBreaksAndWhatTheModelAdds_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("translation");
    // The pieces are joined as they come, so line breaks inside and between pieces are kept.
    QTest::newRow("line breaks") << QStringList{QStringLiteral("Bon"), QStringLiteral("jour\n\nle"),
                                                QStringLiteral(" monde")}
                                 << QStringLiteral("Bonjour\n\nle monde");
    // Blanks and line breaks around the whole translation are trimmed.
    QTest::newRow("blanks around")
        << QStringList{QStringLiteral("\n  Bonjour"), QStringLiteral(" \n")}
        << QStringLiteral("Bonjour");
    // A leading <think>…</think> block is dropped, together with the blank lines after it.
    QTest::newRow("reasoning first")
        << QStringList{QStringLiteral("<think>\nThe user wants"),
                       QStringLiteral(" French.</think>"), QStringLiteral("\n\nBonjour")}
        << QStringLiteral("Bonjour");
    // Angle brackets outside such a block are kept as plain text.
    QTest::newRow("markup stays text")
        << QStringList{QStringLiteral("a <b> c")} << QStringLiteral("a <b> c");
}

void TestModelServerEngine::lineBreaksAndWhatTheModelAdds()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, translation);
    TRun run;
    run.service.Enqueue(ModelServerStream(pieces));
    // The CR LF pairs in the source text are sent as line feeds alone, as the check below shows.
    const TTranslationResult result = run.Translate(QStringLiteral("Hello\r\n\r\nthe world"));
    QVERIFY(result.Ok());
    QCOMPARE(result.Text(), translation);
    // The text goes with line feeds alone.
    QCOMPARE(FakeRequest::JsonBody(run.service.Requests().at(0))
                 .value(QLatin1String("messages"))
                 .toArray()[1]
                 .toObject()
                 .value(QLatin1String("content"))
                 .toString(),
             QStringLiteral("Hello\n\nthe world"));
}

void TestModelServerEngine::streamReader_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    // Done means the stream finished properly or a whole non-streamed answer was read. Error holds
    // an error the server sent. Problem holds why the body could not be read at all.
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("problem");
    const QString none;
    QTest::newRow("pieces") << Delta("Bon") + "\n\n" + Delta("jour") + "\n\ndata: [DONE]\n\n"
                            << QStringLiteral("Bonjour") << true << none << none;
    // CR LF pairs and a lone CR both end lines, so events split on either still give the same
    // text.
    QTest::newRow("CR LF and CR line ends")
        << Delta("Bon") + "\r\n\r\n" + Delta("jour") + "\r\rdata: [DONE]\r\n\r\n"
        << QStringLiteral("Bonjour") << true << none << none;
    QTest::newRow("no blank after data:, no blank line at the end")
        << QByteArray("data:{\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\n\ndata:[DONE]")
        << QStringLiteral("a") << true << none << none;
    // Comment lines and other fields are skipped. An event with only a role, a null content or an
    // empty choices list adds nothing.
    QTest::newRow("comments, other fields, role and null content")
        << QByteArray(": keep-alive\n\nevent: message\nid: 7\n"
                      "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n"
                      "data: {\"choices\":[{\"delta\":{\"content\":null}}]}\n\n") +
               Delta("x") + "\n\ndata: {\"choices\":[],\"usage\":{}}\n\ndata: [DONE]\n\n"
        << QStringLiteral("x") << true << none << none;
    // Consecutive data lines of one event are joined with a line break before parsing, which JSON
    // accepts as whitespace.
    QTest::newRow("data on two lines")
        << QByteArray("data: {\"choices\":[{\"delta\":\ndata: {\"content\":\"two\"}}]}\n\n"
                      "data: [DONE]\n\n")
        << QStringLiteral("two") << true << none << none;
    // Reading stops at [DONE], so the later piece and the broken event after it are never parsed.
    QTest::newRow("nothing read after [DONE]")
        << Delta("a") + "\n\ndata: [DONE]\n\n" + Delta("b") + "\n\ndata: {broken\n\n"
        << QStringLiteral("a") << true << none << none;
    QTest::newRow("escapes") << Delta("l\\u2019\\u00e9t\\u00e9 \\\"x\\\"\\n") + "\n\ndata: [DONE]\n"
                             << QStringLiteral("l\u2019\u00e9t\u00e9 \"x\"\n") << true << none
                             << none;
    // A body cut off before [DONE] keeps the text read so far, with Done false and no problem.
    QTest::newRow("cut after a piece") << Delta("Bon") + "\n\n"
                                       << QStringLiteral("Bon") << false << none << none;
    QTest::newRow("cut inside an event") << Delta("Bon") + "\n\ndata: {\"choices\":[{\"del"
                                         << QStringLiteral("Bon") << false << none << none;
    // An error event keeps the text already read, sets Error and leaves Done false.
    QTest::newRow("Ollama's error event")
        << Delta("Bon") + "\n\ndata: {\"error\":\"model runner has stopped\"}\n\ndata: [DONE]\n\n"
        << QStringLiteral("Bon") << false << QStringLiteral("model runner has stopped") << none;
    QTest::newRow("OpenAI's error event")
        << QByteArray(
               "data: {\"error\":{\"message\":\"overloaded\",\"type\":\"server_error\"}}\n\n")
        << QString() << false << QStringLiteral("overloaded") << none;
    // A plain JSON answer, leading blank included, is read whole and counts as done.
    QTest::newRow("an answer that is not streamed")
        << QByteArray(
               " {\"choices\":[{\"message\":{\"role\":\"assistant\",\"content\":\"Salut\"}}]}")
        << QStringLiteral("Salut") << true << none << none;
    QTest::newRow("an error that is not streamed")
        << QByteArray("{\"error\":\"model \\\"x\\\" not found\"}") << QString() << false
        << QStringLiteral("model \"x\" not found") << none;
    QTest::newRow("JSON without a translation")
        << QByteArray("{\"choices\":[]}") << QString() << false << none
        << QStringLiteral("The answer holds no translation.");
    QTest::newRow("an event that is not JSON")
        << QByteArray("data: <html>\n\ndata: [DONE]\n\n") << QString() << false << none
        << QStringLiteral("An event of the answer is not a JSON object.");
    QTest::newRow("a page") << QByteArray("<html><body>Hello</body></html>") << QString() << false
                            << none << QStringLiteral("The answer is not a stream of events.");
    QTest::newRow("empty") << QByteArray() << QString() << false << none
                           << QStringLiteral("The answer is not a stream of events.");
    // This row's body is not valid UTF-8, which makes it a problem rather than text.
    QTest::newRow("ill-formed UTF-8")
        << Delta("caf\xc3") + "\n\ndata: [DONE]\n\n"
        << QString() << false << none << QStringLiteral("The answer is not well-formed UTF-8.");
}

void TestModelServerEngine::streamReader()
{
    QFETCH(QByteArray, body);
    const TModelStream stream = ReadModelStream(body);
    QTEST(stream.Problem, "problem");
    QTEST(stream.Done, "done");
    QTEST(stream.Error.value_or(QString()), "error");
    // Text is compared only when there is no problem, because a problem means nothing readable
    // came back.
    if (stream.Problem.isEmpty())
        QTEST(stream.Text, "text");
}

void TestModelServerEngine::refusals_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    const auto row = [](const char* name, int status, const QByteArray& body, TFailureKind kind,
                        const QString& reason) {
        QTest::newRow(name) << status << body << int(kind) << reason;
    };
    // Model-not-found is recognised in three answer shapes: a plain error string, an error object
    // with a message, and a top-level message.
    row("Ollama: no such model", 404,
        R"({"error":"model \"llama9\" not found, try pulling it first"})",
        TFailureKind::ModelNotFound,
        QStringLiteral("model \"llama9\" not found, try pulling it first"));
    row("OpenAI: no such model", 404,
        R"({"error":{"message":"The model `gpt-9` does not exist or you do not have access to it.",)"
        R"("type":"invalid_request_error","param":null,"code":"model_not_found"}})",
        TFailureKind::ModelNotFound,
        QStringLiteral("The model `gpt-9` does not exist or you do not have access to it."));
    row("vLLM: no such model", 404,
        R"({"object":"error","message":"The model `x` does not exist.","type":"NotFoundError"})",
        TFailureKind::ModelNotFound, QStringLiteral("The model `x` does not exist."));
    // A 400 counts as ModelNotFound only when its message is about a model. Otherwise it is
    // BadStatus.
    row("400 about a model", 400, R"({"error":{"message":"unknown model: x"}})",
        TFailureKind::ModelNotFound, QStringLiteral("unknown model: x"));
    row("400 about something else", 400, R"({"error":{"message":"messages is required"}})",
        TFailureKind::BadStatus, QStringLiteral("messages is required"));
    // A body that is not JSON gives the status line's words as the reason.
    row("no such path", 404, "404 page not found", TFailureKind::BadStatus,
        QStringLiteral("Not Found")); // the status line's words
    row("no key", 401, R"({"error":{"message":"You didn't provide an API key."}})",
        TFailureKind::KeyRefused, QStringLiteral("You didn't provide an API key."));
    row("key refused", 403, R"({"error":"forbidden"})", TFailureKind::KeyRefused,
        QStringLiteral("forbidden"));
    row("rate limited", 429, R"({"error":{"message":"Rate limit reached"}})",
        TFailureKind::RateLimited, QStringLiteral("Rate limit reached"));
    row("too long", 413, "", TFailureKind::TooLong, QStringLiteral("Payload Too Large"));
    row("out of memory", 500, R"({"error":"model requires more system memory: 9 GiB"})",
        TFailureKind::ServerError, QStringLiteral("model requires more system memory: 9 GiB"));
    row("overloaded", 503, "<html>busy</html>", TFailureKind::ServerError,
        QStringLiteral("Service Unavailable"));
}

void TestModelServerEngine::refusals()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // The engine is built directly and Read is given a canned answer, so these rows need no
    // server.
    const TModelServerEngine engine(
        TModelServerOptions{QStringLiteral("http://127.0.0.1:11434/v1"), Model, {}});
    const TEngineReading reading = engine.Read(FakeAnswer(status, body), 1, 0);
    QVERIFY(reading.Failure);
    QFETCH(int, kind);
    QCOMPARE(FailureKindName(reading.Failure->Kind), FailureKindName(TFailureKind(kind)));
    QCOMPARE(reading.Failure->HttpStatus, status);
    QTEST(reading.Failure->Reason, "reason");
    // The failure names the configured server address.
    QCOMPARE(reading.Failure->ServerAddress, QStringLiteral("http://127.0.0.1:11434/v1"));
}

void TestModelServerEngine::longTextIsChunksOfAtMost4000()
{
    TRun run;
    // Twelve paragraphs of about 900 characters need at least three requests.
    const QString text = WordParagraphs(12, 900);
    const TTranslationResult result = run.Translate(text);
    QVERIFY(result.Ok());
    // Exactly as the model wrote it, line breaks included.
    QCOMPARE(result.Text(), FakeTranslation(text));
    const QList<QByteArray> requests = run.service.Requests();
    QVERIFY(requests.size() >= 3);
    for (const QByteArray& request : requests) {
        const QString sent = FakeRequest::JsonBody(request)
                                 .value(QLatin1String("messages"))
                                 .toArray()[1]
                                 .toObject()
                                 .value(QLatin1String("content"))
                                 .toString();
        QVERIFY(sent.size() <= ModelServerService::MaxCharacters);
        // The lower bound shows that paragraphs are grouped up to the limit, not sent one per
        // request.
        QVERIFY(sent.size() > 2000); // paragraphs go together up to the limit
    }
}

void TestModelServerEngine::atMostTwoRequestsAtOnce()
{
    // Each answer takes a while; the server counts the requests it holds at once.
    TRun run;
    // held counts the requests being answered at that moment. most keeps the highest count seen,
    // read once all answers are in.
    std::atomic<int> held{0}, most{0};
    const TFakeRoute server = ModelServerRoute();
    run.service.SetRoute([&](const QByteArray& request) {
        const int now = ++held;
        int seen = most.load();
        // The loop raises most to now only if now is larger. A failed compare_exchange_weak
        // reloads seen, so a value another thread raised meanwhile is never lowered.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // The pause keeps each request open long enough for the concurrent ones to overlap and be
        // counted.
        std::this_thread::sleep_for(150ms);
        TFakeReply reply = server(request);
        --held;
        return reply;
    });
    const TTranslationResult result = run.Translate(WordParagraphs(30, 900));
    QVERIFY(result.Ok());
    QVERIFY(run.service.RequestCount() >= 6);
    // The highest count must be exactly two, which is the engine's MaxInFlight as
    // defaultAddressAndTheCommandLineName shows. Fewer would mean the requests went out one by
    // one.
    QCOMPARE(most.load(), 2);
}

void TestModelServerEngine::slowStreamOutlastsTheTotalTime()
{
    // A model writing slowly: its events keep the connection alive beyond the total time of
    // other requests, as long as no silence is longer than the idle time.
    TFakeModelServer server;
    server.PieceSize = 1;
    server.PieceMs = 150;
    TRun run(server);
    THttpLimits limits = run.http.Limits();
    // Idle is far above the 150 ms gap between pieces, while Total is shorter than the whole
    // stream, so only the idle limit can let the stream through.
    limits.Idle = 3s;
    limits.Total = 1s;
    run.http.SetLimits(limits);
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY2(result.Ok(), qPrintable(result.Ok() ? QString() : result.Failure().Detail));
    QCOMPARE(result.Text(), QStringLiteral("Bonjour"));
}

void TestModelServerEngine::lowSpeedLimitStillHolds()
{
    // Events that keep coming, but too slowly for the low-speed limit.
    TRun run;
    // Forty pieces 200 ms apart take about 8 s, well under the 10 s idle limit, yet deliver far
    // fewer than 100000 bytes in any one-second window.
    TFakeReply reply = ModelServerStream(QStringList(40, QStringLiteral("a")));
    reply.PieceMs = 200;
    run.service.SetRoute({});
    run.service.SetDefaultReply(reply);
    THttpLimits limits = run.http.Limits();
    limits.Idle = 10s;
    limits.LowSpeedBytes = 100000;
    limits.LowSpeedWindow = 1s;
    run.http.SetLimits(limits);
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::TimedOut);
}

void TestModelServerEngine::settingsThatCannotWork_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("detail");
    // A model name of blanks alone counts as none. The empty address in this row keeps the valid
    // one from Settings.
    QTest::newRow("no model") << QString() << QStringLiteral("  ")
                              << QStringLiteral("No model is named.");
    QTest::newRow("no scheme") << QStringLiteral("localhost:11434/v1") << Model
                               << QStringLiteral("The model server address is not an http:// or "
                                                 "https:// address.");
    QTest::newRow("another scheme") << QStringLiteral("ftp://localhost/v1") << Model
                                    << QStringLiteral("The model server address is not an "
                                                      "http:// or https:// address.");
}

void TestModelServerEngine::settingsThatCannotWork()
{
    QFETCH(QString, address);
    QFETCH(QString, model);
    TRun run;
    TEngineSettings settings = run.Settings({}, model);
    // Only rows that give an address replace the working one, so each row tests a single bad
    // setting.
    if (!address.isEmpty())
        settings.ModelServerAddress = address;
    const auto engine = MakeEngine(settings);
    const TTranslationResult result =
        TranslateText(run.http, *engine, QStringLiteral("Hello"), EnglishToFrench);
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::Misconfigured);
    QTEST(result.Failure().Detail, "detail");
    QCOMPARE(run.service.RequestCount(), 0);
}

void TestModelServerEngine::defaultAddressAndTheCommandLineName()
{
    TEngineSettings settings;
    // The name differs in case and hyphenation from EngineIds::ModelServer, yet MakeNamedEngine
    // still finds the engine.
    settings.Id = QStringLiteral("Model-Server");
    settings.ModelName = Model;
    const auto engine = MakeNamedEngine(settings);
    QVERIFY(engine);
    QCOMPARE(engine->Id(), EngineIds::ModelServer);
    QCOMPARE(engine->MaxInFlight(), 2);
    const auto* model = dynamic_cast<const TModelServerEngine*>(engine.get());
    QVERIFY(model);
    // With no address set, the engine falls back to the local default shown here.
    QCOMPARE(model->BaseUrl(), QByteArray("http://localhost:11434/v1"));
    settings.ModelServerAddress = QStringLiteral(" https://models.example.org/api/v1/ ");
    const THttpRequest request =
        MakeEngine(settings)->Request({QStringLiteral("Hi")}, EnglishToFrench, 0);
    // The address is trimmed, its trailing slash is dropped and "/chat/completions" is appended,
    // and the request is marked as streamed.
    QCOMPARE(request.Url, QByteArray("https://models.example.org/api/v1/chat/completions"));
    QVERIFY(request.Streamed);
}

void TestModelServerEngine::failureNamesTheAddressWithoutPassword()
{
    const QByteArray url = FakeServiceGoneUrl();
    THttpClient http(url, 5s, 5s);
    TEngineSettings settings;
    settings.Id = EngineIds::ModelServer;
    // The address carries a user and password, and the failure's ServerAddress must show it
    // without them.
    settings.ModelServerAddress = QString::fromLatin1("http://me:pa55word@" + url.mid(7) + "/v1");
    settings.ModelName = Model;
    const auto engine = MakeEngine(settings);
    const TTranslationResult result =
        TranslateText(http, *engine, QStringLiteral("Hello"), EnglishToFrench);
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::Unreachable);
    QCOMPARE(result.Failure().ServerAddress, QString::fromLatin1(url + "/v1"));
}

void TestModelServerEngine::checkListsTheModels()
{
    TFakeModelServer server;
    server.Key = "k3y";
    TRun run(server);
    const TModelListCheck check = run.Check(QStringLiteral("k3y"));
    QVERIFY(check.Ok());
    QCOMPARE(check.Models, server.Models);
    const QByteArray request = run.service.Requests().at(0);
    QVERIFY(request.startsWith("GET /v1/models HTTP/1.1\r\n"));
    QCOMPARE(FakeRequest::Header(request, "Authorization"), QByteArray("Bearer k3y"));
    // Another key: the server's words, without the key.
    const TModelListCheck refused = run.Check(QStringLiteral("wr0ng-s3cret"));
    QVERIFY(!refused.Ok());
    QCOMPARE(refused.Failure->Kind, TFailureKind::KeyRefused);
    QCOMPARE(refused.Failure->Reason, QStringLiteral("Incorrect API key provided."));
}

void TestModelServerEngine::checkReadsModelLists_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("models");
    QTest::addColumn<QString>("failure");
    // Each id is kept once, in order of first appearance. Empty ids, non-string ids and entries
    // without an id are skipped.
    QTest::newRow("each once, blanks and non-strings left out")
        << 200 << QByteArray(R"({"data":[{"id":"a"},{"id":"b"},{"id":"a"},{"id":""},{"id":3},{}]})")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QString();
    QTest::newRow("none") << 200 << QByteArray(R"({"object":"list","data":[]})") << QStringList()
                          << QString();
    // An object without a "data" list is unreadable, while an empty list is a valid answer with no
    // models.
    QTest::newRow("no list") << 200 << QByteArray(R"({"models":[]})") << QStringList()
                             << QStringLiteral("unreadable");
    QTest::newRow("not JSON") << 200 << QByteArray("<html/>") << QStringList()
                              << QStringLiteral("unreadable");
    QTest::newRow("no such path") << 404 << QByteArray("404 page not found") << QStringList()
                                  << QStringLiteral("bad-status");
    QTest::newRow("key refused") << 401 << QByteArray(R"({"error":{"message":"no key"}})")
                                 << QStringList() << QStringLiteral("key-refused");
}

void TestModelServerEngine::checkReadsModelLists()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const TModelListCheck check = ReadModelList(FakeAnswer(status, body));
    QTEST(check.Models, "models");
    // A failure is compared by its kind's name, such as "bad-status". An empty string stands for
    // success.
    QTEST(check.Ok() ? QString() : FailureKindName(check.Failure->Kind), "failure");
}

void TestModelServerEngine::checkOfAnUnreachableServer()
{
    const QByteArray url = FakeServiceGoneUrl();
    THttpClient http(url, 5s, 5s);
    const TModelListCheck check =
        CheckModelServer(http, TModelServerOptions{QString::fromLatin1(url + "/v1"), {}, {}});
    QVERIFY(!check.Ok());
    QCOMPARE(check.Failure->Kind, TFailureKind::Unreachable);
    QCOMPARE(check.Failure->ServerAddress, QString::fromLatin1(url + "/v1"));

    const TModelListCheck unusable =
        CheckModelServer(http, TModelServerOptions{QStringLiteral("localhost:11434"), {}, {}});
    QCOMPARE(unusable.Failure->Kind, TFailureKind::Misconfigured);
}

void TestModelServerEngine::goesThroughTheProxy()
{
    TRun run;
    TFakeService proxy(TFakeMode::Proxy);
    run.http.Proxy.Server = QStringLiteral("127.0.0.1");
    run.http.Proxy.Port = proxy.Port();
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY2(result.Ok(), qPrintable(result.Ok() ? QString() : result.Failure().Detail));
    QCOMPARE(result.Text(), QStringLiteral("Bonjour"));
    QCOMPARE(proxy.RequestCount(), 1);
    // The proxy sees the absolute URL including the "/v1/chat/completions" path, then forwards the
    // request once to the fake server.
    QVERIFY(proxy.Requests().at(0).startsWith("POST " + run.service.BaseUrl() +
                                              "/v1/chat/completions HTTP/1.1\r\n"));
    QCOMPARE(run.service.RequestCount(), 1); // forwarded by the proxy
}

QTEST_GUILESS_MAIN(TestModelServerEngine)
#include "tst_modelserverengine.moc"
