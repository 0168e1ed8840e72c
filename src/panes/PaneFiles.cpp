// Loading, saving and printing a pane.
#include "AppPaths.h"
#include "BoundedRead.h"
#include "CodePage.h"
#include "DocumentPrinting.h"
#include "ErrorReport.h"
#include "PaneOperations.h"
#include "TextFileDecoding.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {

// Function-local statics hold the dialog hooks set through SetPaneSaveDialog and
// SetPanePrintDialog. While a hook is empty, the matching system dialog is used.
TPaneSaveDialog& SaveDialog()
{
    static TPaneSaveDialog dialog;
    return dialog;
}

TPaneSaveTypeDialog& SaveTypeDialog()
{
    static TPaneSaveTypeDialog dialog;
    return dialog;
}

TPanePrintDialog& PrintDialog()
{
    static TPanePrintDialog dialog;
    return dialog;
}

QString SystemSaveDialog(QWidget* parent, const QString& caption, const QString& initialDir,
                         const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, caption, initialDir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // Overwriting is not confirmed here; the chosen name is returned as it is.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The first selected path, or an empty string if none was selected.
    return dialog.selectedFiles().value(0);
}

TPaneSaveChoice SystemSaveTypeDialog(QWidget* parent, const QString& caption,
                                     const QString& initialDir, const QString& filters,
                                     const QString& defaultSuffix)
{
    QFileDialog dialog(parent, caption, initialDir, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A name typed without a suffix gets the chosen type's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        // Choosing the text filter makes "txt" the default suffix; any other filter makes it
        // "html".
        dialog.setDefaultSuffix(f == PaneTextFilter ? QStringLiteral("txt")
                                                    : QStringLiteral("html"));
    });
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // On cancel both the name and the filter are empty; callers test only the name.
    return {dialog.selectedFiles().value(0), dialog.selectedNameFilter()};
}

bool SystemPrintDialog(QPrinter* printer, QWidget* parent)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString Shown(const QString& fileName)
{
    return QDir::toNativeSeparators(fileName);
}

QString TooLargeMessage(const QString& fileName)
{
    // Whole megabytes by integer division of the limit by 1048576.
    return QStringLiteral("The file \"%1\" is too large to open (more than %2 MB).")
        .arg(Shown(fileName))
        .arg(MaxPaneFileSize / (1024 * 1024));
}

bool IsHtmlFile(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // The suffix is compared in lower case, so "Page.HTM" counts as HTML.
    return suffix == u"htm" || suffix == u"html";
}

// Reads and decodes the file; an empty result with a message when it cannot be used.
bool ReadTextFile(const QString& fileName, QString& text, QString& message)
{
    const QFileInfo info(fileName);
    if (info.isDir()) {
        message = QStringLiteral("\"%1\" is a folder, not a file.").arg(Shown(fileName));
        return false;
    }
    // The size is checked before opening, and again after reading.
    if (info.size() > MaxPaneFileSize) {
        message = TooLargeMessage(fileName);
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("The file \"%1\" cannot be read: %2")
                      .arg(Shown(fileName), file.errorString());
        return false;
    }
    // One byte more than allowed is read, in case the file has grown since it was looked at.
    const QByteArray bytes = ReadAtMost(file, MaxPaneFileSize);
    if (file.error() != QFileDevice::NoError) {
        message = QStringLiteral("The file \"%1\" cannot be read: %2")
                      .arg(Shown(fileName), file.errorString());
        return false;
    }
    // Catches a file that grew past the limit between the size check and the read.
    if (bytes.size() > MaxPaneFileSize) {
        message = TooLargeMessage(fileName);
        return false;
    }
    if (DecodeTextFile(bytes, text) != TTextDecoding::Ok) {
        message = QStringLiteral("The file \"%1\" is not a text file.").arg(Shown(fileName));
        return false;
    }
    return true;
}

QByteArray HtmlFileBytes(const QString& html)
{
    const TCodePage& codePage = CurrentCodePage();
    // Round-trip test: if decoding the encoded bytes does not give back the same text, the code
    // page lost a character. The file is then written as two leading bytes followed by UTF-16
    // little-endian. Units are swapped on big-endian hosts so that the byte order is the same
    // everywhere.
    QByteArray bytes = codePage.Encode(html);
    if (codePage.Decode(bytes) != html) {
        bytes = QByteArray("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(html.utf16()), html.size() * 2);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
#endif
    }
    return bytes;
}

// UTF-8 with the system's line ends.
QByteArray TextFileBytes(QString text)
{
#ifndef Q_OS_WIN
    // Only CR LF pairs are converted; on Windows the text keeps its line ends, and a lone CR is
    // left as it is anywhere.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
    return text.toUtf8();
}

// Written beside the target and renamed over it at the end, so a failed save leaves an
// existing file as it was.
bool WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // A short write counts as a failure. The error text is taken before cancelWriting, so the
    // message reports the original reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        ShowPlainMessage(
            QStringLiteral("The file \"%1\" could not be saved: %2").arg(Shown(fileName), reason));
        return false;
    }
    return true;
}

