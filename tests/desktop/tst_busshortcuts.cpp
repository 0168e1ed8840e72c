// Global shortcuts through KDE's kglobalaccel and the desktop portal, against fakes of both on
// the test's private session bus: the calls' shapes, the answers and the key presses.
#include "DesktopActions.h"
#include "DesktopService.h"
#include "GlobalShortcuts.h"
#include "KGlobalAccelShortcuts.h"
#include "PortalShortcuts.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// A second connection to the test's bus, owning a service name, as another program would.
QDBusConnection FakeConnection(const QString& connectionName, const QString& serviceName)
{
    // A named connection is a second, independent connection to the same session bus, with its own
    // unique name, so the fake's traffic comes from a sender other than the test's own. Each test
    // passes a different connection name so it never gets a connection an earlier test left
    // behind.
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
    // Owning the well-known service name makes calls addressed to that service arrive on this
    // connection.
    bus.registerService(serviceName);
    return bus;
}

void Disconnect(const QString& connectionName)
{
    // Dropping the connection also lets go of the service name it owned, so the next test's fake
    // can claim it.
    QDBusConnection::disconnectFromBus(connectionName);
}

} // namespace

// KDE's org.kde.kglobalaccel, as far as the program uses it.
class TFakeKGlobalAccel : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KGlobalAccel")
public:
    // Each actionId passed to doRegister, in the order of the calls.
    QList<QStringList> Registered;
    // The arguments of each setShortcut call as received: action id, combined key codes and flags.
    QList<std::tuple<QStringList, QList<int>, uint>> Set;
    QStringList Unregistered;
    // When true, setShortcut grants no keys, which the program is expected to report as Taken.
    bool HeldElsewhere = false;

public slots:
    Q_SCRIPTABLE void doRegister(const QStringList& actionId) { Registered << actionId; }
    Q_SCRIPTABLE QList<int> setShortcut(const QStringList& actionId, const QList<int>& keys,
                                        uint flags)
    {
        Set.append({actionId, keys, flags});
        // The answer is the list of keys granted: the keys asked for, or an empty list when held
        // elsewhere.
        return HeldElsewhere ? QList<int>() : keys;
    }
    Q_SCRIPTABLE bool unregister(const QString& component, const QString& action)
    {
        // Recorded as component/action, for example ravozuv/translate-clipboard.
        Unregistered << component + QLatin1Char('/') + action;
        return true;
    }
};

// The portal's org.freedesktop.portal.GlobalShortcuts: answers each call on the Request object
// the caller computed.
class TFakePortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
public:
    // Signals the fake sends go out on its own connection, so they come from the portal's service
    // and not from the program.
    explicit TFakePortal(const QDBusConnection& bus) : FBus(bus) {}
    QVariantMap SessionOptions;
    QString CallerName;
    QString SessionPath;
    QList<TPortalShortcut> Bound;
    QVariantMap BindOptions;

public slots:
    Q_SCRIPTABLE QDBusObjectPath CreateSession(const QVariantMap& options)
    {
        SessionOptions = options;
        // message() comes from QDBusContext and is the incoming call; its service() is the
        // caller's unique name, which the session and request paths are built from.
        CallerName = message().service();
        // Worked example: a caller named :1.42 becomes 1_42 (leading colon dropped, dots turned
        // into underscores).
        QString sender = CallerName.mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        // With that caller and a session_handle_token of abc, the path is
        // /org/freedesktop/portal/desktop/session/1_42/abc.
        SessionPath = QStringLiteral("/org/freedesktop/portal/desktop/session/") + sender +
                      QLatin1Char('/') +
                      options.value(QStringLiteral("session_handle_token")).toString();
        return Respond(options, {{QStringLiteral("session_handle"), SessionPath}});
    }
    Q_SCRIPTABLE QDBusObjectPath BindShortcuts(const QDBusObjectPath& session,
                                               const QList<TPortalShortcut>& shortcuts,
                                               const QString&, const QVariantMap& options)
    {
        // Only the session CreateSession made is accepted; any other path gets an empty object
        // path and no Response.
        if (session.path() != SessionPath)
            return {};
        Bound = shortcuts;
        BindOptions = options;
        // The answer echoes the shortcuts with trigger_description set to Press plus the preferred
        // trigger, for example Press CTRL+ALT+e, which the program then shows through Detail.
        QList<TPortalShortcut> answer = shortcuts;
        for (TPortalShortcut& shortcut : answer)
            shortcut.Properties.insert(
                QStringLiteral("trigger_description"),
                QStringLiteral("Press ") +
                    shortcut.Properties.value(QStringLiteral("preferred_trigger")).toString());
        return Respond(options, {{QStringLiteral("shortcuts"), QVariant::fromValue(answer)}});
    }

