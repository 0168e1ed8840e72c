// The HTML side of the panes: reading documents in, writing them out, and the round trip.
#include "CodePage.h"
#include "DocumentSignature.h"
#include "HtmlEntities.h"
#include "PaneOperations.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

class TestPaneHtml : public QObject
{
    Q_OBJECT
private slots:
    // Some tests set Windows-1252 or UTF-8 as the current code page. Clearing it after each one
    // puts the default back for the next.
    void cleanup() { SetCurrentCodePage(nullptr); }

    void roundTripKeepsTextAndFormatting_data();
    void roundTripKeepsTextAndFormatting();
    void brokenMarkupSurvivesRoundTrips_data();
    void brokenMarkupSurvivesRoundTrips();
    void sourceForm_data();
    void sourceForm();
    void everyNamedEntityIsWrittenAndReadBack();
    void charactersOutsideTheCodePageAreNumbered_data();
    void charactersOutsideTheCodePageAreNumbered();
    void markupInPlainTextStaysText();
    void spacesSurviveSaving_data();
    void spacesSurviveSaving();
    void headElementsSurviveTheEngine();
    void contentAfterTheDocumentGoesIntoTheBody();
    void emptyHtmlEmptiesThePane();
    void paneStaysEditableAfterNewDocument();
};

void TestPaneHtml::roundTripKeepsTextAndFormatting_data()
{
    QTest::addColumn<QString>("html");
    QTest::newRow("plain") << QStringLiteral("Hello world");
    QTest::newRow("inline styles")
        << QStringLiteral("<div>a <b>bold <i>both</i></b> <u>under</u> <s>gone</s> "
                          "<span style=\"font-weight:normal\">n</span>x<sup>2</sup></div>");
    // Sizes arrive as points, pixels, font element sizes and small or big. DocumentSignature
    // records point size, pixel size and size adjustment apart, so each form must be read back the
    // same way.
    QTest::newRow("fonts and colours")
        << QStringLiteral("<div><span style=\"font-family:'DejaVu Serif'; font-size:14pt; "
                          "color:#ff0000; background-color:#00ff00\">styled</span> "
                          "<font face=\"Tahoma\" size=\"5\" color=\"blue\">font</font> "
                          "<small>small</small><big>big</big><font size=\"1\">tiny</font> "
                          "<span style=\"font-size:20px\">px</span></div>");
    QTest::newRow("bold block with plain part")
        << QStringLiteral("<div style=\"font-weight:bold\">all <span "
                          "style=\"font-weight:normal\">but this</span></div>");
    // The &amp; in the href must become a single & in the link and be escaped again when written,
    // or the second reading would differ.
    QTest::newRow("links") << QStringLiteral(
        "<div>see <a href=\"http://example.com/a?b=1&amp;c=2\">the <b>site</b></a> "
        "and <a href=\"mailto:x@example.com\">mail</a></div>");
    QTest::newRow("lists") << QStringLiteral(
        "<ul><li>one</li><li>two<ol><li>inner a</li><li>inner b</li></ol></li>"
        "<li>three</li></ul><div>between</div><ol type=\"i\"><li>r1</li>"
        "<li>r2</li></ol><ul type=\"square\"><li>sq</li></ul>");
    QTest::newRow("table") << QStringLiteral(
        "<div>before</div><table border=\"1\" cellpadding=\"3\" width=\"80%\">"
        "<tr><td colspan=\"2\" bgcolor=\"#ffff00\">wide <b>cell</b></td></tr>"
        "<tr><td rowspan=\"2\">tall</td><td>r1</td></tr><tr><td>r2<br>two "
        "lines</td></tr></table><div>after</div>");
    // Each spanning cell carries a width, one as a percentage and one in pixels, and both must
    // survive.
    QTest::newRow("widths of spanning cells") << QStringLiteral(
        "<table><tr><td colspan=\"3\" width=\"30%\">a</td><td colspan=\"2\" width=\"90\">b</td>"
        "</tr><tr><td>c</td><td>d</td><td>e</td><td>f</td><td>g</td></tr></table>");
    QTest::newRow("images") << QStringLiteral(
        "<div>pic <img src=\"images/a.png\" width=\"20\" height=\"10\">"
        "<img src=\"b.gif\"> end</div>");
    // An empty div, a run of breaks and blanks at the start, in the middle and at the end of a div
    // must all read back as they were read the first time.
    QTest::newRow("breaks and blocks")
        << QStringLiteral("<div>line 1<br>line 2<br><br>line 4</div><div></div><div>x</div>"
                          "<p>para</p><div>  lead and  double  spaces and trail </div>");
    QTest::newRow("headings and pre")
        << QStringLiteral("<h1>Title</h1><h3>Sub</h3><pre>pre  formatted\n  text</pre>"
                          "<div align=\"center\">centred</div><div style=\"text-align:right\">"
                          "right</div><hr><div style=\"margin-left:30px\">indented</div>");
    // Named entities, a character beyond the BMP, a literal tab and a non-breaking space all have
    // to come back as the same characters.
    QTest::newRow("characters") << QStringLiteral(
        "<div>&eacute;t&eacute; &euro;5 &alpha;&beta; &lt;tag&gt; &amp; "
        "&quot;q&quot; a&nbsp;b \u4E2D\u6587 \U0001F600 \u0152uvre "
        "\u017D tab\there</div>");
    QTest::newRow("translation result")
        << QStringLiteral("<meta content=\"text/html; charset=UTF-8\" http-equiv=\"content-type\" "
                          "/><div>Bonjour<br>le monde \\u0026quot;x\\u0026quot;</div>");
    QTest::newRow("full document")
        << QStringLiteral("<!DOCTYPE html><html><head><title>T &amp; t</title><meta "
                          "charset=\"utf-8\"><style>b { color: red }</style></head><body "
                          "bgcolor=\"#eeeeee\"><div>styled <b>by sheet</b></div></body></html>");
}

