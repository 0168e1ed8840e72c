// What pictures the panes read: only regular local files of bounded size, a relative name in
// the folder of the opened document, nothing from the network, devices or pipes.
#include "MessageRecorder.h"
#include "PaneOperations.h"
#include "ResidentMemory.h"
#include "RichTextResources.h"
#include "TestProgramDir.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Encodes a solid red picture of the given size as PNG bytes in memory, so a test can write a
// picture whose width it knows: Png(40, 10) later measures 40 wide in PictureWidths.
QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The widths of the pictures in the pane as laid out, in document order.
QList<int> PictureWidths(THtmlPane* pane)
{
    QList<int> widths;
    QTextDocument* document = pane->document();
    // Lays the document out first, so that each block's layout holds lines whose positions can be
    // measured.
    document->adjustSize();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout* layout = block.layout();
        for (int i = 0; i < text.size(); ++i) {
            // Each picture sits in the block text as one object replacement character, so every
            // other character is skipped.
            if (text.at(i) != QChar::ObjectReplacementCharacter)
                continue;
            const QTextLine line = layout->lineForTextPosition(i);
            // The width is the horizontal distance across that one character. A picture drawn 40
            // wide gives cursorToX(i + 1) - cursorToX(i) = 40, and a picture that shows nothing
            // gives 1 in the tests below.
            widths.append(qRound(line.cursorToX(i + 1) - line.cursorToX(i)));
        }
    }
    return widths;
}

void Shown(THtmlPane* pane)
{
    pane->resize(400, 300);
    pane->show();
    // QVERIFY in a helper returns only from the helper on failure, and the test function that
    // called it goes on.
    QVERIFY(QTest::qWaitForWindowExposed(pane));
    pane->grab(); // paints every picture
    // Runs pending events, so work queued while painting is done before the test measures
    // anything.
    QApplication::processEvents();
}

} // namespace

class TestPaneResources : public QObject
{
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void openedFileShowsOnlyItsOwnPictures();
    void devicesInAnOpenedFileAreNotRead();
    void pastedHtmlReadsNoDevice();
};

void TestPaneResources::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("readable"); // names a local file by the rules
    // Only an absolute path and a file URL without a host count as readable. A relative name,
    // another scheme and a file URL naming a host must all give no file.
    QTest::newRow("absolute path") << QStringLiteral("/tmp/a.png") << true;
    QTest::newRow("file URL") << QStringLiteral("file:///tmp/a.png") << true;
    QTest::newRow("relative name") << QStringLiteral("a.png") << false;
    QTest::newRow("web") << QStringLiteral("http://example.com/a.png") << false;
    QTest::newRow("secure web") << QStringLiteral("https://example.com/a.png") << false;
    QTest::newRow("file on another host") << QStringLiteral("file://server/share/a.png") << false;
    QTest::newRow("Qt resource") << QStringLiteral("qrc:/a.png") << false;
    QTest::newRow("data") << QStringLiteral("data:image/png;base64,AAAA") << false;
}

void TestPaneResources::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, readable);
    // RichTextResourceFile gives a non-empty path exactly for the readable rows, so its emptiness
    // is compared with the expected flag.
    QCOMPARE(!RichTextResourceFile(QUrl(address)).isEmpty(), readable);
}

