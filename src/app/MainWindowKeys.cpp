// The keys of the main window's commands, and the hints that name them.
#include "HtmlPane.h"
#include "PaneOperations.h"
#include "frm_Main.h"

#include <QApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocumentFragment>
#include <QToolButton>

namespace {

const QString TranslateKey = QStringLiteral("Ctrl+Enter");
const QString OpenKey = QStringLiteral("Ctrl+O");
const QString SaveKey = QStringLiteral("Ctrl+S");
const QString PrintKey = QStringLiteral("Ctrl+P");

// "Open" becomes "Open (Ctrl+O)"; a hint that names its key already keeps it once. A hint
// that looks like markup was made to show as the text it is, and stays so.
QString WithKey(const QString& hint, const QString& key)
{
    const QString suffix = QStringLiteral(" (") + key + QLatin1Char(')');
    QString plain =
        Qt::mightBeRichText(hint) ? QTextDocumentFragment::fromHtml(hint).toPlainText() : hint;
    if (plain.isEmpty())
        return key;
    if (!plain.endsWith(suffix))
        plain += suffix;
    return Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal)
                                      : plain;
}

QString WithoutMnemonic(QString caption)
{
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

} // namespace

void TfrmMain::CreateKeys()
{
    auto add = [this](const QKeySequence& keys, void (TfrmMain::*handler)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        Bind(shortcut, &QShortcut::activated, handler);
    };
    // Return and the keypad's Enter alike.
    add(QKeySequence(Qt::CTRL | Qt::Key_Return), &TfrmMain::Translate);
    add(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)),
        &TfrmMain::Translate);
    add(QKeySequence(Qt::CTRL | Qt::Key_O), &TfrmMain::btnOpenClick);
    add(QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmMain::SaveFocusedPane);
    add(QKeySequence(Qt::CTRL | Qt::Key_P), &TfrmMain::PrintFocusedPane);
    ShowKeyHints();
}

void TfrmMain::ShowKeyHints()
{
    btnOpen->setToolTip(WithKey(btnOpen->toolTip(), OpenKey));
    btnSave->setToolTip(WithKey(btnSave->toolTip(), SaveKey));
    btnSave2->setToolTip(WithKey(btnSave2->toolTip(), SaveKey));
    btnPrint->setToolTip(WithKey(btnPrint->toolTip(), PrintKey));
    // Without a hint of its own the button's caption names the command; its designed mnemonic
    // (Alt+T) stays.
    const QString hint = btnTranslate->toolTip();
    btnTranslate->setToolTip(
        WithKey(hint.isEmpty() ? WithoutMnemonic(btnTranslate->text()) : hint, TranslateKey));
}

THtmlPane* TfrmMain::FocusedPane() const
{
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == E1 || E1->isAncestorOf(focus)))
        return E1;
    return e2;
}

void TfrmMain::SaveFocusedPane()
{
    SavePane(FocusedPane());
}

void TfrmMain::PrintFocusedPane()
{
    PrintPane(FocusedPane());
}
