// The DeepL engine against a fake DeepL: where requests go, what they carry, how long texts are
// batched, and what every refusal means.
#include "DeepLEngine.h"
#include "EngineRegistry.h"
#include "FakeJsonServices.h"
#include "TextTranslator.h"

#include <QJsonArray>
#include <QTest>
#include <map>

using namespace std::chrono_literals;

namespace {

// Each pair names the source language, then the target.
const TLanguagePair EnglishToFrench{QStringLiteral("en"), QStringLiteral("fr")};
const TLanguagePair FrenchToEnglish{QStringLiteral("fr"), QStringLiteral("en")};
// The key ends in ":fx", which keyChoosesTheService shows leads to the free service.
// DeepLRoute(Key) makes the route answer requests that carry this key.
const QByteArray Key = "0c4a1d3e-7f21-4b8e-9a55-2d1c0f9e8b7a:fx";

// TRun replaces the base URL with its own service's, so callers can pass {}.
TEngineSettings DeepLSettings(const QByteArray& baseUrl,
                              const QString& key = QString::fromLatin1(Key))
{
    TEngineSettings settings;
    settings.Id = EngineIds::DeepL;
    settings.DeepLKey = key;
    settings.DeepLBaseUrl = baseUrl;
    return settings;
}

// Paragraphs of numbered sentences, each about `size` characters of `word`s.
QString Paragraphs(int count, int size, const QString& word = QStringLiteral("word"))
{
    QStringList paragraphs;
    for (int p = 0; p < count; ++p) {
        // The number in "Paragraph N." lets requestsStayWithinTheBodyLimit put requests back in
        // text order.
        QString paragraph = QStringLiteral("Paragraph %1.").arg(p);
        // Words are added until the paragraph reaches `size`, so it ends up at least `size`
        // characters long, plus the final '.'. With a `size` of 900, 16 of them joined by 15
        // newlines pass 14,400 characters.
        while (paragraph.size() < size)
            paragraph += QLatin1Char(' ') + word;
        paragraphs.append(paragraph + QLatin1Char('.'));
    }
    return paragraphs.join(QLatin1Char('\n'));
}

QString Expected(const QString& text)
{
    // Applies FakeTranslation and then GapAsTranslation, so a test can compare the whole result
    // without knowing how the text was cut.
    return GapAsTranslation(FakeTranslation(text));
}

// Members are built in declaration order: service comes before http, so service.BaseUrl() is ready
// for the initializer of http.
struct TRun
{
    TFakeService service;
    THttpClient http;
    std::unique_ptr<TEngine> engine;

    explicit TRun(TEngineSettings settings = {}) : http(service.BaseUrl(), 5s, 400ms)
    {
        service.SetRoute(DeepLRoute(Key));
        // Default settings do not name DeepL and are replaced by DeepL settings with Key.
        if (settings.Id != EngineIds::DeepL)
            settings = DeepLSettings(service.BaseUrl());
        // Given settings keep their key, formality and English, but always point at this service.
        settings.DeepLBaseUrl = service.BaseUrl();
        engine = MakeEngine(settings);
    }

    TTranslationResult Translate(const QString& text,
                                 const TLanguagePair& languages = EnglishToFrench)
    {
        return TranslateText(http, *engine, text, languages);
    }
};

// A body whose "text" is missing or not an array gives an empty list, since toArray then returns
// an empty array.
QStringList TextsOf(const QByteArray& request)
{
    QStringList texts;
    for (const QJsonValue& text :
         FakeRequest::JsonBody(request).value(QLatin1String("text")).toArray())
        texts.append(text.toString());
    return texts;
}

} // namespace

class TestDeepLEngine : public QObject
{
    Q_OBJECT
private slots:
    void requestOnTheWire();
    void keyChoosesTheService();
    void languagesAndFormality_data();
    void languagesAndFormality();
    void lineBreaksComeBackAsMarkup();
    void longTextIsSeveralTextsOfOneRequest();
    void requestsStayWithinTheBodyLimit();
    void batchesHoldAtMostFiftyTexts();
    void stallingOrFailingRequestFailsTheWhole_data();
    void stallingOrFailingRequestFailsTheWhole();
    void refusals_data();
    void refusals();
    void wrongKeyIsRefusedWithoutShowingIt();
    void keyEchoedByTheServiceIsHidden();
    void unusableKeySendsNothing_data();
    void unusableKeySendsNothing();
    void slowAnswerArrives();
    void goesThroughTheProxy();
};

