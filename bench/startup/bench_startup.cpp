// Start-up of the program: from the start of its process to its main window first drawn, and
// its peak resident memory then and after a translation of 64 KB against the fake service.
// The program runs in a program folder of its own holding the shipped data files, on the
// platform the environment names (QT_QPA_PLATFORM: offscreen, or xcb under Xvfb).
//
//     bench_startup [runs]

#include "BenchSupport.h"
#include "FakeService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// One start of the probe; the numbers of its lines "exposed" and "translated", or an empty
// list when it failed.
struct TProbeRun
{
    bool Ok = false;
    double StartMs = 0;
    double StartPeakMB = 0;
    double TranslatedPeakMB = 0;
    qint64 ResultSize = 0;
};

TProbeRun RunProbe(const QString& folder, const QByteArray& serviceUrl = {}, int textSize = 0)
{
    QStringList arguments{folder};
    if (!serviceUrl.isEmpty())
        arguments << QString::fromLatin1(serviceUrl) << QString::number(textSize);
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long started = MonotonicNanoseconds();
    probe.start(QStringLiteral(RAVOZUV_STARTUP_PROBE), arguments);
    TProbeRun run;
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return run;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "exposed") {
            run.StartMs = double(words[1].toLongLong() - started) / 1e6;
            run.StartPeakMB = words[2].toDouble() / 1024;
            run.Ok = true;
        } else if (words.size() == 3 && words[0] == "translated") {
            run.ResultSize = words[1].toLongLong();
            run.TranslatedPeakMB = words[2].toDouble() / 1024;
        }
    }
    return run;
}

bool CopyProgramFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to + QStringLiteral("/Languages"));
    bool ok =
        QFile::copy(from + QStringLiteral("/DovaraSys.DLL"), to + QStringLiteral("/DovaraSys.DLL"));
    ok = QFile::copy(from + QStringLiteral("/aero.she"), to + QStringLiteral("/aero.she")) && ok;
    const QDir languages(from + QStringLiteral("/Languages"));
    for (const QString& name : languages.entryList({QStringLiteral("*.lng")}, QDir::Files))
        ok = QFile::copy(languages.filePath(name), to + QStringLiteral("/Languages/") + name) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 31;
    const QString platform = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                                 ? QStringLiteral("default platform")
                                 : qEnvironmentVariable("QT_QPA_PLATFORM");
    QTemporaryDir folder;
    if (!CopyProgramFiles(QStringLiteral(RAVOZUV_APP_DIR), folder.path())) {
        std::fprintf(stderr, "cannot copy the program's data files\n");
        return 1;
    }

    std::vector<double> start, startPeak, translatedPeak;
    RunProbe(folder.path()); // the first start writes the settings file
    for (int i = 0; i < runs; ++i) {
        const TProbeRun run = RunProbe(folder.path());
        if (!run.Ok) {
            std::fprintf(stderr, "the program did not start\n");
            return 1;
        }
        start.push_back(run.StartMs);
        startPeak.push_back(run.StartPeakMB);
    }

    const int textSize = 64 * 1024;
    const QString text = Bench::SampleText(textSize);
    TFakeService service;
    service.SetDefaultReply(
        TFakeReply::Json(R"({"sentences":[{"trans":")" + text.toUtf8() + R"("}],"src":"en"})"));
    for (int i = 0; i < std::max(3, runs / 4); ++i) {
        const TProbeRun run = RunProbe(folder.path(), service.BaseUrl(), textSize);
        if (!run.Ok || run.ResultSize < textSize) {
            std::fprintf(stderr, "the translation did not arrive\n");
            return 1;
        }
        translatedPeak.push_back(run.TranslatedPeakMB);
    }

    Bench::PrintHeader();
    const QString on = QStringLiteral(" (%1)").arg(platform);
    Bench::PrintRow("start-up", QStringLiteral("process start to main window drawn") + on,
                    Bench::Summarize(start), "ms", QStringLiteral("target: at most 150 ms"));
    Bench::PrintRow("memory", QStringLiteral("peak resident after start-up") + on,
                    Bench::Summarize(startPeak), "MB", QStringLiteral("target: at most 40 MB"));
    Bench::PrintRow("memory", QStringLiteral("peak resident after a 64 KB translation") + on,
                    Bench::Summarize(translatedPeak), "MB");
    return 0;
}
