#pragma once

#include "DesktopActions.h"

#include <QKeyCombination>
#include <QList>
#include <QStringList>
#include <functional>

// GNOME's custom shortcuts (gsettings schema org.gnome.settings-daemon.plugins.media-keys), where
// the desktop binds a command to a key for programs that cannot bind global keys themselves
// (GNOME on Wayland). Used only when the user asks for it.
namespace GnomeShortcuts {

struct TBinding
{
    TDesktopAction Action;
    QKeyCombination Keys;
};

// A combination as GNOME writes it: "<Control><Alt>e".
QString Accelerator(QKeyCombination keys);

// The gsettings calls (their arguments) that add the bindings to the custom shortcuts, whose
// list `gsettings get` printed as `existing`; other programs' shortcuts stay in the list.
QList<QStringList> Commands(const QString& existing, const QList<TBinding>& bindings);

// Runs gsettings with the arguments; false when it could not run or failed. Tests install
// their own; an empty function restores the real one.
using TRunner = std::function<bool(const QStringList& arguments, QString& output)>;
void SetRunner(TRunner runner);

// Whether this is GNOME with gsettings at hand.
bool Available();

// Adds the bindings; empty on success, else what went wrong.
QString Add(const QList<TBinding>& bindings);

} // namespace GnomeShortcuts
