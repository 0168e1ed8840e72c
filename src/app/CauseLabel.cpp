/*
 * A status-bar label that paints its text cut to its width. For a failure it keeps the whole text,
 * cause and remedy plus technical detail, for a tool-tip and for a box that a left click opens.
 * ShowNotice and ShowCause both replace the text and close any open box, so the box never shows a
 * text the panel has dropped. FBox is a guarded pointer: the box deletes itself on close, and the
 * pointer then reads null.
 */
#include "CauseLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TCauseLabel::TCauseLabel(QWidget* parent) : QLabel(parent)
{
    // Plain text, so markup inside a server's detail shows literally instead of being rendered.
    setTextFormat(Qt::PlainText);
}

void TCauseLabel::ShowNotice(const QString& text)
{
    // Clearing the whole text is what keeps a click on a notice from opening the box.
    FWholeText.clear();
    setText(text);
    setToolTip(QString());
    unsetCursor();
    if (FBox)
        FBox->close();
}

void TCauseLabel::ShowCause(const QString& causeAndRemedy, const QString& technical)
{
    FWholeText = causeAndRemedy;
    // Two line breaks set the detail apart; with no detail the whole text is just the cause and
    // remedy.
    if (!technical.isEmpty())
        FWholeText += QStringLiteral("\n\n") + technical;
    setText(causeAndRemedy);
    // Shown as it stands: the detail comes from the server and is no markup of ours.
    setToolTip(QStringLiteral("<p style=\"white-space:pre-wrap\">") +
               causeAndRemedy.toHtmlEscaped() +
               QStringLiteral("</p><p style=\"white-space:pre-wrap\">") +
               technical.toHtmlEscaped() + QStringLiteral("</p>"));
    setCursor(Qt::PointingHandCursor);
    if (FBox)
        FBox->close();
}

void TCauseLabel::SetBoxTexts(const QString& title, const QString& copy, const QString& close)
{
    FTitle = title;
    FCopy = copy;
    FClose = close;
}

QString TCauseLabel::ElidedText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TCauseLabel::minimumSizeHint() const
{
    // However long the text, the panel never widens the window.
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize TCauseLabel::sizeHint() const
{
    return QSize(0, QLabel::sizeHint().height());
}

void TCauseLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // It draws the elided text itself instead of QLabel's own painting, so a text wider than the
    // panel shows as its start and an ellipsis.
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          ElidedText(), foregroundRole());
}

void TCauseLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, and only a left release with a stored failure opens the box.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !FWholeText.isEmpty())
        OpenBox();
}

void TCauseLabel::OpenBox()
{
    if (FWholeText.isEmpty())
        return;
    // Only one box exists at a time: an open one closes, and so deletes itself, before the new one
    // is built.
    if (FBox)
        FBox->close();
    // Not modal: the window stays usable while the box is open.
    auto* box = new QDialog(window());
    box->setObjectName(QStringLiteral("CauseBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(FTitle);
    auto* text = new QPlainTextEdit(FWholeText, box);
    text->setObjectName(QStringLiteral("CauseText"));
    text->setReadOnly(true);
    auto* copy = new QPushButton(FCopy, box);
    copy->setObjectName(QStringLiteral("CauseCopy"));
    auto* close = new QPushButton(FClose, box);
    close->setObjectName(QStringLiteral("CauseClose"));
    close->setDefault(true);
    // The lambda captures a copy rather than reading FWholeText later, so Copy gives exactly the
    // text the box shows.
    const QString whole = FWholeText;
    connect(copy, &QPushButton::clicked, box,
            [whole] { QApplication::clipboard()->setText(whole); });
    connect(close, &QPushButton::clicked, box, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(box);
    column->addWidget(text);
    column->addLayout(buttons);
    box->resize(420, 200);
    // FBox is set before show, so Box() returns the box as soon as this returns.
    FBox = box;
    box->show();
}
