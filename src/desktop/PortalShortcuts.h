#pragma once

#include "ShortcutBackend.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QVariantMap>

// The desktop portal's GlobalShortcuts interface (Wayland desktops that offer it). Every call
// answers through a Request object whose path the caller computes from its bus name and a
// token; the program listens there before it calls.
namespace PortalBus {
inline const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString Interface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
inline const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
inline const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// The path of the Request object of a call made with the token.
QString RequestPath(const QString& uniqueName, const QString& token);
} // namespace PortalBus

// One shortcut as the portal takes it: its id and properties ("description",
// "preferred_trigger"; the answer adds "trigger_description").
struct TPortalShortcut
{
    QString Id;
    QVariantMap Properties;
};
Q_DECLARE_METATYPE(TPortalShortcut)
QDBusArgument& operator<<(QDBusArgument& argument, const TPortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, TPortalShortcut& shortcut);

class TPortalShortcuts : public TShortcutBackend
{
    Q_OBJECT
public:
    explicit TPortalShortcuts(const QDBusConnection& bus, QObject* parent = nullptr);

    void Bind(TDesktopAction action, QKeyCombination keys) override;

    // A combination as the shortcuts of the portal write it ("CTRL+ALT+e").
    static QString TriggerOf(QKeyCombination keys);

private slots:
    void SessionCreated(uint response, const QVariantMap& results);
    void ShortcutsBound(uint response, const QVariantMap& results);
    void ShortcutActivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                           const QVariantMap& options);

private:
    void Rebind();
    QList<TPortalShortcut> Shortcuts() const;
    QString ListenForResponse(const char* slot);
    void ReportAll(TShortcutState state, const QString& detail);
    QDBusConnection FBus;
    QMap<TDesktopAction, QKeyCombination> FKeys;
    QString FSession;
    QString FRequest; // the Request object the program waits on
    bool FRebindPlanned = false;
    int FTokens = 0;
};
