/*
 * Binds global shortcuts through the desktop portal's GlobalShortcuts interface over D-Bus. Bind
 * stores or drops an action's keys in FKeys and plans one Rebind for the next event-loop turn.
 * Rebind closes any old session and calls CreateSession. That Response reaches SessionCreated,
 * which calls BindShortcuts, and that Response reaches ShortcutsBound, which reports each action's
 * state. ListenForResponse must run before each portal call, because it computes the Request path
 * and subscribes to it. Only the latest request is listened to, and ShortcutActivated drops
 * activations from any session but FSession.
 */
#include "PortalShortcuts.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <algorithm>

// Drops a leading colon from the unique bus name and turns dots into underscores. For example,
// ':1.42' with token 't3' gives .../request/1_42/t3.
QString PortalBus::RequestPath(const QString& uniqueName, const QString& token)
{
    QString sender = uniqueName.startsWith(QLatin1Char(':')) ? uniqueName.mid(1) : uniqueName;
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') +
           token;
}

// Writes the struct as a D-Bus structure of a string and a variant map. It uses the same field
// order that operator>> reads back.
QDBusArgument& operator<<(QDBusArgument& argument, const TPortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.Id << shortcut.Properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TPortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.Id >> shortcut.Properties;
    argument.endStructure();
    return argument;
}

namespace {

// Only builds a method call on the portal's main object and interface; the caller sends it.
QDBusMessage PortalCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(PortalBus::Service, PortalBus::Path,
                                                       PortalBus::Interface, method);
    call.setArguments(arguments);
    return call;
}

} // namespace

