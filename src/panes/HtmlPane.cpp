#include "HtmlPane.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace {

bool IsPlainEnter(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsCtrlN(const QKeyEvent* event)
{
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
            cursor.insertText(QString(QChar::LineSeparator));
            setTextCursor(cursor);
            ensureCursorVisible();
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}
