// The command-line translator, run as a separate process against the fake service: options,
// standard input and arguments, input files, exit statuses, long texts and progress.
#include "CliProcess.h"
#include "FakeJsonServices.h"
#include "FakeModelServer.h"
#include "FakeService.h"
#include "ProgramVersion.h"
#include "TextFileDecoding.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTest>
#include <csignal>

namespace {

// The text a request carried, whichever engine sent it.
QString RequestText(const QByteArray& request)
{
    // POST requests carry the text in the form field q, the others in the query parameter text;
    // engine_data shows the web engine sending POST and the default sending GET.
    return FakeRequest::Method(request) == "POST" ? FakeRequest::FormValue(request, "q")
                                                  : FakeRequest::QueryValue(request, "text");
}

// A fake Google service and a sandbox pointed at it.
struct TFixture
{
    TFakeService Service;
    // Sandbox is declared after Service, and members are built in declaration order, so Service
    // already exists when its address is read here.
    TCliSandbox Sandbox{Service.BaseUrl()};
    QString Ini;
    TFixture()
    {
        Service.SetRoute(GoogleRoute());
        // An empty settings file by default; tests that need other settings replace Ini.
        Ini = Sandbox.Settings();
    }
    TCliRun Run(QStringList arguments, const QByteArray& input = QByteArray()) const
    {
        // Every run gets "-c Ini" before its own arguments, so the command reads the sandbox's
        // settings file and not one from a default place.
        return Sandbox.Run(QStringList{QStringLiteral("-c"), Ini} + arguments, input);
    }
};

// Paragraphs of about 600 characters each: several chunks for any engine's request limit.
QString LongText(int paragraphs)
{
    QStringList list;
    for (int i = 0; i < paragraphs; ++i)
        list << QStringLiteral("Paragraph %1 says a few words. ").arg(i).repeated(20).trimmed();
    // Paragraphs are separated by a blank line, which the translated output is expected to keep.
    return list.join(QStringLiteral("\n\n"));
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void standardInputIsTranslated();
    void argumentsAreJoinedByBlanks();
    void direction_data();
    void direction();
    void engine_data();
    void engine();
    void keyedEngines_data();
    void keyedEngines();
    void modelServer_data();
    void modelServer();
    void modelServerNotStarted();
    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();
    void inputFile_data();
    void inputFile();
    void badInput_data();
    void badInput();
    void emptyTextSendsNothing();
    void failures_data();
    void failures();
    void unreachableService();
    void interruptionEndsCleanly();
    void unusableProxySettings();
    void proxyPasswordNeverShown();
    void longTextInSeveralChunks();
    void progressOnlyOnATerminal_data();
    void progressOnlyOnATerminal();
    void settingsFileIsNeverWritten();
    void defaultSettingsFile_data();
    void defaultSettingsFile();
    void homeWithoutSettingsIsLeftUntouched();
    void linksNoGuiOrWidgets();
};

void TestCli::standardInputIsTranslated()
{
    TFixture f;
    const TCliRun run = f.Run(Args({"-t", "fr"}), "Hello world\n");
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, 0);
    // The trailing newline of the input is not sent (the request holds "Hello world"), and the
    // output gets exactly one newline back.
    QCOMPARE(run.Out, FakeTranslation(QStringLiteral("Hello world")).toUtf8() + '\n');
    QCOMPARE(run.Err, QByteArray());
    QCOMPARE(f.Service.RequestCount(), 1);
    QCOMPARE(RequestText(f.Service.Requests().at(0)), QStringLiteral("Hello world"));
}

void TestCli::argumentsAreJoinedByBlanks()
{
    TFixture f;
    // "--" ends the options, so "-dear" is text; with text given as arguments the standard input
    // is not used, as the request holds only the joined arguments.
    const TCliRun run = f.Run(Args({"Hello", "--", "-dear", "world"}), "ignored");
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(RequestText(f.Service.Requests().at(0)), QStringLiteral("Hello -dear world"));
    QCOMPARE(run.Out, QByteArray("HELLO -DEAR WORLD\n"));

    const TCliRun hello = f.Run(Args({"Hello"}));
    QCOMPARE(hello.Out, QByteArray("Bonjour\n"));
}

