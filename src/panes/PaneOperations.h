#pragma once

#include "HtmlPane.h"

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// The operations through which the program uses a pane. While a pane is not ready (a file is
// being loaded into it) reads give "BUSY", writes are dropped, and loading, printing and the
// searches give false.

// The text of the document: blocks and line breaks as CR LF, images left out.
// "ERROR" when the document cannot be read.
QString GetPaneText(THtmlPane* pane);
// Replaces the whole content by the text as plain text (CR LF, CR or LF end a line); nothing
// changes when the text is the pane's text already.
void SetPaneText(THtmlPane* pane, const QString& text);
// The HTML source of the whole document (see HtmlWriter.h). "ERROR" when it cannot be written.
QString GetPaneHtml(THtmlPane* pane);
// Replaces the whole document by the HTML, synchronously; what the HTML lacks (html, head, body)
// is supplied, content after </html> goes into the body.
void SetPaneHtml(THtmlPane* pane, const QString& html);
// Nestable redraw lock: the new count. The pane redraws when the count returns to 0; surplus
// ends do nothing and return 0.
int BeginPaneUpdate(THtmlPane* pane);
int EndPaneUpdate(THtmlPane* pane);
// Applies a font family to the current selection (or to what is typed next at the cursor).
void SetPaneFontName(THtmlPane* pane, const QString& fontName);
// Loads a text file (decoded by its byte-order mark, else as UTF-8 when valid, else in the
// 8-bit code page) or an .htm/.html file into the pane. A name without a folder is taken in
// the program's folder. False for a missing file, and with a message for a file that cannot be
// read, is not text or is too large; the pane is then unchanged.
bool LoadPaneFile(THtmlPane* pane, const QString& fileName);
// Asks for a file name in the Save dialog and writes the pane's HTML source to it, in the 8-bit
// code page or, when the source does not survive it, as FF FE and UTF-16 LE. The file is
// replaced only when the whole source has been written. fileName is the file written, empty
// when nothing was.
void SavePaneFile(THtmlPane* pane, const QString& initialDir, QString& fileName);
// Prints the document once the user has confirmed the Print dialog; whether it was printed.
bool PrintPane(THtmlPane* pane);
// Selects the first occurrence of the text in the document's text and remembers the search;
// a miss forgets it.
bool FindPaneText(THtmlPane* pane, const QString& text, bool wholeWord, bool matchCase);
// The next occurrence of the remembered search after the start of the selection (from the
// cursor when nothing is selected); a miss forgets the search.
bool FindNextPaneText(THtmlPane* pane);
// Replaces the selected text by the text as plain text; the cursor ends after it.
void ReplacePaneSelection(THtmlPane* pane, const QString& text);

// The Save dialog: gets parent, caption, initial folder, filter and default suffix; returns the
// chosen file name, empty when cancelled.
using TPaneSaveDialog =
    std::function<QString(QWidget* parent, const QString& caption, const QString& initialDir,
                          const QString& filter, const QString& defaultSuffix)>;
// The Print dialog: gets the printer to set up and the parent; whether the user confirmed.
using TPanePrintDialog = std::function<bool(QPrinter* printer, QWidget* parent)>;
// An empty function restores the system dialog.
void SetPaneSaveDialog(TPaneSaveDialog dialog);
void SetPanePrintDialog(TPanePrintDialog dialog);

// The types the Save command offers.
inline const QString PaneHtmlFilter = QStringLiteral("HTML files (*.html *.htm)");
inline const QString PaneTextFilter = QStringLiteral("Text files (*.txt)");
// What the Save dialog that offers several types returns: the name (empty when cancelled) and
// the filter the user chose.
struct TPaneSaveChoice
{
    QString FileName;
    QString Filter;
};
// That dialog: gets parent, caption, initial folder, the filters (";;" between them) and the
// default suffix.
using TPaneSaveTypeDialog = std::function<TPaneSaveChoice(
    QWidget* parent, const QString& caption, const QString& initialDir, const QString& filters,
    const QString& defaultSuffix)>;
void SetPaneSaveDialog(TPaneSaveTypeDialog dialog);
// Restores the system dialogs of both kinds.
void SetPaneSaveDialog(std::nullptr_t);

// The Save command: asks for a name and a type (HTML, or text files) in the Save dialog,
// starting in initialDir, and writes the pane as HTML as SavePaneFile does, or its text as
// UTF-8 plain text. The type chosen decides, except that a name ending in ".txt", ".htm" or
// ".html" is written as what it names. A Save dialog that gives only a name takes the type from
// the name. fileName is the file written, empty when nothing was.
void SavePaneFileAs(THtmlPane* pane, const QString& initialDir, QString& fileName);

// Files larger than this are not loaded.
constexpr qint64 MaxPaneFileSize = 16 * 1024 * 1024;
