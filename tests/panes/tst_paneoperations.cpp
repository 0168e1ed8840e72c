// The pane operations on text, the redraw lock, search and replace, and the keys of a pane.
#include "PaneOperations.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

// Each private slot runs as one test function; a slot ending in _data fills a table whose rows
// QFETCH reads by column name, and the matching slot runs once for each row.
class TestPaneOperations : public QObject
{
    Q_OBJECT
private slots:
    void textRoundTrip_data();
    void textRoundTrip();
    void textOfDocument_data();
    void textOfDocument();
    void sameTextChangesNothing();
    void emptyTextEmptiesThePane();
    void notReadyPaneAnswersBusyAndDropsWrites();
    void redrawLockNests();
    void fontNameAppliesToSelection();
    void search_data();
    void search();
    void findNextAfterLastMatchForgetsTheSearch();
    void replaceLoopFixesEveryOccurrence();
    void replaceLeavesObjectSelectionAlone();
    void enterOutsideListInsertsLineBreak();
    void enterInsideListStartsNewItem();
    void tabMovesFocusAndCtrlNDoesNothing();
    void noContextMenu();
    void clipboardKeysWork();
    void copiesKeepEverySpace_data();
    void copiesKeepEverySpace();
};

void TestPaneOperations::textRoundTrip_data()
{
    // Each row goes in through SetPaneText and must come back unchanged. The rows cover CR LF line
    // ends, a trailing line end, runs of spaces and tabs, characters that mean something in HTML,
    // and a character outside the Basic Multilingual Plane that takes two UTF-16 units.
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << QStringLiteral("Hello");
    // The empty line between "two" and "four" must survive as its own CR LF pair rather than being
    // merged away.
    QTest::newRow("CR LF lines") << QStringLiteral("one\r\ntwo\r\n\r\nfour");
    QTest::newRow("trailing line end") << QStringLiteral("line\r\n");
    QTest::newRow("spaces kept") << QStringLiteral("  two  spaces\ttab  ");
    QTest::newRow("markup characters") << QStringLiteral("a<b>c & d &amp; \"q\"");
    QTest::newRow("unicode") << QStringLiteral("\u00E9t\u00E9 \u4E2D \U0001F600 \u00A0nbsp");
}

// Plain text comes back as it went in, and so does its HTML form.
void TestPaneOperations::textRoundTrip()
{
    QFETCH(QString, text);
    THtmlPane pane;
    SetPaneText(&pane, text);
    QCOMPARE(GetPaneText(&pane), text);
    // The second pane is loaded only from the first pane's HTML. So the "markup characters" row
    // passes only if GetPaneHtml escapes "<b>" and "&amp;" as text, instead of letting them turn
    // into a bold tag or a decoded ampersand.
    THtmlPane copy;
    SetPaneHtml(&copy, GetPaneHtml(&pane));
    QCOMPARE(GetPaneText(&copy), text);
}

void TestPaneOperations::textOfDocument_data()
{
    // Each row pairs input HTML with the plain text GetPaneText must give. A br or a block
    // boundary gives one CR LF, an image gives nothing, and each list item becomes its own line.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("line breaks") << QStringLiteral("<div>a<br>b<br><br>c</div>")
                                 << QStringLiteral("a\r\nb\r\n\r\nc");
    QTest::newRow("blocks") << QStringLiteral("<div>a</div><p>b</p><div>c</div>")
                            << QStringLiteral("a\r\nb\r\nc");
    // A raw line end inside the source markup is whitespace to the HTML parser, so "a\r\nb" reads
    // back as "a b", not as two lines.
    QTest::newRow("source line ends are spaces")
        << QStringLiteral("<div>a\r\nb</div>") << QStringLiteral("a b");
    QTest::newRow("image left out")
        << QStringLiteral("<div>a<img src=\"x.png\">b</div>") << QStringLiteral("ab");
    QTest::newRow("list items") << QStringLiteral("<ul><li>x</li><li>y</li></ul>")
                                << QStringLiteral("x\r\ny");
}

void TestPaneOperations::textOfDocument()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    THtmlPane pane;
    SetPaneHtml(&pane, html);
    QCOMPARE(GetPaneText(&pane), text);
}

