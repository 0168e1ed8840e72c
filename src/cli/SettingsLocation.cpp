/*
 * Finds the windowed program's folder beside the command, and through it the settings file,
 * without creating anything.
 */
#include "SettingsLocation.h"

#include "AppPaths.h"
#include "Params.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString WindowedProgramDir(const QString& commandDir, const QString& installAppDir)
{
    // commandDir ends in a separator, so "/usr/bin/" with "lib/ravozuv" cleans to
    // "/usr/lib/ravozuv/". Only if the windowed executable is there is that folder taken.
    const QString installed =
        QDir::cleanPath(commandDir + QStringLiteral("../") + installAppDir) + QLatin1Char('/');
    if (QFileInfo(installed + QStringLiteral("ravozuv")).isFile())
        return installed;
    return commandDir;
}

QString DefaultSettingsFile()
{
    return ExistingIniFileName(
        WindowedProgramDir(ExecutableDir(), QStringLiteral(RAVOZUV_INSTALL_APP_DIR)),
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}
