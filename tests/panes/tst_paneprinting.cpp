// Printing a pane as a reader sees the paper: text at its on-screen size, wrapped within the
// margins, over as many pages as it needs.
#include "PaneOperations.h"
#include "TestProgramDir.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

namespace {

// One word as pdftotext reports it, with its bounding box in points.
struct TWord
{
    double xMin, yMin, xMax, yMax;
    QString text;
};

struct TPrintout
{
    // pages counts the page tags. pageWidth is overwritten for each page, so it keeps the width of
    // the last page.
    int pages = 0;
    double pageWidth = 0;
    QList<TWord> words;
};

double Attribute(const QString& tag, const QString& name)
{
    const QRegularExpression pattern(name + QStringLiteral("=\"([-0-9.]+)\""));
    return pattern.match(tag).captured(1).toDouble();
}

// What pdftotext finds on the pages of the file: the pages and every word with its box, in
// points.
TPrintout Read(const QString& pdf)
{
    TPrintout printout;
    QProcess process;
    // With -bbox, pdftotext writes HTML whose page and word tags carry coordinates, and "-" sends
    // that HTML to standard output.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // If pdftotext has not finished within 30 s, the printout comes back with 0 pages and no
    // words, which fails the page-count check.
    if (!process.waitForFinished(30000))
        return printout;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression page(QStringLiteral("<page [^>]*>"));
    for (auto it = page.globalMatch(html); it.hasNext();) {
        printout.pageWidth = Attribute(it.next().captured(0), QStringLiteral("width"));
        ++printout.pages;
    }
    const QRegularExpression word(QStringLiteral("<word ([^>]*)>([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString tag = match.captured(1);
        printout.words.append({Attribute(tag, QStringLiteral("xMin")),
                               Attribute(tag, QStringLiteral("yMin")),
                               Attribute(tag, QStringLiteral("xMax")),
                               Attribute(tag, QStringLiteral("yMax")), match.captured(2)});
    }
    return printout;
}

} // namespace

class TestPanePrinting : public QObject
{
    Q_OBJECT
private slots:
    // init runs before each test function, so a missing pdftotext skips every test in this class.
    void init()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }
    // cleanup runs after each test function and each data row, so no print hook writes into a file
    // from an earlier test.
    void cleanup() { SetPanePrintDialog(nullptr); }
    void longResultPrintsReadably_data();
    void longResultPrintsReadably();
    void pageRangeIsKept();
};

void TestPanePrinting::longResultPrintsReadably_data()
{
    QTest::addColumn<bool>("pixelFont"); // the windows' font is given in pixels
    // Both rows must print within the same 7 to 12 point height range, whether the screen size is
    // given in pixels or in points.
    QTest::newRow("12 px") << true;
    QTest::newRow("9 pt") << false;
}

void TestPanePrinting::longResultPrintsReadably()
{
    QFETCH(bool, pixelFont);
    TestProgramDir dir;
    const QString pdf = dir.file(QStringLiteral("result.pdf"));
    // The hook takes the place of the print dialog. It sends the printer's output to a PDF file in
    // the test directory and returns true, as if the user had accepted.
    SetPanePrintDialog([&](QPrinter* printer, QWidget*) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    THtmlPane pane;
    QFont font(QStringLiteral("DejaVu Sans"));
    if (pixelFont)
        font.setPixelSize(12);
    else
        font.setPointSize(9);
    pane.setFont(font);
    // A result of one long paragraph and many short ones, about 30,000 characters.
    QString html = QStringLiteral("<div>");
    for (int i = 0; i < 300; ++i)
        html += QStringLiteral("mot%1 ").arg(i);
    html += QStringLiteral("</div>");
    for (int i = 0; i < 200; ++i)
        html +=
            QStringLiteral("<div>ligne %1 de la traduction, assez longue pour qu'on la lise</div>")
                .arg(i);
    SetPaneHtml(&pane, html);
    QVERIFY(PrintPane(&pane));

    const TPrintout printout = Read(pdf);
    QVERIFY2(printout.pages >= 3, qPrintable(QString::number(printout.pages)));
    QVERIFY(printout.words.size() > 1000);
    QList<double> heights;
    for (const TWord& word : printout.words) {
        heights.append(word.yMax - word.yMin);
        // Wrapped within the margins (20 mm, about 57 points).
        QVERIFY2(
            word.xMin >= 50 && word.xMax <= printout.pageWidth - 50,
            qPrintable(QStringLiteral("%1 at %2-%3").arg(word.text).arg(word.xMin).arg(word.xMax)));
    }
    std::sort(heights.begin(), heights.end());
    // The word heights are sorted and the middle one is taken. With more than 1000 words, a few
    // unusually tall or short boxes do not move it.
    const double median = heights.at(heights.size() / 2);
    QVERIFY2(median >= 7 && median <= 12, qPrintable(QStringLiteral("%1 pt").arg(median)));
    // Nothing is lost between the pages.
    QStringList texts;
    for (const TWord& word : printout.words)
        texts.append(word.text);
    QVERIFY(texts.contains(QStringLiteral("mot299")));
    // Each of the 200 short divs starts with "ligne", so a count of exactly 200 means no line was
    // lost or printed twice at a page break.
    QCOMPARE(texts.count(QStringLiteral("ligne")), 200);
}

void TestPanePrinting::pageRangeIsKept()
{
    TestProgramDir dir;
    const QString pdf = dir.file(QStringLiteral("range.pdf"));
    SetPanePrintDialog([&](QPrinter* printer, QWidget*) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // Only page 2 is asked for. The 400 lines fill more than one page, so a range that is
        // ignored would show up as more than 1 page.
        printer->setFromTo(2, 2);
        return true;
    });
    THtmlPane pane;
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("ligne %1\n").arg(i);
    SetPaneText(&pane, text);
    QVERIFY(PrintPane(&pane));
    const TPrintout printout = Read(pdf);
    QCOMPARE(printout.pages, 1);
    QVERIFY(!printout.words.isEmpty());
    // The first words must not be "ligne 0". That would mean the printed page was the first page
    // rather than the second.
    QVERIFY(printout.words.first().text != QStringLiteral("ligne") ||
            printout.words.at(1).text != QStringLiteral("0"));
}

QTEST_MAIN(TestPanePrinting)
#include "tst_paneprinting.moc"
