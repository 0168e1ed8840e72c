#include "Params.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

TParams Params;
QString IniFileName;

void ReadParams(TParams& params, const QString& fileName)
{
    using namespace IniKeys;
    params.Engine = 0;
    params.Direction = IniReadInteger(fileName, General, Direction);
    params.AutoPaste = IniReadBool(fileName, General, AutoPaste);
    params.AutoCopy = IniReadBool(fileName, General, AutoCopy);
    params.DisplayLanguage = IniReadString(fileName, General, DisplayLanguage);
    params.NoProxy = IniReadBool(fileName, Connection, NoProxy);
    if (IniReadString(fileName, Connection, NoProxy).isEmpty())
        params.NoProxy = true;
    params.ProxyAddress = IniReadString(fileName, Connection, Address);
    params.ProxyPort = IniReadString(fileName, Connection, Port);
    params.ProxyUserName = IniReadString(fileName, Connection, UserName);
    params.ProxyPassword = IniReadString(fileName, Connection, Password);
    params.ServiceEngine = IniReadString(fileName, Service, Engine);
    params.GoogleClient = IniReadString(fileName, Service, GoogleClient);
    params.DeepLKey = IniReadString(fileName, Service, DeepLKey);
    params.DeepLEnglish = IniReadString(fileName, Service, DeepLEnglish);
    params.DeepLFormality = IniReadString(fileName, Service, DeepLFormality);
    params.ServerAddress = IniReadString(fileName, Service, ServerAddress);
    params.ServerKey = IniReadString(fileName, Service, ServerKey);
    params.KeepInTray = IniReadBool(fileName, Desktop, KeepInTray);
    params.TranslateSelectionKey =
        ShortcutFromIni(IniReadString(fileName, Desktop, TranslateSelectionKey),
                        DefaultShortcuts::TranslateSelection);
    params.TranslateClipboardKey =
        ShortcutFromIni(IniReadString(fileName, Desktop, TranslateClipboardKey),
                        DefaultShortcuts::TranslateClipboard);
    params.ShowWindowKey = ShortcutFromIni(IniReadString(fileName, Desktop, ShowWindowKey),
                                           DefaultShortcuts::ShowWindow);
}

QString ShortcutFromIni(const QString& stored, const QString& defaultKeys)
{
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
    if (QFileInfo::exists(beside) || CanCreateFilesIn(executableDir) || userConfigDir.isEmpty())
        return beside;
    QDir().mkpath(userConfigDir);
    QString dir = QDir::cleanPath(userConfigDir);
    return dir + QStringLiteral("/Ravozuv.ini");
}