void TestCli::direction_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    // Direction 0 means English to French and 1 French to English, as the expected columns of the
    // rows show.
    const QByteArray english = "[General]\nDirection=0\n";
    const QByteArray french = "[General]\nDirection=1\n";
    QTest::newRow("stored en-fr") << english << QStringList() << "en"
                                  << "fr";
    QTest::newRow("stored fr-en") << french << QStringList() << "fr"
                                  << "en";
    // Without any settings the direction is English to French.
    QTest::newRow("no settings") << QByteArray() << QStringList() << "en"
                                 << "fr";
    QTest::newRow("-f fr") << english << Args({"-f", "fr"}) << "fr"
                           << "en";
    QTest::newRow("-f en") << french << Args({"-f", "en"}) << "en"
                           << "fr";
    // Naming one side makes the other its opposite: "-t en" gives source fr. Options win over the
    // stored direction, and the case of the code does not matter, as "--from FR" shows.
    QTest::newRow("-t en") << english << Args({"-t", "en"}) << "fr"
                           << "en";
    QTest::newRow("--to=fr") << french << Args({"--to=fr"}) << "en"
                             << "fr";
    QTest::newRow("--from FR") << english << Args({"--from", "FR"}) << "fr"
                               << "en";
    QTest::newRow("both") << english << Args({"-f", "fr", "-t", "en"}) << "fr"
                          << "en";
}

void TestCli::direction()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, arguments);
    TFixture f;
    // Write overwrites the fixture's settings file at the same path with this row's lines.
    f.Ini = f.Sandbox.Settings(settings);
    const TCliRun run = f.Run(arguments + Args({"Bonjour"}));
    QCOMPARE(run.ExitCode, 0);
    // value(0) gives an empty request when none was sent, so the comparisons below fail instead of
    // the access.
    const QByteArray request = f.Service.Requests().value(0);
    QTEST(FakeRequest::QueryValue(request, "sl"), "source");
    QTEST(FakeRequest::QueryValue(request, "tl"), "target");
}

void TestCli::engine_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("method");
    const QByteArray web = "[Service]\nEngine=google-web\n";
    // An unknown stored engine falls back to the default with exit 0, whereas an unknown engine
    // given with -e is a usage error in usageErrors.
    QTest::newRow("default") << QByteArray() << QStringList() << QByteArray("GET");
    QTest::newRow("stored web") << web << QStringList() << QByteArray("POST");
    QTest::newRow("stored unknown")
        << QByteArray("[Service]\nEngine=babelfish\n") << QStringList() << QByteArray("GET");
    QTest::newRow("-e google-web")
        << QByteArray() << Args({"-e", "google-web"}) << QByteArray("POST");
    // Engine names given on the command line ignore case.
    QTest::newRow("--engine Google-Web")
        << QByteArray() << Args({"--engine", "Google-Web"}) << QByteArray("POST");
    QTest::newRow("-e over stored") << web << Args({"-e", "google-classic"}) << QByteArray("GET");
}

void TestCli::engine()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, arguments);
    TFixture f;
    f.Ini = f.Sandbox.Settings(settings);
    const TCliRun run = f.Run(arguments + Args({"Hello"}));
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out, QByteArray("Bonjour\n"));
    QCOMPARE(f.Service.RequestCount(), 1);
    QTEST(FakeRequest::Method(f.Service.Requests().at(0)), "method");
}

void TestCli::keyedEngines_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("secret");
    // The secret column holds the key without its ":fx" ending, the part that must appear in no
    // output.
    QTest::newRow("deepl") << QByteArray("[Service]\nEngine=deepl\nDeepLKey=k3y-s3cr3t:fx\n")
                           << QByteArray("/v2/translate") << QByteArray("k3y-s3cr3t");
    QTest::newRow("libretranslate")
        << QByteArray("[Service]\nEngine=libretranslate\nServerAddress=@SERVER@\n"
                      "ServerKey=s3rv3r-k3y\n")
        << QByteArray("/translate") << QByteArray("s3rv3r-k3y");
}

