/*
 * Tests the pane commands of the main window: copy, paste, clear, swap, open, save, print, auto
 * paste and auto copy. Each test builds a TCommandsFixture, fills the panes, clicks the window's
 * buttons and then checks the pane text or HTML, CopyBuffer, LastResultText and the system
 * clipboard. Buttons without a suffix act on the source pane, and those ending in 2 act on the
 * result pane. File, save and print dialogs are replaced through hooks with lambdas that record
 * their arguments and return a chosen answer. Auto paste is triggered by switching the application
 * state to inactive and back to active.
 */
#include "Application.h"
#include "CommandsFixture.h"
#include "Params.h"

#include <QClipboard>
#include <QPrinter>
#include <QProcess>
#include <QTextCursor>
#include <QToolButton>
#include <private/qguiapplication_p.h>

class tst_PaneCommands : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void copyResultPasteSource();
    void emptyCopyBuffer();
    void copyAndPasteKeepNoBreakSpaces();
    void pasteOfTheSameTextKeepsTheSelection();
    void clear();
    void autoPaste_data();
    void autoPaste();
    void autoPasteAfterTranslation();
    void saveShowsTheHtmlDialogOnlyWithText();
    void openThroughTheDialog();
    void openCancelledOrMissing();
    void printAlwaysPrintsTheResultPane();
    void swapKeepsEveryCharacterAndLine();
    void swapOfEmptyPanes();
    void copyAndPasteGoThroughTheClipboard();
    void autoCopyPutsATranslationOnTheClipboard();
};

// QTest runs this after every test function. It clears the three dialog hooks because several
// tests install lambdas that capture their locals by reference, and those references would dangle
// if a later test's click reached them.
void tst_PaneCommands::cleanup()
{
    SetOpenDialog(nullptr);
    SetPaneSaveDialog(nullptr);
    SetPanePrintDialog(nullptr);
}

// Copy from the result pane turns its HTML into plain text, dropping bold and italics and putting
// CRLF between the two paragraphs. Paste then puts that text into the source pane as plain text,
// and LastResultText stays empty because nothing was pasted into the result pane.
void tst_PaneCommands::copyResultPasteSource()
{
    TCommandsFixture f;
    SetPaneHtml(f.result(), QStringLiteral("<p><b>Bonjour</b> le <i>monde</i></p><p>ligne 2</p>"));
    f.click(f.window->btnCopy2);
    QCOMPARE(f.window->CopyBuffer, QStringLiteral("Bonjour le monde\r\nligne 2"));
    f.click(f.window->btnPaste);
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("Bonjour le monde\r\nligne 2"));
    QVERIFY(!GetPaneHtml(f.source()).contains(QLatin1String("<b>"))); // as plain text
    QCOMPARE(f.window->LastResultText, QString());
}

// French text keeps its no-break spaces through Copy and Paste.
void tst_PaneCommands::copyAndPasteKeepNoBreakSpaces()
{
    TCommandsFixture f;
    // The &nbsp; entities become U+00A0 characters and the narrow no-break space U+202F passes
    // through unchanged. Neither of them turns into an ordinary space on the way through
    // CopyBuffer.
    SetPaneHtml(f.result(),
                QStringLiteral("<p>\u00AB&nbsp;d\u00E9j\u00E0 vu&nbsp;\u00BB\u202F!</p>"));
    f.click(f.window->btnCopy2);
    f.click(f.window->btnPaste);
    QCOMPARE(GetPaneText(f.source()),
             QStringLiteral("\u00AB\u00A0d\u00E9j\u00E0 vu\u00A0\u00BB\u202F!"));
}

// Copying an empty source pane empties CopyBuffer instead of keeping an older value. The two Paste
// buttons then differ on the empty buffer: the result pane keeps its text, while the source pane
// is emptied.
void tst_PaneCommands::emptyCopyBuffer()
{
    TCommandsFixture f;
    SetPaneText(f.source(), QStringLiteral("source"));
    SetPaneText(f.result(), QStringLiteral("result"));
    // Both panes got text first, so the copy below reads a pane that was emptied on purpose.
    SetPaneText(f.source(), QString());
    f.click(f.window->btnCopy); // an empty pane empties the buffer
    QCOMPARE(f.window->CopyBuffer, QString());
    SetPaneText(f.source(), QStringLiteral("source"));
    f.click(f.window->btnPaste2); // nothing to paste into the result pane
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("result"));
    f.click(f.window->btnPaste); // the source pane takes even the empty buffer
    QCOMPARE(GetPaneText(f.source()), QString());
}

