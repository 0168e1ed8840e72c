/*
 * Keeps an optional override of the executable folder in a function-local static and adds a
 * trailing separator to whatever folder is returned.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& Override()
{
    static QString dir;
    return dir;
}

QString WithSeparator(const QString& dir)
{
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')))
        return dir;
    return dir + QLatin1Char('/');
}
} // namespace

QString ExecutableDir()
{
    if (!Override().isEmpty())
        return Override();
    return WithSeparator(QCoreApplication::applicationDirPath());
}

void SetExecutableDirOverride(const QString& dir)
{
    // cleanPath drops a trailing slash, then WithSeparator restores one, so "/tmp/x//" becomes
    // "/tmp/x/".
    Override() = dir.isEmpty() ? QString() : WithSeparator(QDir::cleanPath(dir));
}