void TestPaneOperations::sameTextChangesNothing()
{
    THtmlPane pane;
    // The bold run matters here: if the text were rewritten, the bold format and the selection
    // below would be lost.
    SetPaneHtml(&pane, QStringLiteral("<div>ab <b>cd</b></div><div>ef</div>"));
    QTextCursor selection(pane.document());
    selection.setPosition(1);
    // Positions 1 to 4 select "b c", which crosses from plain text into the bold run.
    selection.setPosition(4, QTextCursor::KeepAnchor);
    pane.setTextCursor(selection);
    const QString html = GetPaneHtml(&pane);
    // QTextDocument's revision goes up with every edit. Equal revisions before and after therefore
    // prove that no edit happened, not just that an edit rebuilt the same content.
    const int revision = pane.document()->revision();

    SetPaneText(&pane, QStringLiteral("ab cd\r\nef"));
    QCOMPARE(pane.document()->revision(), revision);
    QCOMPARE(GetPaneHtml(&pane), html);
    QCOMPARE(pane.textCursor().selectionStart(), 1);
    QCOMPARE(pane.textCursor().selectionEnd(), 4);

    // This call does rewrite the pane. The HTML check requires the bold weight (the "font-weight:
    // 700" span seen later in this file) to be gone, so the new text arrives plain, while reading
    // it back still gives CR LF.
    SetPaneText(&pane, QStringLiteral("ab cd\nef")); // differs in its line end
    QVERIFY(!GetPaneHtml(&pane).contains(QStringLiteral("700")));
    QCOMPARE(GetPaneText(&pane), QStringLiteral("ab cd\r\nef"));
}

void TestPaneOperations::emptyTextEmptiesThePane()
{
    THtmlPane pane;
    SetPaneHtml(&pane,
                QStringLiteral("<ul><li><b>x</b></li></ul><table><tr><td>c</td></tr></table>"));
    // The empty string must clear the structure as well as the characters: the list and the table
    // go, leaving one block that is not in a list.
    SetPaneText(&pane, QString());
    QCOMPARE(GetPaneText(&pane), QString());
    QCOMPARE(pane.document()->blockCount(), 1);
    QVERIFY(!pane.document()->begin().textList());
    // Text typed after the clear must not inherit the bold format of the deleted list item. The
    // first fragment of the first block is checked for normal weight.
    SetPaneText(&pane, QStringLiteral("new"));
    QCOMPARE(pane.document()->begin().begin().fragment().charFormat().fontWeight(),
             int(QFont::Normal));
}

void TestPaneOperations::notReadyPaneAnswersBusyAndDropsWrites()
{
    THtmlPane pane;
    SetPaneText(&pane, QStringLiteral("kept"));
    // While the pane is Loading, both reads return the literal "BUSY", and writes, search,
    // printing and saving do nothing or report failure.
    pane.SetStateForTesting(TPaneState::Loading);
    QCOMPARE(GetPaneText(&pane), QStringLiteral("BUSY"));
    QCOMPARE(GetPaneHtml(&pane), QStringLiteral("BUSY"));
    SetPaneText(&pane, QStringLiteral("dropped"));
    SetPaneHtml(&pane, QStringLiteral("<b>dropped</b>"));
    // "kept" is in the document, so a false result here comes from the state, not from a missing
    // match.
    QVERIFY(!FindPaneText(&pane, QStringLiteral("kept"), false, false));
    QVERIFY(!PrintPane(&pane));
    QString saved = QStringLiteral("old");
    // saved starts as "old", so the check below shows that SavePaneFile writes an empty result
    // into it rather than leaving the old value.
    SavePaneFile(&pane, QString(), saved);
    QCOMPARE(saved, QString());
    QCOMPARE(BeginPaneUpdate(&pane), 1); // the redraw lock works whatever the state
    QCOMPARE(EndPaneUpdate(&pane), 0);
    pane.SetStateForTesting(TPaneState::Ready);
    // Reading "kept" after the state returns to Ready proves that both writes made while Loading
    // were dropped.
    QCOMPARE(GetPaneText(&pane), QStringLiteral("kept"));
}

