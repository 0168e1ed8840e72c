// One running program: a second start hands its request over the session bus and ends.
#include "../commands/CommandsFixture.h"
#include "Application.h"
#include "DesktopActions.h"
#include "DesktopProcess.h"
#include "DesktopRouting.h"
#include "DesktopService.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QTemporaryDir>

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondStartHandsOver_data();
    void secondStartHandsOver();
    void runningProgramTranslatesTheClipboard();
    void firstStartStaysAndTheSecondEnds();
    void withoutABusTheProgramStartsAsBefore();

private:
    // The program in a folder of its own, so its settings file lands there.
    QString program() const { return FFolder.filePath(QStringLiteral("ravozuv")); }
    // Removed with the test object; it holds the copy of the program started by the tests.
    QTemporaryDir FFolder;
};

namespace {

// Polls every 100 ms, up to 200 times (about 20 s), for a visible window of the process; false if
// it doesn't start within 20 s, ends first, or shows no window in time.
bool WaitForWindowOf(QProcess& process)
{
    if (!process.waitForStarted(20000))
        return false;
    for (int i = 0; i < 200 && process.state() == QProcess::Running; ++i) {
        if (!VisibleWindowsOf(process.processId()).isEmpty())
            return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

void tst_SingleInstance::initTestCase()
{
    QVERIFY(FFolder.isValid());
    // The built program is copied into the folder before any test starts it.
    QVERIFY(QFile::copy(QStringLiteral(RAVOZUV_PROGRAM), program()));
    // Every test needs a session bus; without one the whole run stops here.
    QVERIFY2(DesktopBus::SessionBus().isConnected(), "the test runs with a session bus");
}

void tst_SingleInstance::secondStartHandsOver_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("text");
    // A start without arguments asks for the same thing as --show.
    QTest::newRow("plain start") << QStringList() << "ShowRequested"
                                 << "";
    QTest::newRow("--show") << QStringList{QStringLiteral("--show")} << "ShowRequested"
                            << "";
    QTest::newRow("--translate-selection")
        << QStringList{QStringLiteral("--translate-selection")} << "TranslateSelectionRequested"
        << "";
    QTest::newRow("--translate-clipboard")
        << QStringList{QStringLiteral("--translate-clipboard")} << "TranslateClipboardRequested"
        << "";
    QTest::newRow("--translate") << QStringList{QStringLiteral("--translate"),
                                                QStringLiteral("Good morning, café")}
                                 << "TranslateTextRequested"
                                 << "Good morning, café";
}

void tst_SingleInstance::secondStartHandsOver()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, signal);
    QFETCH(QString, text);
    TDesktopActions actions;
    TDesktopService service(actions);
    // This test process owns the service name, standing in for the running program, so the started
    // program finds the name taken and hands its request over.
    QVERIFY(service.Register(DesktopBus::SessionBus()));
    QStringList emitted;
    QString textSeen;
    connect(&actions, &TDesktopActions::ShowRequested, this,
            [&] { emitted << QStringLiteral("ShowRequested"); });
    connect(&actions, &TDesktopActions::TranslateSelectionRequested, this,
            [&] { emitted << QStringLiteral("TranslateSelectionRequested"); });
    connect(&actions, &TDesktopActions::TranslateClipboardRequested, this,
            [&] { emitted << QStringLiteral("TranslateClipboardRequested"); });
    connect(&actions, &TDesktopActions::TranslateTextRequested, this, [&](const QString& given) {
        emitted << QStringLiteral("TranslateTextRequested");
        textSeen = given;
    });

    // The second start runs until it ends; it must not stay running beside the first.
    const TFinishedProgram second = RunToEnd(program(), arguments);
    QVERIFY(second.Finished);
    QCOMPARE(second.ExitCode, 0);
    qInfo("the second start ended after %lld ms", second.Milliseconds);
    // Handing over must take under a second.
    QVERIFY2(second.Milliseconds < 1000, qPrintable(QString::number(second.Milliseconds)));
    // The call comes through the event loop, so QTRY_COMPARE waits; exactly the one expected
    // signal must have fired.
    QTRY_COMPARE(emitted, QStringList{signal});
    QCOMPARE(textSeen, text);
}

void tst_SingleInstance::runningProgramTranslatesTheClipboard()
{
    TCommandsFixture f;
    TDesktopActions actions;
    // The actions reach the fixture's main window, so a handed-over request drives a real
    // translation against the fake service.
    RouteDesktopActions(actions, *f.window);
    TDesktopService service(actions);
    QVERIFY(service.Register(DesktopBus::SessionBus()));
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Bonjour tout le monde")})));
    // Another owner holds the clipboard with the English text, so the program has to fetch it from
    // outside.
    const TSelectionOwner other(QStringLiteral("clipboard"), "Hello everybody");

    const TFinishedProgram second = RunToEnd(program(), {QStringLiteral("--translate-clipboard")});
    QCOMPARE(second.ExitCode, 0);
    QTRY_COMPARE(GetPaneText(f.result()), QStringLiteral("Bonjour tout le monde"));
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("Hello everybody"));
    QCOMPARE(f.service.RequestCount(), 1);
    // The single request carries the clipboard's text form-encoded, spaces as "+".
    QVERIFY2(f.service.Requests().at(0).contains("text=Hello+everybody&"),
             f.service.Requests().at(0).constData());
}

void tst_SingleInstance::firstStartStaysAndTheSecondEnds()
{
    QProcess first;
    first.start(program(), {});
    QVERIFY(WaitForWindowOf(first));
    // The first start counts as running only once it owns the service name on the bus.
    QTRY_VERIFY(DesktopBus::SessionBus().interface()->isServiceRegistered(DesktopBus::ServiceName));

    // (Only requests that send nothing to the internet.)
    for (const char* option : {"--show", ""}) {
        // The empty string stands for a start without arguments.
        const QStringList arguments = *option ? QStringList{QLatin1String(option)} : QStringList();
        const TFinishedProgram second = RunToEnd(program(), arguments);
        QCOMPARE(second.ExitCode, 0);
        qInfo("%s ended after %lld ms", option, second.Milliseconds);
        QVERIFY2(second.Milliseconds < 1000, qPrintable(QString::number(second.Milliseconds)));
    }
    QCOMPARE(first.state(), QProcess::Running);
    // Still a single window: the second starts opened none of their own in the first.
    QCOMPARE(VisibleWindowsOf(first.processId()).size(), 1);
    EndProcess(first);
}

void tst_SingleInstance::withoutABusTheProgramStartsAsBefore()
{
    // A program owns the name on the bus, but this start has no bus: it opens its own window.
    TDesktopActions actions;
    TDesktopService service(actions);
    QVERIFY(service.Register(DesktopBus::SessionBus()));
    QProcess alone;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this variable the started program has no session bus address, so it can't find the
    // name this test holds.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    alone.setProcessEnvironment(environment);
    alone.start(program(), {QStringLiteral("--show")});
    QVERIFY(WaitForWindowOf(alone));
    EndProcess(alone);
}

int main(int argc, char** argv)
{
    // The program's own application object is built before the tests run.
    TApplication app(argc, argv);
    tst_SingleInstance test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_singleinstance.moc"