// DeepL and a LibreTranslate server with the key from the settings: the translation on
// standard output, and the key in no output, also when the service refuses it.
void TestCli::keyedEngines()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, secret);
    TFixture f;
    // The data tag chooses the route; server is only used by the second route but built in both
    // cases.
    const bool deepl = QTest::currentDataTag() == QByteArray("deepl");
    TFakeLibreTranslate server;
    server.Key = secret;
    f.Service.SetRoute(deepl ? DeepLRoute("k3y-s3cr3t:fx") : LibreTranslateRoute(server));
    // The placeholder is replaced by the fake service's address, known only at run time; replace
    // changes settings in place before it is written.
    f.Ini = f.Sandbox.Settings(settings.replace("@SERVER@", f.Service.BaseUrl()));
    const TCliRun run = f.Run(Args({"-t", "fr", "Hello"}));
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(run.Out, QByteArray("Bonjour\n"));
    QCOMPARE(f.Service.RequestCount(), 1);
    QTEST(FakeRequest::Path(f.Service.Requests().at(0)), "path");

    // The new route expects another key, so the configured one is refused: exit 4, nothing on
    // standard output and a message without the secret.
    f.Service.SetRoute(deepl ? DeepLRoute("another:fx") : LibreTranslateRoute({"another"}));
    const TCliRun refused = f.Run(Args({"-t", "fr", "Hello"}));
    QCOMPARE(refused.ExitCode, 4);
    QCOMPARE(refused.Out, QByteArray());
    QVERIFY(!refused.Err.isEmpty());
    QVERIFY(!refused.Err.contains(secret));
    // The successful run's standard error must not hold the secret either.
    QVERIFY(!run.Err.contains(secret));
}

void TestCli::modelServer_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // In "chosen" the stored engine is another one, so only -e picks the model server. A missing
    // ModelName is a usage error (2); an unknown model and a refused key are refusals (4).
    const QByteArray stored = "[Service]\nEngine=model-server\nModelName=mistral:7b\n"
                              "ModelServerKey=mod3l-s3cret\n";
    const QByteArray chosen = "[Service]\nEngine=deepl\nModelName=llama3.2:latest\n"
                              "ModelServerKey=mod3l-s3cret\n";
    QTest::newRow("stored") << stored << QStringList() << 0 << QByteArray("Bonjour\n")
                            << QByteArray();
    QTest::newRow("-e model-server")
        << chosen << Args({"-e", "model-server"}) << 0 << QByteArray("Bonjour\n") << QByteArray();
    QTest::newRow("model not found")
        << QByteArray("[Service]\nModelName=llama9\nModelServerKey=mod3l-s3cret\n")
        << Args({"-e", "model-server"}) << 4 << QByteArray()
        << QByteArray("model \"llama9\" not found");
    QTest::newRow("no model") << QByteArray("[Service]\nModelServerKey=mod3l-s3cret\n")
                              << Args({"-e", "model-server"}) << 2 << QByteArray()
                              << QByteArray("No model is named.");
    QTest::newRow("key refused")
        << QByteArray("[Service]\nModelName=mistral:7b\nModelServerKey=wr0ng-s3cret\n")
        << Args({"-e", "model-server"}) << 4 << QByteArray()
        << QByteArray("Incorrect API key provided");
}

// A model server: the address from RAVOZUV_SERVICE_URL, the model and the key from the
// settings; the key in no output.
void TestCli::modelServer()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, err);
    TFixture f;
    TFakeModelServer server;
    server.Key = "mod3l-s3cret";
    f.Service.SetRoute(ModelServerRoute(server));
    f.Ini = f.Sandbox.Settings(settings);
    const TCliRun run = f.Run(arguments + Args({"-t", "fr", "Hello"}));
    QTEST(run.ExitCode, "exitCode");
    QTEST(run.Out, "out");
    // An empty err, as in the successful rows, is contained in any text, so there only the secret
    // is checked.
    QVERIFY2(run.Err.contains(err), run.Err.constData());
    // "s3cret" is part of both the accepted and the wrong key, so leaking either fails this check.
    QVERIFY(!run.Err.contains("s3cret"));
    // Every request, refused ones included, must go to the chat completions path under the service
    // address.
    for (const QByteArray& request : f.Service.Requests())
        QCOMPARE(FakeRequest::Path(request), QByteArray("/chat/completions"));
}

