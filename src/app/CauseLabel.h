#pragma once

#include <QLabel>
#include <QPointer>

class QDialog;

// The status bar's panel. A text too long for it ends in "…"; a failure's cause and remedy
// show there, its tool-tip holds them with the technical detail, and a click opens a small box
// with the whole text and a Copy button.
class TCauseLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TCauseLabel(QWidget* parent = nullptr);

    // A plain notice: no tool-tip, nothing to open.
    void ShowNotice(const QString& text);
    // A failure: the cause and remedy in the panel, and the technical detail besides.
    void ShowCause(const QString& causeAndRemedy, const QString& technical);
    // The box's caption and buttons in the window's language.
    void SetBoxTexts(const QString& title, const QString& copy, const QString& close);

    // What the panel shows: the text, cut to the panel's width with "…".
    QString ElidedText() const;
    // The whole text the box shows; empty without a failure.
    QString WholeText() const { return FWholeText; }
    // The box, once a click opened it (for tests and for closing it).
    QDialog* Box() const { return FBox; }
    void OpenBox();

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString FWholeText;
    QString FTitle = QStringLiteral("What went wrong");
    QString FCopy = QStringLiteral("&Copy");
    QString FClose = QStringLiteral("Close");
    QPointer<QDialog> FBox;
};
