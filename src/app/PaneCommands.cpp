// The buttons beside the panes, and the automatic paste on activation. Copy and paste go
// through the system clipboard; CopyBuffer holds what the program last put there or read
// from it.
#include "DictionaryPanel.h"
#include "PaneMarkup.h"
#include "PaneOperations.h"
#include "Params.h"
#include "frm_Main.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {
TOpenFolderDialog& OpenDialog()
{
    static TOpenFolderDialog dialog;
    return dialog;
}

QString DefaultOpenDialog(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                          const QString& initialDir)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name that does not exist is accepted
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setDirectory(initialDir);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The text another program (or this one) last copied.
QString ClipboardText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

// The panes end their lines with CR LF; other programs here expect the system's own line end.
QString WithSystemLineEnds(QString text)
{
#ifndef Q_OS_WIN
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

// The user's documents folder, or the home folder when there is none: never the program's own
// folder, which an installed copy cannot write.
QString FirstDialogFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
} // namespace

void SetOpenDialog(TOpenDialog dialog)
{
    if (!dialog) {
        OpenDialog() = nullptr;
        return;
    }
    OpenDialog() = [dialog = std::move(dialog)](QWidget* parent, const QString& filter,
                                                const QString& suffix, const QString&) {
        return dialog(parent, filter, suffix);
    };
}

void SetOpenDialog(TOpenFolderDialog dialog)
{
    OpenDialog() = std::move(dialog);
}

void SetOpenDialog(std::nullptr_t)
{
    OpenDialog() = nullptr;
}

THtmlPane* TfrmMain::PaneOf(QObject* sender) const
{
    switch (sender ? sender->property("Tag").toInt() : -1) {
    case 0:
        return E1;
    case 1:
        return e2;
    default:
        return nullptr;
    }
}

void TfrmMain::btnPasteClick(QObject* sender)
{
    THtmlPane* pane = PaneOf(sender);
    if (!pane)
        return;
    CopyBuffer = ClipboardText();
    if (pane == E1) {
        SetPaneText(E1, CopyBuffer);
    } else if (pane == e2 && !CopyBuffer.isEmpty()) {
        SetPaneText(e2, CopyBuffer);
        LastResultText = CopyBuffer;
    }
}

void TfrmMain::btnCopyClick(QObject* sender)
{
    if (THtmlPane* pane = PaneOf(sender)) {
        CopyBuffer = GetPaneText(pane);
        QGuiApplication::clipboard()->setText(WithSystemLineEnds(CopyBuffer),
                                              QClipboard::Clipboard);
    }
}

void TfrmMain::AutoCopyTranslation(const QString& translation)
{
    LastResultText = translation;
    CopyBuffer = translation;
    // A failed translation has no text: what the user copied elsewhere stays on the clipboard.
    if (!translation.isEmpty())
        QGuiApplication::clipboard()->setText(translation, QClipboard::Clipboard);
}

void TfrmMain::btnClearClick(QObject* sender)
{
    THtmlPane* pane = PaneOf(sender);
    if (!pane)
        return;
    SetPaneText(pane, QString());
    if (pane == e2)
        pnlDictionary->ShowEntry(std::nullopt); // the entry goes with the translation
}

void TfrmMain::btnSaveClick(QObject* sender)
{
    SavePane(PaneOf(sender));
}

void TfrmMain::SavePane(THtmlPane* pane)
{
    if (!pane || GetPaneText(pane).isEmpty())
        return;
    if (DialogFolder.isEmpty())
        DialogFolder = FirstDialogFolder();
    QString fileName;
    SavePaneFileAs(pane, DialogFolder, fileName);
    if (!fileName.isEmpty())
        DialogFolder = QFileInfo(fileName).absolutePath();
}

void TfrmMain::btnOpenClick()
{
    const QString filter = QStringLiteral("Text Documents(*.txt)");
    const QString suffix = QStringLiteral("txt");
    if (DialogFolder.isEmpty())
        DialogFolder = FirstDialogFolder();
    const QString fileName = OpenDialog() ? OpenDialog()(this, filter, suffix, DialogFolder)
                                          : DefaultOpenDialog(this, filter, suffix, DialogFolder);
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).isFile())
        DialogFolder = QFileInfo(fileName).absolutePath();
    LoadPaneFile(E1, fileName);
    SetPaneHtml(E1, GetPaneHtml(E1) + PaneMarkup::MetaElement);
}

void TfrmMain::btnPrintClick()
{
    PrintPane(e2);
}

void TfrmMain::btnSwapClick()
{
    const QString source = GetPaneText(E1);
    const QString result = GetPaneText(e2);
    // The block keeps the texts' blanks as they are.
    const QString start = PaneMarkup::MetaElement + PaneMarkup::PlainBlockStart;
    SetPaneHtml(e2, start + PlainTextToMarkup(source) + PaneMarkup::BlockEnd);
    SetPaneHtml(E1, start + PlainTextToMarkup(result) + PaneMarkup::BlockEnd);
    pnlDictionary->ShowEntry(std::nullopt); // it was the entry of the text now in the result pane
}

void TfrmMain::AutoPaste()
{
    CopyBuffer = ClipboardText();
    if (!CopyBuffer.isEmpty() && CopyBuffer != LastResultText)
        SetPaneText(E1, CopyBuffer);
}
