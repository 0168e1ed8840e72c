/*
 * Runs the program's side of the session bus: SessionBus picks a bus without ever starting one,
 * TDesktopService exports its scriptable slots and claims the service name for the first running
 * program, and HandOverRequest lets a later start pass its request to that owner. The service's
 * slots only queue the matching TDesktopActions signal, so the caller on the bus has its reply
 * before any window work begins. A second start first asks the bus daemon whether the name has an
 * owner, then sends the method for its request kind.
 */
#include "DesktopService.h"

#include "DesktopActions.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

QDBusConnection DesktopBus::SessionBus()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        // libdbus would try the user's bus socket, then start a bus through X11: only the
        // socket is welcome.
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // An unset runtime folder, or one without a "bus" entry, gives a handle under a name this
        // code never connects, so isConnected is false and callers act as if there were no bus.
        if (runtime.isEmpty() || !QFileInfo(QDir(runtime).filePath(QStringLiteral("bus"))).exists())
            return QDBusConnection(QStringLiteral("ravozuv-no-bus"));
    }
    return QDBusConnection::sessionBus();
}

// FBus starts as that unconnected handle, so the destructor and Register have a value to work with
// before any bus is given.
TDesktopService::TDesktopService(TDesktopActions& actions, QObject* parent)
    : QObject(parent), FActions(actions), FBus(QStringLiteral("ravozuv-no-bus"))
{}

TDesktopService::~TDesktopService()
{
    // Only what a successful Register set up is withdrawn; a failed or never-run Register leaves
    // nothing on the bus.
    if (!FRegistered)
        return;
    FBus.unregisterObject(DesktopBus::ObjectPath);
    FBus.unregisterService(DesktopBus::ServiceName);
}

bool TDesktopService::Register(const QDBusConnection& bus)
{
    // Returns the current registration: true when a bus was already claimed, false for an
    // unconnected bus before any success.
    if (!bus.isConnected() || FRegistered)
        return FRegistered;
    FBus = bus;
    // ExportScriptableSlots exports only the Q_SCRIPTABLE slots, so the four methods are all the
    // bus sees.
    if (!FBus.registerObject(DesktopBus::ObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    // DontQueueService makes a second program fail at once instead of waiting in line for the
    // name, and DontAllowReplacement keeps later starts from taking it over.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        FBus.interface()->registerService(DesktopBus::ServiceName,
                                          QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    // The object is withdrawn again so a program that did not get the name answers no methods at
    // this path.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        FBus.unregisterObject(DesktopBus::ObjectPath);
        return false;
    }
    FRegistered = true;
    return true;
}

void TDesktopService::Later(void (TDesktopActions::*signal)())
{
    // Queued, so the caller on the bus has its answer before the action runs.
    QMetaObject::invokeMethod(&FActions, signal, Qt::QueuedConnection);
}

void TDesktopService::Show()
{
    Later(&TDesktopActions::ShowRequested);
}

void TDesktopService::TranslateSelection()
{
    Later(&TDesktopActions::TranslateSelectionRequested);
}

void TDesktopService::TranslateClipboard()
{
    Later(&TDesktopActions::TranslateClipboardRequested);
}

void TDesktopService::TranslateText(const QString& text)
{
    // This signal carries an argument, so a zero-delay timer with a lambda that holds its own copy
    // of the text queues it instead; with FActions as the context, the call is dropped if FActions
    // is gone first.
    QTimer::singleShot(0, &FActions, [this, text] { emit FActions.TranslateTextRequested(text); });
}

namespace {

QDBusMessage MethodCallOf(const TProgramRequest& request)
{
    // None and Show both send "Show" with no arguments, so a plain start raises the running
    // window; only TranslateText carries an argument, the text.
    QString method = QStringLiteral("Show");
    QVariantList arguments;
    switch (request.Kind) {
    case TProgramRequestKind::None:
    case TProgramRequestKind::Show:
        break;
    case TProgramRequestKind::TranslateSelection:
        method = QStringLiteral("TranslateSelection");
        break;
    case TProgramRequestKind::TranslateClipboard:
        method = QStringLiteral("TranslateClipboard");
        break;
    case TProgramRequestKind::TranslateText:
        method = QStringLiteral("TranslateText");
        arguments << request.Text;
        break;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        DesktopBus::ServiceName, DesktopBus::ObjectPath, DesktopBus::Interface, method);
    call.setArguments(arguments);
    return call;
}

// Whether a program owns the name, asked of the bus daemon with a plain message: any thread may
// send one, unlike the connection's interface object, which belongs to the bus's own thread.
bool NameHasOwner(const QDBusConnection& bus, int timeoutMs)
{
    QDBusMessage question = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    question << DesktopBus::ServiceName;
    // A timeout or error reply is not a ReplyMessage, so the name then reads as unowned.
    const QDBusMessage reply = bus.call(question, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().toBool();
}

} // namespace

THandOver HandOverRequest(const QDBusConnection& bus, const TProgramRequest& request, int timeoutMs)
{
    // Without a bus or an owner the request itself is never sent.
    if (!bus.isConnected() || !NameHasOwner(bus, timeoutMs))
        return THandOver::NoRunningProgram;
    const QDBusMessage reply = bus.call(MethodCallOf(request), QDBus::Block, timeoutMs);
    // Any reply, whatever it holds, means the running program accepted the call.
    if (reply.type() == QDBusMessage::ReplyMessage)
        return THandOver::HandedOver;
    // The owner left between the question and the call.
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return THandOver::NoRunningProgram;
    // Timeouts and any other error: an owner exists but gave no usable answer.
    return THandOver::Unanswered;
}