void TestPaneOperations::redrawLockNests()
{
    THtmlPane pane;
    pane.show();
    // BeginPaneUpdate returns the lock depth after raising it, and EndPaneUpdate returns the depth
    // after lowering it. Redraw stays off until the depth is back at 0.
    QCOMPARE(BeginPaneUpdate(&pane), 1);
    QCOMPARE(BeginPaneUpdate(&pane), 2);
    QVERIFY(!pane.updatesEnabled());
    QCOMPARE(EndPaneUpdate(&pane), 1);
    QVERIFY(!pane.updatesEnabled());
    QCOMPARE(EndPaneUpdate(&pane), 0);
    QVERIFY(pane.updatesEnabled());
    // An extra EndPaneUpdate stays at 0 instead of going negative, and leaves redraw on.
    QCOMPARE(EndPaneUpdate(&pane), 0);
    QVERIFY(pane.updatesEnabled());
}

void TestPaneOperations::fontNameAppliesToSelection()
{
    THtmlPane pane;
    SetPaneText(&pane, QStringLiteral("one two"));
    QTextCursor cursor(pane.document());
    // Positions 4 to 7 select "two" in "one two". The expected HTML puts only that word in the
    // font span, leaving "one " outside it.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    pane.setTextCursor(cursor);
    SetPaneFontName(&pane, QStringLiteral("Tahoma"));
    const QString html = GetPaneHtml(&pane);
    QVERIFY2(html.contains(QStringLiteral("one <span style=\"font-family: 'Tahoma'\">two</span>")),
             qPrintable(html));
}

void TestPaneOperations::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("found"); // position of the first match, -1 for none
    // The text "xx ABC" has its match at 3 once case is ignored. In the next row the uppercase
    // "ABC" at 0 is skipped, so the first match is at 4.
    QTest::newRow("case ignored") << QStringLiteral("xx ABC") << QStringLiteral("abc") << false
                                  << false << 3;
    QTest::newRow("case matched") << QStringLiteral("ABC abc") << QStringLiteral("abc") << false
                                  << true << 4;
    QTest::newRow("case matched, missing")
        << QStringLiteral("ABC") << QStringLiteral("abc") << false << true << -1;
    // Without whole-word matching, the "abc" inside "cabcd" counts at 1. With it, only the
    // standalone word at 6 matches.
    QTest::newRow("part of a word")
        << QStringLiteral("cabcd abc") << QStringLiteral("abc") << false << false << 1;
    QTest::newRow("whole word") << QStringLiteral("cabcd abc") << QStringLiteral("abc") << true
                                << false << 6;
    // The pattern is matched as literal characters, backslash included, not as an escape or a
    // regular expression. It follows "say ", so it is found at 4.
    QTest::newRow("backslash pattern") << QStringLiteral("say \\u0026quot;hi")
                                       << QStringLiteral("\\u0026quot;") << false << false << 4;
    // An empty pattern must report no match rather than matching at position 0.
    QTest::newRow("empty pattern") << QStringLiteral("abc") << QString() << false << false << -1;
}

void TestPaneOperations::search()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(int, found);
    THtmlPane pane;
    SetPaneText(&pane, text);
    // The bool result must agree with whether a position is expected. A hit must select exactly
    // the pattern's length, starting at the expected position.
    QCOMPARE(FindPaneText(&pane, pattern, wholeWord, matchCase), found >= 0);
    if (found >= 0) {
        QCOMPARE(pane.textCursor().selectionStart(), found);
        QCOMPARE(pane.textCursor().selectedText().size(), pattern.size());
    } else {
        QVERIFY(!FindNextPaneText(&pane)); // a miss forgets the search
    }
}

void TestPaneOperations::findNextAfterLastMatchForgetsTheSearch()
{
    THtmlPane pane;
    // The case-insensitive matches are at 0, 4 and 8. The CR LF becomes one block break, a single
    // document position, so "Abc" starts at 8, not 9.
    SetPaneText(&pane, QStringLiteral("abc ABC\r\nAbc"));
    QVERIFY(FindPaneText(&pane, QStringLiteral("abc"), false, false));
    QVERIFY(FindNextPaneText(&pane));
    QCOMPARE(pane.textCursor().selectionStart(), 4);
    QVERIFY(FindNextPaneText(&pane));
    QCOMPARE(pane.textCursor().selectionStart(), 8);
    // After the last match FindNextPaneText fails, and it keeps failing when called again.
    QVERIFY(!FindNextPaneText(&pane));
    QVERIFY(!FindNextPaneText(&pane));
    SetPaneText(&pane, QStringLiteral("abc abc")); // the search stays forgotten
    QVERIFY(!FindNextPaneText(&pane));
}

