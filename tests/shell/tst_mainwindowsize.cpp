// The main window's size and place: the designed first start, the panes taking the room of a
// larger window, and the place kept in the settings file and brought back onto a screen.
#include "CauseLabel.h"
#include "HtmlPane.h"
#include "MainWindowFixture.h"
#include "Params.h"
#include "WindowPlacement.h"
#include "frm_Main.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

QRect Available(const QWidget& window)
{
    return window.screen()->availableGeometry();
}

} // namespace

class tst_MainWindowSize : public QObject
{
    Q_OBJECT

private slots:
    void designedFirstStart();
    void panesTakeTheRoom();
    void placeIsKeptAndBroughtBack();
    void unchangedPlaceIsNotWritten();
    void maximisedStateIsKept();
    void storedPlaceIsFittedToTheScreen_data();
    void storedPlaceIsFittedToTheScreen();
    void fitting_data();
    void fitting();
};

// No window section: the designed size, centred, and the designed size is the smallest.
void tst_MainWindowSize::designedFirstStart()
{
    TMainWindowFixture f("[General]\nDirection=0\n");
    TfrmMain& w = *f.window;
    QCOMPARE(w.size(), QSize(528, 545));
    QCOMPARE(w.minimumSize(), QSize(528, 545));
    QVERIFY(w.maximumSize().width() > 528 && w.maximumSize().height() > 545);
    QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    const QRect screen = Available(w);
    QVERIFY(qAbs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(w.frameGeometry().top() >= screen.top());
    QVERIFY(qAbs(w.frameGeometry().center().y() - screen.center().y()) <= 20);
}

void tst_MainWindowSize::panesTakeTheRoom()
{
    TMainWindowFixture f;
    TfrmMain& w = *f.window;
    w.resize(1000, 800); // 472 wider, 255 higher: 127 for the source pane, 128 for the result
    QTRY_COMPARE(w.size(), QSize(1000, 800));
    QCOMPARE(w.E1->geometry(), QRect(8, 37, 950, 307));
    QCOMPARE(w.e2->geometry(), QRect(8, 372, 950, 308));
    QCOMPARE(w.btnOpen->geometry(), QRect(963, 52, 25, 25));
    QCOMPARE(w.btnSwap->geometry(), QRect(963, 342, 25, 25));
    QCOMPARE(w.btnPrint->geometry(), QRect(963, 507, 25, 25));
    QCOMPARE(w.labTo->y(), 350);
    QCOMPARE(w.labToLang->y(), 350);
    QCOMPARE(w.rgDirection->geometry(), QRect(12, 684, 475, 48));
    QCOMPARE(w.btnHelp->geometry(), QRect(13, 743, 88, 25));
    QCOMPARE(w.btnTranslate->geometry(), QRect(845, 743, 113, 25));
    QCOMPARE(w.Bar->geometry(), QRect(0, 778, 1000, 22));
    // Back at the designed size, everything is where it was designed.
    w.resize(TfrmMain::DesignedSize);
    QTRY_COMPARE(w.size(), QSize(528, 545));
    QCOMPARE(w.E1->geometry(), QRect(8, 37, 478, 180));
    QCOMPARE(w.e2->geometry(), QRect(8, 245, 478, 180));
    QCOMPARE(w.btnPrint->geometry(), QRect(491, 380, 25, 25));
    QCOMPARE(w.labTo->y(), 223);
    // Smaller than designed it does not go.
    w.resize(300, 200);
    QCOMPARE(w.size(), QSize(528, 545));
}

void tst_MainWindowSize::placeIsKeptAndBroughtBack()
{
    TMainWindowFixture f("[General]\nDirection=1\n[Connection]\nNoProxy=1\n");
    f.window->resize(700, 560);
    f.window->move(20, 10);
    QTRY_COMPARE(f.window->size(), QSize(700, 560));
    f.restart();
    QCOMPARE(f.window->size(), QSize(700, 560));
    QCOMPARE(f.window->pos(), QPoint(20, 10));
    QCOMPARE(IniReadInteger(f.dir.iniFile(), QStringLiteral("Window"), QStringLiteral("Width")),
             700);
    // A section of its own after the designed ones, which are kept as they were.
    const QByteArray ini = f.ini();
    QVERIFY2(ini.startsWith("[General]\nDirection=1\nDisplayLanguage=English\n[Connection]\n"
                            "NoProxy=1\n\n[Window]\n"),
             ini.constData());
    QVERIFY(ini.indexOf("[Window]") > ini.indexOf("[Connection]"));
    QVERIFY(f.window->rbChnToEng->isChecked());
    QVERIFY(f.messages.all().isEmpty());
}

void tst_MainWindowSize::unchangedPlaceIsNotWritten()
{
    TMainWindowFixture f("[General]\nDirection=0\n");
    const QByteArray before = f.ini();
    f.window->close();
    QCOMPARE(f.ini(), before);
    QVERIFY(!before.contains("[Window]"));
}

// Maximised, the window keeps the place it returns to, and comes back maximised.
void tst_MainWindowSize::maximisedStateIsKept()
{
    TMainWindowFixture f;
    f.window->resize(600, 560);
    f.window->move(30, 20);
    QTRY_COMPARE(f.window->size(), QSize(600, 560));
    f.window->showMaximized();
    QTRY_VERIFY(f.window->isMaximized());
    f.restart();
    const QString ini = f.dir.iniFile();
    const QString window = QStringLiteral("Window");
    QVERIFY(IniReadBool(ini, window, QStringLiteral("Maximized")));
    QCOMPARE(IniReadInteger(ini, window, QStringLiteral("Width")), 600);
    QCOMPARE(IniReadInteger(ini, window, QStringLiteral("Height")), 560);
    QTRY_VERIFY(f.window->isMaximized());
    f.window->showNormal();
    QTRY_COMPARE(f.window->size(), QSize(600, 560));
    QCOMPARE(f.window->pos(), QPoint(30, 20));
}

// Whatever the file says, the window comes back inside the screen, at least at the designed
// size and no larger than the screen.
void tst_MainWindowSize::storedPlaceIsFittedToTheScreen_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("keepsPlace");
    QTest::newRow("a screen that has gone")
        << QByteArray("Left=-5000\nTop=-4000\nWidth=600\nHeight=560\n") << false;
    QTest::newRow("title bar above the screen")
        << QByteArray("Left=10\nTop=-300\nWidth=600\nHeight=560\n") << false;
    QTest::newRow("larger than any screen")
        << QByteArray("Left=0\nTop=0\nWidth=90000\nHeight=90000\n") << false;
    QTest::newRow("smaller than designed")
        << QByteArray("Left=4\nTop=6\nWidth=100\nHeight=50\n") << true;
    QTest::newRow("no numbers") << QByteArray("Left=x\nTop=y\nWidth=wide\nHeight=\n") << false;
}

