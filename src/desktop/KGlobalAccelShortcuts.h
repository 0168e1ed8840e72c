#pragma once

#include "ShortcutBackend.h"

#include <QDBusConnection>
#include <QStringList>

// KDE Plasma's global shortcut service, spoken to over the session bus without KDE Frameworks
// (Plasma under X11 and Wayland alike).
namespace KGlobalAccelBus {
inline const QString Service = QStringLiteral("org.kde.kglobalaccel");
inline const QString Path = QStringLiteral("/kglobalaccel");
inline const QString Interface = QStringLiteral("org.kde.KGlobalAccel");
inline const QString ComponentInterface = QStringLiteral("org.kde.kglobalaccel.Component");
// The program's component: its shortcuts appear under this name in System Settings.
inline const QString Component = QStringLiteral("ravozuv");
inline const QString ComponentPath = QStringLiteral("/component/ravozuv");
// setShortcut's flags: the shortcut is present, and the given keys win over stored ones.
constexpr uint SetPresent = 2;
constexpr uint NoAutoloading = 4;
} // namespace KGlobalAccelBus

class TKGlobalAccelShortcuts : public TShortcutBackend
{
    Q_OBJECT
public:
    explicit TKGlobalAccelShortcuts(const QDBusConnection& bus, QObject* parent = nullptr);

    void Bind(TDesktopAction action, QKeyCombination keys) override;

    // The four names of an action as the service takes them: component and action, each as
    // an identifier and as shown.
    static QStringList ActionNames(TDesktopAction action);

private slots:
    void Pressed(const QString& component, const QString& actionId, qlonglong timestamp);

private:
    QDBusConnection FBus;
};
