// Loading files into a pane, saving its HTML and printing it.
#include "CodePage.h"
#include "MessageRecorder.h"
#include "PaneOperations.h"
#include "TestProgramDir.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// A code page that claims every character but writes those outside Latin-1 as "?", so the
// conversion back shows the loss.
class TLossyCodePage final : public TCodePage
{
public:
    QString Name() const override { return QStringLiteral("lossy"); }
    // Claiming every code point means no character is ever held to be outside this code page.
    // toLatin1 then turns each character above U+00FF into "?", so a save through it loses Chinese
    // text.
    bool Represents(char32_t) const override { return true; }
    QByteArray Encode(const QString& text) const override { return text.toLatin1(); }
    QString Decode(const QByteArray& bytes) const override { return QString::fromLatin1(bytes); }
};

// Writes each UTF-16 code unit low byte first, with no byte-order mark. A character beyond the BMP
// is already two surrogate units here. For example, U+20AC gives the bytes AC 20.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// The same as Utf16Le with the two bytes of each unit swapped: U+20AC gives 20 AC.
QByteArray Utf16Be(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

} // namespace

class TestPaneFiles : public QObject
{
    Q_OBJECT
private slots:
    // Code page, save dialog and print dialog are all shared hooks that single tests replace.
    // Resetting all three after each test function puts back the default behaviour.
    void cleanup()
    {
        SetCurrentCodePage(nullptr);
        SetPaneSaveDialog(nullptr);
        SetPanePrintDialog(nullptr);
    }

    void loadDecodesText_data();
    void loadDecodesText();
    void loadReadsHtml();
    void loadTakesBareNameInProgramFolder();
    void missingFileLeavesPaneAlone();
    void badFilesAreRefused_data();
    void badFilesAreRefused();
    void loadingPaneIsNotReady();
    void saveWritesTheSource_data();
    void saveWritesTheSource();
    void saveDialogGetsHtmlFilter();
    void cancelledSaveWritesNothing();
    void failedSaveKeepsExistingFile();
    void printsToPdf();
    void cancelledPrintPrintsNothing();
};

void TestPaneFiles::loadDecodesText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("windows1252");
    QTest::addColumn<QString>("text");
    // The sample mixes Latin-1 letters, the euro sign and a CR LF line end. Every row that decodes
    // to it must agree on the exact same string. The 8-bit row spells the euro as byte 0x80.
    const QString french = QStringLiteral("\u00C9t\u00E9 \u20AC\r\nligne 2");
    QTest::newRow("UTF-8 with mark")
        << QByteArray("\xEF\xBB\xBF") + french.toUtf8() << false << french;
    QTest::newRow("UTF-8 without mark") << french.toUtf8() << false << french;
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") + Utf16Le(french) << false << french;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF") + Utf16Be(french) << false << french;
    // Only the first mark is taken as the encoding's mark. A second U+FEFF right after it belongs
    // to the text and must be kept, in each of the three encodings.
    const QString zwnbsp = QStringLiteral("\uFEFFa");
    QTest::newRow("UTF-8, text opening with U+FEFF") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                   "a")
                                                     << false << zwnbsp;
    // The explicit length keeps the NUL bytes that a plain string literal would stop at.
    QTest::newRow("UTF-16 LE, text opening with U+FEFF") << QByteArray("\xFF\xFE\xFF\xFE"
                                                                       "a\0",
                                                                       6)
                                                         << false << zwnbsp;
    QTest::newRow("UTF-16 BE, text opening with U+FEFF") << QByteArray("\xFE\xFF\xFE\xFF\0"
                                                                       "a",
                                                                       6)
                                                         << false << zwnbsp;
    // These bytes are not valid UTF-8, so they take the 8-bit path. The true flag makes
    // loadDecodesText set Windows-1252 as the current code page first.
    QTest::newRow("8-bit code page") << QByteArray("\xC9t\xE9 \x80\r\nligne 2") << true << french;
    // A lone CR and a lone LF each become CR LF in the pane's text.
    QTest::newRow("lone CR and LF")
        << QByteArray("a\rb\nc") << false << QStringLiteral("a\r\nb\r\nc");
    // A .txt file is shown as text, so its tags and entities come back as typed rather than being
    // parsed.
    QTest::newRow("markup stays text")
        << QByteArray("<b>x</b> &amp;") << false << QStringLiteral("<b>x</b> &amp;");
    // An empty file still loads: the result is an empty pane, not a failure.
    QTest::newRow("empty") << QByteArray() << false << QString();
}

