#pragma once

#include "DesktopActions.h"

#include <QKeyCombination>
#include <QObject>
#include <QString>

// How far a global shortcut got.
enum class TShortcutState
{
    Off,           // turned off in the settings
    Pending,       // asked for; the desktop has not answered yet
    Active,        // the key reaches the program from any window
    Taken,         // another program holds the combination
    NotOnKeyboard, // the keyboard layout has no such key
    Unsupported,   // the desktop lets no program bind global keys
    Failed         // the desktop refused it for another reason (detail given)
};

// One way of binding global keys: the X server, KDE's global shortcut service, the desktop
// portal. A backend binds one combination per action and reports how that went, at once or
// once the desktop has answered.
class TShortcutBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Binds the combination to the action in place of the one it had; no key (see HasKey) only
    // releases it.
    virtual void Bind(TDesktopAction action, QKeyCombination keys) = 0;

signals:
    void Activated(TDesktopAction action);
    void StateChanged(TDesktopAction action, TShortcutState state, const QString& detail);
};

// Whether a combination names a key (QKeyCombination() and unreadable text name none).
inline bool HasKey(QKeyCombination keys)
{
    return keys.key() != Qt::Key(0) && keys.key() != Qt::Key_unknown;
}

// The actions a shortcut can have, in the order the Options page lists them.
inline constexpr TDesktopAction ShortcutActions[] = {TDesktopAction::TranslateSelection,
                                                     TDesktopAction::TranslateClipboard,
                                                     TDesktopAction::ShowWindow};

// The X key symbol's name of a key ("e", "F5", "Page_Up"), as the portal and GNOME write keys.
QString KeySymbolName(Qt::Key key);

// The action's name for the desktop's services, its description in their settings (English:
// they show it beside other programs' shortcuts), and the command that does it from outside.
QString ShortcutActionId(TDesktopAction action);
QString ShortcutActionName(TDesktopAction action);
QString ShortcutActionCommand(TDesktopAction action);
