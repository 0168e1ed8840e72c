#include "frm_Root.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
}

void TPanel::SetSystemColor(QPalette::ColorRole role)
{
    FSystemColor = true;
    FRole = role;
}

void TPanel::SetColor(const QColor& color)
{
    FSystemColor = false;
    FColor = color;
}

QColor TPanel::EffectiveColor() const
{
    return FSystemColor ? palette().color(FRole) : FColor;
}

TfrmRoot::TfrmRoot(QWidget* parent) : QDialog(parent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    setFont(font);
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void TfrmRoot::FormCreate()
{
    FixPanelBackgrounds();
}

void TfrmRoot::FixPanelBackgrounds()
{
    // A panel in any colour but the button face paints that colour itself instead of showing
    // its parent's background. The colour value is compared, not how it looks.
    for (TPanel* panel : findChildren<TPanel*>()) {
        if (panel->IsButtonFaceColor())
            continue;
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, panel->EffectiveColor());
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    }
}

void TfrmRoot::CenterOnScreen()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TfrmRoot::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!FShown) {
        FShown = true;
        CenterOnScreen();
    }
    // A window coming back from the task bar is shown by the window system; only showing it
    // from the program runs the handler.
    if (!event->spontaneous())
        RunReportingErrors([this] { FormShow(); });
}

void TfrmRoot::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RunReportingErrors([this] { FormActivate(); });
}