void TestDeepLEngine::requestOnTheWire()
{
    TRun run;
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    // Failure() is read only when the result failed, so the message shows the detail of what went
    // wrong.
    QVERIFY2(result.Ok(), qPrintable(result.Ok() ? QString() : result.Failure().Detail));
    QCOMPARE(result.Text(), QStringLiteral("Bonjour"));
    QCOMPARE(run.service.RequestCount(), 1);
    const QByteArray request = run.service.Requests().at(0);
    QVERIFY(request.startsWith("POST /v2/translate HTTP/1.1\r\n"));
    // The Host header must be the base URL with its first seven characters, the scheme part, cut
    // off: host and port only.
    QCOMPARE(FakeRequest::Header(request, "Host"), run.service.BaseUrl().mid(7));
    QCOMPARE(FakeRequest::Header(request, "Authorization"), "DeepL-Auth-Key " + Key);
    QCOMPARE(FakeRequest::Header(request, "Content-Type"), QByteArray("application/json"));
    QVERIFY(FakeRequest::Header(request, "User-Agent").startsWith("Ravozuv/"));
    // The exact bytes: the texts as an array, language codes in upper case, and no formality key
    // when none is set.
    QCOMPARE(FakeRequest::Body(request),
             QByteArray(R"({"text":["Hello"],"source_lang":"EN","target_lang":"FR"})"));
}

void TestDeepLEngine::keyChoosesTheService()
{
    // The two services by default.
    QCOMPARE(TDeepLEngine(TDeepLOptions{QString::fromLatin1(Key)}).BaseUrl(),
             QByteArray("https://api-free.deepl.com"));
    // A key without ":fx" gets the other base URL.
    QCOMPARE(TDeepLEngine(TDeepLOptions{QStringLiteral("0c4a1d3e-7f21-4b8e")}).BaseUrl(),
             QByteArray("https://api.deepl.com"));
    // Two fakes in their places: a key ending in ":fx" reaches the free one only.
    for (const bool free : {true, false}) {
        TFakeService freeService;
        TFakeService proService;
        const QByteArray key = free ? Key : QByteArray("0c4a1d3e-7f21-4b8e-9a55-2d1c0f9e8b7a");
        freeService.SetRoute(DeepLRoute(key));
        proService.SetRoute(DeepLRoute(key));
        TDeepLOptions options;
        options.Key = QString::fromLatin1(key);
        options.FreeBaseUrl = freeService.BaseUrl();
        options.ProBaseUrl = proService.BaseUrl();
        const TDeepLEngine engine(options);
        // The client's own base URL is the free service's. A pro key still reaches proService, so
        // the engine's base URL decides where the request goes.
        THttpClient http(freeService.BaseUrl());
        QVERIFY(TranslateText(http, engine, QStringLiteral("Hello"), EnglishToFrench).Ok());
        QCOMPARE(freeService.RequestCount(), free ? 1 : 0);
        QCOMPARE(proService.RequestCount(), free ? 0 : 1);
    }
}