void TestPaneFiles::loadDecodesText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, windows1252);
    QFETCH(QString, text);
    if (windows1252)
        SetCurrentCodePage(Windows1252CodePage());
    TestProgramDir dir;
    MessageRecorder messages;
    THtmlPane pane;
    // The pane starts with a head element and body text. The checks below can then see that
    // loading a text file replaces both.
    SetPaneHtml(&pane, QStringLiteral("<meta name=\"old\" content=\"x\"><div>old</div>"));
    QVERIFY(LoadPaneFile(&pane, dir.write(QStringLiteral("in.txt"), bytes)));
    QCOMPARE(GetPaneText(&pane), text);
    QVERIFY(!GetPaneHtml(&pane).contains(QStringLiteral("old")));
    QCOMPARE(messages.all(), QStringList());
    // After any load the pane must be back in its ready state with no redraw lock left held.
    QVERIFY(pane.IsReady());
    QCOMPARE(pane.RedrawLocks(), 0);
}

void TestPaneFiles::loadReadsHtml()
{
    TestProgramDir dir;
    THtmlPane pane;
    // The upper-case .HTM extension still makes the file load as HTML, and the é in its UTF-8
    // bytes must come through as one character.
    const QString file =
        dir.write(QStringLiteral("page.HTM"),
                  QStringLiteral(
                      "<html><head><meta http-equiv=\"content-type\" content=\"text/html; "
                      "charset=UTF-8\"></head><body><div>caf\u00E9 <b>fort</b></div></body></html>")
                      .toUtf8());
    QVERIFY(LoadPaneFile(&pane, file));
    QCOMPARE(GetPaneText(&pane), QStringLiteral("caf\u00E9 fort"));
    const QString html = GetPaneHtml(&pane);
    // Bold is written back in the engine's span form, and é is written as its named entity.
    QVERIFY(
        html.contains(QStringLiteral("caf&eacute; <span style=\"font-weight: 700\">fort</span>")));
    QVERIFY(html.contains(QStringLiteral("<meta http-equiv=\"content-type\"")));
}

void TestPaneFiles::loadTakesBareNameInProgramFolder()
{
    TestProgramDir dir;
    dir.write(QStringLiteral("notes.txt"), "from the program folder");
    THtmlPane pane;
    // A name with no folder is found in the folder that TestProgramDir wrote the file into.
    QVERIFY(LoadPaneFile(&pane, QStringLiteral("notes.txt")));
    QCOMPARE(GetPaneText(&pane), QStringLiteral("from the program folder"));
}

void TestPaneFiles::missingFileLeavesPaneAlone()
{
    TestProgramDir dir;
    MessageRecorder messages;
    THtmlPane pane;
    SetPaneHtml(&pane, QStringLiteral("<div><b>kept</b></div>"));
    const QString html = GetPaneHtml(&pane);
    // A missing file and an empty name both fail. They show no message and leave the pane's HTML
    // as it was.
    QVERIFY(!LoadPaneFile(&pane, dir.file(QStringLiteral("missing.txt"))));
    QVERIFY(!LoadPaneFile(&pane, QString()));
    QCOMPARE(GetPaneHtml(&pane), html);
    QCOMPARE(messages.all(), QStringList());
}

void TestPaneFiles::badFilesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("binary") << QStringLiteral("image.txt")
                            << QByteArray("GIF89a\x01\x00\x00\x00", 10)
                            << QStringLiteral("is not a text file.");
    // After the UTF-16 mark, the second code unit is a NUL character, and that alone makes the
    // file count as not text.
    QTest::newRow("NUL in UTF-16") << QStringLiteral("nul.txt")
                                   << QByteArray("\xFF\xFE"
                                                 "a\x00\x00\x00",
                                                 6)
                                   << QStringLiteral("is not a text file.");
    // Five bytes leave one byte over after the mark and one full unit, which cannot be UTF-16.
    QTest::newRow("odd UTF-16") << QStringLiteral("odd.txt")
                                << QByteArray("\xFF\xFE"
                                              "a\x00"
                                              "b",
                                              5)
                                << QStringLiteral("is not a text file.");
    // A high surrogate unit followed by an ordinary letter instead of a low surrogate makes the
    // file count as not text.
    QTest::newRow("lone surrogate in UTF-16") << QStringLiteral("half.txt")
                                              << QByteArray("\xFF\xFE"
                                                            "a\x00\x3D\xD8"
                                                            "b\x00",
                                                            8)
                                              << QStringLiteral("is not a text file.");
    // One byte past MaxPaneFileSize is enough for a refusal; the message gives the limit as 16 MB.
    QTest::newRow("too large") << QStringLiteral("big.txt")
                               << QByteArray(int(MaxPaneFileSize) + 1, 'a')
                               << QStringLiteral("is too large to open (more than 16 MB).");
    // This row writes no bytes. badFilesAreRefused makes a folder with this name instead, which
    // the pane must refuse.
    QTest::newRow("folder") << QStringLiteral("folder.txt") << QByteArray()
                            << QStringLiteral("is a folder, not a file.");
}

