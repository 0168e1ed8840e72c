/*
 * While a TInputDeferral lives, an application-wide event filter holds back input from the window
 * system that is addressed to windows, keeping a copy of each event in FHeld; on destruction the
 * filter is removed and the copies are posted back in the order they arrived.
 */
#include "InputDeferral.h"

#include <QCoreApplication>
#include <QEvent>

TInputDeferral::TInputDeferral()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TInputDeferral::~TInputDeferral()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // Entries whose receiver tests null are dropped rather than posted.
    for (auto& [receiver, event] : FHeld) {
        if (receiver)
            QCoreApplication::postEvent(receiver, event.release());
    }
}

bool TInputDeferral::IsDeferredInput(const QEvent* event)
{
    // Only spontaneous events, those from the window system, are held; events the program sends
    // itself pass through.
    if (!event->spontaneous())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

bool TInputDeferral::eventFilter(QObject* receiver, QEvent* event)
{
    // Input goes first to the window, which hands it to its widgets: held at the window, it
    // reaches no widget.
    if (!receiver->isWindowType() || !IsDeferredInput(event))
        return false;
    // The original stays with Qt's dispatch, so a clone is kept, and returning true stops the
    // original here.
    FHeld.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
    return true;
}