public:
    // Emits Activated the way a key press would: the session path, the shortcut id, a timestamp
    // and empty options.
    void Press(const QString& id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(PortalBus::Path, PortalBus::Interface,
                                                         QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(SessionPath)) << id << qulonglong(1)
               << QVariantMap();
        FBus.send(signal);
    }

private:
    // Returns the Request path computed from the caller and the call's handle_token, then sends
    // Response on that path.
    QDBusObjectPath Respond(const QVariantMap& options, const QVariantMap& results)
    {
        const QString path = PortalBus::RequestPath(
            CallerName, options.value(QStringLiteral("handle_token")).toString());
        // Deferring to the event loop lets the method's reply go out before the Response signal.
        QTimer::singleShot(0, this, [this, path, results] {
            QDBusMessage response = QDBusMessage::createSignal(path, PortalBus::RequestInterface,
                                                               QStringLiteral("Response"));
            // Response code 0 means the request succeeded.
            response << uint(0) << results;
            FBus.send(response);
        });
        return QDBusObjectPath(path);
    }
    QDBusConnection FBus;
};

class tst_BusShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void methodForTheDesktop_data();
    void methodForTheDesktop();
    void kglobalaccelRegistersAndSetsTheKeys();
    void kglobalaccelReportsAKeyHeldElsewhere();
    void portalCreatesASessionAndBindsTheShortcuts();
    void noPortalMeansUnsupported();
};

// Registering the marshalling lets QVariant and D-Bus messages carry portal shortcuts, both in the
// fake's slots and in the program's calls. Without a session bus connection the whole run stops
// here.
void tst_BusShortcuts::initTestCase()
{
    qDBusRegisterMetaType<TPortalShortcut>();
    qDBusRegisterMetaType<QList<TPortalShortcut>>();
    QVERIFY2(DesktopBus::SessionBus().isConnected(), "the test runs with a private session bus");
}

// Each row maps platform plugin, session type, kglobalaccel present and portal present to the
// expected method. kglobalaccel wins on either session type. A Wayland session needs the portal
// even under xcb. offscreen gives None even with a portal.
void tst_BusShortcuts::methodForTheDesktop_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("kde");
    QTest::addColumn<bool>("portal");
    QTest::addColumn<int>("method");
    QTest::newRow("Plasma on X11") << "xcb"
                                   << "x11" << true << true << int(TShortcutMethod::KGlobalAccel);
    QTest::newRow("Plasma on Wayland")
        << "wayland"
        << "wayland" << true << true << int(TShortcutMethod::KGlobalAccel);
    QTest::newRow("X11") << "xcb"
                         << "x11" << false << true << int(TShortcutMethod::X11);
    QTest::newRow("X11, no session type") << "xcb"
                                          << "" << false << false << int(TShortcutMethod::X11);
    QTest::newRow("Wayland with a portal")
        << "wayland"
        << "wayland" << false << true << int(TShortcutMethod::Portal);
    QTest::newRow("XWayland with a portal")
        << "xcb"
        << "wayland" << false << true << int(TShortcutMethod::Portal);
    QTest::newRow("Wayland, no portal")
        << "wayland"
        << "wayland" << false << false << int(TShortcutMethod::None);
    QTest::newRow("XWayland, no portal")
        << "xcb"
        << "wayland" << false << false << int(TShortcutMethod::None);
    QTest::newRow("offscreen") << "offscreen"
                               << "" << false << true << int(TShortcutMethod::None);
}

void tst_BusShortcuts::methodForTheDesktop()
{
    QFETCH(QString, platform);
    QFETCH(QString, session);
    QFETCH(bool, kde);
    QFETCH(bool, portal);
    QFETCH(int, method);
    // The braces fill the detection struct in column order: platform, session, kde, portal.
    QCOMPARE(int(ChooseShortcutMethod({platform, session, kde, portal})), method);
}

