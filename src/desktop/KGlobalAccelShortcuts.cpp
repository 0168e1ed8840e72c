/*
 * Binds the program's actions through KDE's global shortcut service with plain session-bus calls:
 * Bind registers an action and sets its key asynchronously, then reports Active, Taken, Failed or
 * Off through StateChanged. Key presses reach Pressed through the component's
 * globalShortcutPressed signal and become Activated for the action whose identifier matches.
 */
#include "KGlobalAccelShortcuts.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

QDBusMessage Call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        KGlobalAccelBus::Service, KGlobalAccelBus::Path, KGlobalAccelBus::Interface, method);
    call.setArguments(arguments);
    return call;
}

} // namespace

TKGlobalAccelShortcuts::TKGlobalAccelShortcuts(const QDBusConnection& bus, QObject* parent)
    : TShortcutBackend(parent), FBus(bus)
{
    // The subscription is made when the object is built, so presses are heard before the first
    // Bind; it uses the string-based SLOT form that the bus connection takes.
    FBus.connect(KGlobalAccelBus::Service, KGlobalAccelBus::ComponentPath,
                 KGlobalAccelBus::ComponentInterface, QStringLiteral("globalShortcutPressed"), this,
                 SLOT(Pressed(QString, QString, qlonglong)));
}

QStringList TKGlobalAccelShortcuts::ActionNames(TDesktopAction action)
{
    return {KGlobalAccelBus::Component, ShortcutActionId(action), QStringLiteral("Ravozuv"),
            ShortcutActionName(action)};
}

void TKGlobalAccelShortcuts::Bind(TDesktopAction action, QKeyCombination keys)
{
    const QStringList names = ActionNames(action);
    if (!HasKey(keys)) {
        // unregister takes only the component and action identifiers; Off is reported at once,
        // without waiting for a reply.
        FBus.asyncCall(Call(QStringLiteral("unregister"), {names[0], names[1]}));
        emit StateChanged(action, TShortcutState::Off, QString());
        return;
    }
    // Calls on one connection arrive in order: the action exists before its keys are set.
    FBus.asyncCall(Call(QStringLiteral("doRegister"), {names}));
    // toCombined packs key and modifiers into one int, the form setShortcut takes and returns.
    const int wanted = keys.toCombined();
    const QDBusPendingCall pending =
        FBus.asyncCall(Call(QStringLiteral("setShortcut"),
                            {names, QVariant::fromValue(QList<int>{wanted}),
                             uint(KGlobalAccelBus::SetPresent | KGlobalAccelBus::NoAutoloading)}));
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, action, wanted](QDBusPendingCallWatcher* call) {
                // Deleted later because the watcher is the sender of the signal being handled.
                call->deleteLater();
                const QDBusPendingReply<QList<int>> reply = *call;
                // The reply lists the keys the service actually assigned; failing to find the
                // wanted one means it went to another action.
                if (reply.isError())
                    emit StateChanged(action, TShortcutState::Failed, reply.error().message());
                else if (!reply.value().contains(wanted)) // the service kept it for another
                    emit StateChanged(action, TShortcutState::Taken, QString());
                else
                    emit StateChanged(action, TShortcutState::Active, QString());
            });
}

void TKGlobalAccelShortcuts::Pressed(const QString& component, const QString& actionId, qlonglong)
{
    // Presses of other components are ignored.
    if (component != KGlobalAccelBus::Component)
        return;
    for (TDesktopAction action : ShortcutActions) {
        if (ShortcutActionId(action) == actionId)
            emit Activated(action);
    }
}
