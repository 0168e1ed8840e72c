/*
 * Table-driven checks of three markup helpers, run without any window: TrimControlCharacters,
 * TranslationToMarkup and PlainTextToMarkup. Each _data slot adds rows that QTest feeds to the
 * slot of the same name. The translation rows check the exact markup string and also what a
 * QTextDocument shows once the markup is loaded. The plain-text rows check only that a document
 * built from the markup gives back the original text.
 */
#include "PaneMarkup.h"

#include <QTest>
#include <QTextDocument>

class tst_PaneMarkup : public QObject
{
    Q_OBJECT

private slots:
    void trim_data();
    void trim();
    void translation_data();
    void translation();
    void plainText_data();
    void plainText();
};

// Blanks, tabs, line breaks and low control characters are trimmed from both ends only. Inner ones
// stay, and the trim stops at 0x7F and at U+00A0; the control row ends as "a" followed by 0x7F.
void tst_PaneMarkup::trim_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks") << "  Hello  "
                            << "Hello";
    QTest::newRow("line breaks and tabs") << "\r\n\tHello world\r\n\r\n"
                                          << "Hello world";
    QTest::newRow("inner kept") << " a \r\n b "
                                << "a \r\n b";
    QTest::newRow("control characters") << QStringLiteral("\x01\x1f"
                                                          "a\x7f\x02")
                                        << QStringLiteral("a\x7f");
    QTest::newRow("only blanks") << " \r\n \t "
                                 << "";
    QTest::newRow("no-break space stays")
        << QStringLiteral("\u00a0a\u00a0") << QStringLiteral("\u00a0a\u00a0");
    QTest::newRow("empty") << ""
                           << "";
}

void tst_PaneMarkup::trim()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(TrimControlCharacters(text), trimmed);
}

// Rows pair an answer with its markup and the text shown. A lone "<" and tag-like text are
// escaped, "<br>" is kept and shows as U+2028, and entities such as &eacute; or &#233; pass
// through unescaped so that the document decodes them.
void tst_PaneMarkup::translation_data()
{
    QTest::addColumn<QString>("translated");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Bonjour"
                           << "Bonjour"
                           << "Bonjour";
    QTest::newRow("less than") << "a<b"
                               << "a&lt;b"
                               << "a<b";
    QTest::newRow("tag-like") << "<b>x</b>"
                              << "&lt;b&gt;x&lt;/b&gt;"
                              << "<b>x</b>";
    QTest::newRow("line breaks") << "un<br>deux"
                                 << "un<br>deux" << QStringLiteral("un\u2028deux");
    QTest::newRow("entity") << "caf&eacute; &amp; th&#233;"
                            << "caf&eacute; &amp; th&#233;" << QStringLiteral("café & thé");
}

void tst_PaneMarkup::translation()
{
    QFETCH(QString, translated);
    QFETCH(QString, markup);
    QFETCH(QString, shown);
    QCOMPARE(TranslationToMarkup(translated), markup);
    QTextDocument document;
    // The markup is wrapped in a div so that setHtml reads it as block content. toRawText keeps
    // U+2028 where toPlainText would give "\n".
    document.setHtml(QStringLiteral("<div>") + markup + QStringLiteral("</div>"));
    QCOMPARE(document.toRawText(), shown);
}

void tst_PaneMarkup::plainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup characters") << "a<b> & c &amp; <i>d</i>";
    QTest::newRow("line breaks") << "one\r\ntwo\nthree\r\n\r\nfive";
    QTest::newRow("blank runs") << "a  b   c";
    QTest::newRow("blanks at line ends") << " lead\r\ntrail \r\n  both  ";
    QTest::newRow("unicode") << QStringLiteral("été – 東京 😀");
    QTest::newRow("empty") << "";
}

void tst_PaneMarkup::plainText()
{
    // Whatever the text, the markup shows it as it was, line for line.
    QFETCH(QString, text);
    QTextDocument document;
    // PlainBlockStart and BlockEnd wrap the markup the way a pane would. toPlainText reports line
    // ends as "\n", so CRLF is folded in the expected text first.
    document.setHtml(PaneMarkup::PlainBlockStart + PlainTextToMarkup(text) + PaneMarkup::BlockEnd);
    QString expected = text;
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QCOMPARE(document.toPlainText(), expected);
}

QTEST_MAIN(tst_PaneMarkup)
#include "tst_panemarkup.moc"