void tst_BusShortcuts::kglobalaccelRegistersAndSetsTheKeys()
{
    const QString name = QStringLiteral("fake-kglobalaccel");
    // The fake is on the bus before TGlobalShortcuts is built, so the constructor can find
    // kglobalaccel and choose it.
    QDBusConnection kde = FakeConnection(name, KGlobalAccelBus::Service);
    TFakeKGlobalAccel fake;
    QVERIFY(
        kde.registerObject(KGlobalAccelBus::Path, &fake, QDBusConnection::ExportScriptableSlots));
    {
        // The inner scope destroys the shortcuts, and anything they unregister, before the fake's
        // connection is dropped.
        TDesktopActions actions;
        TGlobalShortcuts shortcuts(actions, DesktopBus::SessionBus());
        QCOMPARE(shortcuts.Method(), TShortcutMethod::KGlobalAccel);
        QSignalSpy fired(&actions, &TDesktopActions::TranslateClipboardRequested);
        shortcuts.Apply(TDesktopAction::TranslateClipboard, QStringLiteral("Ctrl+Alt+C"));
        // The calls to the service are asynchronous; QTRY_COMPARE keeps the event loop running
        // until the state turns Active or times out.
        QTRY_COMPARE(shortcuts.State(TDesktopAction::TranslateClipboard), TShortcutState::Active);
        // The four strings in this id are component, action and their two readable names. The
        // register call and the set call must carry the same id.
        const QStringList names{QStringLiteral("ravozuv"), QStringLiteral("translate-clipboard"),
                                QStringLiteral("Ravozuv"),
                                QStringLiteral("Translate the clipboard")};
        QCOMPARE(fake.Registered, QList<QStringList>{names});
        QCOMPARE(fake.Set.size(), 1);
        QCOMPARE(std::get<0>(fake.Set[0]), names);
        // Keys travel as Qt's combined key codes, modifiers included.
        QCOMPARE(std::get<1>(fake.Set[0]),
                 QList<int>{(Qt::CTRL | Qt::ALT | Qt::Key_C).toCombined()});
        QCOMPARE(std::get<2>(fake.Set[0]),
                 uint(KGlobalAccelBus::SetPresent | KGlobalAccelBus::NoAutoloading));

        // The service's press reaches the action.
        QDBusMessage press = QDBusMessage::createSignal(KGlobalAccelBus::ComponentPath,
                                                        KGlobalAccelBus::ComponentInterface,
                                                        QStringLiteral("globalShortcutPressed"));
        // The component and action names must match the registered id for the press to reach
        // TranslateClipboardRequested.
        press << QStringLiteral("ravozuv") << QStringLiteral("translate-clipboard") << qlonglong(7);
        QVERIFY(kde.send(press));
        QTRY_COMPARE(fired.size(), 1);

        // An empty key text switches the shortcut off. The state is Off at once, while the
        // unregister call reaches the fake later.
        shortcuts.Apply(TDesktopAction::TranslateClipboard, QString());
        QCOMPARE(shortcuts.State(TDesktopAction::TranslateClipboard), TShortcutState::Off);
        QTRY_COMPARE(fake.Unregistered, QStringList{QStringLiteral("ravozuv/translate-clipboard")});
    }
    Disconnect(name);
}

void tst_BusShortcuts::kglobalaccelReportsAKeyHeldElsewhere()
{
    const QString name = QStringLiteral("fake-kglobalaccel-2");
    QDBusConnection kde = FakeConnection(name, KGlobalAccelBus::Service);
    TFakeKGlobalAccel fake;
    // Set before the program's first call, so its setShortcut gets the empty answer.
    fake.HeldElsewhere = true;
    QVERIFY(
        kde.registerObject(KGlobalAccelBus::Path, &fake, QDBusConnection::ExportScriptableSlots));
    {
        TDesktopActions actions;
        TGlobalShortcuts shortcuts(actions, DesktopBus::SessionBus());
        shortcuts.Apply(TDesktopAction::ShowWindow, QStringLiteral("Ctrl+Alt+R"));
        QTRY_COMPARE(shortcuts.State(TDesktopAction::ShowWindow), TShortcutState::Taken);
    }
    Disconnect(name);
}

