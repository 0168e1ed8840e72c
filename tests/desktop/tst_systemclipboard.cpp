// The Copy and Paste buttons against the system clipboard of a real X display, with another
// program (xclip) on the other side.
#include "../commands/CommandsFixture.h"
#include "Application.h"
#include "DesktopProcess.h"

#include <QClipboard>
#include <QGuiApplication>

class tst_SystemClipboard : public QObject
{
    Q_OBJECT

private slots:
    void copyOnTheResultPaneReachesOtherPrograms();
    void pasteOnTheSourcePaneTakesAnotherProgramsText();
    void pasteOfAnEmptyClipboard();
};

void tst_SystemClipboard::copyOnTheResultPaneReachesOtherPrograms()
{
    TCommandsFixture f;
    // The text uses a CRLF line break; other programs are expected to read it as a plain LF.
    SetPaneText(f.result(), QStringLiteral("Bonjour à tous\r\nsecond line"));
    f.click(f.window->btnCopy2);
    QCOMPARE(QString::fromUtf8(ReadClipboardWithXclip()),
             QStringLiteral("Bonjour à tous\nsecond line"));
}

void tst_SystemClipboard::pasteOnTheSourcePaneTakesAnotherProgramsText()
{
    TCommandsFixture f;
    SetPaneText(f.source(), QStringLiteral("copied here before"));
    // This program's own text goes on the clipboard first; when the other owner takes the
    // clipboard, Paste must fetch the other program's text instead.
    f.click(f.window->btnCopy);
    const TSelectionOwner other(QStringLiteral("clipboard"),
                                QStringLiteral("Texte d’un autre programme").toUtf8());
    f.click(f.window->btnPaste);
    QCOMPARE(GetPaneText(f.source()), QStringLiteral("Texte d’un autre programme"));
    // The result pane's Paste gets the same outside text.
    f.click(f.window->btnPaste2);
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("Texte d’un autre programme"));
}

void tst_SystemClipboard::pasteOfAnEmptyClipboard()
{
    TCommandsFixture f;
    SetPaneText(f.source(), QStringLiteral("source"));
    SetPaneText(f.result(), QStringLiteral("result"));
    // The other owner offers an empty text.
    const TSelectionOwner other(QStringLiteral("clipboard"), QByteArray(""));
    f.click(f.window->btnPaste2);
    // An empty clipboard leaves the result pane as it was.
    QCOMPARE(GetPaneText(f.result()), QStringLiteral("result"));
    f.click(f.window->btnPaste);
    // The source pane's Paste behaves differently: it empties the pane.
    QCOMPARE(GetPaneText(f.source()), QString());
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    tst_SystemClipboard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_systemclipboard.moc"