// The loop a translation runs over its result: find, replace, find the next, also where two
// occurrences touch; only visible text is searched, never the markup.
void TestPaneOperations::replaceLoopFixesEveryOccurrence()
{
    THtmlPane pane;
    // The title attribute also holds the pattern, but it is markup, so only four hits count. They
    // are the plain one, the touching one spelled in capitals (matched because case is ignored),
    // the bold one and the one after the br.
    SetPaneHtml(&pane,
                QStringLiteral("<div title=\"\\u0026lt;\">a \\u0026lt;\\u0026LT;b <b>\\u0026lt;"
                               "</b><br>\\u0026lt;</div>"));
    int replaced = 0;
    bool found = FindPaneText(&pane, QStringLiteral("\\u0026lt;"), false, false);
    while (found) {
        // The replacement keeps the format of the text it replaces, so the bold occurrence becomes
        // a bold "<", escaped as &lt; in the HTML checked below.
        ReplacePaneSelection(&pane, QStringLiteral("<"));
        ++replaced;
        // The search continues from the end of the replacement, so the occurrence that touches the
        // one just replaced is still found.
        found = FindNextPaneText(&pane);
    }
    QCOMPARE(replaced, 4);
    // The br becomes a CR LF in the plain text.
    QCOMPARE(GetPaneText(&pane), QStringLiteral("a <<b <\r\n<"));
    QVERIFY(GetPaneHtml(&pane).contains(
        QStringLiteral("<span style=\"font-weight: 700\">&lt;</span>")));
}

void TestPaneOperations::replaceLeavesObjectSelectionAlone()
{
    THtmlPane pane;
    SetPaneHtml(&pane, QStringLiteral("<div>a<img src=\"x.png\">b</div>"));
    QTextCursor cursor(pane.document());
    cursor.setPosition(1);
    // Positions 1 to 2 select only the image object. ReplacePaneSelection must leave the image in
    // place.
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    pane.setTextCursor(cursor);
    ReplacePaneSelection(&pane, QStringLiteral("text"));
    // The img element still being in the HTML shows that the object survived the replace call.
    QVERIFY(GetPaneHtml(&pane).contains(QStringLiteral("<img src=\"x.png\" />")));
    cursor.setPosition(0);
    pane.setTextCursor(cursor); // nothing selected: nothing replaced
    ReplacePaneSelection(&pane, QStringLiteral("text"));
    QCOMPARE(GetPaneText(&pane), QStringLiteral("ab"));
}

