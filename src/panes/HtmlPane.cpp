/*
 * A rich-text editor pane that changes how Enter and Ctrl+N behave, loads pictures through
 * LoadRichTextResource and puts its own plain text on the clipboard. While FRedrawLocks is above
 * zero, edits go to a cloned work document inside one open edit block, and the wanted cursor is
 * held. CommitWorkDocument swaps the copy in, and DropWorkDocument discards it. A remembered
 * search text is forgotten when its document changes and whenever a work document is committed or
 * dropped.
 */
#include "HtmlPane.h"

#include "PlainText.h"
#include "RichTextResources.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <memory>

namespace {

bool IsPlainEnter(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsCtrlN(const QKeyEvent* event)
{
    // Ctrl+N counts with or without Shift, but not with Alt.
    return event->key() == Qt::Key_N && (event->modifiers() & Qt::ControlModifier) &&
           !(event->modifiers() & Qt::AltModifier);
}

} // namespace

THtmlPane::THtmlPane(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setReadOnly(false);
    setTabChangesFocus(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

bool THtmlPane::event(QEvent* event)
{
    // Ctrl+N belongs to the pane, so that no shortcut of the window reacts to it.
    if (event->type() == QEvent::ShortcutOverride && IsCtrlN(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key to the pane as a key press, where
        // keyPressEvent swallows it.
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void THtmlPane::keyPressEvent(QKeyEvent* event)
{
    if (IsCtrlN(event)) {
        event->accept();
        return;
    }
    if (IsPlainEnter(event) && !isReadOnly()) {
        QTextCursor cursor = textCursor();
        if (!cursor.currentList()) {
            // A line separator breaks the line without starting a new paragraph; inside a list,
            // QTextEdit's own Enter makes a new item instead.
            cursor.insertText(QString(QChar::LineSeparator));
            setTextCursor(cursor);
            ensureCursorVisible();
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

QVariant THtmlPane::loadResource(int type, const QUrl& name)
{
    // Pictures come only from bounded local files, a relative name from the folder of the
    // opened document; the editor's own loading would read any file without limit.
    return LoadRichTextResource(type, WorkDocument()->baseUrl().resolved(name));
}

void THtmlPane::SetPaneCursor(const QTextCursor& cursor)
{
    if (FRedrawLocks > 0) {
        // While the pane is locked, the cursor is only stored; ReleasePaneCursor sets it later.
        FHeldCursor = cursor;
        return;
    }
    FHeldCursor = QTextCursor();
    setTextCursor(cursor);
}

void THtmlPane::ReleasePaneCursor()
{
    if (FHeldCursor.isNull())
        return;
    const QTextCursor cursor = FHeldCursor;
    // The held cursor is cleared before it is set, so a second release does nothing.
    FHeldCursor = QTextCursor();
    setTextCursor(cursor);
}

QTextDocument* THtmlPane::EditDocument()
{
    if (FRedrawLocks == 0 || FWorkDocument)
        return WorkDocument();
    const QTextCursor live = PaneCursor();
    FWorkDocument = document()->clone(this);
    FWorkDocument->setBaseUrl(document()->baseUrl());
    FWorkEdit = QTextCursor(FWorkDocument);
    FWorkEdit.beginEditBlock();
    QTextCursor copy(FWorkDocument);
    // The clone has the same text, so the live anchor and position mark the same selection in the
    // copy.
    copy.setPosition(live.anchor());
    copy.setPosition(live.position(), QTextCursor::KeepAnchor);
    FHeldCursor = copy;
    return FWorkDocument;
}

void THtmlPane::ReplaceDocumentHtml(const QString& html)
{
    DropWorkDocument();
    FHeldCursor = QTextCursor();
    if (FRedrawLocks == 0) {
        setHtml(html);
        return;
    }
    EditDocument(); // a copy with the editor's settings (font, base, options)
    // The edit block is closed around setHtml and then opened again, and the held cursor moves to
    // the start of the new text.
    FWorkEdit.endEditBlock();
    FWorkDocument->setHtml(html);
    FWorkEdit = QTextCursor(FWorkDocument);
    FWorkEdit.beginEditBlock();
    FHeldCursor = QTextCursor(FWorkDocument);
}

void THtmlPane::CommitWorkDocument()
{
    if (!FWorkDocument)
        return;
    ForgetSearchText();
    FWorkEdit.endEditBlock();
    FWorkEdit = QTextCursor();
    QPointer<QTextDocument> previous = document();
    QTextDocument* next = FWorkDocument;
    FWorkDocument = nullptr;
    setDocument(next);
    // The old document is deleted once control returns to the event loop; the QPointer check skips
    // it if it is already gone.
    if (previous && previous != next)
        previous->deleteLater();
}

void THtmlPane::SetSearchText(TSearchText searchText)
{
    // Any earlier watch is disconnected first, so at most one connection exists.
    ForgetSearchText();
    FSearchText = std::move(searchText);
    if (FSearchText.document)
        FSearchTextWatch =
            connect(FSearchText.document, &QTextDocument::contentsChange, this, [this] {
                // FKeepSearchText lets a change of the document keep the search text.
                if (!FKeepSearchText)
                    ForgetSearchText();
            });
}

void THtmlPane::ForgetSearchText()
{
    disconnect(FSearchTextWatch);
    FSearchText = TSearchText();
}

void THtmlPane::DropWorkDocument()
{
    ForgetSearchText();
    if (!FWorkDocument)
        return;
    FHeldCursor = QTextCursor();
    FWorkEdit = QTextCursor();
    // Discarding the copy throws away every edit made while the pane was locked.
    delete FWorkDocument;
    FWorkDocument = nullptr;
}

QMimeData* THtmlPane::createMimeDataFromSelection() const
{
    // Qt's data are made when first read, plain text included: copy them out, then put the
    // plain text in its place.
    const std::unique_ptr<QMimeData> made(QTextEdit::createMimeDataFromSelection());
    auto* copied = new QMimeData;
    for (const QString& format : made->formats())
        copied->setData(format, made->data(format));
    QString text;
    AppendPlainText(text, textCursor().selection().toRawText(), QLatin1String("\n"));
    // The returned object belongs to the caller, as QTextEdit expects.
    copied->setText(text);
    return copied;
}
