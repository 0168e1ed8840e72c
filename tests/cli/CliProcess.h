#pragma once

// Runs the real ravozuv-cli executable, as a user or a script would, against a fake service.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The arguments of a command line, from UTF-8 literals.
inline QStringList Args(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Where the build put the command.
QString CliExecutable();

struct TCliRun
{
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
    bool Finished = false; // false: it crashed or hung
};

// A settings folder of the test's own and the environment the command runs in: requests go to
// serviceUrl, the user's configuration folder is inside the temporary folder.
class TCliSandbox
{
public:
    explicit TCliSandbox(const QByteArray& serviceUrl);

    QString Path(const QString& relative) const { return FDir.filePath(relative); }
    // Writes a file (folders made as needed) and gives its path.
    QString Write(const QString& relative, const QByteArray& bytes) const;
    // A settings file with these lines (no proxy unless they say otherwise).
    QString Settings(const QByteArray& lines = QByteArray()) const;

    QProcessEnvironment Environment;

    // Runs the command with the arguments and standard input; a pty as standard error when
    // stderrOnTerminal (what it writes there lands in Err).
    TCliRun Run(const QStringList& arguments, const QByteArray& input = QByteArray(),
                const QString& executable = CliExecutable(), bool stderrOnTerminal = false) const;

private:
    QTemporaryDir FDir;
};