// Nothing listens at the model server's address: the words say so, and how to start one.
void TestCli::modelServerNotStarted()
{
    const QByteArray url = FakeServiceGoneUrl();
    // "/v1" is appended so the message must repeat the whole configured address; nothing listening
    // gives exit 3, as in unreachableService.
    TCliSandbox sandbox(url + "/v1");
    const QString ini = sandbox.Settings("[Service]\nModelName=mistral:7b\n");
    const TCliRun run =
        sandbox.Run(QStringList{QStringLiteral("-c"), ini} + Args({"-e", "model-server", "Hello"}));
    QCOMPARE(run.ExitCode, 3);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.contains("No model server answers at " + url + "/v1."), run.Err.constData());
    QVERIFY2(run.Err.contains("ollama serve"), run.Err.constData());
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    // Each row names a piece the message must hold; all rows must exit with 2, print the usage
    // line and send no request.
    QTest::newRow("unknown option") << Args({"--frobnicate", "Hello"}) << QByteArray("frobnicate");
    QTest::newRow("unknown short") << Args({"-x", "Hello"}) << QByteArray("x");
    QTest::newRow("bad language") << Args({"-f", "de", "Hallo"}) << QByteArray("'de'");
    QTest::newRow("same language")
        << Args({"-f", "en", "-t", "en", "Hello"}) << QByteArray("same language");
    QTest::newRow("missing value") << Args({"Hello", "-t"}) << QByteArray("-t");
    QTest::newRow("empty engine") << Args({"-e", "", "Hello"}) << QByteArray("--engine");
    QTest::newRow("unknown engine")
        << Args({"-e", "babelfish", "Hello"}) << QByteArray("'babelfish'");
    QTest::newRow("text and file") << Args({"-i", "x.txt", "Hello"}) << QByteArray("--input");
    QTest::newRow("missing settings") << Args({"-c", "/nonexistent/Ravozuv.ini", "Hello"})
                                      << QByteArray("/nonexistent/Ravozuv.ini");
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    TFixture f;
    // "Hello" is given on standard input too, so a command that read it instead of stopping would
    // send a request that the last check catches.
    const TCliRun run = f.Run(arguments, "Hello");
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, 2);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.contains(message), run.Err.constData());
    QVERIFY2(run.Err.contains("Usage: ravozuv-cli"), run.Err.constData());
    QCOMPARE(f.Service.RequestCount(), 0);
}

void TestCli::helpAndVersion()
{
    TFixture f;
    for (const char* option : {"-h", "--help"}) {
        const TCliRun help = f.Run(Args({option}));
        QCOMPARE(help.ExitCode, 0);
        QCOMPARE(help.Err, QByteArray());
        QVERIFY(help.Out.startsWith("Usage: ravozuv-cli"));
        // The help lists every option and every exit status: 0 success, 2 usage, 3 unreachable, 4
        // refused, 5 service failure, 6 unusable input and 130 interrupted, as the other tests
        // show.
        for (const char* line : {"--from en|fr", "--to en|fr", "--engine NAME", "--input FILE",
                                 "--config FILE", "--quiet", "--version", "Exit status:", "  0  ",
                                 "  2  ", "  3  ", "  4  ", "  5  ", "  6  ", "130  "})
            QVERIFY2(help.Out.contains(line), line);
    }
    const TCliRun version = f.Run(Args({"--version"}));
    QCOMPARE(version.ExitCode, 0);
    QCOMPARE(version.Out, "ravozuv-cli " + ProgramVersion().toUtf8() + '\n');
    QCOMPARE(ProgramVersion(), QStringLiteral("1.3.0"));
    QCOMPARE(f.Service.RequestCount(), 0);
}

void TestCli::inputFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("sent");
    // The text holds accented letters, the euro sign and a character beyond the Basic Multilingual
    // Plane, which takes a surrogate pair in UTF-16.
    const QString text = QStringLiteral("Caf\u00e9 \u00e0 \u20ac 5 \U0001F600\nsecond line");
    const QByteArray utf8 = text.toUtf8();
    QByteArray utf16le("\xff\xfe", 2);
    QByteArray utf16be("\xfe\xff", 2);
    // Iterating a QString gives UTF-16 code units, so the character beyond the plane is written as
    // its two surrogates, each unit byte by byte in both orders after the byte order mark.
    for (const QChar c : text) {
        utf16le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    }
    QTest::newRow("UTF-8") << utf8 << text;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf") + utf8 << text;
    QTest::newRow("UTF-16 LE") << utf16le << text;
    QTest::newRow("UTF-16 BE") << utf16be << text;
    // CRLF line ends are sent as LF, and the trailing line end is dropped.
    QTest::newRow("CRLF") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one\ntwo");
    // Not UTF-8: read as Windows-1252, as the Open command reads it.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xe9 cr\xe8me \x80", 12)
                                  << QStringLiteral("Caf\u00e9 cr\u00e8me \u20ac");
}

