/*
 * Sends message texts either to an installed handler or to a modal box over the active window.
 * Error texts are first stripped of control characters and given a final stop. RunReportingErrors
 * turns any exception into such an error report and returns false.
 */
#include "ErrorReport.h"

#include "TranslationText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {
TMessageHandler& Handler()
{
    static TMessageHandler handler;
    return handler;
}

void ShowBox(QMessageBox::Icon icon, const QString& text)
{
    // QPointer becomes null if the focused widget is deleted while the box runs, so focus is
    // restored only to a widget that still exists.
    QPointer<QWidget> focus = QApplication::focusWidget();
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText); // file names and error texts are never markup
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (focus) {
        focus->activateWindow();
        focus->setFocus();
    }
}

void Deliver(TMessageKind kind, const QString& text)
{
    if (Handler()) {
        Handler()(kind, text);
        return;
    }
    ShowBox(kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, text);
}
} // namespace

QString ApplicationTitle()
{
    return QStringLiteral("Ravozuv");
}

QString WithFinalStop(const QString& text)
{
    // "Disk full" ends in 'l', which comes after '.', so it becomes "Disk full."; "Failed!" and
    // "(x)" keep their text, since '!' and ')' come before '.'.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void SetMessageHandler(TMessageHandler handler)
{
    Handler() = std::move(handler);
}

void ShowErrorReport(const QString& text)
{
    // A widget holding the mouse grab would otherwise keep receiving the mouse while the box is
    // up.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    Deliver(TMessageKind::Error, WithFinalStop(WithoutControlCharacters(text)));
}

void ShowPlainMessage(const QString& text)
{
    Deliver(TMessageKind::Plain, WithoutControlCharacters(text));
}

bool RunReportingErrors(const std::function<void()>& handling)
{
    try {
        handling();
        return true;
    } catch (const std::exception& error) {
        ShowErrorReport(ErrorMessageText(error));
    } catch (...) {
        // Thrown values that are not std::exception carry no text, so a fixed one stands in.
        ShowErrorReport(QStringLiteral("Unexpected error"));
    }
    return false;
}