// Pasting text equal to the source pane's current plain text leaves the pane's HTML, including the
// bold run, and its selection exactly as they were. A plain-text replacement would lose both.
void tst_PaneCommands::pasteOfTheSameTextKeepsTheSelection()
{
    TCommandsFixture f;
    SetPaneHtml(f.source(), QStringLiteral("<p>one <b>two</b></p>"));
    // The clipboard gets exactly the pane's plain text, "one two".
    QGuiApplication::clipboard()->setText(GetPaneText(f.source()));
    QTextCursor cursor = f.source()->textCursor();
    // Positions 1 to 6 of "one two" select "ne tw", so a reset cursor after the paste would show
    // up in the two checks at the end.
    cursor.setPosition(1);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    f.source()->setTextCursor(cursor);
    const QString html = GetPaneHtml(f.source());
    f.click(f.window->btnPaste);
    QCOMPARE(GetPaneHtml(f.source()), html);
    QCOMPARE(f.source()->textCursor().selectionStart(), 1);
    QCOMPARE(f.source()->textCursor().selectionEnd(), 6);
}

// Each Clear button empties only its own pane. The result pane is cleared first so the test can
// see the source pane survive.
void tst_PaneCommands::clear()
{
    TCommandsFixture f;
    SetPaneText(f.source(), QStringLiteral("a"));
    SetPaneText(f.result(), QStringLiteral("b"));
    f.click(f.window->btnClear2);
    QCOMPARE(GetPaneText(f.result()), QString());
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("a"));
    f.click(f.window->btnClear);
    QCOMPARE(GetPaneText(f.source()), QString());
}

// Each row gives the AutoPaste setting, the clipboard text, LastResultText and the source text
// expected after the program is reactivated. The pane starts as "edited", so "edited" means
// nothing was pasted. A paste needs the option on, a non-empty clipboard and clipboard text that
// differs from the last result. For example, the row with clipboard "result" and last result
// "result" pastes nothing.
void tst_PaneCommands::autoPaste_data()
{
    QTest::addColumn<bool>("autoPaste");
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QString>("lastResult");
    QTest::addColumn<QString>("after");
    QTest::newRow("copied text comes back") << true << "copied"
                                            << ""
                                            << "copied";
    QTest::newRow("nothing copied yet") << true << ""
                                        << ""
                                        << "edited";
    QTest::newRow("the last result is not pasted back") << true << "result"
                                                        << "result"
                                                        << "edited";
    QTest::newRow("auto paste off") << false << "copied"
                                    << ""
                                    << "edited";
}

void tst_PaneCommands::autoPaste()
{
    QFETCH(bool, autoPaste);
    QFETCH(QString, buffer);
    QFETCH(QString, lastResult);
    QFETCH(QString, after);
    // The fixture reads its settings from this INI text, so AutoPaste is set explicitly in both
    // cases.
    TCommandsFixture f(autoPaste ? "[General]\nAutoPaste=1\n" : "[General]\nAutoPaste=0\n");
    SetPaneText(f.source(), QStringLiteral("edited"));
    QGuiApplication::clipboard()->setText(buffer);
    // LastResultText is set directly to stand for an earlier translation or paste into the result
    // pane.
    f.window->LastResultText = lastResult;
    // Switching to the program from another one.
    QGuiApplicationPrivate::setApplicationState(Qt::ApplicationInactive);
    QGuiApplicationPrivate::setApplicationState(Qt::ApplicationActive);
    QCOMPARE(GetPaneText(f.source()), after);
}

// With AutoCopy on, the translation "Bonjour" goes into both CopyBuffer and the system clipboard.
// Reactivating the program then must not paste it into the source pane, because it equals the last
// result, as in the autoPaste rows.
void tst_PaneCommands::autoPasteAfterTranslation()
{
    TCommandsFixture f("[General]\nAutoPaste=1\nAutoCopy=1\n");
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Bonjour")})));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(f.window->CopyBuffer, QStringLiteral("Bonjour"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bonjour"));
    QGuiApplicationPrivate::setApplicationState(Qt::ApplicationInactive);
    QGuiApplicationPrivate::setApplicationState(Qt::ApplicationActive);
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("Hello"));

    // After a paste into the result pane the same buffer is not pasted into the source pane.
    QGuiApplication::clipboard()->setText(QStringLiteral("mine"));
    f.click(f.window->btnPaste2);
    // A paste into the result pane records "mine" as LastResultText, and that is what blocks the
    // auto paste that follows.
    QCOMPARE(f.window->LastResultText, QStringLiteral("mine"));
    QGuiApplicationPrivate::setApplicationState(Qt::ApplicationInactive);
    QGuiApplicationPrivate::setApplicationState(Qt::ApplicationActive);
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("Hello"));
}

