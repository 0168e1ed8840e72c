/*
 * Writes the program's bindings into GNOME's custom keyboard shortcuts by running gsettings: it
 * reads the current list of custom-binding paths, appends one path per action that is not already
 * listed, and sets each path's name, command and key binding. Commands only builds the argument
 * lists, and Add runs them in order, the list write first, stopping at the first failure. A runner
 * installed through SetRunner takes the place of the gsettings process.
 */
#include "GnomeShortcuts.h"

#include "ShortcutBackend.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString Schema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString ListKey = QStringLiteral("custom-keybindings");
const QString PathBase =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/ravozuv-");

GnomeShortcuts::TRunner& Runner()
{
    // One runner shared by all calls; it is empty by default, which means the real process is run.
    static GnomeShortcuts::TRunner runner;
    return runner;
}

bool RunGsettings(const QStringList& arguments, QString& output)
{
    if (Runner())
        return Runner()(arguments, output);
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    // Waits up to ten seconds; a timeout, crash or nonzero exit returns false with the standard
    // error text as the message.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        output = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }
    output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return true;
}

QString Quoted(const QString& text)
{
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again; e.g. it's becomes 'it\'s'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

// Modifiers always come in the order Control, Alt, Shift, Super, followed by the key's symbol
// name.
QString GnomeShortcuts::Accelerator(QKeyCombination keys)
{
    QString text;
    const Qt::KeyboardModifiers modifiers = keys.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        text += QStringLiteral("<Control>");
    if (modifiers & Qt::AltModifier)
        text += QStringLiteral("<Alt>");
    if (modifiers & Qt::ShiftModifier)
        text += QStringLiteral("<Shift>");
    if (modifiers & Qt::MetaModifier)
        text += QStringLiteral("<Super>");
    return text + KeySymbolName(keys.key());
}

QList<QStringList> GnomeShortcuts::Commands(const QString& existing,
                                            const QList<TBinding>& bindings)
{
    QStringList paths;
    // Takes every single-quoted item in the printed list, e.g. "['/a/', '/b/']" gives /a/ and /b/;
    // text without quotes gives none.
    static const QRegularExpression item(QStringLiteral("'([^']*)'"));
    for (auto match = item.globalMatch(existing); match.hasNext();)
        paths << match.next().captured(1);
    QList<QStringList> commands;
    for (const TBinding& binding : bindings) {
        const QString path = PathBase + ShortcutActionId(binding.Action) + QLatin1Char('/');
        // A path already in the list is not added again, so repeating Add leaves the list the same
        // length.
        if (!paths.contains(path))
            paths << path;
        // The per-binding schema is relocatable and takes its path after the colon.
        const QString schema = Schema + QStringLiteral(".custom-keybinding:") + path;
        const QString set = QStringLiteral("set");
        commands << QStringList{set, schema, QStringLiteral("name"),
                                QStringLiteral("Ravozuv: ") + ShortcutActionId(binding.Action)}
                 << QStringList{set, schema, QStringLiteral("command"),
                                ShortcutActionCommand(binding.Action)}
                 << QStringList{set, schema, QStringLiteral("binding"), Accelerator(binding.Keys)};
    }
    QStringList quoted;
    for (const QString& path : std::as_const(paths))
        quoted << Quoted(path);
    // The list is complete only after every binding has been seen, so its command is built last
    // but runs first.
    commands.prepend({QStringLiteral("set"), Schema, ListKey,
                      QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']')});
    return commands;
}

void GnomeShortcuts::SetRunner(TRunner runner)
{
    Runner() = std::move(runner);
}

bool GnomeShortcuts::Available()
{
    // XDG_CURRENT_DESKTOP need only contain GNOME, so a value such as "ubuntu:GNOME" counts; an
    // installed runner stands in for finding gsettings on the path.
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME")) &&
           (Runner() || !QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty());
}

QString GnomeShortcuts::Add(const QList<TBinding>& bindings)
{
    QString output;
    if (!RunGsettings({QStringLiteral("get"), Schema, ListKey}, output))
        return output.isEmpty() ? QStringLiteral("gsettings did not run") : output;
    for (const QStringList& command : Commands(output, bindings)) {
        QString answer;
        // The first failing command stops the rest, and earlier writes stay; its error text, or
        // else the command itself, is returned.
        if (!RunGsettings(command, answer))
            return answer.isEmpty() ? command.join(QLatin1Char(' ')) : answer;
    }
    return QString();
}