void TestPaneOperations::enterOutsideListInsertsLineBreak()
{
    THtmlPane pane;
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.setFocus();
    QTest::keyClicks(&pane, QStringLiteral("one"));
    // Return and keypad Enter both insert a line break inside the same block: the block count
    // stays 1, the HTML shows br elements in one div, and the text reads back with CR LF.
    QTest::keyClick(&pane, Qt::Key_Return);
    QTest::keyClicks(&pane, QStringLiteral("two"));
    // Keypad Enter arrives as Key_Enter with KeypadModifier, a different key from Return, so it is
    // tested separately.
    QTest::keyClick(&pane, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(&pane, QStringLiteral("three"));
    QCOMPARE(pane.document()->blockCount(), 1);
    QCOMPARE(GetPaneText(&pane), QStringLiteral("one\r\ntwo\r\nthree"));
    QVERIFY(GetPaneHtml(&pane).contains(QStringLiteral("<div>one<br />two<br />three</div>")));
}

void TestPaneOperations::enterInsideListStartsNewItem()
{
    THtmlPane pane;
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    SetPaneHtml(&pane, QStringLiteral("<ul><li>first</li></ul>"));
    pane.setFocus();
    // The cursor goes to the end of "first" so that Return splits after it.
    pane.moveCursor(QTextCursor::End);
    QTest::keyClick(&pane, Qt::Key_Return);
    QTest::keyClicks(&pane, QStringLiteral("second"));
    // Inside a list, Return instead starts a new block that is itself a list item: 2 blocks, 2 li
    // elements and no br.
    QCOMPARE(pane.document()->blockCount(), 2);
    QVERIFY(pane.document()->lastBlock().textList());
    const QString html = GetPaneHtml(&pane);
    QCOMPARE(html.count(QStringLiteral("<li")), 2);
    QVERIFY(!html.contains(QStringLiteral("<br />")));
}

void TestPaneOperations::tabMovesFocusAndCtrlNDoesNothing()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new THtmlPane(&window);
    auto* second = new THtmlPane(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    int shortcutFired = 0;
    auto* action = new QAction(&window);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // The counter is captured by reference. A count of 0 after Ctrl+N proves that the key press in
    // the pane never fired the window's shortcut.
    connect(action, &QAction::triggered, this, [&] { ++shortcutFired; });
    window.addAction(action);
    window.show();
    // Focus and shortcuts apply only in the active window, so the test activates the window and
    // waits for it before sending keys.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    QTest::keyClicks(first, QStringLiteral("ab"));
    QTest::keyClick(first, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(shortcutFired, 0);
    QCOMPARE(GetPaneText(first), QStringLiteral("ab"));
    // Tab must move focus to the second pane. The text is still "ab" afterwards, so no tab
    // character was inserted.
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
    QCOMPARE(GetPaneText(first), QStringLiteral("ab"));
}

void TestPaneOperations::noContextMenu()
{
    THtmlPane pane;
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    // The event goes to the viewport, where a scroll-area widget receives its mouse events. No
    // popup may open, and no QMenu child may be created, even a hidden one.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), pane.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(pane.viewport(), &event);
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(pane.findChildren<QMenu*>().isEmpty());
}

void TestPaneOperations::clipboardKeysWork()
{
    THtmlPane source;
    THtmlPane target;
    source.show();
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    SetPaneText(&source, QStringLiteral("copy me"));
    source.setFocus();
    // Ctrl+A then Ctrl+C must put the plain text on the system clipboard, and Ctrl+V in the other
    // pane must insert it.
    QTest::keyClick(&source, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&source, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copy me"));
    target.setFocus();
    QTest::keyClick(&target, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(GetPaneText(&target), QStringLiteral("copy me"));
    // QTest sends the key straight to the widget it is given, so cut and undo reach the source
    // even though the target has focus.
    QTest::keyClick(&source, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(GetPaneText(&source), QString());
    QTest::keyClick(&source, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(GetPaneText(&source), QStringLiteral("copy me"));
}

void TestPaneOperations::copiesKeepEverySpace_data()
{
    // Each row gives HTML and the text expected back, with every no-break or typographic space
    // written exactly as it must come out.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // French quotes and punctuation with no-break spaces, as typed or pasted.
    QTest::newRow("no-break spaces")
        << QStringLiteral("<div>\u00AB&nbsp;d\u00E9j\u00E0 vu&nbsp;\u00BB</div>")
        << QStringLiteral("\u00AB\u00A0d\u00E9j\u00E0 vu\u00A0\u00BB");
    // Narrow no-break, thin, figure and em spaces; the block keeps the source's blanks.
    QTest::newRow("typographic spaces")
        << QStringLiteral("<div style=\"white-space: pre-wrap\">Oui\u202F! 10\u2009000 \u2007"
                          "1\u2003x\u00A0\u00A0y<br>z</div>")
        << QStringLiteral("Oui\u202F! 10\u2009000 \u20071\u2003x\u00A0\u00A0y\r\nz");
}

// What the Copy command takes (GetPaneText) and what the pane's own copy puts on the clipboard
// keep every kind of space as it is; only the line and block breaks become line ends.
void TestPaneOperations::copiesKeepEverySpace()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    THtmlPane pane;
    SetPaneHtml(&pane, html);
    // Four checks use the same expected text: the text read from the HTML, a round trip through
    // SetPaneText, the clipboard after the pane's own copy, and the text pasted into a new pane.
    QCOMPARE(GetPaneText(&pane), text);
    THtmlPane typed;
    SetPaneText(&typed, text);
    QCOMPARE(GetPaneText(&typed), text);

    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&pane, Qt::Key_C, Qt::ControlModifier);
    QString lines = text;
    // The clipboard carries line ends as a bare "\n", while GetPaneText gives CR LF, so the
    // expected text is converted before the comparison.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QCOMPARE(QGuiApplication::clipboard()->text(), lines);
    THtmlPane target;
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    target.setFocus();
    QTest::keyClick(&target, Qt::Key_V, Qt::ControlModifier);
    // Pasting must bring back CR LF line ends and must not turn no-break or thin spaces into
    // ordinary ones.
    QCOMPARE(GetPaneText(&target), text);
}

// QTEST_MAIN creates the QApplication that these widget tests need and runs every test slot.
QTEST_MAIN(TestPaneOperations)
#include "tst_paneoperations.moc"