void tst_MainWindowSize::storedPlaceIsFittedToTheScreen()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, keepsPlace);
    TMainWindowFixture f("[Window]\n" + section);
    TfrmMain& w = *f.window;
    const QRect screen = Available(w);
    QVERIFY2(screen.contains(w.frameGeometry().topLeft()), section.constData());
    QVERIFY(w.frameGeometry().top() >= screen.top());
    QVERIFY(w.width() >= 528 && w.height() >= 545);
    QVERIFY(w.width() <= screen.width() && w.height() <= screen.height());
    if (keepsPlace)
        QCOMPARE(w.pos(), QPoint(4, 6));
}

// The fitting itself, on screens of any size: the title bar is always on a screen.
void tst_MainWindowSize::fitting_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    const QSize designed(528, 545);
    const QList<QRect> one{QRect(0, 0, 1920, 1050)};
    QTest::newRow("first start, centred")
        << QRect() << one << QPoint(696, 242) << designed << designed;
    // 1280x1024 at a scale of 2: 640x512, less than the designed height with its title bar.
    QTest::newRow("first start, small screen")
        << QRect() << QList<QRect>{QRect(0, 0, 640, 512)} << QPoint(56, 0) << QSize(528, 492)
        << QSize(528, 492);
    QTest::newRow("stored, kept") << QRect(100, 80, 1000, 800) << one << QPoint(100, 80)
                                  << QSize(1000, 800) << designed;
    QTest::newRow("second screen kept")
        << QRect(2000, 100, 600, 600) << QList<QRect>{one[0], QRect(1920, 0, 1280, 1024)}
        << QPoint(2000, 100) << QSize(600, 600) << designed;
    QTest::newRow("second screen gone, centred on the first")
        << QRect(2000, 100, 600, 600) << one << QPoint(660, 215) << QSize(600, 600) << designed;
    QTest::newRow("off the bottom right, pulled in")
        << QRect(1800, 1000, 600, 600) << one << QPoint(1320, 430) << QSize(600, 600) << designed;
    QTest::newRow("above a screen, pulled down")
        << QRect(100, -500, 600, 600) << QList<QRect>{QRect(0, 0, 1920, 1050)} << QPoint(100, 0)
        << QSize(600, 600) << designed;
    QTest::newRow("panel at the top")
        << QRect(100, 0, 600, 600) << QList<QRect>{QRect(0, 32, 1920, 1018)} << QPoint(100, 32)
        << QSize(600, 600) << designed;
}

void tst_MainWindowSize::fitting()
{
    QFETCH(QRect, wanted);
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    const QMargins frame(0, 20, 0, 0);
    const TWindowFit fit = FitWindow(wanted, QSize(528, 545), frame, screens);
    QCOMPARE(fit.FramePos, pos);
    QCOMPARE(fit.Size, size);
    QCOMPARE(fit.Minimum, minimum);
}

QTEST_MAIN(tst_MainWindowSize)
#include "tst_mainwindowsize.moc"