// The type a name asks for by its suffix; empty when it names none.
QString FilterOfName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // "txt" selects the text filter and htm/html the HTML one; any other suffix gives an empty
    // result, so the dialog's chosen filter decides.
    if (suffix == u"txt")
        return PaneTextFilter;
    return IsHtmlFile(fileName) ? PaneHtmlFilter : QString();
}

} // namespace

void SetPaneSaveDialog(TPaneSaveDialog dialog)
{
    SaveDialog() = std::move(dialog);
}

void SetPaneSaveDialog(TPaneSaveTypeDialog dialog)
{
    SaveTypeDialog() = std::move(dialog);
}

// Clears both save hooks at once, so both save paths fall back to the system dialogs.
void SetPaneSaveDialog(std::nullptr_t)
{
    SaveDialog() = nullptr;
    SaveTypeDialog() = nullptr;
}

void SetPanePrintDialog(TPanePrintDialog dialog)
{
    PrintDialog() = std::move(dialog);
}

bool LoadPaneFile(THtmlPane* pane, const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    QString path = fileName;
    if (!path.contains(u'/') && !path.contains(u'\\'))
        path = ExecutableDir() + path; // a bare name is one of the program's files
    // A missing file or a busy pane returns false without any message and without touching the
    // pane.
    if (!QFileInfo::exists(path))
        return false;
    if (!pane->IsReady())
        return false;

    // Paired with EndPaneUpdate below, which runs on every path from here on, including after a
    // caught exception.
    BeginPaneUpdate(pane);
    pane->SetState(TPaneState::Loading);
    QString message;
    bool loaded = false;
    try {
        QString text;
        if (ReadTextFile(path, text, message)) {
            pane->SetState(TPaneState::Ready);
            if (IsHtmlFile(path)) {
                SetPaneHtml(pane, text);
                // The base URL is set after the HTML is loaded, to the file's folder with a
                // trailing slash, so relative links and images resolve beside the file.
                pane->WorkDocument()->setBaseUrl(
                    QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/')));
            } else {
                // CR LF is replaced before lone CR; in the other order each CR LF would become two
                // line breaks.
                text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                text.replace(u'\r', u'\n');
                // Plain text discards the work document, the pane cursor and any head elements
                // kept from an earlier HTML file.
                pane->DropWorkDocument();
                pane->DropPaneCursor();
                pane->setPlainText(text);
                pane->SetHead({}, {});
            }
            loaded = true;
        }
    } catch (const std::exception& error) {
        message = ErrorMessageText(error);
    }
    pane->SetState(TPaneState::Ready);
    EndPaneUpdate(pane);
    // The message appears only after the update has ended and the pane is Ready again.
    if (!message.isEmpty())
        ShowPlainMessage(message);
    return loaded;
}

void SavePaneFile(THtmlPane* pane, const QString& initialDir, QString& fileName)
{
    // Cleared first, so an empty fileName tells the caller nothing was saved.
    fileName.clear();
    if (!pane->IsReady())
        return;
    const TPaneSaveDialog& dialog = SaveDialog() ? SaveDialog() : SystemSaveDialog;
    const QString chosen =
        dialog(pane, QString(), initialDir, PaneHtmlFilter, QStringLiteral("html"));
    if (chosen.isEmpty())
        return;

    // This path always writes HTML; on a failed write the pane keeps its old file name.
    if (!WriteWholeFile(chosen, HtmlFileBytes(GetPaneHtml(pane))))
        return;
    pane->SetFileName(chosen);
    fileName = chosen;
}

void SavePaneFileAs(THtmlPane* pane, const QString& initialDir, QString& fileName)
{
    fileName.clear();
    if (!pane->IsReady())
        return;
    const QString filters = PaneHtmlFilter + QStringLiteral(";;") + PaneTextFilter;
    const QString suffix = QStringLiteral("html");
    TPaneSaveChoice choice;
    // Order of precedence: the type dialog hook, then the plain save hook (which gives no filter),
    // then the system dialog.
    if (SaveTypeDialog())
        choice = SaveTypeDialog()(pane, QString(), initialDir, filters, suffix);
    else if (SaveDialog())
        choice.FileName = SaveDialog()(pane, QString(), initialDir, filters, suffix);
    else
        choice = SystemSaveTypeDialog(pane, QString(), initialDir, filters, suffix);
    if (choice.FileName.isEmpty())
        return;
    const QString named = FilterOfName(choice.FileName);
    // A name's suffix beats the chosen filter, so "notes.txt" saves as text even with the HTML
    // filter. A name without a known suffix follows the filter; under the plain save hook, where
    // the filter is empty, it saves as HTML.
    const bool text = (named.isEmpty() ? choice.Filter : named) == PaneTextFilter;
    if (!WriteWholeFile(choice.FileName,
                        text ? TextFileBytes(GetPaneText(pane)) : HtmlFileBytes(GetPaneHtml(pane))))
        return;
    pane->SetFileName(choice.FileName);
    fileName = choice.FileName;
}

bool PrintPane(THtmlPane* pane)
{
    if (!pane->IsReady())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    // Margins of 20 mm on every side, set before the dialog so the user can change them.
    printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    const TPanePrintDialog& dialog = PrintDialog() ? PrintDialog() : SystemPrintDialog;
    if (!dialog(&printer, pane))
        return false;
    return PrintDocumentAtScreenSize(*pane->WorkDocument(), &printer);
}