void TestCli::inputFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sent);
    TFixture f;
    const QString file = f.Sandbox.Write(QStringLiteral("input.txt"), bytes);
    // The same bytes four ways: "-i file", "--input=file", "-i -" and no option, the last two
    // reading standard input.
    for (const QStringList& how :
         {QStringList{QStringLiteral("-i"), file}, QStringList{QStringLiteral("--input=") + file},
          QStringList{QStringLiteral("-i"), QStringLiteral("-")}, QStringList()}) {
        // Clearing the requests makes at(0) the request of this pass.
        f.Service.ClearRequests();
        const bool fromStdin = how.isEmpty() || how.last() == u"-";
        const TCliRun run = f.Run(how, fromStdin ? bytes : QByteArray());
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(f.Service.RequestCount(), 1);
        QCOMPARE(RequestText(f.Service.Requests().at(0)), sent);
        QCOMPARE(QString::fromUtf8(run.Out), FakeTranslation(sent) + QLatin1Char('\n'));
    }
}

void TestCli::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("message");
    // Every row must be refused as "not text" with exit 6, read from a file or from standard
    // input.
    QTest::newRow("NUL bytes") << QByteArray("Hello\0world", 11) << QByteArray("not text");
    QTest::newRow("odd UTF-16") << QByteArray("\xff\xfeH\0i", 5) << QByteArray("not text");
    QTest::newRow("lone surrogate")
        << QByteArray("\xff\xfeH\0\x00\xd8i\0", 8) << QByteArray("not text");
    QTest::newRow("trailing high surrogate")
        << QByteArray("\xfe\xff\0H\xd8\x3d", 6) << QByteArray("not text");
    QTest::newRow("PNG header") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                << QByteArray("not text");
}

void TestCli::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, message);
    TFixture f;
    const QString file = f.Sandbox.Write(QStringLiteral("input.bin"), bytes);
    for (const bool fromStdin : {false, true}) {
        // The message must name its source: "standard input" or the file's name.
        const TCliRun run = fromStdin ? f.Run({}, bytes) : f.Run(Args({"-i"}) << file);
        QCOMPARE(run.ExitCode, 6);
        QCOMPARE(run.Out, QByteArray());
        QVERIFY2(run.Err.contains(message), run.Err.constData());
        QVERIFY2(run.Err.contains(fromStdin ? "standard input" : "input.bin"), run.Err.constData());
    }
    // A missing file and a folder: the settings folder exists because the fixture wrote its
    // settings file there. Both exit 6 and name the path's last part.
    for (const QString& unreadable : {f.Sandbox.Path(QStringLiteral("missing.txt")),
                                      f.Sandbox.Path(QStringLiteral("settings"))}) {
        const TCliRun run = f.Run(QStringList{QStringLiteral("-i"), unreadable});
        QCOMPARE(run.ExitCode, 6);
        QCOMPARE(run.Out, QByteArray());
        QVERIFY2(run.Err.contains(QFileInfo(unreadable).fileName().toUtf8()), run.Err.constData());
    }
    // No bad input reaches the service.
    QCOMPARE(f.Service.RequestCount(), 0);
}

void TestCli::emptyTextSendsNothing()
{
    TFixture f;
    // Empty and whitespace-only input end with exit 0, no output at all and no request.
    for (const QByteArray& input : {QByteArray(), QByteArray(" \n\t\r\n")}) {
        const TCliRun run = f.Run({}, input);
        QCOMPARE(run.ExitCode, 0);
        QCOMPARE(run.Out, QByteArray());
        QCOMPARE(run.Err, QByteArray());
    }
    QCOMPARE(f.Service.RequestCount(), 0);
}

void TestCli::failures_data()
{
    QTest::addColumn<TFakeReply>("reply");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("cause");
    // 401, 403 and 429 are refusals (4); 5xx, unreadable answers, a closed connection and 404 are
    // service failures (5).
    QTest::newRow("403") << TFakeReply::WithStatus(403, "Forbidden") << 4
                         << QByteArray("refused the request (HTTP 403, \"Forbidden\")");
    QTest::newRow("401") << TFakeReply::WithStatus(401, "Unauthorized") << 4
                         << QByteArray("HTTP 401");
    QTest::newRow("429 unusual traffic")
        << TFakeReply::UnusualTraffic(429) << 4 << QByteArray("too many requests (HTTP 429");
    QTest::newRow("500") << TFakeReply::WithStatus(500, "Internal Server Error") << 5
                         << QByteArray("service failed (HTTP 500");
    QTest::newRow("503") << TFakeReply::WithStatus(503, "Service Unavailable") << 5
                         << QByteArray("HTTP 503");
    QTest::newRow("unreadable") << TFakeReply::Json("<html>not a translation</html>") << 5
                                << QByteArray("not a translation");
    QTest::newRow("garbage") << TFakeReply::Garbage(300) << 5 << QByteArray("not a translation");
    QTest::newRow("closed") << TFakeReply::CloseWithoutAnswer() << 5
                            << QByteArray("closed the connection");
    QTest::newRow("404") << TFakeReply::WithStatus(404, "Not Found") << 5
                         << QByteArray("unexpected answer (HTTP 404");
}