// Formatting that a document brings survives being written and read again, and the written
// source is stable from the first round on.
void TestPaneHtml::roundTripKeepsTextAndFormatting()
{
    QFETCH(QString, html);
    THtmlPane pane;
    SetPaneHtml(&pane, html);
    // The first reading is the reference. A second pane read from the written source must give the
    // same signature and text, and writing it again must give the same source.
    const QStringList first = DocumentSignature(*pane.document());
    const QString firstText = GetPaneText(&pane);
    const QString source = GetPaneHtml(&pane);

    THtmlPane again;
    SetPaneHtml(&again, source);
    QCOMPARE(DocumentSignature(*again.document()), first);
    QCOMPARE(GetPaneText(&again), firstText);
    QCOMPARE(GetPaneHtml(&again), source);
}

void TestPaneHtml::brokenMarkupSurvivesRoundTrips_data()
{
    QTest::addColumn<QString>("html");
    // Each row is markup the engine has to guess about: cells outside any table, stray or unclosed
    // tags, and text inside a table but outside cells.
    QTest::newRow("cell without row or table") << QStringLiteral("<td rowspan=2><i><");
    QTest::newRow("quote taken for an attribute name")
        << QStringLiteral("<<prv>e><title'>d><div><metab");
    QTest::newRow("markup in an unclosed style sheet")
        << QStringLiteral("<me<wi<base>nt<style>ype-et=\"tg>><td>=up>\"\"content-tyrpe");
    QTest::newRow("markup in a title") << QStringLiteral("<title>a<b>c</title><p>x</p>");
    QTest::newRow("empty heading in a cell")
        << QStringLiteral("<td colspan=2><div></b><h3><h1><s>");
    QTest::newRow("empty cell after text") << QStringLiteral("\n</u>alpha<td colspan=2>\t<table>");
    QTest::newRow("stray row groups") << QStringLiteral("<td rowspan=2>  <tfoot><tbody>     ");
    QTest::newRow("empty cell, then a block")
        << QStringLiteral("<table><tr><td></td></tr></table><div>z</div>");
    QTest::newRow("empty first block of a cell, then text")
        << QStringLiteral("<table><tr><td><div style=\"text-align:right\"></div><span></span>"
                          "<div>x</div><div>y</div></td><td></td></tr></table>");
    QTest::newRow("text right after a table")
        << QStringLiteral("<table><tr><td>x</td></tr></table>z <b>bold</b>  two");
    QTest::newRow("text inside a table, outside cells")
        << QStringLiteral("<table>lost?<tr>row text<td>a</td>after cell</tr>x</table>y");
    QTest::newRow("nested table at the start of a cell")
        << QStringLiteral("<table><tr><td><table><tr><td></td></tr></table></td><td>b</td></tr>"
                          "</table>");
    QTest::newRow("empty document from a stray row") << QStringLiteral("<tr>   \t");
    QTest::newRow("empty document from stray end tags") << QStringLiteral("</sub>\n\t\n\t");
}

