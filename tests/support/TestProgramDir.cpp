/*
 * Makes a temporary program folder, points the executable folder, IniFileName and Params at it,
 * and undoes all three on destruction; write and read build their paths through file(), which
 * appends a relative name to path().
 */
#include "TestProgramDir.h"

#include "AppPaths.h"
#include "Params.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestProgramDir::TestProgramDir()
{
    QDir(dir_.path()).mkpath(QStringLiteral("Languages"));
    SetExecutableDirOverride(dir_.path());
    IniFileName = iniFile();
    // Params restarts from a default TParams, so no settings from an earlier test remain.
    Params = TParams();
}

TestProgramDir::~TestProgramDir()
{
    SetExecutableDirOverride(QString());
    IniFileName.clear();
    Params = TParams();
}

QString TestProgramDir::path() const
{
    return dir_.path() + QLatin1Char('/');
}

QString TestProgramDir::file(const QString& relative) const
{
    return path() + relative;
}

QString TestProgramDir::write(const QString& relative, const QByteArray& bytes) const
{
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile out(target);
    // Any failure to open the file or to write all its bytes ends the whole test run.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(target));
    return target;
}

QByteArray TestProgramDir::read(const QString& relative) const
{
    QFile in(file(relative));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}