// Both meta types are registered before any call, so the shortcut list can be marshalled and the
// answer can be read with qdbus_cast. The Activated subscription is made once for the object's
// life and is not tied to a session.
TPortalShortcuts::TPortalShortcuts(const QDBusConnection& bus, QObject* parent)
    : TShortcutBackend(parent), FBus(bus)
{
    qDBusRegisterMetaType<TPortalShortcut>();
    qDBusRegisterMetaType<QList<TPortalShortcut>>();
    FBus.connect(PortalBus::Service, PortalBus::Path, PortalBus::Interface,
                 QStringLiteral("Activated"), this,
                 SLOT(ShortcutActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

// Modifiers come in a fixed order (Control, Alt, Shift, Meta) and then the key's symbol name. For
// example, Ctrl+Shift+E gives "CTRL+SHIFT+e". A key without a symbol name leaves an empty last
// part, as in "CTRL+".
QString TPortalShortcuts::TriggerOf(QKeyCombination keys)
{
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    parts << KeySymbolName(keys.key());
    return parts.join(QLatin1Char('+'));
}

// A combination without a key removes the action and reports Off at once. Other states are
// reported only after the portal answers.
void TPortalShortcuts::Bind(TDesktopAction action, QKeyCombination keys)
{
    if (HasKey(keys))
        FKeys.insert(action, keys);
    else
        FKeys.remove(action);
    if (!HasKey(keys))
        emit StateChanged(action, TShortcutState::Off, QString());
    // The portal binds a session's shortcuts together: changes made at once go in one session.
    if (!FRebindPlanned) {
        FRebindPlanned = true;
        // The zero-delay timer runs Rebind after the current event handling, once all pending
        // Binds have been stored.
        QTimer::singleShot(0, this, &TPortalShortcuts::Rebind);
    }
}

// Actions come out in FKeys' key order, and each one carries its id, English description and
// preferred trigger.
QList<TPortalShortcut> TPortalShortcuts::Shortcuts() const
{
    QList<TPortalShortcut> shortcuts;
    for (auto it = FKeys.cbegin(); it != FKeys.cend(); ++it) {
        shortcuts.append({ShortcutActionId(it.key()),
                          {{QStringLiteral("description"), ShortcutActionName(it.key())},
                           {QStringLiteral("preferred_trigger"), TriggerOf(it.value())}}});
    }
    return shortcuts;
}

QString TPortalShortcuts::ListenForResponse(const char* slot)
{
    // Disconnecting the previous Request means a late answer to a superseded call no longer
    // reaches a slot.
    if (!FRequest.isEmpty())
        FBus.disconnect(PortalBus::Service, FRequest, PortalBus::RequestInterface,
                        QStringLiteral("Response"), this, nullptr);
    // The counter advances on every call, so each request gets a new token and path. The path is
    // subscribed to before the call goes out, so its answer cannot be missed.
    const QString token = QStringLiteral("ravozuv%1").arg(++FTokens);
    FRequest = PortalBus::RequestPath(FBus.baseService(), token);
    FBus.connect(PortalBus::Service, FRequest, PortalBus::RequestInterface,
                 QStringLiteral("Response"), this, slot);
    return token;
}

void TPortalShortcuts::ReportAll(TShortcutState state, const QString& detail)
{
    for (auto it = FKeys.cbegin(); it != FKeys.cend(); ++it)
        emit StateChanged(it.key(), state, detail);
}

void TPortalShortcuts::Rebind()
{
    FRebindPlanned = false;
    if (!FSession.isEmpty()) { // a session's shortcuts are bound once: a change takes a new one
        FBus.asyncCall(QDBusMessage::createMethodCall(
            PortalBus::Service, FSession, PortalBus::SessionInterface, QStringLiteral("Close")));
        FSession.clear();
    }
    // With no keys left, no new session is made; the old one is already closed above.
    if (FKeys.isEmpty())
        return;
    // The session token reuses the counter value that ListenForResponse just advanced.
    const QString token = ListenForResponse(SLOT(SessionCreated(uint, QVariantMap)));
    // KDE Plasma reads the shortcuts from the session's options already.
    const QVariantMap options{
        {QStringLiteral("handle_token"), token},
        {QStringLiteral("session_handle_token"), QStringLiteral("ravozuv%1").arg(FTokens)},
        {QStringLiteral("shortcuts"), QVariant::fromValue(Shortcuts())}};
    // A successful reply only means the request was accepted, because the result arrives through
    // Response. Only an error reply is handled here, and it marks every action Unsupported.
    const QDBusPendingCall pending =
        FBus.asyncCall(PortalCall(QStringLiteral("CreateSession"), {options}));
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                // deleteLater is used because the watcher is still inside its own finished signal.
                call->deleteLater();
                if (call->isError()) // no portal, or one without global shortcuts
                    ReportAll(TShortcutState::Unsupported, call->error().message());
            });
}

void TPortalShortcuts::SessionCreated(uint response, const QVariantMap& results)
{
    // A string by the interface's description; some portals send an object path.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    FSession = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                    : handle.toString();
    // A nonzero response, or an answer without a session handle, fails every action and makes no
    // BindShortcuts call.
    if (response != 0 || FSession.isEmpty()) {
        ReportAll(TShortcutState::Failed, QStringLiteral("the portal refused the session"));
        return;
    }
    const QString token = ListenForResponse(SLOT(ShortcutsBound(uint, QVariantMap)));
    // Binds the same list the session was created with. FSession goes as an object path, and the
    // empty string is the parent window identifier.
    FBus.asyncCall(PortalCall(QStringLiteral("BindShortcuts"),
                              {QVariant::fromValue(QDBusObjectPath(FSession)),
                               QVariant::fromValue(Shortcuts()), QString(),
                               QVariantMap{{QStringLiteral("handle_token"), token}}}));
}

void TPortalShortcuts::ShortcutsBound(uint response, const QVariantMap& results)
{
    if (response != 0) {
        // Response 1 is reported as "cancelled"; any other nonzero value is reported as "refused".
        ReportAll(TShortcutState::Failed,
                  response == 1 ? QStringLiteral("cancelled") : QStringLiteral("refused"));
        return;
    }
    const auto bound =
        qdbus_cast<QList<TPortalShortcut>>(results.value(QStringLiteral("shortcuts")));
    // Each action now in FKeys is looked up by id in the portal's answer. A missing action is
    // Failed; a found one is Active with the portal's own description of the trigger it chose.
    for (auto it = FKeys.cbegin(); it != FKeys.cend(); ++it) {
        const QString id = ShortcutActionId(it.key());
        const auto found =
            std::find_if(bound.cbegin(), bound.cend(),
                         [&](const TPortalShortcut& shortcut) { return shortcut.Id == id; });
        if (found == bound.cend())
            emit StateChanged(it.key(), TShortcutState::Failed, QStringLiteral("not bound"));
        else
            emit StateChanged(
                it.key(), TShortcutState::Active,
                found->Properties.value(QStringLiteral("trigger_description")).toString());
    }
}

void TPortalShortcuts::ShortcutActivated(const QDBusObjectPath& session, const QString& id,
                                         qulonglong, const QVariantMap&)
{
    // Activations from an older session, or from another session, are ignored by comparing object
    // paths.
    if (session.path() != FSession)
        return;
    for (TDesktopAction action : ShortcutActions) {
        if (ShortcutActionId(action) == id)
            emit Activated(action);
    }
}