void TestDeepLEngine::languagesAndFormality_data()
{
    QTest::addColumn<bool>("toFrench");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("formality");
    QTest::addColumn<QString>("sourceLang");
    QTest::addColumn<QString>("targetLang");
    // An empty value in this column means no formality key is sent at all.
    QTest::addColumn<QString>("sentFormality"); // empty: none sent
    QTest::newRow("en-fr, defaults") << true << ""
                                     << ""
                                     << "EN"
                                     << "FR"
                                     << "";
    QTest::newRow("en-fr, more formal") << true << ""
                                        << "more"
                                        << "EN"
                                        << "FR"
                                        << "prefer_more";
    QTest::newRow("en-fr, less formal") << true << ""
                                        << "less"
                                        << "EN"
                                        << "FR"
                                        << "prefer_less";
    // "default" sends no formality key rather than sending the word.
    QTest::newRow("en-fr, default formality") << true << ""
                                              << "default"
                                              << "EN"
                                              << "FR"
                                              << "";
    // An unknown formality is left out rather than passed on.
    QTest::newRow("en-fr, unknown formality") << true << ""
                                              << "polite"
                                              << "EN"
                                              << "FR"
                                              << "";
    // With no English variant chosen, the target is EN-GB.
    QTest::newRow("fr-en, defaults") << false << ""
                                     << ""
                                     << "FR"
                                     << "EN-GB"
                                     << "";
    QTest::newRow("fr-en, en-GB") << false << "en-GB"
                                  << ""
                                  << "FR"
                                  << "EN-GB"
                                  << "";
    QTest::newRow("fr-en, en-US") << false << "en-US"
                                  << ""
                                  << "FR"
                                  << "EN-US"
                                  << "";
    // The variant is read without regard to case.
    QTest::newRow("fr-en, EN-us") << false << "EN-us"
                                  << ""
                                  << "FR"
                                  << "EN-US"
                                  << "";
    // An unknown variant falls back to EN-GB.
    QTest::newRow("fr-en, unknown English") << false << "en-AU"
                                            << ""
                                            << "FR"
                                            << "EN-GB"
                                            << "";
    // A formality is not sent when the target is English, even one that is set.
    QTest::newRow("fr-en, more formal: English has none") << false << "en-US"
                                                          << "more"
                                                          << "FR"
                                                          << "EN-US"
                                                          << "";
}

void TestDeepLEngine::languagesAndFormality()
{
    QFETCH(bool, toFrench);
    QFETCH(QString, english);
    QFETCH(QString, formality);
    QFETCH(QString, sourceLang);
    QFETCH(QString, targetLang);
    QFETCH(QString, sentFormality);
    TEngineSettings settings = DeepLSettings({});
    settings.DeepLEnglish = english;
    settings.DeepLFormality = formality;
    TRun run(settings);
    QVERIFY(
        run.Translate(QStringLiteral("Hello"), toFrench ? EnglishToFrench : FrenchToEnglish).Ok());
    const QJsonObject body = FakeRequest::JsonBody(run.service.Requests().at(0));
    QCOMPARE(body.value(QLatin1String("source_lang")).toString(), sourceLang);
    QCOMPARE(body.value(QLatin1String("target_lang")).toString(), targetLang);
    // value() of a missing key is also an empty string, so contains is what tells "absent" apart
    // from "sent empty".
    QCOMPARE(body.contains(QLatin1String("formality")), !sentFormality.isEmpty());
    QCOMPARE(body.value(QLatin1String("formality")).toString(), sentFormality);
}

void TestDeepLEngine::lineBreaksComeBackAsMarkup()
{
    TRun run;
    const TTranslationResult result =
        run.Translate(QStringLiteral("one \"two\"\nthree\\four\tfive <b>&amp;"));
    QVERIFY(result.Ok());
    // The text goes out as one unchanged string: line break, quotes, backslash, tab and
    // markup-like characters are only JSON-escaped, not rewritten.
    QCOMPARE(TextsOf(run.service.Requests().at(0)),
             QStringList{QStringLiteral("one \"two\"\nthree\\four\tfive <b>&amp;")});
    // The line break comes back as "<br>". The "<b>" and "&amp;" that the text held stay as text,
    // upper-cased like every word here.
    QCOMPARE(result.Text(), QStringLiteral("ONE \"TWO\"<br>THREE\\FOUR\tFIVE <B>&AMP;"));
}

