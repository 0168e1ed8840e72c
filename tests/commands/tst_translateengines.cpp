// The Translate command with the engines of the [Service] section, long texts and a window
// closed while it waits.
#include "Application.h"
#include "CommandsFixture.h"
#include "Params.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {

const QString Failed = QStringLiteral("ERROR: Failed to parse translation results.");

QString Paragraphs(int count)
{
    QStringList paragraphs;
    for (int p = 0; p < count; ++p)
        paragraphs.append(
            QStringLiteral("Paragraph %1 tells a short story. ").arg(p).repeated(25).trimmed());
    return paragraphs.join(QLatin1Char('\n'));
}

} // namespace

class tst_TranslateEngines : public QObject
{
    Q_OBJECT

private slots:
    void webEngineFromSettings();
    void classicSplitsALongText();
    void rateLimitedShowsTheDesignedText();
    void closingTheWindowAbandonsTheRequest();
};

void tst_TranslateEngines::webEngineFromSettings()
{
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
    QVERIFY(text.size() >= 12000);
    SetPaneText(f.source(), text);
    f.click(f.window->btnTranslate);
    const QList<QByteArray> requests = f.service.Requests();
    QVERIFY(requests.size() >= 7);
    for (const QByteArray& request : requests) {
        const QByteArray line = request.left(request.indexOf("\r\n"));
        QVERIFY(line.startsWith("GET /translate_a/t?client=o&text=Paragraph+"));
        QVERIFY(f.service.BaseUrl().size() + line.size() - 13 <= 2000); // "GET " … " HTTP/1.1"
    }
    // Every paragraph, in order, on its own line.
    const QStringList shown = GetPaneText(f.result()).split(QStringLiteral("\r\n"));
    QCOMPARE(shown, FakeTranslation(text).split(QLatin1Char('\n')));
    QCOMPARE(f.window->CopyBuffer.count(QStringLiteral("<br>")), 14);
    QCOMPARE(GetPaneText(f.source()).size(), text.size() + 14); // untouched
    QVERIFY(f.messages.all().isEmpty());
}

void tst_TranslateEngines::rateLimitedShowsTheDesignedText()
{
    TCommandsFixture f;
    f.service.Enqueue(TFakeReply::UnusualTraffic());
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(GetPaneText(f.result()), Failed);
    QCOMPARE(f.service.RequestCount(), 1);
}

void tst_TranslateEngines::closingTheWindowAbandonsTheRequest()
{
    TCommandsFixture f;
    f.service.Enqueue(TFakeReply::Stall());
    SetPaneText(f.source(), QStringLiteral("Hello"));
    SetPaneText(f.result(), QStringLiteral("earlier"));
    QWindow* window = f.window->windowHandle();
    QTimer::singleShot(200, [&] {
        QVERIFY(f.window->HTTP.IsBusy());
        // The close box, as the window system reports it.
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window);
    });
    QElapsedTimer timer;
    timer.start();
    f.click(f.window->btnTranslate);
    QVERIFY2(timer.elapsed() < 1200, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!f.window->isVisible());
    QVERIFY(!f.window->HTTP.IsBusy());
    QCOMPARE(f.window->ImgLoad->movie(), nullptr);
    QVERIFY(f.messages.all().isEmpty());
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    tst_TranslateEngines test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translateengines.moc"
