/*
 * Drives the Translate command from start to finish against TFakeService. Replies are queued, the
 * source pane is filled or typed into, and btnTranslate is clicked. The tests then check the HTTP
 * request line and headers, the result pane, CopyBuffer, LastResultText, the loading image and the
 * messages the fixture collects. Data rows cover the direction setting, failing replies and the
 * fix-ups of escaped characters in the answer. The last test sends a click through the window
 * system while a delayed reply is pending.
 */
#include "Application.h"
#include "CommandsFixture.h"
#include "Params.h"

#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <qpa/qwindowsysteminterface.h>

class tst_Translate : public QObject
{
    Q_OBJECT

private slots:
    void typedTextIsTranslated_data();
    void typedTextIsTranslated();
    void lineBreaksArriveAndShow();
    void blankSourceOnlyMovesTheFocus();
    void enterOutsideThePanesTranslates();
    void failures_data();
    void failures();
    void missingBundleIsReported();
    void fixUps_data();
    void fixUps();
    void fixUpsStayLinear();
    void markupCharactersInTheTranslation();
    void inputDuringARequestIsHandledAtOnce();
};

void tst_Translate::typedTextIsTranslated_data()
{
    QTest::addColumn<QByteArray>("direction");
    QTest::addColumn<QByteArray>("languages");
    // Direction 0 translates English to French, while 1 and any other value translate French to
    // English.
    QTest::newRow("English to French") << QByteArray("0") << QByteArray("&sl=en&tl=fr");
    QTest::newRow("French to English") << QByteArray("1") << QByteArray("&sl=fr&tl=en");
    QTest::newRow("any other value") << QByteArray("7") << QByteArray("&sl=fr&tl=en");
}

void tst_Translate::typedTextIsTranslated()
{
    QFETCH(QByteArray, direction);
    QFETCH(QByteArray, languages);
    // Typed text is trimmed before sending, so "  Hello, world! é  " becomes SourceText "Hello,
    // world! é". It is then form-encoded: "," as %2C, space as "+", é as its UTF-8 bytes %C3%A9,
    // and "!" left as it is. The sentences are joined with no separator, so "Bonjour, " and "le
    // monde !" become "Bonjour, le monde !".
    TCommandsFixture f("[General]\nDirection=" + direction + "\n");
    f.service.Enqueue(
        TFakeReply::Json(Sentences({QStringLiteral("Bonjour, "), QStringLiteral("le monde !")})));
    f.type(f.source(), QStringLiteral("  Hello, world! é  "));
    f.click(f.window->btnTranslate);

    QCOMPARE(f.service.RequestCount(), 1);
    QCOMPARE(f.requestLine(0),
             "GET /translate_a/t?client=o&text=Hello%2C+world!+%C3%A9" + languages + " HTTP/1.1");
    QVERIFY(f.service.Requests()[0].contains("\r\nAccept-Language: en\r\n"));
    QCOMPARE(f.window->SourceText, QStringLiteral("Hello, world! é"));
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("Bonjour, le monde !"));
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("  Hello, world! é  ")); // untouched
    QVERIFY(f.messages.all().isEmpty());
    QCOMPARE(f.window->ImgLoad->movie(), nullptr);
}

// The answer's JSON escape \r\n becomes a real CRLF in the result pane. The typed LF breaks are
// trimmed at both ends, and the inner one is sent as CRLF (%0D%0A).
void tst_Translate::lineBreaksArriveAndShow()
{
    TCommandsFixture f;
    f.service.Enqueue(
        TFakeReply::Json(Sentences({QStringLiteral("un\\r\\n"), QStringLiteral("deux")})));
    f.type(f.source(), QStringLiteral("\none\ntwo\n\n"));
    f.click(f.window->btnTranslate);
    QVERIFY(f.requestLine(0).contains("text=one%0D%0Atwo&"));
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("un\r\ndeux"));
}

// A source holding only blanks sends no request and keeps the earlier result. Focus moves to the
// result pane instead, and QTRY_VERIFY polls until it gets there.
void tst_Translate::blankSourceOnlyMovesTheFocus()
{
    TCommandsFixture f;
    SetPaneText(f.result(), QStringLiteral("earlier result"));
    f.type(f.source(), QStringLiteral("  \n\t \n"));
    f.click(f.window->btnTranslate);
    QCOMPARE(f.service.RequestCount(), 0);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("earlier result"));
    QTRY_VERIFY(f.result()->hasFocus());
    QVERIFY(f.messages.all().isEmpty());
}

