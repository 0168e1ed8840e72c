// Peak resident memory of one text's translation, against the fake service on loopback:
//
// - the command line translating a 100 KB text whose answers are each just under their bound
//   (64 KB + 32 x the size of the piece they translate), beside the same text with ordinary
//   answers;
// - the window translating a 10 MB paste, beside the same paste alone.
//
//     bench_memory [runs] [window text size in MB]

#include "BenchSupport.h"
#include "FakeService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the command with standard output thrown away and gives its peak resident memory in MB
// (its own, measured by the system when it ends); -1 when it failed.
double PeakOfCommand(const QByteArrayList& arguments, const QByteArray& serviceUrl)
{
    std::vector<char*> argv;
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::setenv("RAVOZUV_SERVICE_URL", serviceUrl.constData(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024.0;
}

// The fake's answer to a classic request: the piece's translation padded with blanks to `size`
// bytes of JSON.
TFakeReply AnswerOfSize(const QByteArray& request, qint64 (*sizeFor)(qint64 pieceBytes))
{
    const QByteArray piece = FakeTranslation(FakeRequest::QueryValue(request, "text")).toUtf8();
    const QByteArray head = R"({"sentences":[{"trans":")";
    const QByteArray tail = R"("}]})";
    const qint64 size = sizeFor(piece.size());
    const qint64 padding = std::max<qint64>(0, size - head.size() - piece.size() - tail.size());
    return TFakeReply::Json(head + piece + QByteArray(padding, ' ') + tail);
}

void CommandLine(int runs)
{
    TFakeService service;
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Ravozuv.ini"));
    const QString input = dir.filePath(QStringLiteral("input.txt"));
    QFile(ini).open(QIODevice::WriteOnly);
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    file.write(Bench::SampleText(100 * 1024).toUtf8());
    file.close();
    const QByteArrayList arguments{RAVOZUV_CLI_EXECUTABLE, "-q", "-c",
                                   QFile::encodeName(ini), "-i", QFile::encodeName(input)};
    std::vector<double> ordinary, nearBound;
    for (int i = 0; i < runs; ++i) {
        service.SetRoute([](const QByteArray& request) {
            return AnswerOfSize(request, [](qint64 bytes) { return bytes + 40; });
        });
        ordinary.push_back(PeakOfCommand(arguments, service.BaseUrl()));
        service.SetRoute([](const QByteArray& request) {
            // The request's text is the piece as sent: its UTF-8 size sets the bound.
            return AnswerOfSize(request, [](qint64 bytes) { return 64 * 1024 + 32 * bytes - 16; });
        });
        nearBound.push_back(PeakOfCommand(arguments, service.BaseUrl()));
    }
    if (ordinary.front() < 0 || nearBound.front() < 0) {
        std::fprintf(stderr, "ravozuv-cli failed\n");
        std::exit(1);
    }
    Bench::PrintRow("memory", QStringLiteral("command line, 100 KB text, ordinary answers"),
                    Bench::Summarize(ordinary), "MB", QStringLiteral("peak resident"));
    Bench::PrintRow("memory",
                    QStringLiteral("command line, 100 KB text, every answer near its bound"),
                    Bench::Summarize(nearBound), "MB",
                    QStringLiteral("peak resident; before the bounds per text: 1.29 GB"));
}

// Runs the window's probe and gives the peak resident memory it printed, in MB; -1 when it
// failed.
double PeakOfWindow(const QString& folder, const QByteArray& serviceUrl, int size, bool paste)
{
    QProcess probe;
    QStringList arguments{folder, QString::fromLatin1(serviceUrl), QString::number(size)};
    if (paste)
        arguments << QStringLiteral("paste");
    probe.start(QStringLiteral(RAVOZUV_STARTUP_PROBE), arguments);
    if (!probe.waitForFinished(30 * 60 * 1000))
        return -1;
    const QByteArray output = probe.readAllStandardOutput();
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && (words[0] == "pasted" || words[0] == "translated") &&
            words[1].toLongLong() >= size - 16) // the source is sent without its outer blanks
            return words[2].toDouble() / 1024;
    }
    std::fprintf(stderr, "%s%s", output.constData(), probe.readAllStandardError().constData());
    return -1;
}

void Window(int runs, int megabytes)
{
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath(QStringLiteral("Languages")));
    QFile::copy(QStringLiteral(RAVOZUV_APP_DIR "/DovaraSys.DLL"),
                folder.filePath(QStringLiteral("DovaraSys.DLL")));
    TFakeService service;
    service.SetRoute(GoogleRoute());
    const int size = megabytes * 1024 * 1024;
    std::vector<double> pasted, translated;
    for (int i = 0; i < runs; ++i) {
        pasted.push_back(PeakOfWindow(folder.path(), service.BaseUrl(), size, true));
        translated.push_back(PeakOfWindow(folder.path(), service.BaseUrl(), size, false));
    }
    if (pasted.front() < 0 || translated.front() < 0) {
        std::fprintf(stderr, "the window's probe failed\n");
        std::exit(1);
    }
    const QString text = QStringLiteral("window, %1 MB paste").arg(megabytes);
    Bench::PrintRow("memory", text + QStringLiteral(" alone"), Bench::Summarize(pasted), "MB",
                    QStringLiteral("peak resident"));
    Bench::PrintRow("memory", text + QStringLiteral(" translated"), Bench::Summarize(translated),
                    "MB", QStringLiteral("peak resident; target: at most twice the paste alone"));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    Bench::PrintHeader();
    CommandLine(runs);
    Window(runs, megabytes);
    return 0;
}
