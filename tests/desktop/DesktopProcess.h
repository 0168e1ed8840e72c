#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

// Programs the desktop tests run beside themselves. The test's event loop keeps running while
// they work, so the test's own windows answer the X server and the session bus meanwhile.
struct TFinishedProgram
{
    bool Finished = false;
    int ExitCode = -1;
    qint64 Milliseconds = 0;
    QByteArray Output;
    QByteArray Errors;
};

inline TFinishedProgram RunToEnd(const QString& program, const QStringList& arguments,
                                 const QByteArray& input = QByteArray(), int timeoutMs = 20000)
{
    TFinishedProgram result;
    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs))
        return result;
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    result.Finished = finished.wait(timeoutMs);
    result.Milliseconds = clock.elapsed();
    if (!result.Finished) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Output = process.readAllStandardOutput();
    result.Errors = process.readAllStandardError();
    return result;
}

// A program started beside the test, ended: asked first, then killed.
inline void EndProcess(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(5000);
}

// The visible windows of a process, as xdotool finds them on the display (window ids).
inline QStringList VisibleWindowsOf(qint64 pid)
{
    const QByteArray found = RunToEnd(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--pid"), QString::number(pid)})
                                 .Output.trimmed();
    return found.isEmpty() ? QStringList() : QString::fromLatin1(found).split(u'\n');
}

// The clipboard's text as another program reads it.
inline QByteArray ReadClipboardWithXclip()
{
    return RunToEnd(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                              QStringLiteral("clipboard")})
        .Output;
}

// Another program owning a selection ("clipboard" or "primary") with a text, until it ends.
class TSelectionOwner
{
public:
    TSelectionOwner(const QString& selection, const QByteArray& text)
    {
        FProcess.start(QStringLiteral("xclip"),
                       {QStringLiteral("-quiet"), QStringLiteral("-selection"), selection,
                        QStringLiteral("-i")});
        FProcess.waitForStarted(10000);
        FProcess.write(text);
        FProcess.closeWriteChannel();
        // xclip owns the selection once it has read its input; wait until a reader sees it.
        for (int i = 0; i < 100; ++i) {
            if (RunToEnd(QStringLiteral("xclip"),
                         {QStringLiteral("-o"), QStringLiteral("-selection"), selection})
                    .Output == text)
                break;
            QTest::qWait(50);
        }
    }
    ~TSelectionOwner()
    {
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
    TSelectionOwner(const TSelectionOwner&) = delete;
    TSelectionOwner& operator=(const TSelectionOwner&) = delete;

private:
    QProcess FProcess;
};
