// The command line against hostile answers and at its edges, as a separate process against the
// fake service: control characters, answers too large for their text, output that cannot be
// written, keys echoed back, settings files that cannot be read, broken answers, texts that must
// come back exactly, a deadline for the whole text, a service address too long, arguments that
// are not UTF-8.
#include "CliProcess.h"
#include "FakeJsonServices.h"
#include "FakeService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Key written into the deepl settings; keyEchoesAreMasked checks that its first 8 characters never
// appear on standard error, whatever their case.
const QByteArray DeepLKey = "cl1-h0stile-k3y-42:fx";

// The settings that choose an engine, with its key or server.
QByteArray SettingsFor(const QString& engine, const QByteArray& baseUrl)
{
    // Engine is always written; only deepl also gets a key, and only libretranslate gets a server
    // address, here the fake service's.
    QByteArray lines = "[Service]\nEngine=" + engine.toUtf8() + "\n";
    if (engine == QLatin1String("deepl"))
        lines += "DeepLKey=" + DeepLKey + "\n";
    if (engine == QLatin1String("libretranslate"))
        lines += "ServerAddress=" + baseUrl + "\n";
    return lines;
}

// A successful answer of an engine with one translated text.
TFakeReply AnswerOf(const QString& engine, const QString& text)
{
    if (engine == QLatin1String("deepl"))
        return DeepLAnswer({text});
    if (engine == QLatin1String("libretranslate"))
        return LibreTranslateAnswer(text);
    if (engine == QLatin1String("google-web"))
        return TFakeReply::DjAnswer({text});
    // Any other name, google-classic among them, gets the compact JSON
    // {"sentences":[{"trans":text}]}, the shape other tests below also build by hand.
    return TFakeReply::Json(
        QJsonDocument(QJsonObject{{QStringLiteral("sentences"),
                                   QJsonArray{QJsonObject{{QStringLiteral("trans"), text}}}}})
            .toJson(QJsonDocument::Compact));
}