// Whatever the engine made of broken markup is written so that reading it back gives the same
// text and formatting, and the written source is stable from the second round on.
void TestPaneHtml::brokenMarkupSurvivesRoundTrips()
{
    QFETCH(QString, html);
    THtmlPane pane;
    SetPaneHtml(&pane, html);
    const QString text = GetPaneText(&pane);
    const QStringList signature = DocumentSignature(*pane.document());
    // Reading the written source must give the same text and signature as the first reading. The
    // source is compared only from the second round on, because the first writing may still change
    // form.
    SetPaneHtml(&pane, GetPaneHtml(&pane));
    QCOMPARE(GetPaneText(&pane), text);
    QCOMPARE(DocumentSignature(*pane.document()), signature);
    const QString second = GetPaneHtml(&pane);
    SetPaneHtml(&pane, second);
    QCOMPARE(GetPaneHtml(&pane), second);
}

void TestPaneHtml::sourceForm_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    // The writer's form uses CR LF line ends and two spaces for each nesting level. Elements and
    // attributes are lower case, values are quoted, and empty elements close with " />".
    QTest::newRow("accent and line break")
        << QStringLiteral("<DIV>caf\u00E9<BR>x</DIV>")
        << QStringLiteral("<html>\r\n  <head></head>\r\n  <body>\r\n    <div>caf&eacute;<br />"
                          "x</div>\r\n  </body>\r\n</html>");
    QTest::newRow("meta kept, attributes quoted and lower case")
        << QStringLiteral("<META HTTP-EQUIV=content-type CONTENT='text/html; charset=UTF-8'>"
                          "<div>a</div>")
        << QStringLiteral("<html>\r\n  <head>\r\n    <meta http-equiv=\"content-type\" "
                          "content=\"text/html; charset=UTF-8\" />\r\n  </head>\r\n  <body>\r\n"
                          "    <div>a</div>\r\n  </body>\r\n</html>");
    QTest::newRow("nested elements indented")
        << QStringLiteral("<ul><li>a</li></ul>")
        << QStringLiteral(
               "<html>\r\n  <head></head>\r\n  <body>\r\n    <ul style=\"list-style-type: "
               "disc; margin-top: 0px; margin-bottom: 0px; margin-left: 0px; "
               "margin-right: 0px; -qt-list-indent: 1\">\r\n      <li style=\"margin-top: "
               "12px; margin-bottom: 12px\">a</li>\r\n    </ul>\r\n  </body>\r\n</html>");
    // The base element is dropped and links under its folder become relative. A file URL becomes a
    // plain path, and the bare disabled attribute is written as disabled="disabled".
    QTest::newRow("base left out, links shortened")
        << QStringLiteral(
               "<head><base href=\"http://host/dir/\"></head><div><a "
               "href=\"http://host/dir/page.html\">p</a> <a href=\"file:///tmp/x.html\">"
               "f</a></div><link rel=stylesheet href=\"http://host/dir/s.css\" disabled>")
        << QStringLiteral("<html>\r\n  <head>\r\n    <link rel=\"stylesheet\" href=\"s.css\" "
                          "disabled=\"disabled\" />\r\n  </head>\r\n  <body>\r\n    <div><a "
                          "href=\"page.html\"><span style=\"text-decoration: underline; color: "
                          "#0000ff\">p</span></a> <a href=\"/tmp/x.html\"><span "
                          "style=\"text-decoration: underline; color: #0000ff\">f</span></a></div>"
                          "\r\n  </body>\r\n</html>");
    QTest::newRow("unicode charset named after the code page")
        << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=unicode\"><div>a</div>")
        << QStringLiteral("<html>\r\n  <head>\r\n    <meta http-equiv=\"Content-Type\" "
                          "content=\"text/html; charset=UTF-8\" />\r\n  </head>\r\n  <body>\r\n"
                          "    <div>a</div>\r\n  </body>\r\n</html>");
}

void TestPaneHtml::sourceForm()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    THtmlPane pane;
    SetPaneHtml(&pane, html);
    QCOMPARE(GetPaneHtml(&pane), expected);
}

