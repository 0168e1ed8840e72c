// Texts that come from data (file names, error texts, language-file captions and hints) are
// shown as the texts they are, never read as markup: a picture named in them is not loaded.
#include "Application.h"
#include "PaneOperations.h"
#include "ResidentMemory.h"
#include "TestProgramDir.h"
#include "frm_Main.h"

#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <memory>

namespace {

const QString Picture = QStringLiteral("<img src=\"/dev/zero\">");

} // namespace

class tst_PlainTexts : public QObject
{
    Q_OBJECT
private slots:
    void fileNameInAnErrorBox();
    void captionsAndHintsFromALanguageFile();
};

void tst_PlainTexts::fileNameInAnErrorBox()
{
#ifdef Q_OS_WIN
    QSKIP("a file name cannot hold this markup on Windows");
#else
    TestProgramDir dir;
    // A file whose full name reads as a picture of /dev/zero, and that is no text file.
    const QString file =
        dir.write(QStringLiteral("<img src=\"/dev/zero\">.txt"), QByteArray("a\0b", 3));
    QVERIFY(file.endsWith(Picture + QStringLiteral(".txt")));
    const double before = ResidentMegabytes();
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    double grown = -1;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        box->grab(); // paints the text
        shown = box->text();
        format = box->textFormat();
        grown = ResidentMegabytes() - before;
        box->accept();
    });
    THtmlPane pane;
    QVERIFY(!LoadPaneFile(&pane, file));
    QVERIFY2(shown.contains(Picture), qPrintable(shown));
    QCOMPARE(format, Qt::PlainText);
    QVERIFY2(grown >= 0 && grown < 100, qPrintable(QStringLiteral("%1 MB more").arg(grown)));
#endif
}

void tst_PlainTexts::captionsAndHintsFromALanguageFile()
{
    TestProgramDir dir;
    dir.write(QStringLiteral("Languages/Markup.lng"),
              "[TfrmMain]\nlabFrom_Caption=<<img src=\"/dev/zero\">>\n"
              "labTo_Caption=Vers <img src=\"/dev/zero\" width=\"9\"> :\n"
              "btnTranslate_Hint=<<img src=\"/dev/zero\">>\n");
    dir.write(QStringLiteral("Ravozuv.ini"), "[General]\nDisplayLanguage=Markup\n");
    const double before = ResidentMegabytes();
    std::unique_ptr<TfrmMain> window(TfrmRoot::Create<TfrmMain>());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->grab();
    QCOMPARE(window->labFrom->text(), Picture);
    QCOMPARE(window->labFrom->textFormat(), Qt::PlainText);
    // Shown as text, the caption is as wide as its characters.
    QVERIFY(window->labFrom->width() >= window->labFrom->fontMetrics().horizontalAdvance(Picture));
    QCOMPARE(window->labTo->textFormat(), Qt::PlainText);

    // The hint shows as the text it is.
    QPushButton* button = window->btnTranslate;
    const QPoint at = button->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QTextDocument tip;
    tip.setHtml(QToolTip::text());
    QCOMPARE(tip.toPlainText(), Picture + QStringLiteral(" (Ctrl+Enter)")); // with its key
    QToolTip::hideText();

    const double grown = ResidentMegabytes() - before;
    QVERIFY2(grown < 100, qPrintable(QStringLiteral("%1 MB more").arg(grown)));
    // The window answers.
    window->E1->setFocus();
    QTest::keyClicks(window->E1, QStringLiteral("ok"));
    QCOMPARE(GetPaneText(window->E1), QStringLiteral("ok"));
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    tst_PlainTexts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plaintexts.moc"