// No byte a terminal acts on: C0 controls but tab and line ends, DEL, C1 controls in UTF-8.
bool HoldsControls(const QByteArray& bytes)
{
    // Returns true at the first byte a terminal could act on; tab, CR and LF are allowed through.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
            return true;
        // UTF-8 encodes the C1 controls U+0080 to U+009F as 0xC2 followed by 0x80 to 0x9F; a 0xC2
        // that is the last byte is not counted.
        if (c == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(bytes[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

struct TFixture
{
    TFakeService Service;
    // Declared after Service, so Service exists when its BaseUrl is read.
    TCliSandbox Sandbox{Service.BaseUrl()};
    QString Ini;
    explicit TFixture(const QString& engine = QStringLiteral("google-classic"))
    {
        // Every fixture starts with GoogleRoute, whatever the engine; wholeTextDeadline clears it
        // with SetRoute({}).
        Service.SetRoute(GoogleRoute());
        Ini = Sandbox.Settings(SettingsFor(engine, Service.BaseUrl()));
    }
    TCliRun Run(const QStringList& arguments, const QByteArray& input = QByteArray()) const
    {
        return Sandbox.Run(QStringList{QStringLiteral("-c"), Ini} + arguments, input);
    }
    // Through the shell, for what QProcess cannot give: raw argument bytes, a closed stream.
    TCliRun Shell(const QByteArray& script) const
    {
        // Runs /bin/sh -c script with the command line's path as $0 and the settings file as $1,
        // so scripts are written as exec "$0" -c "$1" and then the arguments.
        return Sandbox.Run(
            {QStringLiteral("-c"), QString::fromLatin1(script), CliExecutable(), Ini}, {},
            QStringLiteral("/bin/sh"));
    }
};

QStringList Engines()
{
    // The first entry, google-classic, is the one textsComeBackExactly leaves out with mid(1).
    return {QStringLiteral("google-classic"), QStringLiteral("google-web"), QStringLiteral("deepl"),
            QStringLiteral("libretranslate")};
}

} // namespace

class TestCliHostile : public QObject
{
    Q_OBJECT

private slots:
    void controlCharactersNeverReachTheTerminal_data();
    void controlCharactersNeverReachTheTerminal();
    void controlCharactersInAStatusLine();
    void answerOverItsBoundIsUnreadable();
    void unwritableOutputExitsSeven_data();
    void unwritableOutputExitsSeven();
    void keyEchoesAreMasked();
    void defaultSettingsFileThatCannotBeRead_data();
    void defaultSettingsFileThatCannotBeRead();
    void givenSettingsFileThatCannotBeRead();
    void brokenAnswersExitFive_data();
    void brokenAnswersExitFive();
    void missingKeyRemedyNamesTheKey();
    void textsComeBackExactly_data();
    void textsComeBackExactly();
    void emptyPieceIsAFailure();
    void wholeTextDeadline();
    void longServiceUrlIsRefused();
    void argumentsThatAreNotUtf8();
};

void TestCliHostile::controlCharactersNeverReachTheTerminal_data()
{
    QTest::addColumn<QString>("engine");
    for (const QString& engine : Engines())
        QTest::newRow(qPrintable(engine)) << engine;
}

// ESC[31m, ESC]0;title BEL, ESC[2J, NUL and the C1 CSI in a translation: removed, the rest kept.
void TestCliHostile::controlCharactersNeverReachTheTerminal()
{
    QFETCH(QString, engine);
    TFixture f(engine);
    static const char16_t raw[] =
        u"a\u001b[31mred\u001b]0;title\u0007 b\u001b[2J\u0000c\u009bd\tend";
    const QString hostile = QString::fromUtf16(raw, std::size(raw) - 1);
    f.Service.Enqueue(AnswerOf(engine, hostile));
    const TCliRun run = f.Run(Args({"-t", "fr", "Hello"}));
    QCOMPARE(run.ExitCode, 0);
    // Only the control code points go (ESC, BEL, NUL, U+009B); the printable rest of each sequence
    // stays, so ESC[31m comes out as "[31m", and the tab is kept.
    QCOMPARE(run.Out, QByteArray("a[31mred]0;title b[2Jcd\tend\n"));
    // Standard error must also be free of any control byte, not just standard output.
    QVERIFY(!HoldsControls(run.Err));
}

void TestCliHostile::controlCharactersInAStatusLine()
{
    TFixture f;
    // The controls sit in the HTTP reason phrase, text the command may quote in its message.
    f.Service.Enqueue(
        TFakeReply::Raw("HTTP/1.1 503 Busy \x1b]0;TITLE\x07\x9b\r\nContent-Length: 0\r\n"
                        "Connection: close\r\n\r\n"));
    const TCliRun run = f.Run(Args({"-t", "fr", "Hello"}));
    QCOMPARE(run.ExitCode, 5);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.contains("503"), run.Err.constData());
    // On failure standard error is shown percent-encoded, so any control byte can be seen.
    QVERIFY2(!HoldsControls(run.Err), run.Err.toPercentEncoding().constData());
}

// 64 KB + 32 x the text's size: an answer just over it fails the text, nothing written.
void TestCliHostile::answerOverItsBoundIsUnreadable()
{
    TFixture f;
    const QByteArray text = "Hello world";
    // For "Hello world" (11 bytes) the bound is 65536 + 32 × 11 = 65888 bytes.
    const qint64 bound = 64 * 1024 + 32 * text.size();
    const QByteArray head = R"({"sentences":[{"trans":")";
    const QByteArray tail = R"("}]})";
    // Padding of 'x' makes the whole JSON body exactly bound bytes long, and a body of that size
    // is still read.
    f.Service.Enqueue(
        TFakeReply::Json(head + QByteArray(bound - head.size() - tail.size(), 'x') + tail));
    QCOMPARE(
        f.Run({QStringLiteral("-t"), QStringLiteral("fr"), QString::fromLatin1(text)}).ExitCode, 0);
    f.Service.Enqueue(
        TFakeReply::Json(head + QByteArray(bound + 1 - head.size() - tail.size(), 'x') + tail));
    const TCliRun run =
        f.Run({QStringLiteral("-t"), QStringLiteral("fr"), QString::fromLatin1(text)});
    QCOMPARE(run.ExitCode, 5);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.contains("larger than"), run.Err.constData());
}