void TestPaneFiles::badFilesAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TestProgramDir dir;
    MessageRecorder messages;
    QString file;
    if (name == u"folder.txt") {
        QDir(dir.path()).mkdir(name);
        file = dir.file(name);
    } else {
        file = dir.write(name, bytes);
    }
    THtmlPane pane;
    SetPaneHtml(&pane, QStringLiteral("<div><i>kept</i></div>"));
    const QString html = GetPaneHtml(&pane);
    QVERIFY(!LoadPaneFile(&pane, file));
    QCOMPARE(GetPaneHtml(&pane), html);
    // There must be exactly one message. It names the file with native separators and ends with
    // the reason that row expects, while the pane keeps its HTML, its ready state and no redraw
    // lock.
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY2(messages.messages[0].contains(QDir::toNativeSeparators(file)),
             qPrintable(messages.messages[0]));
    QVERIFY2(messages.messages[0].endsWith(message), qPrintable(messages.messages[0]));
    QVERIFY(pane.IsReady());
    QCOMPARE(pane.RedrawLocks(), 0);
}

void TestPaneFiles::loadingPaneIsNotReady()
{
    TestProgramDir dir;
    THtmlPane pane;
    SetPaneText(&pane, QStringLiteral("kept"));
    // A pane that is still loading refuses a new load and keeps its text. The state is set back to
    // ready before the text is read.
    pane.SetStateForTesting(TPaneState::Loading);
    QVERIFY(!LoadPaneFile(&pane, dir.write(QStringLiteral("a.txt"), "new")));
    pane.SetStateForTesting(TPaneState::Ready);
    QCOMPARE(GetPaneText(&pane), QStringLiteral("kept"));
}

void TestPaneFiles::saveWritesTheSource_data()
{
    QTest::addColumn<QString>("codePage"); // utf8, 1252, lossy
    QTest::addColumn<QString>("text");
    // utf16 marks the row whose text the code page cannot hold. There the file is expected as
    // UTF-16 LE with a byte-order mark instead of the code page's bytes.
    QTest::addColumn<bool>("utf16");
    QTest::newRow("French, UTF-8")
        << QStringLiteral("utf8") << QStringLiteral("\u00C9t\u00E9 fran\u00E7ais") << false;
    QTest::newRow("Chinese, UTF-8")
        << QStringLiteral("utf8") << QStringLiteral("\u4E2D\u6587") << false;
    // Under Windows-1252 the Chinese letters are written as numbered references. Ž is a character
    // that code page has, so the source still encodes in it.
    QTest::newRow("Chinese, 1252")
        << QStringLiteral("1252") << QStringLiteral("\u4E2D\u6587 \u017D") << false;
    QTest::newRow("lost in the code page")
        << QStringLiteral("lossy") << QStringLiteral("\u4E2D\u6587") << true;
}

void TestPaneFiles::saveWritesTheSource()
{
    QFETCH(QString, codePage);
    QFETCH(QString, text);
    QFETCH(bool, utf16);
    if (codePage == u"1252")
        SetCurrentCodePage(Windows1252CodePage());
    else if (codePage == u"lossy")
        SetCurrentCodePage(std::make_shared<TLossyCodePage>());
    TestProgramDir dir;
    MessageRecorder messages;
    const QString target = dir.file(QStringLiteral("out.html"));
    // The stubbed dialog returns the target path at once, so SavePaneFile writes without showing a
    // window.
    SetPaneSaveDialog([&](QWidget*, const QString&, const QString&, const QString&,
                          const QString&) { return target; });
    THtmlPane pane;
    SetPaneText(&pane, text);
    // The expected bytes are built from GetPaneHtml, so the save is checked for its encoding,
    // while its markup is left to the HTML tests.
    const QString html = GetPaneHtml(&pane);
    QString written;
    SavePaneFile(&pane, QString(), written);
    QCOMPARE(written, target);
    QCOMPARE(messages.all(), QStringList());
    const QByteArray bytes = dir.read(QStringLiteral("out.html"));
    if (utf16) {
        QCOMPARE(bytes, QByteArray("\xFF\xFE") + Utf16Le(html));
    } else {
        // Without the fallback, the file is exactly the source encoded in the current code page,
        // and it must not begin with the UTF-16 mark.
        QCOMPARE(bytes, CurrentCodePage().Encode(html));
        QVERIFY(!bytes.startsWith("\xFF\xFE"));
    }
    // What was written reads back as the same document.
    THtmlPane reader;
    QVERIFY(LoadPaneFile(&reader, target));
    // Reading the saved file back, whatever its encoding, must give the same text, including the
    // row that fell back to UTF-16.
    QCOMPARE(GetPaneText(&reader), text);
}