void TestDeepLEngine::longTextIsSeveralTextsOfOneRequest()
{
    TRun run;
    const QString text = Paragraphs(16, 900);
    // 16 paragraphs of at least 900 characters plus 15 newlines come to over 14,000 characters.
    QVERIFY(text.size() > 14000);
    const TTranslationResult result = run.Translate(text);
    QVERIFY2(result.Ok(), qPrintable(result.Ok() ? QString() : result.Failure().Detail));
    // All pieces travel as several entries of one "text" array in a single request.
    QCOMPARE(run.service.RequestCount(), 1);
    const QStringList texts = TextsOf(run.service.Requests().at(0));
    QVERIFY(texts.size() >= 3);
    for (const QString& piece : texts) {
        QVERIFY(piece.size() <= DeepLService::MaxTextCharacters);
        // Each piece begins and ends on a paragraph, so the cuts fell only between paragraphs.
        QVERIFY(piece.startsWith(QLatin1String("Paragraph ")) && piece.endsWith(QLatin1Char('.')));
    }
    // Every gap was one newline, so joining the pieces with '\n' must give back the text.
    QCOMPARE(texts.join(QLatin1Char('\n')), text);
    QCOMPARE(result.Text(), Expected(text));
}

void TestDeepLEngine::requestsStayWithinTheBodyLimit()
{
    // About 490 KB of JSON in escapes and two-byte letters: at least four requests, each within
    // 128 KiB of body (the fake refuses more with 413).
    TRun run;
    // Each " été\t\"à\"" is 8 characters but 14 bytes of JSON: é and à take 2 bytes each, and the
    // tab and quotes each become two-byte escapes. 70 × 4000 characters × 14/8 is about 490,000
    // bytes, over 3.7 times 128 KiB.
    const QString text = Paragraphs(70, 4000, QStringLiteral("\u00e9t\u00e9\t\"\u00e0\""));
    const TTranslationResult result = run.Translate(text);
    QVERIFY2(result.Ok(), qPrintable(result.Ok() ? QString() : result.Failure().Detail));
    const QList<QByteArray> requests = run.service.Requests();
    QVERIFY(requests.size() >= 4);
    // The requests go out together and arrive in any order: put them in the text's order by
    // the number of their first paragraph.
    std::map<int, QStringList> sentByFirst;
    for (const QByteArray& request : requests) {
        QVERIFY(FakeRequest::Body(request).size() <= DeepLService::MaxBodyBytes);
        const QStringList texts = TextsOf(request);
        // Even when split by body size, each request still carries several paragraphs.
        QVERIFY(texts.size() > 1);
        // "Paragraph 12." gives section 1 as "12.", and chopped(1) and toInt turn that into 12.
        sentByFirst[texts.front().section(QLatin1Char(' '), 1, 1).chopped(1).toInt()] = texts;
    }
    QStringList sent;
    // std::map runs in key order, so the texts are joined by ascending paragraph number.
    for (const auto& entry : sentByFirst)
        sent += entry.second;
    QCOMPARE(sent.join(QLatin1Char('\n')), text);
    QCOMPARE(result.Text(), Expected(text));
}

void TestDeepLEngine::batchesHoldAtMostFiftyTexts()
{
    const TDeepLEngine engine(TDeepLOptions{QString::fromLatin1(Key)});
    QStringList chunks;
    for (int i = 0; i < 120; ++i)
        chunks.append(QStringLiteral("Sentence %1.").arg(i));
    // Each batch lists indices into chunks, in order: the first two batches hold 0–49 and 50–99,
    // and the last holds 100–119.
    const QList<QList<int>> batches = engine.Batches(chunks);
    QCOMPARE(batches.size(), 3);
    QCOMPARE(batches[0].size(), 50);
    QCOMPARE(batches[1].size(), 50);
    QCOMPARE(batches[2].size(), 20);
    QCOMPARE(batches[1].front(), 50);
    QCOMPARE(batches[2].back(), 119);
    QVERIFY(engine.Batches({}).isEmpty());
    // A body built for a full batch is within the limit.
    QStringList big(40, QString(DeepLService::MaxTextCharacters, QChar(0x1F)));
    // Whatever grouping Batches picks, the body built from each group must stay within
    // MaxBodyBytes.
    for (const QList<int>& batch : engine.Batches(big)) {
        QStringList texts;
        for (int index : batch)
            texts.append(big[index]);
        QVERIFY(engine.Body(texts, EnglishToFrench).size() <= DeepLService::MaxBodyBytes);
    }
}