void TestCli::failures()
{
    QFETCH(TFakeReply, reply);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, cause);
    TFixture f;
    // With no route every request gets the row's default reply; -q keeps progress out of standard
    // error, which must be one message starting with the program name and ending with a newline.
    f.Service.SetRoute({});
    f.Service.SetDefaultReply(reply);
    const TCliRun run = f.Run(Args({"-q", "Hello"}));
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, exitCode);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.startsWith("ravozuv-cli: "), run.Err.constData());
    QVERIFY2(run.Err.contains(cause), run.Err.constData());
    QVERIFY2(run.Err.endsWith('\n'), run.Err.constData());
}

void TestCli::unreachableService()
{
    QByteArray closedUrl;
    {
        // Only the address is kept; the service is destroyed at the end of the block, so nothing
        // is expected to listen there.
        const TFakeService gone;
        closedUrl = gone.BaseUrl();
    }
    TCliSandbox sandbox(closedUrl);
    const QString ini = sandbox.Settings();
    // "-c" comes after the text, so options may follow text arguments.
    const TCliRun run = sandbox.Run(Args({"-f", "fr", "Bonjour", "-c"}) << ini);
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, 3);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.contains("cannot be reached"), run.Err.constData());
    QVERIFY2(run.Err.contains("Check the network connection"), run.Err.constData());
}

void TestCli::interruptionEndsCleanly()
{
    TFixture f;
    f.Service.SetRoute({});
    // With no route, each request gets the stalling reply, so the command is still waiting when
    // the signal arrives.
    f.Service.SetDefaultReply(TFakeReply::Stall());
    QProcess process;
    process.setProcessEnvironment(f.Sandbox.Environment);
    process.start(CliExecutable(), {QStringLiteral("-c"), f.Ini, QStringLiteral("Hello")});
    QVERIFY(process.waitForStarted(10000));
    // Waiting until the service holds the request makes the signal interrupt a request in flight
    // rather than the start-up.
    QVERIFY(f.Service.WaitForRequests(1, 10000));
    QElapsedTimer clock;
    clock.start();
    // QProcess has no call for SIGINT, so the signal is sent with kill; the command must end
    // normally with 130, the shell's 128 plus signal 2.
    QCOMPARE(kill(pid_t(process.processId()), SIGINT), 0);
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(clock.elapsed() < 5000); // at once, not after the service's time-outs
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    QVERIFY(process.readAllStandardError().contains("interrupted"));
}

void TestCli::unusableProxySettings()
{
    TFixture f;
    // A port that is not a number is a usage error (2) naming the value, found before any request.
    f.Ini = f.Sandbox.Settings("[Connection]\nNoProxy=0\nAddress=127.0.0.1\nPort=eighty\n");
    const TCliRun run = f.Run(Args({"Hello"}));
    QCOMPARE(run.ExitCode, 2);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.contains("'eighty'"), run.Err.constData());
    QCOMPARE(f.Service.RequestCount(), 0);
}

void TestCli::proxyPasswordNeverShown()
{
    // A proxy that refuses the connection: the settings' proxy is used, the password not shown.
    TFixture f;
    QByteArray closedPort;
    {
        const TFakeService gone;
        // The port of a destroyed fake service is the proxy's port; exit 3 with no request at the
        // service shows the command went to the proxy.
        closedPort = QByteArray::number(gone.Port());
    }
    f.Ini = f.Sandbox.Settings("[Connection]\nNoProxy=0\nAddress=127.0.0.1\nPort=" + closedPort +
                               "\nUserName=someone\nPassword=s3cr3t-w0rd\n");
    const TCliRun run = f.Run(Args({"Hello"}));
    QCOMPARE(run.ExitCode, 3);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY(!run.Err.contains("s3cr3t-w0rd"));
    QCOMPARE(f.Service.RequestCount(), 0);
}

