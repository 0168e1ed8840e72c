#pragma once

#include <QString>
#include <QTemporaryDir>

// A program folder of the test's own: the executable's folder points at it, the settings file
// lives in it (IniFileName is set to it) and it has an empty Languages folder. Everything is
// removed again when it goes out of scope.
class TestProgramDir
{
public:
    TestProgramDir();
    ~TestProgramDir();
    TestProgramDir(const TestProgramDir&) = delete;
    TestProgramDir& operator=(const TestProgramDir&) = delete;

    QString path() const; // with a trailing separator
    QString file(const QString& relative) const;
    QString iniFile() const { return file(QStringLiteral("Ravozuv.ini")); }
    QString languagesDir() const { return file(QStringLiteral("Languages/")); }

    // Writes a file below the folder (folders are made as needed); returns its full path.
    QString write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
};
