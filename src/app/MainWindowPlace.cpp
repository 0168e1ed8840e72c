// The main window's size and place: the controls follow the window as it is resized, and the
// settings file keeps where it was.
#include "CauseLabel.h"
#include "HtmlPane.h"
#include "Params.h"
#include "WindowLayout.h"
#include "WindowPlacement.h"
#include "frm_Main.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

void TfrmMain::CreateLayout()
{
    FLayout = std::make_unique<TWindowLayout>(DesignedSize);
    FLayout->Add(E1, TFollow::SourcePane);
    FLayout->Add(e2, TFollow::ResultPane);
    for (QWidget* button : {btnOpen, btnClear, btnSave, btnCopy, btnPaste})
        FLayout->Add(button, TFollow::Right);
    for (QWidget* button : {btnSwap, btnClear2, btnSave2, btnCopy2, btnPaste2, btnPrint})
        FLayout->Add(button, TFollow::ResultSide);
    for (QWidget* label : {labTo, labToLang, ImgLoad})
        FLayout->Add(label, TFollow::RowOnly);
    FLayout->Add(rgDirection, TFollow::Bottom);
    FLayout->Add(btnHelp, TFollow::Bottom);
    FLayout->Add(btnTranslate, TFollow::BottomRight);
    FLayout->Add(Bar, TFollow::BottomWide);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    TfrmRoot::resizeEvent(event);
    if (FLayout)
        FLayout->Apply(event->size());
}

void TfrmMain::showEvent(QShowEvent* event)
{
    TfrmRoot::showEvent(event); // centres the window at its first show
    if (!FPlaced) {
        FPlaced = true;
        PlaceWindow();
    }
}

namespace {

// The frame around the window; before the window system has framed it, a title bar's height
// is reserved above it.
QMargins FrameMargins(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    if (frame != inside)
        return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                        frame.right() - inside.right(), frame.bottom() - inside.bottom());
    return QMargins(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

// The available areas of the screens, the window's own (or the primary) first.
QList<QRect> AvailableAreas(QScreen* own)
{
    QList<QRect> areas;
    if (!own)
        own = QGuiApplication::primaryScreen();
    if (own)
        areas.append(own->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != own)
            areas.append(screen->availableGeometry());
    }
    return areas;
}

} // namespace

void TfrmMain::PlaceWindow()
{
    const TStoredPlacement stored = ReadStoredPlacement(IniFileName);
    const TWindowFit fit = FitWindow(stored.Stored ? stored.Geometry : QRect(), DesignedSize,
                                     FrameMargins(*this), AvailableAreas(screen()));
    setMinimumSize(fit.Minimum);
    resize(fit.Size);
    move(fit.FramePos);
    FPlacedAs = {true, QRect(fit.FramePos, fit.Size), stored.Stored && stored.Maximized};
    if (FPlacedAs.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmMain::KeepPlacement()
{
    if (!FPlaced || IniFileName.isEmpty())
        return;
    TStoredPlacement now{true, QRect(pos(), size()), isMaximized()};
    if (now.Maximized || isMinimized()) {
        // The place it comes back to from the maximised (or minimised) state.
        const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
        now.Geometry = QRect(normalGeometry().topLeft() - frameOffset, normalGeometry().size());
        if (!now.Geometry.isValid())
            now.Geometry = FPlacedAs.Geometry;
    }
    if (now == FPlacedAs)
        return;
    try {
        WriteStoredPlacement(IniFileName, now);
        FPlacedAs = now;
    } catch (const std::exception&) {
        // A settings file that cannot be written keeps the old place; the user's settings
        // are not at stake, so the close is not held up by a message.
    }
}
