/*
 * Picks how global keys are bound on this desktop, builds the matching backend, and turns its key
 * presses and state reports into TDesktopActions signals and a per-action state table. The chosen
 * method falls back to None when no backend can be made or the backend later reports Unsupported.
 * Apply parses the portable key text, records Pending for a real combination and passes the key to
 * the backend, whose StateChanged reports then replace that entry. The instance constructed last
 * is reachable through Instance until it is destroyed.
 */
#include "GlobalShortcuts.h"

#include "DesktopActions.h"
#include "KGlobalAccelShortcuts.h"
#include "PortalShortcuts.h"
#include "X11Shortcuts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QKeySequence>

namespace {
// Set by each constructor through Attach, so the newest object wins; cleared only when that same
// object is destroyed.
TGlobalShortcuts* TheInstance = nullptr;

// Without a connected bus both service flags stay false, so only X11 or None can come out of
// ChooseShortcutMethod.
TDesktopFacts FactsOf(const QDBusConnection& bus)
{
    TDesktopFacts facts;
    facts.Platform = QGuiApplication::platformName();
    facts.SessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    if (bus.isConnected()) {
        QDBusConnectionInterface* daemon = bus.interface();
        facts.KGlobalAccelOnBus = daemon->isServiceRegistered(KGlobalAccelBus::Service);
        facts.PortalOnBus = daemon->isServiceRegistered(PortalBus::Service);
    }
    return facts;
}

std::unique_ptr<TShortcutBackend> BackendFor(TShortcutMethod method, const QDBusConnection& bus)
{
    switch (method) {
    case TShortcutMethod::X11: {
        xcb_connection_t* connection = TX11Shortcuts::ProgramConnection();
        // No xcb connection for the program means no X11 backend, and the constructor then falls
        // back to None.
        if (!connection)
            return nullptr;
        return std::make_unique<TX11Shortcuts>(connection, TX11Shortcuts::RootWindowOf(connection));
    }
    case TShortcutMethod::KGlobalAccel:
        return std::make_unique<TKGlobalAccelShortcuts>(bus);
    case TShortcutMethod::Portal:
        return std::make_unique<TPortalShortcuts>(bus);
    case TShortcutMethod::None:
        break;
    }
    return nullptr;
}
} // namespace

TShortcutMethod ChooseShortcutMethod(const TDesktopFacts& facts)
{
    // KDE's own service works on Plasma under X11 and Wayland alike.
    if (facts.KGlobalAccelOnBus)
        return TShortcutMethod::KGlobalAccel;
    // Under XWayland a grab fires only while an X11 window has the focus: no use there.
    const bool wayland =
        facts.SessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    // An xcb platform counts only when the session is not Wayland, e.g. Platform "xcb" with
    // SessionType "x11" or unset.
    if (facts.Platform == QLatin1String("xcb") && !wayland)
        return TShortcutMethod::X11;
    // Example: Platform "xcb" with SessionType "wayland" (XWayland) and the portal on the bus
    // skips X11 above and gets Portal here, because the session is Wayland.
    if (facts.PortalOnBus && (wayland || facts.Platform.startsWith(QLatin1String("wayland"))))
        return TShortcutMethod::Portal;
    return TShortcutMethod::None;
}

TGlobalShortcuts::TGlobalShortcuts(TDesktopActions& actions, const QDBusConnection& bus,
                                   QObject* parent)
    : QObject(parent), FActions(actions), FMethod(ChooseShortcutMethod(FactsOf(bus)))
{
    FBackend = BackendFor(FMethod, bus);
    if (!FBackend)
        FMethod = TShortcutMethod::None;
    Attach();
}

TGlobalShortcuts::TGlobalShortcuts(TDesktopActions& actions,
                                   std::unique_ptr<TShortcutBackend> backend,
                                   TShortcutMethod method, QObject* parent)
    : QObject(parent), FActions(actions), FBackend(std::move(backend)),
      FMethod(FBackend ? method : TShortcutMethod::None)
{
    Attach();
}

TGlobalShortcuts::~TGlobalShortcuts()
{
    if (TheInstance == this)
        TheInstance = nullptr;
}

TGlobalShortcuts* TGlobalShortcuts::Instance()
{
    return TheInstance;
}

void TGlobalShortcuts::Attach()
{
    // Set even without a backend, so Instance still gives the Options page states to read.
    TheInstance = this;
    if (!FBackend)
        return;
    // The action runs from the event loop, never inside the backend's own event handling.
    connect(
        FBackend.get(), &TShortcutBackend::Activated, &FActions,
        [this](TDesktopAction action) { FActions.Trigger(action); }, Qt::QueuedConnection);
    // Direct connection: Remember updates the table while the backend is still emitting.
    connect(FBackend.get(), &TShortcutBackend::StateChanged, this, &TGlobalShortcuts::Remember);
}

void TGlobalShortcuts::Remember(TDesktopAction action, TShortcutState state, const QString& detail)
{
    // A portal without global shortcuts: nothing works here after all.
    if (state == TShortcutState::Unsupported)
        FMethod = TShortcutMethod::None;
    // Replaces any earlier entry for the action, so only the latest report is kept.
    FStates.insert(action, {state, detail});
    emit StateChanged(action);
}

void TGlobalShortcuts::Apply(TDesktopAction action, const QString& portableKeys)
{
    const QKeySequence sequence =
        QKeySequence::fromString(portableKeys, QKeySequence::PortableText);
    // Only the first combination of a sequence is used; empty text gives a default-constructed
    // combination.
    const QKeyCombination keys = sequence.isEmpty() ? QKeyCombination() : sequence[0];
    if (!FBackend) {
        // Without a backend, clearing a key records Off, while asking for one records Unsupported,
        // which also sets the method to None.
        Remember(action, !HasKey(keys) ? TShortcutState::Off : TShortcutState::Unsupported,
                 QString());
        return;
    }
    // A cleared key records nothing here; its state comes from the backend's own report.
    if (HasKey(keys))
        Remember(action, TShortcutState::Pending, QString());
    FBackend->Bind(action, keys);
}

TShortcutState TGlobalShortcuts::State(TDesktopAction action) const
{
    // An action never reported reads as Off.
    return FStates.value(action, {TShortcutState::Off, QString()}).first;
}

QString TGlobalShortcuts::Detail(TDesktopAction action) const
{
    // An action never reported gives an empty detail.
    return FStates.value(action).second;
}