void TestCli::longTextInSeveralChunks()
{
    for (const char* engine : {"google-classic", "google-web"}) {
        TFixture f;
        // 12 paragraphs make 7250 characters and 24 make 14702, enough for each engine to need at
        // least two requests; the output is the whole text upper-cased with its blank lines kept.
        const QString text = LongText(engine == QByteArray("google-web") ? 24 : 12);
        const TCliRun run = f.Run(Args({"-e", engine}), text.toUtf8());
        QCOMPARE(run.ExitCode, 0);
        QVERIFY2(f.Service.RequestCount() >= 2, engine);
        QCOMPARE(QString::fromUtf8(run.Out), text.toUpper() + QLatin1Char('\n'));
        QCOMPARE(run.Err, QByteArray()); // not a terminal: no progress
    }
}

void TestCli::progressOnlyOnATerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("shown");
    QTest::newRow("terminal") << QStringList() << true;
    QTest::newRow("quiet") << Args({"-q"}) << false;
    QTest::newRow("--quiet") << Args({"--quiet"}) << false;
}

void TestCli::progressOnlyOnATerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, shown);
    TFixture f;
    const QString text = LongText(12);
    // The last argument puts a pseudo-terminal on standard error, where progress may appear unless
    // -q or --quiet is given.
    const TCliRun run = f.Sandbox.Run(QStringList{QStringLiteral("-c"), f.Ini} + arguments,
                                      text.toUtf8(), CliExecutable(), true);
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(QString::fromUtf8(run.Out), text.toUpper() + QLatin1Char('\n'));
    const int chunks = f.Service.RequestCount();
    QVERIFY(chunks >= 2);
    if (!shown) {
        QCOMPARE(run.Err, QByteArray());
        return;
    }
    // For N chunks each "\rk/N" must appear: with 3 chunks, "\r1/3", "\r2/3" and "\r3/3".
    for (int done = 1; done <= chunks; ++done)
        QVERIFY2(run.Err.contains(QStringLiteral("\r%1/%2").arg(done).arg(chunks).toLatin1()),
                 run.Err.constData());
    QVERIFY2(run.Err.endsWith('\r'), "the progress is cleared at the end");

    // A text of one chunk shows nothing, even on a terminal.
    const TCliRun single = f.Sandbox.Run({QStringLiteral("-c"), f.Ini, QStringLiteral("Hello")}, {},
                                         CliExecutable(), true);
    QCOMPARE(single.Out, QByteArray("Bonjour\n"));
    QCOMPARE(single.Err, QByteArray());
}

void TestCli::settingsFileIsNeverWritten()
{
    TFixture f;
    // CRLF line ends and a comment line make the byte comparison below catch any rewrite of the
    // file.
    const QByteArray settings = "[General]\r\nDirection=1\r\n; a comment\r\n[Service]\r\n"
                                "Engine=google-web\r\n";
    f.Ini = f.Sandbox.Settings(settings);
    // The file is made read-only for its owner; the runs' results are not checked, only the file's
    // bytes, its time and its folder, "-z" being a usage error.
    QFile::setPermissions(f.Ini, QFileDevice::ReadOwner);
    const QDateTime modified = QFileInfo(f.Ini).lastModified();
    for (const QStringList& arguments :
         {Args({"Bonjour"}), Args({"-t", "fr", "-e", "google-classic", "Hello"}), Args({"-z"})})
        f.Run(arguments);
    QFile file(f.Ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), settings);
    QCOMPARE(QFileInfo(f.Ini).lastModified(), modified);
    const QStringList left = QDir(QFileInfo(f.Ini).absolutePath()).entryList(QDir::Files);
    // Only the settings file may remain: no lock or temporary file beside it.
    QCOMPARE(left, QStringList{QStringLiteral("Ravozuv.ini")});
}

void TestCli::defaultSettingsFile_data()
{
    QTest::addColumn<QString>("commandDir");
    QTest::addColumn<QString>("settingsFile");
    QTest::addColumn<bool>("readOnlyProgramDir");
    // Beside the program (the build tree, a portable copy).
    QTest::newRow("portable") << "portable/"
                              << "portable/Ravozuv.ini" << false;
    // Installed: the command in bin/, the program and its settings in lib/ravozuv/.
    QTest::newRow("installed") << "usr/bin/"
                               << "usr/lib/ravozuv/Ravozuv.ini" << false;
    // The program's folder cannot be written: the user's configuration folder.
    QTest::newRow("read-only") << "usr/bin/"
                               << "config/Ravozuv/Ravozuv.ini" << true;
}

