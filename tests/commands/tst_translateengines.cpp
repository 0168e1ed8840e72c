// The Translate command with the engines of the [Service] section, long texts and a window
// closed while it waits.
#include "Application.h"
#include "CommandsFixture.h"
#include "Params.h"
#include "Publisher.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {

// The fixed text the classic engine puts in the result pane when a translation fails. The cause of
// the failure goes only to the status bar, so several tests compare the pane with this and check
// the status bar separately.
const QString Failed = QStringLiteral("ERROR: Failed to parse translation results.");

} // namespace

class tst_TranslateEngines : public QObject
{
    Q_OBJECT

private slots:
    void webEngineFromSettings();
    void classicSplitsALongText();
    void rateLimitedShowsTheDesignedText();
    void causeUntilTheNextTranslation();
    void otherEnginesShowTheCauseInThePane_data();
    void otherEnginesShowTheCauseInThePane();
    void causeInTheInterfaceLanguage();
    void closingTheWindowAbandonsTheRequest();
    void otherEnginesTextShownExactly();
    void noControlCharacterInTheStatusBar();
};

void tst_TranslateEngines::webEngineFromSettings()
{
    // The fixture takes the settings file's text. Engine=google-web in [Service] is what switches
    // from the classic GET request to the POST checked below: it goes to /translate_a/single, dj=1
    // is in the query, and the source text is in form field q.
    TCommandsFixture f("[Service]\nEngine=google-web\n");
    f.service.SetRoute(GoogleRoute());
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(f.service.RequestCount(), 1);
    const QByteArray request = f.service.Requests().at(0);
    QCOMPARE(FakeRequest::Method(request), QByteArray("POST"));
    QCOMPARE(FakeRequest::Path(request), QByteArray("/translate_a/single"));
    QCOMPARE(FakeRequest::QueryValue(request, "dj"), QStringLiteral("1"));
    QCOMPARE(FakeRequest::FormValue(request, "q"), QStringLiteral("Hello"));
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("Bonjour"));
}

void tst_TranslateEngines::classicSplitsALongText()
{
    TCommandsFixture f("[General]\nAutoCopy=1\n");
    f.service.SetRoute(GoogleRoute());
    const QString text = Paragraphs(15);
    // At least 12000 characters, so the text cannot fit in one URL under the 2000-character limit
    // checked below and has to be split.
    QVERIFY(text.size() >= 12000);
    SetPaneText(f.source(), text);
    f.click(f.window->btnTranslate);
    const QList<QByteArray> requests = f.service.Requests();
    // 12000 characters in URLs of at most 2000 need more than six requests. Any paragraph boundary
    // that forces an earlier split only adds requests.
    QVERIFY(requests.size() >= 7);
    for (const QByteArray& request : requests) {
        // Only the request line, up to the first CRLF, carries the URL.
        const QByteArray line = request.left(request.indexOf("\r\n"));
        QVERIFY(line.startsWith("GET /translate_a/t?client=o&text=Paragraph+"));
        // "GET " is 4 characters and " HTTP/1.1" is 9, so line.size() - 13 is the path and query
        // alone. Adding the base URL gives the full URL length, which must stay within 2000.
        QVERIFY(f.service.BaseUrl().size() + line.size() - 13 <= 2000); // "GET " … " HTTP/1.1"
    }
    // Every paragraph, in order, on its own line.
    const QStringList shown = GetPaneText(f.result()).split(QStringLiteral("\r\n"));
    // The result pane reads back with \r\n between lines, while the expected translation is built
    // with \n. So each side is split on its own separator before comparing.
    QCOMPARE(shown, FakeTranslation(text).split(QLatin1Char('\n')));
    // AutoCopy=1 fills the copy buffer. 15 paragraphs are joined by 14 <br> tags.
    QCOMPARE(f.window->CopyBuffer.count(QStringLiteral("<br>")), 14);
    // The pane reads back each of the 14 line breaks as \r\n, one character more than the \n in
    // text. The length therefore shows nothing was added or removed.
    QCOMPARE(GetPaneText(f.source()).size(), text.size() + 14); // untouched
    // A failure or split problem must not surface as a message box either.
    QVERIFY(f.messages.all().isEmpty());
}

void tst_TranslateEngines::rateLimitedShowsTheDesignedText()
{
    TCommandsFixture f;
    f.service.Enqueue(TFakeReply::UnusualTraffic());
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    // A rate-limited reply still shows the classic engine's fixed text, not the cause.
    QCOMPARE(GetPaneText(f.result()), Failed);
    // Exactly one request: the engine does not retry after the refusal.
    QCOMPARE(f.service.RequestCount(), 1);
}

void tst_TranslateEngines::causeUntilTheNextTranslation()
{
    TCommandsFixture f;
    f.service.Enqueue(TFakeReply::UnusualTraffic());
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(f.window->BarPanel->text(),
             QStringLiteral("The service refused the request: too many requests (HTTP 429, \"Too "
                            "Many Requests\"). Wait a while, or choose another service in "
                            "Options."));
    // The tooltip carries the raw status line, while the bar text carries the readable cause.
    QVERIFY2(f.window->BarPanel->toolTip().contains(
                 QStringLiteral("rate-limited: HTTP/1.1 429 Too Many Requests")),
             qPrintable(f.window->BarPanel->toolTip()));
    // The next translation starts from the notice again.
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Bonjour")})));
    // This second click consumes the queued success reply, which resets the bar to the notice and
    // empties the tooltip.
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("Bonjour"));
    QCOMPARE(f.window->BarPanel->text(), Publisher::Notice);
    QCOMPARE(f.window->BarPanel->toolTip(), QString());
}

