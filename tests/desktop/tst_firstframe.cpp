// Work put off until the main window has first drawn itself (binding the global keys, the tray,
// the bus name): on a real X display, where exposure comes from the server.
#include "FirstFrame.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>

class tst_FirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void workWaitsForTheWindowToBeDrawn();
    void aWindowAlreadyDrawnHasItDoneSoon();
    void aWindowNeverShownHasItDoneAllTheSame();
};

void tst_FirstFrame::workWaitsForTheWindowToBeDrawn()
{
    QWidget window;
    window.resize(300, 200);
    int runs = 0;
    bool exposedThen = false;
    AfterFirstFrame(&window, [&] {
        ++runs;
        exposedThen = window.windowHandle()->isExposed();
    });
    window.show();
    QCOMPARE(runs, 0); // never within the show itself
    QTRY_COMPARE(runs, 1);
    QVERIFY(exposedThen);
    // Exposed again (hidden and shown): the work was done once and stays done.
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(1500);
    QCOMPARE(runs, 1);
}

void tst_FirstFrame::aWindowAlreadyDrawnHasItDoneSoon()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    AfterFirstFrame(&window, [&] { done = true; });
    QTRY_VERIFY(done);
    QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
}

void tst_FirstFrame::aWindowNeverShownHasItDoneAllTheSame()
{
    QWidget window; // started hidden, as in the tray
    bool done = false;
    AfterFirstFrame(&window, [&] { done = true; });
    QTest::qWait(200);
    QVERIFY(!done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
}

QTEST_MAIN(tst_FirstFrame)
#include "tst_firstframe.moc"
