/*
 * Checks two pure layout functions from table rows. Place puts a pop-up of a given size beside the
 * pointer, inside the screen the pointer is on or the nearest one, and FirstLines cuts text to a
 * few non-blank, length-limited lines ending in an ellipsis. Each _data slot builds named rows,
 * and the matching slot fetches and compares them. place also checks that every placed rect lies
 * within the screen ScreenAt picks.
 */
#include "PopupLayout.h"

#include <QTest>

using PopupLayout::PointerGap;

class TestPopupLayout : public QObject
{
    Q_OBJECT
private slots:
    void place_data();
    void place();
    void firstLines_data();
    void firstLines();
};

void TestPopupLayout::place_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const QList<QRect> one{QRect(0, 0, 1920, 1080)};
    // A panel on top of the first screen; a second screen to its left, taller and lower.
    const QList<QRect> two{QRect(0, 30, 1920, 1050), QRect(-1280, 200, 1280, 1024)};
    const QSize popup(400, 300);
    // Expected rects use 399 and 299 because a QRect's right edge is left + width − 1: a pop-up
    // moved to the left of the pointer has its right edge at pointer − g.
    const int g = PointerGap;

    QTest::newRow("middle: below right")
        << one << QPoint(500, 400) << popup << QRect(500 + g, 400 + g, 400, 300);
    // Worked: below-right would end at 1800 + g + 399, past column 1919, so the pop-up goes left
    // and ends at 1800 − g.
    QTest::newRow("right edge: to the left")
        << one << QPoint(1800, 400) << popup << QRect(1800 - g - 399, 400 + g, 400, 300);
    QTest::newRow("bottom edge: above")
        << one << QPoint(500, 1000) << popup << QRect(500 + g, 1000 - g - 299, 400, 300);
    QTest::newRow("bottom right corner")
        << one << QPoint(1919, 1079) << popup << QRect(1919 - g - 399, 1079 - g - 299, 400, 300);
    QTest::newRow("top left corner") << one << QPoint(0, 0) << popup << QRect(g, g, 400, 300);
    // Left at 1920 − 400 = 1520 makes the right edge exactly 1919, the screen's last column, so it
    // still goes after the pointer.
    QTest::newRow("just fits after the pointer")
        << one << QPoint(1920 - g - 400, 0) << popup << QRect(1920 - 400, g, 400, 300);
    // Worked: on a 500×400 screen, neither 250 + g + 399 ≤ 499 nor 250 − g − 399 ≥ 0, so the
    // pop-up is pushed to the far edges, giving x = 500 − 400 = 100 and y = 400 − 300 = 100.
    QTest::newRow("room on neither side: inside, at the far edge")
        << QList<QRect>{QRect(0, 0, 500, 400)} << QPoint(250, 200) << popup
        << QRect(100, 100, 400, 300);
    QTest::newRow("larger than the screen: the screen")
        << QList<QRect>{QRect(0, 0, 300, 200)} << QPoint(150, 100) << popup
        << QRect(0, 0, 300, 200);
    // y 5 lies above the first screen, which starts at 30, so the top is raised to 30 while x
    // keeps its gap.
    QTest::newRow("under the top panel: below it")
        << two << QPoint(10, 5) << popup << QRect(10 + g, 30, 400, 300);
    QTest::newRow("second screen, negative coordinates")
        << two << QPoint(-1000, 300) << popup << QRect(-1000 + g, 300 + g, 400, 300);
    QTest::newRow("second screen, its right edge: stays on it")
        << two << QPoint(-5, 600) << popup << QRect(-5 - g - 399, 600 + g, 400, 300);
    QTest::newRow("second screen, its bottom edge")
        << two << QPoint(-600, 1220) << popup << QRect(-600 + g, 1220 - g - 299, 400, 300);
    // (−100, 150) is 50 above the second screen and 100 left of the first, so the second is
    // nearest; the pop-up goes left of the pointer and down to y 200.
    QTest::newRow("between screens: the nearest")
        << two << QPoint(-100, 150) << popup << QRect(-100 - g - 399, 200, 400, 300);
    QTest::newRow("no screen: at the pointer")
        << QList<QRect>{} << QPoint(50, 60) << popup << QRect(50, 60, 400, 300);
}

void TestPopupLayout::place()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, pointer);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    const QRect placed = PopupLayout::Place(size, pointer, screens);
    QCOMPARE(placed, expected);
    // The containment check holds even where the pointer lies outside every screen.
    if (!screens.isEmpty())
        QVERIFY(PopupLayout::ScreenAt(pointer, screens).contains(placed));
}

void TestPopupLayout::firstLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("expected");
    // U+2026, the single ellipsis character added whenever something was cut.
    const QString e(QChar(0x2026));
    QTest::newRow("short") << QStringLiteral("Hello") << 3 << 100 << QStringLiteral("Hello");
    // Each line is trimmed of spaces, tabs and carriage returns and blank lines are dropped;
    // nothing is cut, so no ellipsis.
    QTest::newRow("blank lines and blanks left out")
        << QStringLiteral("\n  one \r\n\n\ttwo\n") << 3 << 100 << QStringLiteral("one\ntwo");
    QTest::newRow("more lines") << QStringLiteral("1\n2\n3\n4") << 3 << 100
                                << QStringLiteral("1\n2\n3") + e;
    QTest::newRow("long line") << QStringLiteral("abcdefghij") << 3 << 4
                               << QStringLiteral("abcd") + e;
    // The emoji takes two UTF-16 units at positions 2 and 3, so a limit of 3 would end inside the
    // pair; the cut falls before it, leaving "ab".
    QTest::newRow("not inside a surrogate pair")
        << QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cd") << 3 << 3
        << QStringLiteral("ab") + e;
    QTest::newRow("empty") << QString() << 3 << 100 << QString();
}

void TestPopupLayout::firstLines()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(int, characters);
    QFETCH(QString, expected);
    QCOMPARE(PopupLayout::FirstLines(text, lines, characters), expected);
}

// No widgets are made here, so a non-GUI application is enough.
QTEST_GUILESS_MAIN(TestPopupLayout)
#include "tst_popuplayout.moc"
