#include "PaneOperations.h"

#include "CodePage.h"
#include "HtmlWriter.h"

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
        const QString blockText = block.text();
        const QChar* data = blockText.constData();
        const qsizetype size = blockText.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = data[i].unicode();
            if (c != QChar::LineSeparator && c != QChar::ParagraphSeparator &&
                c != QChar::ObjectReplacementCharacter && c != 0xFDD0 && c != 0xFDD1)
                continue;
            text.append(data + start, i - start);
            if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                text.append(QLatin1String("\r\n"));
            // images and frame markers are no text
            start = i + 1;
        }
        text.append(data + start, size - start);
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
        pane->DropWorkDocument();
        pane->DropPaneCursor();
        pane->setHtml(prepared.html);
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

bool FindFrom(THtmlPane* pane, int position)
{
    const THtmlPane::TSearch search = pane->Search();
    const QTextCursor found = pane->WorkDocument()->find(search.text, position, search.flags);
    if (found.isNull()) {
        pane->SetSearch({});
        return false;
    }
    pane->SetPaneCursor(found);
    return true;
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
    // As one edit: a lone insertion also works out the cursor's x position, which lays out the
    // whole paragraph each time.
    cursor.beginEditBlock();
    cursor.insertText(WithParagraphBreaks(text));
    cursor.endEditBlock();
    pane->SetPaneCursor(cursor);
}