// Enter typed in the source pane only adds a line break and sends nothing. Enter on the direction
// radio button starts a translation, and the test then waits for it to finish.
void tst_Translate::enterOutsideThePanesTranslates()
{
    TCommandsFixture f;
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Bonjour")})));
    f.type(f.source(), QStringLiteral("Hello\n")); // Enter in the pane is a line break
    QCOMPARE(f.service.RequestCount(), 0);
    f.window->rbEngToChn->setFocus();
    QTest::keyClick(f.window->rbEngToChn, Qt::Key_Return);
    f.waitForTranslation();
    QCOMPARE(f.service.RequestCount(), 1);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("Bonjour"));
}

// The kind value indexes the replies list in failures(), and each kind runs once with AutoCopy off
// and once with it on. Only a connection closed without an answer shows its own text. Every other
// failure shows the parse error.
void tst_Translate::failures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("autoCopy");
    QTest::addColumn<QString>("shown");
    const QString closed = QStringLiteral("Internet Connection Closed.");
    const QString failed = QStringLiteral("ERROR: Failed to parse translation results.");
    const QString success = QStringLiteral("Bonjour");
    for (bool autoCopy : {false, true}) {
        const char* copy = autoCopy ? " (AutoCopy)" : "";
        QTest::addRow("closed without answer%s", copy) << 0 << autoCopy << closed;
        QTest::addRow("server error%s", copy) << 1 << autoCopy << failed;
        QTest::addRow("redirect%s", copy) << 2 << autoCopy << failed;
        QTest::addRow("not JSON%s", copy) << 3 << autoCopy << failed;
        QTest::addRow("no sentences%s", copy) << 4 << autoCopy << failed;
        QTest::addRow("ill-formed UTF-8%s", copy) << 5 << autoCopy << failed;
        QTest::addRow("nobody listening%s", copy) << 6 << autoCopy << failed;
        QTest::addRow("success%s", copy) << 7 << autoCopy << success;
    }
}

void tst_Translate::failures()
{
    QFETCH(int, kind);
    QFETCH(bool, autoCopy);
    QFETCH(QString, shown);
    TCommandsFixture f(autoCopy ? "[General]\nAutoCopy=1\n" : "[General]\nAutoCopy=0\n");
    const QList<TFakeReply> replies{
        TFakeReply::CloseWithoutAnswer(),
        TFakeReply::WithStatus(500, "Internal Server Error", Sentences({QStringLiteral("x")})),
        TFakeReply::Redirect("http://127.0.0.1:1/elsewhere"),
        TFakeReply::Json("<html>Sorry</html>"),
        TFakeReply::Json("{\"dict\":[]}"),
        TFakeReply::Json("{\"sentences\":[{\"trans\":\"caf\xe9\"}]}"),
        TFakeReply::Json(""),
        TFakeReply::Json(Sentences({QStringLiteral("Bonjour")})),
    };
    f.service.Enqueue(replies[kind]);
    std::unique_ptr<TFakeService> closedPort;
    // For kind 6 the window is rebuilt against the URL of a TFakeService that is destroyed at
    // once, so nothing listens on that port. The old window is released first.
    if (kind == 6) { // a service that is not there at all
        f.window.reset();
        closedPort = std::make_unique<TFakeService>();
        const QByteArray url = closedPort->BaseUrl();
        closedPort.reset();
        f.window.reset(TfrmRoot::Create<TfrmMain>(nullptr, url));
        f.window->show();
    }
    f.window->CopyBuffer = QStringLiteral("before");
    f.window->LastResultText = QStringLiteral("before");
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);

    QCOMPARE(GetPaneText(f.result()), shown);
    // Worked cases: kind 3 with AutoCopy gives an empty string, kind 7 with AutoCopy gives
    // "Bonjour", and any kind without AutoCopy gives "before".
    const QString copied = autoCopy ? (kind == 7 ? shown : QString()) : QStringLiteral("before");
    QCOMPARE(f.window->CopyBuffer, copied);
    QCOMPARE(f.window->LastResultText, copied);
    QCOMPARE(f.window->ImgLoad->movie(), nullptr);
    // After any outcome the loading image holds neither a movie nor a pixmap, and no message box
    // was raised.
    QVERIFY(f.window->ImgLoad->pixmap().isNull());
    QVERIFY(f.messages.all().isEmpty());
}

void tst_Translate::missingBundleIsReported()
{
    // With false as the second argument, each click reports "Resource BAR not found." exactly
    // once, empties the result pane and sends no request. The second attempt behaves the same, and
    // Copy and Paste still work afterwards.
    TCommandsFixture f({}, false);
    SetPaneText(f.result(), QStringLiteral("old result"));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        f.click(f.window->btnTranslate);
        QCOMPARE(f.messages.errors, QStringList{QStringLiteral("Resource BAR not found.")});
        f.messages.clear();
        QCOMPARE(GetPaneText(f.result()), QString());
    }
    QCOMPARE(f.service.RequestCount(), 0);
    // The panes still work.
    f.click(f.window->btnCopy);
    f.click(f.window->btnPaste2);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("Hello"));
}

