// Runs of searches and replacements in a pane: each search goes on where the last one ended,
// and still sees every change made to the pane in between.
#include "PaneOperations.h"

#include <QTest>

namespace {

// The selection the pane operations left, as [start, end).
QPair<int, int> Selected(THtmlPane* pane)
{
    const QTextCursor cursor = pane->PaneCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

// Counts the matches replaced in one run. The first search is started with FindPaneText, then the
// selection is replaced and the search goes on with FindNextPaneText until it fails. The result is
// 0 when the first search finds nothing.
int Replaced(THtmlPane* pane, const QString& pattern, const QString& replacement)
{
    int count = 0;
    if (!FindPaneText(pane, pattern, false, false))
        return 0;
    do {
        ReplacePaneSelection(pane, replacement);
        ++count;
    } while (FindNextPaneText(pane));
    return count;
}

} // namespace

class TestPaneSearch : public QObject
{
    Q_OBJECT
private slots:
    void replaceLoop_data();
    void replaceLoop();
    void searchSeesTextSetInBetween();
    void searchSeesTypingInBetween();
    void searchAfterAReplacementThatHoldsThePattern();
    void manyReplacementsInOneParagraph();
};

void TestPaneSearch::replaceLoop_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // The lower-case pattern also matches the upper-case form, so both occurrences are replaced
    // and the count is 2.
    QTest::newRow("case ignored") << "<div>a\\U003Db \\u003dc</div>"
                                  << "\\u003d"
                                  << "=" << 2 << "a=b =c";
    // The matches sit across a line break, a paragraph and a list item. GetPaneText joins these
    // lines with "\r\n", giving four replacements.
    QTest::newRow("over blocks and breaks")
        << "<div>x=1<br>y=2</div><p>z=3</p><ul><li>w=4</li></ul>"
        << "="
        << " := " << 4 << "x := 1\r\ny := 2\r\nz := 3\r\nw := 4";
    // The no-break space matches the space in the pattern, so "a&nbsp;b" and "a b" both become
    // "ab".
    QTest::newRow("no-break space found as a space") << "<div>a&nbsp;b a b</div>"
                                                     << "a b"
                                                     << "ab" << 2 << "ab ab";
    // Three matches touch with nothing between them. Each search starts behind the last
    // replacement, so 3 replacements of "==" give six '='.
    QTest::newRow("longer replacement, touching matches") << "<div>\\u003d\\u003d\\u003d</div>"
                                                          << "\\u003d"
                                                          << "==" << 3 << "======";
    // An empty replacement deletes. The expected text holds no character for the picture and ends
    // with the table's line break.
    QTest::newRow("around a picture and a table")
        << "<div>k=<img src=\"none.png\">=v</div><table><tr><td>a=b</td></tr></table>"
        << "="
        << "" << 3 << "kv\r\nab\r\n";
}

void TestPaneSearch::replaceLoop()
{
    QFETCH(QString, html);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(int, count);
    QFETCH(QString, text);
    // Every row runs twice, once plainly and once inside BeginPaneUpdate/EndPaneUpdate, and both
    // runs must give the same count and text.
    for (bool locked : {false, true}) {
        THtmlPane pane;
        SetPaneHtml(&pane, html);
        if (locked)
            BeginPaneUpdate(&pane);
        QCOMPARE(Replaced(&pane, pattern, replacement), count);
        if (locked)
            EndPaneUpdate(&pane);
        QCOMPARE(GetPaneText(&pane), text);
    }
}

void TestPaneSearch::searchSeesTextSetInBetween()
{
    for (bool locked : {false, true}) {
        THtmlPane pane;
        if (locked)
            BeginPaneUpdate(&pane);
        SetPaneText(&pane, QStringLiteral("ab ab ab"));
        QVERIFY(FindPaneText(&pane, QStringLiteral("ab"), false, false));
        QCOMPARE(Selected(&pane), qMakePair(0, 2));
        // The pane's text shrinks after a match. The next search must look at the new text and not
        // at positions remembered from the old one.
        SetPaneText(&pane, QStringLiteral("ab")); // the later matches are gone
        QVERIFY(!FindNextPaneText(&pane));
        QVERIFY(FindPaneText(&pane, QStringLiteral("ab"), false, false));
        // The search was restarted on "ab" (match 0..2). In the new text the only match lies at
        // 2..4, behind that end, so the next search finds it and nothing after it.
        SetPaneHtml(&pane, QStringLiteral("<div>xxab</div>"));
        QVERIFY(FindNextPaneText(&pane));
        QCOMPARE(Selected(&pane), qMakePair(2, 4));
        QVERIFY(!FindNextPaneText(&pane));
        if (locked)
            EndPaneUpdate(&pane);
    }
}

void TestPaneSearch::searchSeesTypingInBetween()
{
    THtmlPane pane;
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    SetPaneText(&pane, QStringLiteral("ab cd ab"));
    QVERIFY(FindPaneText(&pane, QStringLiteral("ab"), false, false));
    QCOMPARE(Selected(&pane), qMakePair(0, 2));
    pane.setFocus();
    QTextCursor cursor = pane.textCursor();
    cursor.setPosition(3);
    pane.setTextCursor(cursor);
    // Typing "abab" at position 3 turns "ab cd ab" into "ab ababcd ab".
    QTest::keyClicks(&pane, QStringLiteral("abab"));
    cursor.setPosition(0);
    // With the cursor moved back to 0, the next search starts there, so the match at 0..2 is found
    // again.
    pane.setTextCursor(cursor);
    QCOMPARE(GetPaneText(&pane), QStringLiteral("ab ababcd ab"));
    // The matches in "ab ababcd ab" lie at 0, 3, 5 and 10, each two characters long.
    for (const auto& expected :
         {qMakePair(0, 2), qMakePair(3, 5), qMakePair(5, 7), qMakePair(10, 12)}) {
        QVERIFY(FindNextPaneText(&pane));
        QCOMPARE(Selected(&pane), expected);
    }
    QVERIFY(!FindNextPaneText(&pane));
}

void TestPaneSearch::searchAfterAReplacementThatHoldsThePattern()
{
    // The search goes on behind the replacement, so a replacement that holds the pattern is
    // not searched again, and the run ends.
    THtmlPane pane;
    SetPaneText(&pane, QStringLiteral("a a"));
    // "a a" gives two matches. Neither "aa" is searched again, so the text becomes "aa aa".
    QCOMPARE(Replaced(&pane, QStringLiteral("a"), QStringLiteral("aa")), 2);
    QCOMPARE(GetPaneText(&pane), QStringLiteral("aa aa"));
}

void TestPaneSearch::manyReplacementsInOneParagraph()
{
    // Linear work: in a quadratic run this paragraph would take minutes and hit the time-out.
    const int count = 100000;
    QString text;
    text.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("mot \\u003d ");
    THtmlPane pane;
    SetPaneText(&pane, text);
    // The whole run of 100000 replacements happens inside one update pair.
    BeginPaneUpdate(&pane);
    QCOMPARE(Replaced(&pane, QStringLiteral("\\u003d"), QStringLiteral("=")), count);
    EndPaneUpdate(&pane);
    const QString shown = GetPaneText(&pane);
    // Each repeat becomes "mot = ", which is 6 characters, so 100000 repeats give 600000
    // characters.
    QCOMPARE(shown.size(), count * 6);
    QCOMPARE(shown.count(QLatin1Char('=')), count);
}

QTEST_MAIN(TestPaneSearch)
#include "tst_panesearch.moc"