// Save on an empty pane opens no dialog. Save on the result pane offers an HTML filter listing
// both *.html and *.htm with the default suffix html, then writes the text with its characters as
// named HTML entities.
void tst_PaneCommands::saveShowsTheHtmlDialogOnlyWithText()
{
    TCommandsFixture f;
    QStringList filters;
    QString suffix;
    QString target = f.dir.file(QStringLiteral("out.html"));
    // The hook records every filter and suffix it is shown and returns a file inside the fixture's
    // directory, so the save goes ahead without a real dialog.
    SetPaneSaveDialog([&](QWidget*, const QString&, const QString&, const QString& filter,
                          const QString& defaultSuffix) {
        filters << filter;
        suffix = defaultSuffix;
        return target;
    });
    f.click(f.window->btnSave); // empty source pane: no dialog
    QVERIFY(filters.isEmpty());
    SetPaneText(f.result(), QStringLiteral("Été <à> Noël"));
    f.click(f.window->btnSave2);
    QCOMPARE(filters.size(), 1);
    QVERIFY(filters[0].contains(QLatin1String("HTML files")));
    QVERIFY(filters[0].contains(QLatin1String("*.html")) &&
            filters[0].contains(QLatin1String("*.htm")));
    QCOMPARE(suffix, QStringLiteral("html"));
    const QByteArray saved = f.dir.read(QStringLiteral("out.html"));
    // É, é, <, à, > and ë are all written as named entities rather than as raw characters or
    // markup.
    QVERIFY(saved.contains("&Eacute;t&eacute; &lt;&agrave;&gt; No&euml;l"));
}

// Open asks for text documents with the txt suffix and loads the file into the source pane as
// text, so "<line>" and "&" are kept as typed. startsWith leaves room for how the pane keeps the
// file's final CRLF.
void tst_PaneCommands::openThroughTheDialog()
{
    TCommandsFixture f;
    const QString file =
        f.dir.write(QStringLiteral("notes.txt"), "first line\r\nsecond <line> & more\r\n");
    QString filterSeen;
    QString suffixSeen;
    SetOpenDialog([&](QWidget*, const QString& filter, const QString& suffix) {
        filterSeen = filter;
        suffixSeen = suffix;
        return file;
    });
    f.click(f.window->btnOpen);
    QCOMPARE(filterSeen, QStringLiteral("Text Documents(*.txt)"));
    QCOMPARE(suffixSeen, QStringLiteral("txt"));
    QVERIFY(
        GetPaneText(f.source()).startsWith(QStringLiteral("first line\r\nsecond <line> & more")));
    QVERIFY(f.messages.all().isEmpty());
}

// A cancelled dialog, which returns an empty name, and the name of a file that does not exist both
// leave the source pane as it was and raise no message.
void tst_PaneCommands::openCancelledOrMissing()
{
    TCommandsFixture f;
    SetPaneText(f.source(), QStringLiteral("keep me"));
    SetOpenDialog([](QWidget*, const QString&, const QString&) { return QString(); });
    f.click(f.window->btnOpen);
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("keep me"));
    const QString missing = f.dir.file(QStringLiteral("no such file.txt"));
    SetOpenDialog([&](QWidget*, const QString&, const QString&) { return missing; });
    f.click(f.window->btnOpen);
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("keep me"));
    QVERIFY(f.messages.all().isEmpty());
}

