#pragma once

#include "ShortcutBackend.h"

#include <QMap>
#include <QObject>
#include <memory>

class QDBusConnection;
class TDesktopActions;

// How this desktop lets the program bind global keys.
enum class TShortcutMethod
{
    None,         // no way (GNOME on Wayland): the desktop binds the command itself
    X11,          // passive grabs on the X server
    KGlobalAccel, // KDE Plasma's global shortcut service
    Portal        // the desktop portal's GlobalShortcuts
};

// What decides the method: the Qt platform ("xcb", "wayland"), the session type
// (XDG_SESSION_TYPE) and which services the session bus has.
struct TDesktopFacts
{
    QString Platform;
    QString SessionType;
    bool KGlobalAccelOnBus = false;
    bool PortalOnBus = false;
};
TShortcutMethod ChooseShortcutMethod(const TDesktopFacts& facts);

// The program's global shortcuts: one backend chosen for the desktop, one combination per
// action, a key press becoming the action's signal on TDesktopActions. The Options page reads
// the state of each and changes them while it is open.
class TGlobalShortcuts : public QObject
{
    Q_OBJECT
public:
    // Chooses the method for the running program's desktop and bus.
    TGlobalShortcuts(TDesktopActions& actions, const QDBusConnection& bus,
                     QObject* parent = nullptr);
    // With a backend of the caller's (nullptr: none works here).
    TGlobalShortcuts(TDesktopActions& actions, std::unique_ptr<TShortcutBackend> backend,
                     TShortcutMethod method, QObject* parent = nullptr);
    ~TGlobalShortcuts() override;

    // The running program's shortcuts; nullptr where none were set up (tests of the windows).
    static TGlobalShortcuts* Instance();

    TShortcutMethod Method() const { return FMethod; }
    // Binds the combination in Qt's portable text ("Ctrl+Alt+E"; empty: off).
    void Apply(TDesktopAction action, const QString& portableKeys);
    TShortcutState State(TDesktopAction action) const;
    QString Detail(TDesktopAction action) const;

signals:
    void StateChanged(TDesktopAction action);

private:
    void Attach();
    void Remember(TDesktopAction action, TShortcutState state, const QString& detail);
    TDesktopActions& FActions;
    std::unique_ptr<TShortcutBackend> FBackend;
    TShortcutMethod FMethod;
    QMap<TDesktopAction, std::pair<TShortcutState, QString>> FStates;
};