void TestPaneResources::openedFileShowsOnlyItsOwnPictures()
{
    TestProgramDir dir;
    MessageRecorder messages;
    dir.write(QStringLiteral("doc/pic.png"), Png(40, 10));
    // A real 30 by 10 PNG followed by MaxRichTextResourceSize zero bytes. The file is over the
    // size limit even though the picture at its start would decode.
    dir.write(QStringLiteral("big.png"), Png(30, 10) + QByteArray(MaxRichTextResourceSize, '\0'));
    dir.write(QStringLiteral("notes.txt"), "not a picture");
    // Five pictures in order: a relative name beside the document, big.png by absolute path, a
    // text file one folder up, a file that is not there, and a network address.
    const QString html = QStringLiteral("<div><img src=\"pic.png\"> <img src=\"%1\"> "
                                        "<img src=\"../notes.txt\"> <img src=\"missing.png\"> "
                                        "<img src=\"http://127.0.0.1:9/x.png\"></div>")
                             .arg(dir.file(QStringLiteral("big.png")));
    // The page lies in doc/, beside pic.png, so "pic.png" resolves there and "../notes.txt"
    // reaches the file in the parent folder.
    const QString file = dir.write(QStringLiteral("doc/page.html"), html.toUtf8());
    THtmlPane pane;
    QVERIFY(LoadPaneFile(&pane, file));
    Shown(&pane);
    // The picture beside the document shows; a file over the limit, a file that holds no
    // picture, a missing one and one on the network show nothing (not even a stand-in icon).
    QCOMPARE(PictureWidths(&pane), (QList<int>{40, 1, 1, 1, 1}));
    // The Open command rewrites the document from its own source: the picture stays.
    SetPaneHtml(&pane, GetPaneHtml(&pane) + QStringLiteral("<meta content=\"x\" />"));
    // The rewritten document must lay out the same five widths as before.
    QCOMPARE(PictureWidths(&pane), (QList<int>{40, 1, 1, 1, 1}));
    // No refused picture may leave any message in the recorder.
    QCOMPARE(messages.all(), QStringList());
}

void TestPaneResources::devicesInAnOpenedFileAreNotRead()
{
#ifndef Q_OS_UNIX
    QSKIP("devices and pipes by path are a Unix matter");
#else
    TestProgramDir dir;
    const QString fifo = dir.file(QStringLiteral("pipe"));
    // mkfifo makes a named pipe that only its owner may read and write. Opening it for reading
    // blocks until a writer comes, so a pane that read it would hang here.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The stylesheet and all four pictures name things that are not regular files: two devices,
    // the pipe by relative name, and "." for the folder itself.
    const QString file =
        dir.write(QStringLiteral("zero.html"),
                  "<html><head><link rel=\"stylesheet\" href=\"/dev/zero\">"
                  "</head><body><div><img src=\"/dev/zero\"><img src=\"/dev/urandom\">"
                  "<img src=\"pipe\"><img src=\".\"></div></body></html>");
    // Memory is measured before loading, so an endless device read into memory would show as
    // growth.
    const double before = ResidentMegabytes();
    THtmlPane pane;
    QVERIFY(LoadPaneFile(&pane, file));
    Shown(&pane);
    QCOMPARE(PictureWidths(&pane), (QList<int>{1, 1, 1, 1}));
    const double grown = ResidentMegabytes() - before;
    QVERIFY2(grown < 100, qPrintable(QStringLiteral("%1 MB more").arg(grown)));
    // The window answers.
    QTest::keyClicks(&pane, QStringLiteral("ok"));
    QVERIFY(GetPaneText(&pane).contains(QLatin1String("ok")));
#endif
}

void TestPaneResources::pastedHtmlReadsNoDevice()
{
    TestProgramDir dir;
    dir.write(QStringLiteral("pic.png"), Png(40, 10));
    QDir::setCurrent(dir.path()); // a relative name is not looked up in the working folder
    // The clipboard takes ownership of the QMimeData given to setMimeData, so it is not deleted
    // here.
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>x</b><img src=\"/dev/zero\"><img src=\"pic.png\">"
                                 "<img src=\"%1\">")
                      .arg(dir.file(QStringLiteral("pic.png"))));
    QApplication::clipboard()->setMimeData(data);
    const double before = ResidentMegabytes();
    THtmlPane pane;
    Shown(&pane);
    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_V, Qt::ControlModifier);
    pane.grab();
    // Only the bold "x" counts as text; the pictures add none to GetPaneText.
    QCOMPARE(GetPaneText(&pane), QStringLiteral("x"));
    // In paste order: /dev/zero gives 1, the relative pic.png gives 1 although the working folder
    // holds it, and the absolute path to the same file gives 40.
    QCOMPARE(PictureWidths(&pane), (QList<int>{1, 1, 40}));
    const double grown = ResidentMegabytes() - before;
    QVERIFY2(grown < 100, qPrintable(QStringLiteral("%1 MB more").arg(grown)));
    // Clears the clipboard, so later tests do not paste this HTML.
    QApplication::clipboard()->clear();
}

QTEST_MAIN(TestPaneResources)
#include "tst_paneresources.moc"
