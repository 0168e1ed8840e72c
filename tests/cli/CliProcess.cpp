/*
 * Runs the command-line program in a child process with a prepared environment and collects its
 * exit code and both outputs, optionally with a pseudo-terminal as its standard error. The sandbox
 * constructor copies the system environment, points RAVOZUV_SERVICE_URL at the given address, puts
 * XDG_CONFIG_HOME inside the temporary folder and strips the proxy variables. Write and Settings
 * place files in that folder. Run reads Environment each time it is called, so changes made to it
 * after construction apply to later runs. With a terminal, Run drains the master side while the
 * command runs and once more after it ends.
 */
#include "CliProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

QString CliExecutable()
{
    return QStringLiteral(RAVOZUV_CLI_EXECUTABLE);
}

TCliSandbox::TCliSandbox(const QByteArray& serviceUrl)
    : Environment(QProcessEnvironment::systemEnvironment())
{
    Environment.insert(QStringLiteral("RAVOZUV_SERVICE_URL"), QString::fromLatin1(serviceUrl));
    Environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    // Removing these keeps a proxy set in the machine's environment from coming between the
    // command and the local fake service.
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
        Environment.remove(QString::fromLatin1(name));
}

QString TCliSandbox::Write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too; qFatal stops the whole test run rather than letting a
    // test go on without its file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString TCliSandbox::Settings(const QByteArray& lines) const
{
    return Write(QStringLiteral("settings/Ravozuv.ini"), lines);
}

namespace {

// Reads what has arrived on the pty's master side, without waiting for more.
QByteArray Drain(int master)
{
    QByteArray bytes;
    char buffer[4096];
    pollfd ready{master, POLLIN, 0};
    // A zero time-out makes poll return at once, so the loop ends as soon as nothing more is
    // waiting; a read of 0 or an error ends it too.
    while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

// A pseudo-terminal: the master side for the test, the slave side for the command.
struct TTerminal
{
    int Master = -1;
    int Slave = -1;
    TTerminal()
    {
        Master = posix_openpt(O_RDWR | O_NOCTTY);
        if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0)
            qFatal("no pseudo-terminal");
        // O_NOCTTY on both sides keeps the pseudo-terminal from becoming the test process's
        // controlling terminal.
        Slave = open(ptsname(Master), O_RDWR | O_NOCTTY);
        if (Slave < 0)
            qFatal("no pseudo-terminal");
    }
    ~TTerminal()
    {
        if (Slave >= 0)
            close(Slave);
        close(Master);
    }
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;
};

} // namespace

TCliRun TCliSandbox::Run(const QStringList& arguments, const QByteArray& input,
                         const QString& executable, bool stderrOnTerminal) const
{
    TCliRun run;
    QProcess process;
    process.setProcessEnvironment(Environment);
    std::unique_ptr<TTerminal> terminal;
    if (stderrOnTerminal) {
        terminal = std::make_unique<TTerminal>();
        const int slave = terminal->Slave;
        // The modifier runs in the child between fork and exec, so only the command's standard
        // error goes to the slave side; standard input and output stay QProcess pipes.
        process.setChildProcessModifier([slave] { dup2(slave, STDERR_FILENO); });
    }
    process.start(executable, arguments);
    // If the command does not start within 10 seconds, run keeps its defaults: ExitCode -1 and
    // Finished false.
    if (!process.waitForStarted(10000))
        return run;
    process.write(input);
    // Closing the channel gives the command end-of-file on standard input, so a command reading it
    // to the end can go on.
    process.closeWriteChannel();
    QByteArray terminalText;
    // A terminal's buffer is small: keep reading it while the command runs.
    QElapsedTimer clock;
    clock.start();
    // With a terminal the wait is cut into 20 ms steps with a drain after each, and ends after 60
    // seconds on the clock; without one, a single 60-second wait that times out breaks the loop.
    while (!process.waitForFinished(terminal ? 20 : 60000)) {
        if (!terminal || process.state() == QProcess::NotRunning || clock.elapsed() > 60000)
            break;
        terminalText += Drain(terminal->Master);
    }
    // Finished stays false when the command is still running after the time-out or ended by
    // crashing.
    run.Finished =
        process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit;
    run.ExitCode = process.exitCode();
    run.Out = process.readAllStandardOutput();
    // The last Drain picks up what the command wrote between the final poll and its exit.
    run.Err = terminal ? terminalText + Drain(terminal->Master) : process.readAllStandardError();
    return run;
}