void TestPaneFiles::saveDialogGetsHtmlFilter()
{
    TestProgramDir dir;
    QString filter, suffix, initialDir;
    QWidget* parent = nullptr;
    SetPaneSaveDialog(
        [&](QWidget* p, const QString&, const QString& folder, const QString& f, const QString& s) {
            parent = p;
            initialDir = folder;
            filter = f;
            suffix = s;
            return QString();
        });
    THtmlPane pane;
    QString written = QStringLiteral("stale");
    SavePaneFile(&pane, dir.path(), written);
    QCOMPARE(written, QString());
    QCOMPARE(filter, QStringLiteral("HTML files (*.html *.htm)"));
    QCOMPARE(suffix, QStringLiteral("html"));
    QCOMPARE(initialDir, dir.path());
    // The pane itself is the dialog's parent, and the folder handed to SavePaneFile is the
    // dialog's starting folder.
    QCOMPARE(parent, &pane);
}

void TestPaneFiles::cancelledSaveWritesNothing()
{
    TestProgramDir dir;
    SetPaneSaveDialog([](QWidget*, const QString&, const QString&, const QString&, const QString&) {
        return QString();
    });
    THtmlPane pane;
    SetPaneText(&pane, QStringLiteral("x"));
    QString written;
    SavePaneFile(&pane, dir.path(), written);
    QCOMPARE(written, QString());
    // After a cancel, not even a temporary file may be left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// The file is replaced only once the whole source is written: a save that fails leaves the
// existing file as it was and says why.
void TestPaneFiles::failedSaveKeepsExistingFile()
{
    TestProgramDir dir;
    MessageRecorder messages;
    const QString existing = dir.write(QStringLiteral("keep.html"), "old content");
    THtmlPane pane;
    SetPaneText(&pane, QStringLiteral("new"));
    QString written;

    // A target whose folder is a file cannot be written.
    const QString impossible = existing + QStringLiteral("/inside.html");
    SetPaneSaveDialog([&](QWidget*, const QString&, const QString&, const QString&,
                          const QString&) { return impossible; });
    SavePaneFile(&pane, QString(), written);
    QCOMPARE(written, QString());
    QCOMPARE(messages.messages.size(), 1);
    // The message starts with the target's native path; what follows the colon is the reason given
    // by the system, so only the start is checked.
    QVERIFY2(messages.messages[0].startsWith(QStringLiteral("The file \"%1\" could not be saved: ")
                                                 .arg(QDir::toNativeSeparators(impossible))),
             qPrintable(messages.messages[0]));
    QCOMPARE(dir.read(QStringLiteral("keep.html")), QByteArray("old content"));

    // Replacing it works and leaves no temporary file behind.
    SetPaneSaveDialog([&](QWidget*, const QString&, const QString&, const QString&,
                          const QString&) { return existing; });
    SavePaneFile(&pane, QString(), written);
    QCOMPARE(written, existing);
    QVERIFY(dir.read(QStringLiteral("keep.html")).contains("<div>new</div>"));
    // Only keep.html remains, so any temporary file the save used is gone after it replaced the
    // old file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.html")});
}

void TestPaneFiles::printsToPdf()
{
    // The printed PDF is checked through the text that pdftotext extracts from it. Without that
    // tool the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestProgramDir dir;
    const QString pdf = dir.file(QStringLiteral("print.pdf"));
    QWidget* parent = nullptr;
    // The stubbed dialog points the printer at a PDF file and accepts. PrintPane then prints with
    // no window, and the parent it passes can be checked.
    SetPanePrintDialog([&](QPrinter* printer, QWidget* p) {
        parent = p;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    THtmlPane pane;
    SetPaneHtml(&pane,
                QStringLiteral("<div>Bonjour <b>le monde</b></div><div>seconde ligne</div>"));
    QVERIFY(PrintPane(&pane));
    QCOMPARE(parent, &pane);
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // waitForFinished waits at most 20 000 ms, that is 20 seconds, for pdftotext to end.
    QVERIFY(process.waitForFinished(20000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Bonjour le monde")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("seconde ligne")), qPrintable(text));
}

void TestPaneFiles::cancelledPrintPrintsNothing()
{
    TestProgramDir dir;
    const QString pdf = dir.file(QStringLiteral("print.pdf"));
    // Even with a PDF target already set, a dialog that returns false makes PrintPane return false
    // and create no file.
    SetPanePrintDialog([&](QPrinter* printer, QWidget*) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return false;
    });
    THtmlPane pane;
    SetPaneText(&pane, QStringLiteral("x"));
    QVERIFY(!PrintPane(&pane));
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(TestPaneFiles)
#include "tst_panefiles.moc"