// The writer knows the whole HTML 4 set, and the engine reads each name back as its character.
void TestPaneHtml::everyNamedEntityIsWrittenAndReadBack()
{
    // The table has exactly 252 entries. HtmlEntityName must give back each entry's own name for
    // its code point, so two entries with one code point but different names would fail.
    QCOMPARE(HtmlEntitiesEnd() - HtmlEntitiesBegin(), 252);
    QString text;
    for (const THtmlEntity* entity = HtmlEntitiesBegin(); entity != HtmlEntitiesEnd(); ++entity) {
        QCOMPARE(HtmlEntityName(entity->codePoint), entity->name);
        THtmlPane reader;
        SetPaneHtml(&reader, QStringLiteral("<div>x&%1;x</div>").arg(QLatin1String(entity->name)));
        const QString read = GetPaneText(&reader);
        QVERIFY2(read == u'x' + QString::fromUcs4(&entity->codePoint, 1) + u'x', entity->name);
        if (entity->codePoint != u'<' && entity->codePoint != u'&')
            text += QString::fromUcs4(&entity->codePoint, 1) + u' ';
    }
    THtmlPane pane;
    SetPaneText(&pane, text);
    const QString source = GetPaneHtml(&pane);
    for (const THtmlEntity* entity = HtmlEntitiesBegin(); entity != HtmlEntitiesEnd(); ++entity) {
        if (entity->codePoint == u'<' || entity->codePoint == u'&')
            continue;
        QVERIFY2(source.contains(u'&' + QLatin1String(entity->name) + u';'), entity->name);
    }
    // Every character in the written source is ASCII. So each non-ASCII character in the text went
    // out as its named entity.
    for (const QChar c : source)
        QVERIFY2(c.unicode() < 128, qPrintable(source));
    // Characters without an HTML 4 name give a null pointer, both for a plain letter and for a
    // Chinese character.
    QCOMPARE(HtmlEntityName(u'a'), nullptr);
    QCOMPARE(HtmlEntityName(0x4E2D), nullptr);
}

void TestPaneHtml::charactersOutsideTheCodePageAreNumbered_data()
{
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("UTF-8: Chinese as itself")
        << false << QStringLiteral("\u4E2D\u6587") << QStringLiteral("\u4E2D\u6587");
    QTest::newRow("UTF-8: emoji as itself")
        << false << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600");
    QTest::newRow("1252: Chinese numbered")
        << true << QStringLiteral("\u4E2D\u6587") << QStringLiteral("&#20013;&#25991;");
    // A character beyond the BMP is numbered by its whole code point, 128512, with one reference
    // rather than one for each surrogate half.
    QTest::newRow("1252: emoji numbered once")
        << true << QStringLiteral("\U0001F600") << QStringLiteral("&#128512;");
    QTest::newRow("1252: Z caron as itself")
        << true << QStringLiteral("\u017D") << QStringLiteral("\u017D");
    // A character with a named entity is written by name even though Windows-1252 could hold it.
    QTest::newRow("1252: entity wins")
        << true << QStringLiteral("\u00E9\u20AC") << QStringLiteral("&eacute;&euro;");
}

void TestPaneHtml::charactersOutsideTheCodePageAreNumbered()
{
    QFETCH(bool, windows1252);
    QFETCH(QString, text);
    QFETCH(QString, written);
    // Each row sets its code page explicitly, so the UTF-8 rows do not rely on the default.
    SetCurrentCodePage(windows1252 ? Windows1252CodePage() : Utf8CodePage());
    THtmlPane pane;
    SetPaneText(&pane, text);
    QVERIFY2(
        GetPaneHtml(&pane).contains(QStringLiteral("<div>") + written + QStringLiteral("</div>")),
        qPrintable(GetPaneHtml(&pane)));
}

void TestPaneHtml::spacesSurviveSaving_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("leading blank") << QStringLiteral(" a");
    QTest::newRow("two blanks") << QStringLiteral("a  b");
    QTest::newRow("tab") << QStringLiteral("a\tb");
    QTest::newRow("form feed") << QStringLiteral("\f>");
    QTest::newRow("vertical tab") << QStringLiteral("a\vb");
    QTest::newRow("ideographic space") << QStringLiteral("a\u3000b");
}

// Every kind of space in a pane's text is written so that reading the source gives it back.
void TestPaneHtml::spacesSurviveSaving()
{
    QFETCH(QString, text);
    THtmlPane pane;
    SetPaneText(&pane, text);
    // Setting the written source as the pane's HTML must give back the exact text, blanks and
    // control spaces included.
    SetPaneHtml(&pane, GetPaneHtml(&pane));
    QCOMPARE(GetPaneText(&pane), text);
}