void TestDeepLEngine::stallingOrFailingRequestFailsTheWhole_data()
{
    QTest::addColumn<TFakeReply>("reply");
    // The failure kind is stored as an int so the column can hold it.
    QTest::addColumn<int>("kind");
    QTest::newRow("stalls") << TFakeReply::Stall() << int(TFailureKind::TimedOut);
    QTest::newRow("quota used up")
        << DeepLError(456, QStringLiteral("Quota exceeded")) << int(TFailureKind::QuotaExceeded);
}

void TestDeepLEngine::stallingOrFailingRequestFailsTheWhole()
{
    // A text of several requests, one of which stalls or fails while the others are answered.
    QFETCH(TFakeReply, reply);
    QFETCH(int, kind);
    TRun run;
    // A copy of the normal route answers every request but one.
    const TFakeRoute deepL = DeepLRoute(Key);
    // The others are answered first, so the failure is not a race with them.
    run.service.SetRoute([deepL, reply](const QByteArray& request) {
        // Only the request carrying the paragraph numbered 30 gets the stall or the refusal. The
        // other requests get normal answers.
        return FakeRequest::Body(request).contains("\"Paragraph 30.")
                   ? TFakeReply(reply).WithDelay(200)
                   : deepL(request);
    });
    const TTranslationResult result =
        run.Translate(Paragraphs(70, 4000, QStringLiteral("\u00e9t\u00e9\t\"\u00e0\"")));
    QVERIFY(!result.Ok());
    QCOMPARE(FailureKindName(result.Failure().Kind), FailureKindName(TFailureKind(kind)));
    // Answers that did arrive are not handed back as a partial text.
    QCOMPARE(result.Text(), QString());
    QVERIFY(run.service.RequestCount() > 1);
    // Once one request fails, nothing is left pending and the client is idle.
    QCOMPARE(run.http.PendingCount(), 0);
    QVERIFY(!run.http.IsBusy());
}

