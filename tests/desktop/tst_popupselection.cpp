// The selection of another program, translated in the pop-up by the pointer: the real program
// on a virtual X display, another program (xclip) owning the primary selection, the program's
// window without the focus, the fake service as a LibreTranslate server. The request comes from
// the global shortcut (Ctrl+Alt+E pressed through XTest) or from a second start of the program.
#include "Application.h"
#include "DesktopProcess.h"
#include "DesktopService.h"
#include "FakeJsonServices.h"
#include "FakeService.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// The primary selection's text, and the translation the fake service returns for it, which the
// test reads back through the clipboard.
const QByteArray Selected = "The cat sleeps on the sofa.";
const QString Translated = QStringLiteral("Le chat dort sur le canapé.");
// xdotool moves the pointer here before the request; the pop-up must appear near it.
const QPoint Pointer(700, 500);
const QRect Screen(0, 0, 1280, 1024); // run-desktop-test.sh's screen

QByteArray Xdotool(const QStringList& arguments)
{
    return RunToEnd(QStringLiteral("xdotool"), arguments).Output.trimmed();
}

// Parses the KEY=value lines of xdotool's --shell output into a rect; a key that is missing gives
// 0.
QRect GeometryOf(const QString& window)
{
    QHash<QString, int> values;
    const QByteArray shell =
        Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    for (const QString& line : QString::fromLatin1(shell).split(u'\n'))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

} // namespace

class tst_PopupSelection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void selectionTranslatedByThePointer_data();
    void selectionTranslatedByThePointer();

private:
    // The copy in the temporary folder, beside the settings file written in initTestCase.
    QString program() const { return FFolder.filePath(QStringLiteral("ravozuv")); }
    QTemporaryDir FFolder;
    TFakeService FService;
};

void tst_PopupSelection::initTestCase()
{
    QVERIFY(FFolder.isValid());
    QVERIFY(QFile::copy(QStringLiteral(RAVOZUV_PROGRAM), program()));
    // The main window translates French to English; the selection is English, and the pop-up
    // follows the text.
    QFile settings(FFolder.filePath(QStringLiteral("Ravozuv.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // ServerAddress sends the engine to the fake service, so every request can be counted and
    // read.
    settings.write("[General]\nDirection=1\nDisplayLanguage=English\n[Service]\n"
                   "Engine=libretranslate\nServerAddress=" +
                   FService.BaseUrl() + "\n");
    settings.close();
    // The program's bus name is waited for below, so a session bus must exist.
    QVERIFY2(DesktopBus::SessionBus().isConnected(), "the test runs with a session bus");
}

void tst_PopupSelection::selectionTranslatedByThePointer_data()
{
    QTest::addColumn<bool>("key");
    // true presses the global shortcut; false starts the program a second time with the option.
    QTest::newRow("Ctrl+Alt+E through XTest") << true;
    QTest::newRow("ravozuv --translate-selection") << false;
}

void tst_PopupSelection::selectionTranslatedByThePointer()
{
    QFETCH(bool, key);
    // The service serves both rows, so old requests are cleared and one answer is queued per row.
    FService.ClearRequests();
    FService.Enqueue(LibreTranslateAnswer(Translated));
    QProcess running;
    running.start(program(), {});
    QVERIFY(running.waitForStarted(20000));
    QTRY_VERIFY_WITH_TIMEOUT(
        DesktopBus::SessionBus().interface()->isServiceRegistered(DesktopBus::ServiceName), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(VisibleWindowsOf(running.processId()).size(), 1, 20000);
    // The program's only window is recorded, so the pop-up can be told apart as the new one.
    const QStringList before = VisibleWindowsOf(running.processId());

    // Another program has the focus and the selection; the clipboard holds something else.
    QWidget elsewhere;
    elsewhere.setGeometry(50, 50, 200, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    const TSelectionOwner selection(QStringLiteral("primary"), Selected);
    // The clipboard holds other text, so the request check below shows the selection was the text
    // translated.
    const TSelectionOwner clipboard(QStringLiteral("clipboard"), "not this");
    Xdotool(
        {QStringLiteral("mousemove"), QString::number(Pointer.x()), QString::number(Pointer.y())});

    QElapsedTimer clock;
    clock.start();
    if (key)
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+e")});
    else
        QCOMPARE(RunToEnd(program(), {QStringLiteral("--translate-selection")}).ExitCode, 0);
    // The pop-up is the program's new window; Ctrl+C there copies the translation it shows.
    QString popup;
    QByteArray shown;
    // Polls every 50 ms for up to 5 s. A window not in before is taken as the pop-up; once one
    // exists, Ctrl+C is pressed and the clipboard is read until it holds the translation.
    while (clock.elapsed() < 5000 && shown != Translated.toUtf8()) {
        QTest::qWait(50);
        const QStringList now = VisibleWindowsOf(running.processId());
        for (const QString& window : now)
            if (!before.contains(window))
                popup = window;
        if (popup.isEmpty())
            continue;
        Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")});
        shown = ReadClipboardWithXclip();
    }
    const qint64 elapsed = clock.elapsed();
    qInfo("pop-up with the translation after %lld ms", elapsed);
    QCOMPARE(QString::fromUtf8(shown), Translated);
    // The loop waits up to 5 s so a slow run still reports its text, but passing needs under 2 s.
    QVERIFY2(elapsed < 2000, qPrintable(QString::number(elapsed)));

    const QRect placed = GeometryOf(popup);
    QVERIFY2(Screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    // Grown by 20 px on each side, the rect must contain the pointer: the pop-up sits beside it,
    // not just anywhere on the screen.
    QVERIFY(placed.adjusted(-20, -20, 20, 20).contains(Pointer));

    QCOMPARE(FService.RequestCount(), 1);
    const QByteArray request = FService.Requests().at(0);
    QVERIFY2(request.contains("\"q\":\"" + Selected + "\""), request.constData());
    // English to French is sent, though the main window's settings read Direction=1.
    QVERIFY2(request.contains("\"source\":\"en\",\"target\":\"fr\""), request.constData());

    // Escape closes only the pop-up: the program keeps running with the same windows as before.
    Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_VERIFY_WITH_TIMEOUT(!VisibleWindowsOf(running.processId()).contains(popup), 5000);
    QCOMPARE(running.state(), QProcess::Running);
    QCOMPARE(VisibleWindowsOf(running.processId()), before);
    EndProcess(running);
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    tst_PopupSelection test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_popupselection.moc"