void tst_Translate::fixUps_data()
{
    QTest::addColumn<QString>("trans"); // as it stands in the JSON text
    QTest::addColumn<QString>("shown");
    QTest::newRow("lt gt") << "\\\\u0026lt;b\\\\u0026gt;"
                           << "<b>";
    QTest::newRow("quot") << "say \\\\u0026quot;hi\\\\u0026quot;"
                          << "say \"hi\"";
    QTest::newRow("amp") << "R\\\\u0026amp;D"
                         << "R&D";
    QTest::newRow("equals") << "x\\\\u003d1"
                            << "x=1";
    QTest::newRow("apostrophe") << "l\\\\u0026#39;eau"
                                << "l'eau";
    QTest::newRow("upper case") << "\\\\U0026AMP; \\\\U003D"
                                << "& =";
    QTest::newRow("side by side") << "\\\\u003d\\\\u003d\\\\u003d"
                                  << "===";
    // The result pane shows "&lt;" literally, so the "&" produced by one fix-up is not read again
    // as part of an entity.
    QTest::newRow("amp then lt") << "\\\\u0026amp;lt;"
                                 << "&lt;"; // one pass per pattern, in order
    QTest::newRow("over a line break") << "a\\\\u003d\\r\\n\\\\u003db"
                                       << "a=\r\n=b";
}

void tst_Translate::fixUps()
{
    QFETCH(QString, trans);
    QFETCH(QString, shown);
    TCommandsFixture f;
    f.service.Enqueue(TFakeReply::Json(Sentences({trans})));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()), shown);
}

void tst_Translate::fixUpsStayLinear()
{
    // Many patterns in a long result: each is replaced, none twice, none missed.
    TCommandsFixture f;
    const int count = 3000;
    QString trans;
    for (int i = 0; i < count; ++i)
        trans += QStringLiteral("k%1\\\\u003dv ").arg(i);
    f.service.Enqueue(TFakeReply::Json(Sentences({trans})));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    const QString text = GetPaneText(f.result());
    QCOMPARE(text.count(QLatin1Char('=')), count);
    QVERIFY(!text.contains(QLatin1Char('\\')));
    QVERIFY(text.startsWith(QStringLiteral("k0=v k1=v")));
}

// Markup characters and tag-like text in the answer appear as plain text, while the entity "&amp;"
// shows as "&", as in the TranslationToMarkup rows.
void tst_Translate::markupCharactersInTheTranslation()
{
    TCommandsFixture f;
    f.service.Enqueue(
        TFakeReply::Json(Sentences({QStringLiteral("a<b et c>d, <i>e</i> &amp; f")})));
    SetPaneText(f.source(), QStringLiteral("a<b"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("a<b et c>d, <i>e</i> & f"));
}

void tst_Translate::inputDuringARequestIsHandledAtOnce()
{
    // A click that reaches the window system while the answer is awaited is handled at once:
    // the result pane copy it triggers sees the pane as it was before the translation.
    TCommandsFixture f;
    // The reply is held for 1.2 s. At 300 ms the timer records that one request is out and
    // IsTranslating is true. It then posts a press and a release at btnCopy2's centre through
    // QWindowSystemInterface with asynchronous delivery.
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Bonjour")})).WithDelay(1200));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    SetPaneText(f.result(), QStringLiteral("earlier"));
    QWindow* window = f.window->windowHandle();
    QToolButton* copy = f.window->btnCopy2;
    // This is the button's centre in window coordinates, and mapToGlobal gives the screen point
    // that both events also carry.
    const QPointF at = copy->mapTo(f.window.get(), copy->rect().center());
    bool clickedDuringWait = false;
    QTimer::singleShot(300, [&] {
        clickedDuringWait = f.service.RequestCount() == 1 && f.window->IsTranslating();
        const QPointF global = window->mapToGlobal(at);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    });
    QTest::mouseClick(f.window->btnTranslate, Qt::LeftButton);
    // QTRY_COMPARE polls until the injected copy has run, and it must see the pane still holding
    // "earlier".
    QTRY_COMPARE(f.window->CopyBuffer, QStringLiteral("earlier"));
    QVERIFY(clickedDuringWait);
    QVERIFY(f.window->IsTranslating()); // handled before the answer
    f.waitForTranslation();
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("Bonjour"));
    // After the answer arrives the buffer still holds "earlier", so the click was not replayed
    // once the translation ended.
    QCOMPARE(f.window->CopyBuffer, QStringLiteral("earlier"));
    QCOMPARE(f.service.RequestCount(), 1);
}

// TApplication is created before the test object, so the windows, the fake service and the
// clipboard have an application to run under.
int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    tst_Translate test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translate.moc"
