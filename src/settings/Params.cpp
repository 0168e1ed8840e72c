/*
 * Holds the program's settings record and the path of the settings file, fills the record from a
 * single reading of the file, and chooses where the file lives. ReadParams reads every key through
 * one TIniSnapshot. ResolveIniFileName and ExistingIniFileName choose between the file beside the
 * executable and the one in the user's configuration folder; the first may create that folder, the
 * second does not.
 */
#include "Params.h"

#include "AppPaths.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

TParams Params;
QString IniFileName;

void ReadParams(TParams& params, const QString& fileName)
{
    ReadParams(params, TIniSnapshot::Load(fileName));
}

void ReadParams(TParams& params, const TIniSnapshot& ini)
{
    using namespace IniKeys;
    params.Engine = 0;
    params.Direction = ini.ReadInteger(General, Direction);
    params.AutoPaste = ini.ReadBool(General, AutoPaste);
    params.AutoCopy = ini.ReadBool(General, AutoCopy);
    params.DisplayLanguage = ini.ReadString(General, DisplayLanguage);
    params.NoProxy = ini.ReadBool(Connection, NoProxy);
    // A missing or empty NoProxy counts as true; any other value keeps what ReadBool made of it.
    if (ini.ReadString(Connection, NoProxy).isEmpty())
        params.NoProxy = true;
    params.ProxyAddress = ini.ReadString(Connection, Address);
    params.ProxyPort = ini.ReadString(Connection, Port);
    params.ProxyUserName = ini.ReadString(Connection, UserName);
    params.ProxyPassword = ini.ReadString(Connection, Password);
    params.ServiceEngine = ini.ReadString(Service, Engine);
    params.GoogleClient = ini.ReadString(Service, GoogleClient);
    params.DeepLKey = ini.ReadString(Service, DeepLKey);
    params.DeepLEnglish = ini.ReadString(Service, DeepLEnglish);
    params.DeepLFormality = ini.ReadString(Service, DeepLFormality);
    params.ServerAddress = ini.ReadString(Service, ServerAddress);
    params.ServerKey = ini.ReadString(Service, ServerKey);
    params.ModelServerAddress = ini.ReadString(Service, ModelServerAddress);
    params.ModelName = ini.ReadString(Service, ModelName);
    params.ModelServerKey = ini.ReadString(Service, ModelServerKey);
    params.KeepInTray = ini.ReadBool(Desktop, KeepInTray);
    params.TranslateSelectionKey = ShortcutFromIni(ini.ReadString(Desktop, TranslateSelectionKey),
                                                   DefaultShortcuts::TranslateSelection);
    params.TranslateClipboardKey = ShortcutFromIni(ini.ReadString(Desktop, TranslateClipboardKey),
                                                   DefaultShortcuts::TranslateClipboard);
    params.ShowWindowKey =
        ShortcutFromIni(ini.ReadString(Desktop, ShowWindowKey), DefaultShortcuts::ShowWindow);
}

QString ShortcutFromIni(const QString& stored, const QString& defaultKeys)
{
    // "off" in any case, such as "OFF" or "Off", turns the shortcut off; any other non-empty text
    // is passed on unchecked.
    if (stored.compare(IniKeys::ShortcutOff, Qt::CaseInsensitive) == 0)
        return QString();
    return stored.isEmpty() ? defaultKeys : stored;
}

namespace {
bool CanCreateFilesIn(const QString& dir)
{
    // The settings store refuses to write into a folder marked read-only.
    if (IsMarkedReadOnly(dir))
        return false;
    // Permission bits do not tell the whole story (read-only mounts, ACLs): try it.
    QTemporaryFile probe(dir + QStringLiteral(".ravozuv-probe-XXXXXX"));
    return probe.open();
}
} // namespace

QString ResolveIniFileName(const QString& executableDir, const QString& userConfigDir)
{
    const QString beside = executableDir + QStringLiteral("Ravozuv.ini");
    // An existing file wins before the folder is probed. When no user folder is known, the
    // executable's folder is the only choice, even if it cannot be written.
    if (QFileInfo::exists(beside) || CanCreateFilesIn(executableDir) || userConfigDir.isEmpty())
        return beside;
    // The result of mkpath is not checked. cleanPath drops a trailing separator, so "C:/cfg/" and
    // "C:/cfg" both give "C:/cfg/Ravozuv.ini".
    QDir().mkpath(userConfigDir);
    QString dir = QDir::cleanPath(userConfigDir);
    return dir + QStringLiteral("/Ravozuv.ini");
}

QString ProgramIniFileName()
{
    return ResolveIniFileName(ExecutableDir(),
                              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString ExistingIniFileName(const QString& executableDir, const QString& userConfigDir)
{
    const QString beside = executableDir + QStringLiteral("Ravozuv.ini");
    // The checks run in the same order as in ResolveIniFileName, so both functions name the same
    // file when one exists.
    if (QFileInfo::exists(beside) || userConfigDir.isEmpty())
        return beside;
    const QString user = QDir::cleanPath(userConfigDir) + QStringLiteral("/Ravozuv.ini");
    // Only with the user's file there does the choice depend on the program's folder.
    if (!QFileInfo::exists(user) || CanCreateFilesIn(executableDir))
        return beside;
    return user;
}