void TestCli::defaultSettingsFile()
{
    QFETCH(QString, commandDir);
    QFETCH(QString, settingsFile);
    QFETCH(bool, readOnlyProgramDir);
    TFixture f;
    // A shell script under usr/lib/ravozuv gives the installed layout; it is written for every
    // row.
    f.Sandbox.Write(QStringLiteral("usr/lib/ravozuv/ravozuv"), "#!/bin/sh\n");
    // The row's settings file stores Direction=1, and no -c is passed, so a request with source fr
    // shows this file was the one read.
    f.Sandbox.Write(settingsFile, "[General]\nDirection=1\n");
    const QString command = f.Sandbox.Path(commandDir + QStringLiteral("ravozuv-cli"));
    QDir().mkpath(QFileInfo(command).absolutePath());
    QVERIFY(QFile::copy(CliExecutable(), command));
    if (readOnlyProgramDir) {
        // The folder loses its write permission, leaving XDG_CONFIG_HOME, the sandbox's config
        // folder, as the place for settings.
        QFile::remove(f.Sandbox.Path(QStringLiteral("usr/lib/ravozuv/Ravozuv.ini")));
        QFile::setPermissions(f.Sandbox.Path(QStringLiteral("usr/lib/ravozuv")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const TCliRun run = f.Sandbox.Run(Args({"Bonjour"}), {}, command);
    // Write permission is restored before the checks, so the temporary folder can be removed even
    // when a check fails.
    QFile::setPermissions(f.Sandbox.Path(QStringLiteral("usr/lib/ravozuv")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(run.ExitCode, 0);
    QCOMPARE(FakeRequest::QueryValue(f.Service.Requests().value(0), "sl"), QStringLiteral("fr"));
}

namespace {

// Every file and folder under the folder, hidden ones too, by their paths inside it.
QStringList EverythingIn(const QString& folder)
{
    QStringList found;
    // Hidden and System are included so dot folders such as .config count.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

} // namespace

// Installed, with no settings file anywhere: reading the settings creates nothing in the home
// folder (no empty ~/.config/Ravozuv/ left behind) nor in the program's folder.
void TestCli::homeWithoutSettingsIsLeftUntouched()
{
    TFixture f;
    f.Sandbox.Write(QStringLiteral("usr/lib/ravozuv/ravozuv"), "#!/bin/sh\n");
    const QString command = f.Sandbox.Path(QStringLiteral("usr/bin/ravozuv-cli"));
    QDir().mkpath(QFileInfo(command).absolutePath());
    QVERIFY(QFile::copy(CliExecutable(), command));
    const QString home = f.Sandbox.Path(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    // HOME points at an empty folder and the XDG variables are removed, so the command falls back
    // to places under HOME.
    f.Sandbox.Environment.insert(QStringLiteral("HOME"), home);
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        f.Sandbox.Environment.remove(QString::fromLatin1(name));
    const QString programDir = f.Sandbox.Path(QStringLiteral("usr/lib/ravozuv"));
    // The program folder is made unwritable for all four runs, then restored before the checks.
    QFile::setPermissions(programDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QList<TCliRun> runs;
    for (const QStringList& arguments :
         {Args({"Bonjour"}), Args({"-t", "fr", "Hello"}), Args({"-z"}), Args({"--help"})})
        runs << f.Sandbox.Run(arguments, {}, command);
    QFile::setPermissions(programDir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(runs.at(0).ExitCode, 0);
    QCOMPARE(runs.at(1).ExitCode, 0);
    QCOMPARE(f.Service.RequestCount(), 2);
    // The home folder must stay empty, and the program folder must hold only the script.
    QCOMPARE(EverythingIn(home), QStringList());
    QCOMPARE(EverythingIn(programDir), QStringList{QStringLiteral("ravozuv")});
}

void TestCli::linksNoGuiOrWidgets()
{
    QProcess ldd;
    // ldd lists the executable's shared libraries: Qt Core must be there, Qt Gui and Qt Widgets
    // not.
    ldd.start(QStringLiteral("ldd"), {CliExecutable()});
    QVERIFY(ldd.waitForFinished(30000));
    const QByteArray libraries = ldd.readAllStandardOutput();
    QVERIFY2(libraries.contains("libQt6Core"), libraries.constData());
    QVERIFY2(!libraries.contains("libQt6Gui"), libraries.constData());
    QVERIFY2(!libraries.contains("libQt6Widgets"), libraries.constData());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