void TestPaneHtml::markupInPlainTextStaysText()
{
    const QString text = QStringLiteral("a<b>c");
    THtmlPane pane;
    SetPaneText(&pane, text);
    QCOMPARE(GetPaneText(&pane), text);
    // As plain text, the angle brackets are escaped when written, so the source carries them as
    // text.
    QVERIFY(GetPaneHtml(&pane).contains(QStringLiteral("a&lt;b&gt;c")));

    // As HTML, the same string holds a <b> start tag with no end. The tag is gone, "a" stays in
    // normal weight and "c" becomes a bold fragment of its own.
    SetPaneHtml(&pane, text);
    QCOMPARE(GetPaneText(&pane), QStringLiteral("ac"));
    const QTextBlock block = pane.document()->begin();
    QCOMPARE(block.begin().fragment().text(), QStringLiteral("a"));
    QCOMPARE(block.begin().fragment().charFormat().fontWeight(), int(QFont::Normal));
    QTextBlock::iterator second = block.begin();
    ++second;
    const QTextFragment bold = second.fragment();
    QCOMPARE(bold.text(), QStringLiteral("c"));
    QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
}

// The engine keeps no meta element; the pane keeps the head itself, so the meta element that a
// translation puts in front of its result is still there after another round.
void TestPaneHtml::headElementsSurviveTheEngine()
{
    const QString meta =
        QStringLiteral("<meta content=\"text/html; charset=UTF-8\" http-equiv=\"content-type\" />");
    THtmlPane pane;
    SetPaneHtml(&pane, meta);
    const QString first = GetPaneHtml(&pane);
    // The meta element is written inside the head, indented four spaces and ending its line with
    // CR LF.
    QVERIFY2(first.contains(QStringLiteral("    ") + meta + QStringLiteral("\r\n")),
             qPrintable(first));
    SetPaneHtml(&pane, first + QStringLiteral("<div>Bonjour</div>"));
    const QString second = GetPaneHtml(&pane);
    // Reading the written document back with more body content gives one meta element, not two,
    // and only the body's text.
    QCOMPARE(second.count(QStringLiteral("<meta ")), 1);
    QVERIFY(second.contains(meta));
    QCOMPARE(GetPaneText(&pane), QStringLiteral("Bonjour"));
    // The same meta element once more (as the Open command appends it) is not doubled.
    SetPaneHtml(&pane, second + meta);
    QCOMPARE(GetPaneHtml(&pane).count(QStringLiteral("<meta ")), 1);
    // Plain text keeps the head, a new document replaces it.
    SetPaneText(&pane, QStringLiteral("x"));
    // Setting plain text keeps the head the pane holds. Setting a new HTML document without a meta
    // element removes it.
    QVERIFY(GetPaneHtml(&pane).contains(meta));
    SetPaneHtml(&pane, QStringLiteral("<div>y</div>"));
    QVERIFY(!GetPaneHtml(&pane).contains(QStringLiteral("<meta")));
}

void TestPaneHtml::contentAfterTheDocumentGoesIntoTheBody()
{
    THtmlPane pane;
    SetPaneHtml(&pane, QStringLiteral("<html><body><div>in</div></body></html><div>after "
                                      "<b>bold</b><br>next</div>"));
    // Content after </html> still goes into the body. Each block and the <br> become CR LF breaks
    // in the pane's text.
    QCOMPARE(GetPaneText(&pane), QStringLiteral("in\r\nafter bold\r\nnext"));
}

void TestPaneHtml::emptyHtmlEmptiesThePane()
{
    THtmlPane pane;
    SetPaneHtml(&pane, QStringLiteral("<div>text</div>"));
    SetPaneHtml(&pane, QString());
    QCOMPARE(GetPaneText(&pane), QString());
    // Empty HTML still writes the full skeleton, with an empty head and an empty body.
    QCOMPARE(GetPaneHtml(&pane),
             QStringLiteral("<html>\r\n  <head></head>\r\n  <body></body>\r\n</html>"));
}

void TestPaneHtml::paneStaysEditableAfterNewDocument()
{
    THtmlPane pane;
    // Key clicks need a shown, exposed window with focus. The typed keys must land at the end of
    // the document that was just set.
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    SetPaneHtml(&pane, QStringLiteral("<div>ab</div>"));
    pane.setFocus();
    pane.moveCursor(QTextCursor::End);
    QTest::keyClicks(&pane, QStringLiteral("cd"));
    QCOMPARE(GetPaneText(&pane), QStringLiteral("abcd"));
}

QTEST_MAIN(TestPaneHtml)
#include "tst_panehtml.moc"