void tst_TranslateEngines::otherEnginesShowTheCauseInThePane_data()
{
    // Each row pairs a failing reply with the exact ERROR text the web engine must put in the
    // result pane.
    QTest::addColumn<TFakeReply>("reply");
    QTest::addColumn<QString>("shown");
    QTest::newRow("too long") << TFakeReply::WithStatus(413, "Payload Too Large")
                              << QStringLiteral("ERROR: The service refused the text as too long "
                                                "(HTTP 413, \"Payload Too Large\").");
    QTest::newRow("closed") << TFakeReply::CloseWithoutAnswer()
                            << QStringLiteral("ERROR: The service closed the connection without "
                                              "an answer.");
    QTest::newRow("markup in nothing we show")
        << TFakeReply::Json("<b>not json</b>")
        << QStringLiteral("ERROR: The service's answer could not be read.");
}

void tst_TranslateEngines::otherEnginesShowTheCauseInThePane()
{
    QFETCH(TFakeReply, reply);
    QFETCH(QString, shown);
    // AutoCopy=1 is on so the test can show that a failure empties the copy buffer.
    TCommandsFixture f("[General]\nAutoCopy=1\n[Service]\nEngine=google-web\n");
    f.service.Enqueue(reply);
    // A non-empty buffer beforehand proves the later empty value was written by the failure, not
    // left from the start.
    f.window->CopyBuffer = QStringLiteral("before");
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()), shown);
    QCOMPARE(f.window->CopyBuffer, QString());
    // mid(7) drops the 7 characters of "ERROR: ". The status bar must begin with the same cause as
    // the pane.
    QVERIFY(f.window->BarPanel->text().startsWith(shown.mid(7)));
}

void tst_TranslateEngines::causeInTheInterfaceLanguage()
{
    TCommandsFixture f;
    // The shipped French language file is copied into the fixture's folder, so the test uses the
    // real translations.
    QFile shipped(QStringLiteral(RAVOZUV_LANGUAGES_SOURCE_DIR "/French.lng"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    f.dir.write(QStringLiteral("Languages/French.lng"), shipped.readAll());
    f.dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nDisplayLanguage=French\n");
    // The language file is resolved from the settings just written, and only then applied.
    // Applying first would keep the English texts.
    f.window->ResolveLanguageFile();
    f.window->ApplyLanguage();
    f.service.Enqueue(TFakeReply::WithStatus(503, "Service Unavailable"));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    // The pane keeps the engine's fixed English text, while the status bar below follows the
    // interface language.
    QCOMPARE(GetPaneText(f.result()), Failed); // the classic engine's designed text
    QCOMPARE(f.window->BarPanel->text(),
             QStringLiteral("Le service est en panne (HTTP 503, \"Service Unavailable\"). "
                            "R\u00E9essayez plus tard."));
}

void tst_TranslateEngines::closingTheWindowAbandonsTheRequest()
{
    TCommandsFixture f;
    // A stalled reply never answers, so only the close can end the wait.
    f.service.Enqueue(TFakeReply::Stall());
    SetPaneText(f.source(), QStringLiteral("Hello"));
    SetPaneText(f.result(), QStringLiteral("earlier"));
    QWindow* window = f.window->windowHandle();
    // f.click waits for the translation, so this timer fires inside that wait. At 200 ms it
    // confirms the request is still busy, then queues a close as the window system would.
    QTimer::singleShot(200, [&] {
        QVERIFY(f.window->HTTP.IsBusy());
        // The close box, as the window system reports it.
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window);
    });
    QElapsedTimer timer;
    timer.start();
    f.click(f.window->btnTranslate);
    // The click must return within 1200 ms even though the reply never comes, so the close ended
    // the wait.
    QVERIFY2(timer.elapsed() < 1200, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.window->HTTP.IsBusy());
    // The busy animation is removed as well as the request.
    QCOMPARE(f.window->ImgLoad->movie(), nullptr);
    QVERIFY(f.messages.all().isEmpty());
}

// Another engine's text is not the designed markup: shown as it came, line breaks as line
// breaks, and copied exactly.
void tst_TranslateEngines::otherEnginesTextShownExactly()
{
    TCommandsFixture f("[General]\nAutoCopy=1\n[Service]\nEngine=google-web\n");
    // Markup-like text and literal backslash sequences from the service must reach the pane and
    // the copy buffer undecoded.
    const QString sent = QStringLiteral("Use <br> x \\u003d 1 AT\\u0026amp;T\r\nnext");
    f.service.Enqueue(TFakeReply::DjAnswer({sent}));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()),
             QStringLiteral("Use <br> x \\u003d 1 AT\\u0026amp;T\r\nnext"));
    QCOMPARE(f.window->CopyBuffer, sent);
}

void tst_TranslateEngines::noControlCharacterInTheStatusBar()
{
    TCommandsFixture f;
    // The reason phrase of the status line contains an ESC and a BEL byte. The bar may show the
    // printable characters around them but neither control byte.
    f.service.Enqueue(TFakeReply::Raw("HTTP/1.1 503 Busy \x1b]0;TITLE\x07 now\r\nContent-Length: 0"
                                      "\r\nConnection: close\r\n\r\n"));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    const QString shown = f.window->BarPanel->text() + f.window->BarPanel->toolTip();
    QVERIFY2(shown.contains(QLatin1String("Busy ]0;TITLE now")), qPrintable(shown));
    // Every character of the bar text and tooltip must be printable, with newline the only
    // exception.
    for (const QChar c : shown)
        QVERIFY2(c.unicode() >= 0x20 || c == QLatin1Char('\n'), qPrintable(shown));
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    // Without this, the close event in closingTheWindowAbandonsTheRequest would quit the
    // application and end the run.
    app.setQuitOnLastWindowClosed(false);
    tst_TranslateEngines test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translateengines.moc"
