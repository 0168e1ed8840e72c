#include "PaneOperations.h"

#include "CodePage.h"
#include "HtmlWriter.h"
#include "PlainText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

namespace {

const QString Busy = QStringLiteral("BUSY");
const QString Error = QStringLiteral("ERROR");

// Plain text with its line ends (CR LF, CR, LF) as block boundaries.
QString WithParagraphBreaks(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("\r\n"), QString(QChar::ParagraphSeparator));
    result.replace(u'\r', QChar::ParagraphSeparator);
    result.replace(u'\n', QChar::ParagraphSeparator);
    return result;
}

QString DocumentText(const QTextDocument* document)
{
    QString text;
    text.reserve(qsizetype(document->characterCount()) + 2 * qsizetype(document->blockCount()));
    bool first = true;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!first)
            text.append(QLatin1String("\r\n"));
        first = false;
        AppendPlainText(text, block.text(), QLatin1String("\r\n"));
    }
    return text;
}

} // namespace

QString GetPaneText(THtmlPane* pane)
{
    if (!pane->IsReady())
        return Busy;
    try {
        return DocumentText(pane->WorkDocument());
    } catch (...) {
        return Error;
    }
}

void SetPaneText(THtmlPane* pane, const QString& text)
{
    if (!pane->IsReady())
        return;
    try {
        if (DocumentText(pane->WorkDocument()) == text)
            return;
        pane->ForgetSearchText();
        QTextCursor cursor(pane->EditDocument());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        if (QTextList* list = cursor.currentList())
            list->remove(cursor.block());
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setBlockCharFormat(QTextCharFormat());
        cursor.insertText(WithParagraphBreaks(text), QTextCharFormat());
        cursor.endEditBlock();
        pane->DropPaneCursor();
        pane->SetPaneCursor(cursor);
    } catch (...) {
    }
}

QString GetPaneHtml(THtmlPane* pane)
{
    if (!pane->IsReady())
        return Busy;
    try {
        return WriteDocumentHtml(*pane->WorkDocument(), pane->Head(), pane->BaseHref(),
                                 CurrentCodePage());
    } catch (...) {
        return Error;
    }
}

void SetPaneHtml(THtmlPane* pane, const QString& html)
{
    if (!pane->IsReady())
        return;
    try {
        TPreparedHtml prepared = PrepareHtml(html);
        pane->ReplaceDocumentHtml(prepared.html);
        pane->SetHead(std::move(prepared.head), std::move(prepared.baseHref));
    } catch (...) {
    }
}

int BeginPaneUpdate(THtmlPane* pane)
{
    if (pane->RedrawLocks() == 0)
        pane->setUpdatesEnabled(false);
    pane->SetRedrawLocks(pane->RedrawLocks() + 1);
    return pane->RedrawLocks();
}

int EndPaneUpdate(THtmlPane* pane)
{
    if (pane->RedrawLocks() > 0) {
        pane->SetRedrawLocks(pane->RedrawLocks() - 1);
        if (pane->RedrawLocks() == 0) {
            pane->CommitWorkDocument();
            pane->ReleasePaneCursor();
            pane->setUpdatesEnabled(true);
            if (pane->isVisible())
                pane->viewport()->update();
        }
    }
    return pane->RedrawLocks();
}

void SetPaneFontName(THtmlPane* pane, const QString& fontName)
{
    if (!pane->IsReady())
        return;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{fontName});
    pane->CommitWorkDocument(); // the editor's selection is the one it acts on
    pane->ReleasePaneCursor();
    pane->mergeCurrentCharFormat(format);
}

namespace {

// Whether a search can go through the pane's search text: a text that cannot reach over a
// block boundary, found anywhere (whole words need the document's own search).
bool SearchesTextCopy(const THtmlPane::TSearch& search)
{
    if (search.flags & QTextDocument::FindWholeWords)
        return false;
    for (const QChar c : search.text)
        if (c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1))
            return false;
    return true;
}