void tst_BusShortcuts::portalCreatesASessionAndBindsTheShortcuts()
{
    const QString name = QStringLiteral("fake-portal");
    QDBusConnection portalBus = FakeConnection(name, PortalBus::Service);
    TFakePortal fake(portalBus);
    QVERIFY(
        portalBus.registerObject(PortalBus::Path, &fake, QDBusConnection::ExportScriptableSlots));
    {
        TDesktopActions actions;
        // The portal backend and method are given explicitly, bypassing the choice by desktop.
        auto backend = std::make_unique<TPortalShortcuts>(DesktopBus::SessionBus());
        TGlobalShortcuts shortcuts(actions, std::move(backend), TShortcutMethod::Portal);
        QSignalSpy fired(&actions, &TDesktopActions::TranslateSelectionRequested);
        shortcuts.Apply(TDesktopAction::TranslateSelection, QStringLiteral("Ctrl+Alt+E"));
        shortcuts.Apply(TDesktopAction::ShowWindow, QStringLiteral("Meta+Shift+F5"));
        QTRY_COMPARE(shortcuts.State(TDesktopAction::TranslateSelection), TShortcutState::Active);
        QTRY_COMPARE(shortcuts.State(TDesktopAction::ShowWindow), TShortcutState::Active);
        // The detail is the fake's trigger_description, passed through unchanged.
        QCOMPARE(shortcuts.Detail(TDesktopAction::TranslateSelection),
                 QStringLiteral("Press CTRL+ALT+e"));

        // The session was asked for once, with tokens and (for Plasma) the shortcuts already.
        QCOMPARE(fake.CallerName, DesktopBus::SessionBus().baseService());
        // The tokens are required because the fake derives the request and session paths from
        // them.
        QVERIFY(!fake.SessionOptions.value(QStringLiteral("handle_token")).toString().isEmpty());
        QVERIFY(!fake.SessionOptions.value(QStringLiteral("session_handle_token"))
                     .toString()
                     .isEmpty());
        // The shortcuts are offered already in CreateSession's options, as well as in
        // BindShortcuts.
        const auto offered = qdbus_cast<QList<TPortalShortcut>>(
            fake.SessionOptions.value(QStringLiteral("shortcuts")));
        QCOMPARE(offered.size(), 2);
        QCOMPARE(fake.Bound.size(), 2);
        QVERIFY(!fake.BindOptions.value(QStringLiteral("handle_token")).toString().isEmpty());
        QStringList triggers;
        for (const TPortalShortcut& shortcut : std::as_const(fake.Bound)) {
            QVERIFY(!shortcut.Properties.value(QStringLiteral("description")).toString().isEmpty());
            triggers
                << shortcut.Id + QLatin1Char('=') +
                       shortcut.Properties.value(QStringLiteral("preferred_trigger")).toString();
        }
        // Sorted because the order of the bound shortcuts is not part of what is checked.
        triggers.sort();
        // The triggers use the portal's notation: Ctrl+Alt+E becomes CTRL+ALT+e and Meta+Shift+F5
        // becomes SHIFT+LOGO+F5.
        QCOMPARE(triggers, (QStringList{QStringLiteral("show=SHIFT+LOGO+F5"),
                                        QStringLiteral("translate-selection=CTRL+ALT+e")}));

        // The signal carries the session path, so it only reaches the action if the program
        // accepted the session the fake created.
        fake.Press(QStringLiteral("translate-selection"));
        QTRY_COMPARE(fired.size(), 1);
    }
    Disconnect(name);
}

// No fake portal is on the bus here, so the portal calls fail. The state ends as Unsupported and
// the method falls back to None.
void tst_BusShortcuts::noPortalMeansUnsupported()
{
    TDesktopActions actions;
    TGlobalShortcuts shortcuts(actions,
                               std::make_unique<TPortalShortcuts>(DesktopBus::SessionBus()),
                               TShortcutMethod::Portal);
    shortcuts.Apply(TDesktopAction::TranslateSelection, QStringLiteral("Ctrl+Alt+E"));
    QTRY_COMPARE(shortcuts.State(TDesktopAction::TranslateSelection), TShortcutState::Unsupported);
    QCOMPARE(shortcuts.Method(), TShortcutMethod::None);
}

// The tests need only an event loop and D-Bus, so they run without a GUI application.
QTEST_GUILESS_MAIN(tst_BusShortcuts)
#include "tst_busshortcuts.moc"