void TestCliHostile::unwritableOutputExitsSeven_data()
{
    QTest::addColumn<QByteArray>("redirection");
    // /dev/full fails every write, while ">&-" closes standard output before the command starts.
    QTest::newRow("full disk") << QByteArray("> /dev/full");
    QTest::newRow("closed") << QByteArray(">&-");
}

void TestCliHostile::unwritableOutputExitsSeven()
{
    QFETCH(QByteArray, redirection);
    TFixture f;
    // A translation and --help must fail the same way when their output cannot be written.
    for (const QByteArray& arguments : {QByteArray("-t fr Hello"), QByteArray("--help")}) {
        // exec replaces the shell, so the status seen is the command line's own.
        const TCliRun run = f.Shell("exec \"$0\" -c \"$1\" " + arguments + ' ' + redirection);
        QCOMPARE(run.ExitCode, 7);
        QVERIFY2(run.Err.contains("standard output cannot be written"), run.Err.constData());
    }
}

void TestCliHostile::keyEchoesAreMasked()
{
    TFixture f(QStringLiteral("deepl"));
    const QString key = QString::fromLatin1(DeepLKey);
    // Both the key as sent and an upper-cased echo must be masked; the check lower-cases both
    // sides, so no case of the key's first 8 characters passes.
    for (const QString& echo : {key, key.toUpper()}) {
        f.Service.Enqueue(
            DeepLError(403, QString(295, QLatin1Char('x')) + QLatin1Char(' ') + echo));
        const TCliRun run = f.Run(Args({"-t", "fr", "Hello"}));
        // A 403 from DeepL carrying the echo ends with status 4.
        QCOMPARE(run.ExitCode, 4);
        QVERIFY2(!run.Err.toLower().contains(DeepLKey.left(8).toLower()), run.Err.constData());
    }
}

void TestCliHostile::defaultSettingsFileThatCannotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("pipe") << QStringLiteral("pipe");
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero");
    QTest::newRow("over 1 MB") << QStringLiteral("large");
    QTest::newRow("no permission") << QStringLiteral("mode");
}

// The windowed program's settings file exists but cannot be read: refused, the path named,
// nothing sent, whatever it is.
void TestCliHostile::defaultSettingsFileThatCannotBeRead()
{
    QFETCH(QString, kind);
    // The superuser can read a file that has no read permission, so the "mode" row would not fail
    // for it.
    if (kind == u"mode" && ::geteuid() == 0)
        QSKIP("the superuser reads any file");
    TFixture f;
    const QString command = f.Sandbox.Path(QStringLiteral("portable/ravozuv-cli"));
    QDir().mkpath(QFileInfo(command).absolutePath());
    QVERIFY(QFile::copy(CliExecutable(), command));
    const QString ini = f.Sandbox.Path(QStringLiteral("portable/Ravozuv.ini"));
    // The path bytes that standard error is expected to contain.
    const QByteArray native = QFile::encodeName(ini);
    // Each kind leaves something at the ini path that exists but cannot be read as settings: a
    // folder, a FIFO, a link to /dev/zero, a file padded past 1 MB with ';', or a file with no
    // read permission.
    if (kind == u"folder")
        QVERIFY(QDir().mkpath(ini));
    else if (kind == u"pipe")
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (kind == u"zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
    else
        f.Sandbox.Write(QStringLiteral("portable/Ravozuv.ini"),
                        "[Service]\nEngine=deepl\n" +
                            (kind == u"large" ? QByteArray(1024 * 1024, ';') : QByteArray()));
    if (kind == u"mode")
        QFile::setPermissions(ini, QFileDevice::WriteOwner);
    const TCliRun run = f.Sandbox.Run(Args({"-t", "fr", "Hello"}), {}, command);
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, 2);
    QVERIFY2(run.Err.contains(native), run.Err.constData());
    QCOMPARE(f.Service.RequestCount(), 0);
}