// The hook makes the printer write a PDF into the fixture directory and accepts the dialog.
// pdftotext, with "-" for standard output, turns that PDF back into text, which must hold the
// result pane and not the source pane.
void tst_PaneCommands::printAlwaysPrintsTheResultPane()
{
    TCommandsFixture f;
    SetPaneText(f.source(), QStringLiteral("source words"));
    SetPaneText(f.result(), QStringLiteral("printed result"));
    const QString pdf = f.dir.file(QStringLiteral("print.pdf"));
    int dialogs = 0;
    SetPanePrintDialog([&](QPrinter* printer, QWidget*) {
        ++dialogs;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    // Focus is put in the source pane, so a Print that followed the focus would print the wrong
    // pane.
    f.source()->setFocus();
    f.click(f.window->btnPrint);
    QCOMPARE(dialogs, 1);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The test waits up to 20 s and needs pdftotext to be found on the PATH.
    QVERIFY(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QLatin1String("printed result")), qPrintable(printed));
    QVERIFY(!printed.contains(QLatin1String("source words")));
}

// Swap exchanges the two panes' plain text exactly and leaves CopyBuffer untouched.
void tst_PaneCommands::swapKeepsEveryCharacterAndLine()
{
    TCommandsFixture f;
    // The source holds a raw "<", a raw "&" and a tag-like "<i>", and the result holds the literal
    // text "&amp;" and an empty line. All of them must come back as typed, not be read as markup.
    const QString source = QStringLiteral("a<b & c <i>d</i>\r\n  second  line");
    const QString result = QStringLiteral("x &amp; y\r\n\r\nz > w");
    SetPaneText(f.source(), source);
    SetPaneText(f.result(), result);
    f.window->CopyBuffer = QStringLiteral("buffer");
    f.click(f.window->btnSwap);
    QCOMPARE(GetPaneText(f.source()), result);
    QCOMPARE(GetPaneText(f.result()), source);
    QCOMPARE(f.window->CopyBuffer, QStringLiteral("buffer"));
    // Each pane is written as the meta element, a div, the text and the closing div.
    QVERIFY(GetPaneHtml(f.result()).contains(QLatin1String("http-equiv=\"content-type\"")));
}

// Swapping two empty panes leaves both of them empty.
void tst_PaneCommands::swapOfEmptyPanes()
{
    TCommandsFixture f;
    f.click(f.window->btnSwap);
    QCOMPARE(GetPaneText(f.source()), QString());
    QCOMPARE(GetPaneText(f.result()), QString());
}

// Copy sends the text to two places: the program's CopyBuffer keeps CRLF, while the system
// clipboard gets LF line ends.
void tst_PaneCommands::copyAndPasteGoThroughTheClipboard()
{
    TCommandsFixture f;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("system clipboard"));
    SetPaneText(f.result(), QStringLiteral("first line\r\nsecond line"));
    f.click(f.window->btnCopy2);
    // Other programs get the system's line ends.
    QCOMPARE(clipboard->text(), QStringLiteral("first line\nsecond line"));
    QCOMPARE(f.window->CopyBuffer, QStringLiteral("first line\r\nsecond line"));

    // Another program copies; Paste takes its text, not what this one copied last.
    clipboard->setText(QStringLiteral("from elsewhere"));
    f.click(f.window->btnPaste);
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("from elsewhere"));
    // A paste from the clipboard also replaces CopyBuffer with the clipboard's text.
    QCOMPARE(f.window->CopyBuffer, QStringLiteral("from elsewhere"));
    f.click(f.window->btnPaste2);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("from elsewhere"));
    // Pasting into the result pane sets LastResultText, which is what the auto paste check
    // compares against.
    QCOMPARE(f.window->LastResultText, QStringLiteral("from elsewhere"));

    // An empty clipboard empties the source pane and leaves the result pane.
    clipboard->clear();
    // A result-pane paste of an empty clipboard keeps "from elsewhere" in the result pane.
    f.click(f.window->btnPaste2);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("from elsewhere"));
    f.click(f.window->btnPaste);
    QCOMPARE(GetPaneText(f.source()), QString());
}

// With AutoCopy on, a successful translation goes onto the clipboard. A failed one clears
// CopyBuffer and LastResultText but leaves the text another program put on the clipboard.
void tst_PaneCommands::autoCopyPutsATranslationOnTheClipboard()
{
    TCommandsFixture f("[General]\nAutoCopy=1\n");
    QClipboard* clipboard = QGuiApplication::clipboard();
    f.service.Enqueue(TFakeReply::Json(Sentences({QStringLiteral("Bonjour")})));
    SetPaneText(f.source(), QStringLiteral("Hello"));
    f.click(f.window->btnTranslate);
    QCOMPARE(clipboard->text(), QStringLiteral("Bonjour"));

    // A failure empties the program's own copy, and leaves what another program copied.
    clipboard->setText(QStringLiteral("copied elsewhere"));
    f.service.Enqueue(TFakeReply::CloseWithoutAnswer());
    f.click(f.window->btnTranslate);
    QCOMPARE(f.window->CopyBuffer, QString());
    QCOMPARE(f.window->LastResultText, QString());
    QCOMPARE(clipboard->text(), QStringLiteral("copied elsewhere"));
}

// TApplication is created before the test object, so the widgets and the clipboard have an
// application to work with. QTest::qExec then runs each private slot in turn, calling cleanup
// after each one.
int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    tst_PaneCommands test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_panecommands.moc"