void TestDeepLEngine::refusals_data()
{
    QTest::addColumn<TFakeReply>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("detail");
    // One row per refusal: the reply, and the kind, HTTP status, reason and detail it must
    // produce.
    const auto row = [](const char* name, const TFakeReply& reply, TFailureKind kind, int status,
                        const QString& reason, const QString& detail) {
        QTest::newRow(name) << reply << int(kind) << status << reason << detail;
    };
    row("403 wrong key", DeepLError(403, QStringLiteral("Authorization failure, check auth_key")),
        TFailureKind::KeyRefused, 403, QStringLiteral("Authorization failure, check auth_key"),
        QStringLiteral("HTTP/1.1 403 Forbidden"));
    // A 401 with no JSON message takes its reason from the status text.
    row("401 without a key", TFakeReply::WithStatus(401, "Unauthorized"), TFailureKind::KeyRefused,
        401, QStringLiteral("Unauthorized"), QStringLiteral("HTTP/1.1 401 Unauthorized"));
    row("456 quota used up", DeepLError(456, QStringLiteral("Quota exceeded")),
        TFailureKind::QuotaExceeded, 456, QStringLiteral("Quota exceeded"),
        QStringLiteral("HTTP/1.1 456 Quota Exceeded"));
    row("429 too many requests", DeepLError(429, QStringLiteral("Too many requests")),
        TFailureKind::RateLimited, 429, QStringLiteral("Too many requests"),
        QStringLiteral("HTTP/1.1 429 Too Many Requests"));
    // 529 counts as rate limiting, just as 429 does.
    row("529 too many requests", TFakeReply::WithStatus(529, "Too Many Requests"),
        TFailureKind::RateLimited, 529, QStringLiteral("Too Many Requests"),
        QStringLiteral("HTTP/1.1 529 Too Many Requests"));
    row("413 too large", DeepLError(413, QStringLiteral("Request Entity Too Large")),
        TFailureKind::TooLong, 413, QStringLiteral("Request Entity Too Large"),
        QStringLiteral("HTTP/1.1 413 Payload Too Large"));
    row("400 with message",
        DeepLError(400, QStringLiteral("Value for 'target_lang' not supported.")),
        TFailureKind::BadStatus, 400, QStringLiteral("Value for 'target_lang' not supported."),
        QStringLiteral("HTTP/1.1 400 Bad Request"));
    // Message and detail are joined with ": ", and the line break inside the detail does not reach
    // the reason.
    row("400 with message and detail",
        TFakeReply::WithStatus(400, "Bad Request",
                               R"({"message":"Bad request","detail":"Invalid \nformality"})"),
        TFailureKind::BadStatus, 400, QStringLiteral("Bad request: Invalid formality"),
        QStringLiteral("HTTP/1.1 400 Bad Request"));
    // The words "unusual traffic" in a 400 message do not turn it into rate limiting.
    row("400 whose message mentions unusual traffic",
        DeepLError(400, QStringLiteral("unusual traffic")), TFailureKind::BadStatus, 400,
        QStringLiteral("unusual traffic"), QStringLiteral("HTTP/1.1 400 Bad Request"));
    // An HTML body gives no reason of its own, so the status text is used.
    row("500", TFakeReply::WithStatus(500, "Internal Server Error", "<html>oops</html>"),
        TFailureKind::ServerError, 500, QStringLiteral("Internal Server Error"),
        QStringLiteral("HTTP/1.1 500 Internal Server Error"));
    row("503", DeepLError(503, QStringLiteral("Service unavailable")), TFailureKind::ServerError,
        503, QStringLiteral("Service unavailable"),
        QStringLiteral("HTTP/1.1 503 Service Unavailable"));
    // Failures that are not an HTTP refusal carry status 0 and no reason.
    row("not JSON", TFakeReply::Json("<html>hi</html>"), TFailureKind::Unreadable, 0, QString(),
        QStringLiteral("The answer is not JSON: illegal value at offset 1."));
    row("no translations", TFakeReply::Json(R"({"message":"ok"})"), TFailureKind::Unreadable, 0,
        QString(), QStringLiteral("The answer holds no translations."));
    row("one translation too many",
        DeepLAnswer({QStringLiteral("Bonjour"), QStringLiteral("Encore")}),
        TFailureKind::Unreadable, 0, QString(),
        QStringLiteral("The answer holds 2 translations for 1 texts."));
    row("translation without text", TFakeReply::Json(R"({"translations":[{"text":7}]})"),
        TFailureKind::Unreadable, 0, QString(),
        QStringLiteral("A translation in the answer holds no text."));
    // The byte after "caf" is not valid UTF-8 on its own.
    row("ill-formed UTF-8", TFakeReply::Json("{\"translations\":[{\"text\":\"caf\xe9\"}]}"),
        TFailureKind::Unreadable, 0, QString(),
        QStringLiteral("The answer is not well-formed UTF-8."));
    row("closed without answer", TFakeReply::CloseWithoutAnswer(), TFailureKind::Closed, 0,
        QString(), QStringLiteral("Connection Closed Gracefully."));
    row("silence", TFakeReply::Stall(), TFailureKind::TimedOut, 0, QString(),
        QStringLiteral("Read timed out."));
}

void TestDeepLEngine::refusals()
{
    QFETCH(TFakeReply, reply);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QFETCH(QString, detail);
    TRun run;
    // With the route cleared, every request gets the default reply.
    run.service.SetRoute({});
    run.service.SetDefaultReply(reply);
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(FailureKindName(result.Failure().Kind), FailureKindName(TFailureKind(kind)));
    QCOMPARE(result.Failure().HttpStatus, status);
    QCOMPARE(result.Failure().Reason, reason);
    QCOMPARE(result.Failure().Detail, detail);
    QCOMPARE(run.service.RequestCount(), 1); // never sent again
}