// The search text of the document, copied afresh unless the copy holds `position` unedited.
const THtmlPane::TSearchText& SearchTextFrom(THtmlPane* pane, QTextDocument* document, int position)
{
    const THtmlPane::TSearchText& known = pane->SearchText();
    if (known.document == document && position - known.shift >= known.edited)
        return known;
    THtmlPane::TSearchText copy;
    copy.document = document;
    copy.text = document->toRawText(); // a character for every document position
    copy.text.replace(QChar::Nbsp, u' ');
    pane->SetSearchText(std::move(copy));
    return pane->SearchText();
}

QTextCursor FindInDocument(THtmlPane* pane, QTextDocument* document, int position)
{
    const THtmlPane::TSearch& search = pane->Search();
    if (!SearchesTextCopy(search))
        return document->find(search.text, position, search.flags);
    const THtmlPane::TSearchText& copy = SearchTextFrom(pane, document, position);
    const int at = int(copy.text.indexOf(search.text, position - copy.shift,
                                         search.flags & QTextDocument::FindCaseSensitively
                                             ? Qt::CaseSensitive
                                             : Qt::CaseInsensitive));
    if (at < 0)
        return {};
    QTextCursor found(document);
    found.setPosition(at + copy.shift);
    found.setPosition(at + copy.shift + int(search.text.size()), QTextCursor::KeepAnchor);
    return found;
}

bool FindFrom(THtmlPane* pane, int position)
{
    const QTextCursor found = FindInDocument(pane, pane->WorkDocument(), position);
    if (found.isNull()) {
        pane->SetSearch({});
        return false;
    }
    pane->SetPaneCursor(found);
    return true;
}

// Keeps the search text up to date after the document's text from `start` to `end` has been
// replaced by `length` characters; forgets it when the change is not behind what it holds.
void ReplacedInSearchText(THtmlPane* pane, int start, int end, int length)
{
    const THtmlPane::TSearchText& copy = pane->SearchText();
    if (copy.document != pane->WorkDocument() || start - copy.shift < copy.edited) {
        pane->ForgetSearchText();
        return;
    }
    pane->MoveSearchText(end - copy.shift, copy.shift + length - (end - start));
}

} // namespace

bool FindPaneText(THtmlPane* pane, const QString& text, bool wholeWord, bool matchCase)
{
    if (!pane->IsReady())
        return false;
    if (text.isEmpty()) {
        pane->SetSearch({});
        return false;
    }
    QTextDocument::FindFlags flags;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    pane->SetSearch({text, flags});
    return FindFrom(pane, 0);
}

bool FindNextPaneText(THtmlPane* pane)
{
    if (pane->Search().text.isEmpty() || !pane->IsReady())
        return false;
    // After a match the search goes on one character after its start; after a replacement,
    // which leaves the cursor behind the new text, it goes on from the cursor, so that an
    // occurrence right after the replaced one is found as well.
    const QTextCursor cursor = pane->PaneCursor();
    const int position = cursor.hasSelection() ? cursor.selectionStart() + 1 : cursor.position();
    return FindFrom(pane, position);
}

void ReplacePaneSelection(THtmlPane* pane, const QString& text)
{
    if (!pane->IsReady())
        return;
    pane->EditDocument(); // under a redraw lock the edit goes to the unlaid copy
    QTextCursor cursor = pane->PaneCursor();
    if (!cursor.hasSelection())
        return;
    const QString selected = cursor.selectedText();
    bool objectsOnly = true;
    for (const QChar c : selected)
        if (c != QChar::ObjectReplacementCharacter)
            objectsOnly = false;
    if (objectsOnly)
        return; // an image or another object is selected, not text
    if (selected == WithParagraphBreaks(text))
        return;
    const QString replacement = WithParagraphBreaks(text);
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // As one edit: a lone insertion also works out the cursor's x position, which lays out the
    // whole paragraph each time.
    pane->KeepingSearchText([&] {
        cursor.beginEditBlock();
        cursor.insertText(replacement);
        cursor.endEditBlock();
    });
    ReplacedInSearchText(pane, start, end, int(replacement.size()));
    pane->SetPaneCursor(cursor);
}