void TestCliHostile::givenSettingsFileThatCannotBeRead()
{
    TFixture f;
    const QString pipe = f.Sandbox.Path(QStringLiteral("pipe.ini"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer opens it, and no writer ever does, so
    // Finished shows that the command refused it without waiting.
    const TCliRun run = f.Sandbox.Run({QStringLiteral("-c"), pipe, QStringLiteral("Hello")});
    QVERIFY(run.Finished);
    QCOMPARE(run.ExitCode, 2);
    QVERIFY(run.Err.contains(QFile::encodeName(pipe)));
}

void TestCliHostile::brokenAnswersExitFive_data()
{
    QTest::addColumn<TFakeReply>("reply");
    // One row per named reply from BrokenAnswers.
    for (const auto& [name, reply] : BrokenAnswers())
        QTest::newRow(name.constData()) << reply;
}

void TestCliHostile::brokenAnswersExitFive()
{
    QFETCH(TFakeReply, reply);
    TFixture f;
    f.Service.Enqueue(reply);
    const TCliRun run = f.Run(Args({"-t", "fr", "Hello"}));
    QCOMPARE(run.ExitCode, 5);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.contains("not a translation"), run.Err.constData());
    // The answer did arrive, so the message must not send the user to proxy or network settings.
    QVERIFY2(!run.Err.contains("proxy") && !run.Err.contains("network"), run.Err.constData());
}

void TestCliHostile::missingKeyRemedyNamesTheKey()
{
    TFixture f;
    // Ini is replaced with deepl settings that have no DeepLKey line.
    f.Ini = f.Sandbox.Settings("[Service]\nEngine=deepl\n");
    const TCliRun run = f.Run(Args({"-t", "fr", "Hello"}));
    // Refused as a settings failure, status 2, with the missing setting named and no request sent.
    QCOMPARE(run.ExitCode, 2);
    QVERIFY2(run.Err.contains("DeepLKey"), run.Err.constData());
    QVERIFY2(!run.Err.contains("proxy"), run.Err.constData());
    QCOMPARE(f.Service.RequestCount(), 0);
}

void TestCliHostile::textsComeBackExactly_data()
{
    QTest::addColumn<QString>("engine");
    for (const QString& engine : Engines().mid(1))
        QTest::newRow(qPrintable(engine)) << engine;
}

// The designed fix-ups are the designed engine's: any other engine's text is written as sent.
void TestCliHostile::textsComeBackExactly()
{
    QFETCH(QString, engine);
    TFixture f(engine);
    // Literal backslash-u sequences, an HTML entity and <br> as plain text, plus U+2028 and
    // U+2029; none of them may be changed.
    const QString sent =
        QString::fromUtf16(u"Use <br> x \\u003d 1 AT\\u0026amp;T\u2028line\u2029para");
    f.Service.Enqueue(AnswerOf(engine, sent));
    const TCliRun run = f.Run(Args({"-t", "fr", "Hello"}));
    QCOMPARE(run.ExitCode, 0);
    // The output is the sent text as UTF-8 followed by exactly one line end.
    QCOMPARE(run.Out, sent.toUtf8() + '\n');
}

void TestCliHostile::emptyPieceIsAFailure()
{
    TFixture f;
    // A well-formed answer that carries no text at all.
    f.Service.Enqueue(TFakeReply::Json(R"({"sentences":[]})"));
    QStringList paragraphs;
    // Six long paragraphs with blank lines between them make a text of several pieces, of which
    // any one may get the empty answer.
    for (int i = 0; i < 6; ++i)
        paragraphs << QStringLiteral("Paragraph %1 says a few words. ").arg(i).repeated(30);
    const TCliRun run = f.Run(Args({"-t", "fr"}), paragraphs.join(QStringLiteral("\n\n")).toUtf8());
    QCOMPARE(run.ExitCode, 5);
    QCOMPARE(run.Out, QByteArray());
    // The empty piece ends the text as soon as it is read, whether or not the other pieces'
    // requests had gone out by then.
    QVERIFY(f.Service.RequestCount() >= 1);
}

// Answers that trickle, each within the bounds of one request, give up at --timeout.
void TestCliHostile::wholeTextDeadline()
{
    TFixture f;
    const QByteArray body = R"({"sentences":[{"trans":")" + QByteArray(300, 'x') + R"("}]})";
    // With the route cleared, every request gets the default reply.
    f.Service.SetRoute({});
    f.Service.SetDefaultReply(TFakeReply::Trickle(body, 100)); // half a minute each
    QElapsedTimer timer;
    timer.start();
    // --timeout 2 bounds the whole text, not each request.
    const TCliRun run = f.Run(Args({"-t", "fr", "--timeout", "2", "Hello"}));
    // Status 3, the same as TimedOut gets in tst_cliparts.
    QCOMPARE(run.ExitCode, 3);
    QCOMPARE(run.Out, QByteArray());
    QVERIFY2(run.Err.contains("within 2 seconds"), run.Err.constData());
    // Well under the time a single trickled answer takes, which shows that the deadline cut the
    // run short.
    QVERIFY2(timer.elapsed() < 25000, qPrintable(QString::number(timer.elapsed())));

    // A zero or non-numeric timeout is a usage failure with status 2.
    QCOMPARE(f.Run(Args({"--timeout", "0", "Hello"})).ExitCode, 2);
    QCOMPARE(f.Run(Args({"--timeout", "soon", "Hello"})).ExitCode, 2);
}

void TestCliHostile::longServiceUrlIsRefused()
{
    TFixture f;
    // An address over 2100 bytes long from the environment must be refused before any request, and
    // the variable named.
    f.Sandbox.Environment.insert(
        QStringLiteral("RAVOZUV_SERVICE_URL"),
        QString::fromLatin1(f.Service.BaseUrl() + '/' + QByteArray(2100, 'p')));
    const TCliRun run = f.Run(Args({"-t", "fr", "Hello"}));
    QCOMPARE(run.ExitCode, 2);
    QVERIFY2(run.Err.contains("RAVOZUV_SERVICE_URL"), run.Err.constData());
    QCOMPARE(f.Service.RequestCount(), 0);
}

// "caf\xe9" is café, as -i reads the same bytes; a file name that is not UTF-8 opens.
void TestCliHostile::argumentsThatAreNotUtf8()
{
    TFixture f;
    // printf '\351' writes the single byte 0xE9; the request's text parameter must still carry
    // café, and the answer is written as UTF-8.
    const TCliRun word = f.Shell("exec \"$0\" -c \"$1\" -t fr \"$(printf 'caf\\351')\"");
    QCOMPARE(word.ExitCode, 0);
    QCOMPARE(FakeRequest::QueryValue(f.Service.Requests().value(0), "text"),
             QStringLiteral("café"));
    QCOMPARE(word.Out, QStringLiteral("CAFÉ\n").toUtf8());

    // A file name with raw 0xE9 bytes, made with open() so that no Qt name encoding changes it.
    const QByteArray name = QFile::encodeName(f.Sandbox.Path(QString())) + "/lettre-\xe9t\xe9.txt";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "Hello", 5), ssize_t(5));
    ::close(fd);
    const TCliRun file =
        f.Shell("exec \"$0\" -c \"$1\" -t fr -i \"$(printf '" + f.Sandbox.Path(QString()).toUtf8() +
                "/lettre-\\351t\\351.txt')\"");
    ::unlink(name.constData()); // a name the temporary folder cannot remove
    QCOMPARE(file.ExitCode, 0);
    // "Bonjour" is the fake's answer for the file's "Hello".
    QCOMPARE(file.Out, QByteArray("Bonjour\n"));
}

QTEST_GUILESS_MAIN(TestCliHostile)
#include "tst_clihostile.moc"