void TestDeepLEngine::wrongKeyIsRefusedWithoutShowingIt()
{
    // This key is not the one DeepLRoute(Key) accepts, so the service refuses it with 403.
    TRun run(DeepLSettings({}, QStringLiteral("not-the-key-4b8e:fx")));
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::KeyRefused);
    QCOMPARE(result.Failure().Reason, QStringLiteral("Authorization failure, check auth_key"));
    // The failure detail must not echo the key that was sent.
    QVERIFY(!result.Failure().Detail.contains(QLatin1String("not-the-key")));
}

void TestDeepLEngine::keyEchoedByTheServiceIsHidden()
{
    TRun run;
    // Enqueue gives this one reply to the next request, and its message quotes the key in full.
    run.service.Enqueue(
        DeepLError(403, QStringLiteral("Key %1 is not valid").arg(QLatin1String(Key))));
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::KeyRefused);
    // The key inside the service's message is replaced by "…".
    QCOMPARE(result.Failure().Reason, QStringLiteral("Key … is not valid"));
}

void TestDeepLEngine::unusableKeySendsNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("detail");
    QTest::newRow("none") << QString() << QStringLiteral("No DeepL key is set.");
    QTest::newRow("blanks only") << QStringLiteral("  ") << QStringLiteral("No DeepL key is set.");
    const QString bad = QStringLiteral(
        "The DeepL key holds blanks, control characters or letters that no key holds.");
    // A key with a line break would end the Authorization header early and start another header
    // line.
    QTest::newRow("a line break") << QStringLiteral("abc\r\nX-Evil: 1") << bad;
    QTest::newRow("an inner blank") << QStringLiteral("abc def:fx") << bad;
    // Only ASCII letters are accepted in a key.
    QTest::newRow("a letter beyond ASCII") << QStringLiteral("cl\u00e9:fx") << bad;
}

void TestDeepLEngine::unusableKeySendsNothing()
{
    QFETCH(QString, key);
    QFETCH(QString, detail);
    TRun run(DeepLSettings({}, key));
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(!result.Ok());
    QCOMPARE(result.Failure().Kind, TFailureKind::Misconfigured);
    QCOMPARE(result.Failure().Detail, detail);
    // An unusable key is refused before any request is made.
    QCOMPARE(run.service.RequestCount(), 0);
}

void TestDeepLEngine::slowAnswerArrives()
{
    TRun run;
    // The answer comes 300 ms late and must still be taken.
    run.service.Enqueue(DeepLAnswer({QStringLiteral("Bonjour")}).WithDelay(300));
    const TTranslationResult result = run.Translate(QStringLiteral("Hello"));
    QVERIFY(result.Ok());
    QCOMPARE(result.Text(), QStringLiteral("Bonjour"));
}

void TestDeepLEngine::goesThroughTheProxy()
{
    // Through a proxy only a tunnel request goes out in clear, naming the key's host, never the
    // key or the text. The fake proxy cannot reach the real host and refuses the tunnel.
    TFakeService proxy(TFakeMode::Proxy);
    // The base URL is the real free service. Only the proxy, on the loopback address, is ever
    // contacted.
    THttpClient http(DeepLService::FreeBaseUrl, 5s, 5s);
    http.Proxy.Server = QStringLiteral("127.0.0.1");
    http.Proxy.Port = proxy.Port();
    const TDeepLEngine engine(TDeepLOptions{QString::fromLatin1(Key)});
    const TTranslationResult result =
        TranslateText(http, engine, QStringLiteral("private words"), EnglishToFrench);
    QVERIFY(!result.Ok());
    QCOMPARE(proxy.RequestCount(), 1);
    const QByteArray request = proxy.Requests().at(0);
    // The tunnel names the free host, which the ":fx" key chose, on port 443.
    QVERIFY(request.startsWith("CONNECT api-free.deepl.com:443 HTTP/1.1\r\n"));
    // The key and the text would only travel inside the tunnel, so the clear request holds
    // neither.
    QVERIFY(!request.contains(Key) && !request.contains("private"));
}

// Runs the tests with a core application only; the tests need no GUI.
QTEST_GUILESS_MAIN(TestDeepLEngine)
#include "tst_deeplengine.moc"
