// Start-up of the program: from the start of its process to its main window first drawn, and
// its peak resident memory then and after a translation of 64 KB against the fake service.
// The program runs in a program folder of its own holding the shipped data files, on the
// platform the environment names (QT_QPA_PLATFORM: offscreen, or xcb under Xvfb). In turns with
// each start, an empty Qt Widgets window of the same size is started and timed the same way
// (startup_empty): the floor, and the ratio of the program to it. A third start, the same window
// showing one line of text, gives the floor of any window with a caption: what the fonts cost.
// A fourth, a dialog with the program's widgets, captions and skin but nothing of the program,
// gives the floor of the main window itself: above it, the cost is the program's own.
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

// One start of a probe; the numbers of its lines "exposed" and "translated". Ok is false when
// it failed.
struct TProbeRun
{
    bool Ok = false;
    double StartMs = 0;
    double StartPeakMB = 0;
    int Width = 0;
    int Height = 0;
    double TranslatedPeakMB = 0;
    qint64 ResultSize = 0;
    double ProcessorMs = 0;   // user and system time of the process up to the window drawn
    double ApplicationMs = 0; // process start to the application made
    double WindowMs = 0;      // to the window made
    double BusMs = 0;         // to the session bus's answer whether the program already runs
    double ShownMs = 0;       // to the window shown (the first frame comes from the event loop)
};

TProbeRun RunProbe(const QString& executable, const QStringList& arguments)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long started = MonotonicNanoseconds();
    probe.start(executable, arguments);
    TProbeRun run;
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return run;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 6 && words[0] == "exposed") {
            run.ProcessorMs = words[5].toDouble() / 1000;
            run.StartMs = double(words[1].toLongLong() - started) / 1e6;
            run.StartPeakMB = words[2].toDouble() / 1024;
            run.Width = words[3].toInt();
            run.Height = words[4].toInt();
            run.Ok = true;
        } else if (words.size() == 3 && words[0] == "phase") {
            const double ms = double(words[2].toLongLong() - started) / 1e6;
            if (words[1] == "application")
                run.ApplicationMs = ms;
            else if (words[1] == "bus")
                run.BusMs = ms;
            else if (words[1] == "window")
                run.WindowMs = ms;
            else if (words[1] == "shown")
                run.ShownMs = ms;
        } else if (words.size() == 3 && words[0] == "translated") {
            run.ResultSize = words[1].toLongLong();
            run.TranslatedPeakMB = words[2].toDouble() / 1024;
        }
    }
    return run;
}

// The program started in the folder, or with a translation of textSize characters.
TProbeRun RunProgram(const QString& folder, const QByteArray& serviceUrl = {}, int textSize = 0)
{
    QStringList arguments{folder};
    if (!serviceUrl.isEmpty())
        arguments << QString::fromLatin1(serviceUrl) << QString::number(textSize);
    return RunProbe(QStringLiteral(RAVOZUV_STARTUP_PROBE), arguments);
}

// The floors: an empty window, with one line of text, or with the program's widgets.
enum class TFloor
{
    Empty,
    Text,
    Widgets
};

TProbeRun RunFloor(TFloor floor, int width, int height, const QString& skinFile)
{
    QStringList arguments{QString::number(width), QString::number(height)};
    if (floor == TFloor::Text)
        arguments << QStringLiteral("text");
    else if (floor == TFloor::Widgets)
        arguments << QStringLiteral("widgets") << skinFile;
    return RunProbe(QStringLiteral(RAVOZUV_STARTUP_EMPTY), arguments);
}

std::vector<double> Ratios(const std::vector<double>& values, const std::vector<double>& floor)
{
    std::vector<double> result;
    for (size_t i = 0; i < std::min(values.size(), floor.size()); ++i)
        result.push_back(values[i] / floor[i]);
    return result;
}

QString RatioNote(const std::vector<double>& values, const std::vector<double>& floor, bool goal,
                  const QString& floorName)
{
    return QStringLiteral("%1× the median of the %3%2")
        .arg(Bench::Summarize(values).Median / Bench::Summarize(floor).Median, 0, 'f', 2)
        .arg(goal ? QStringLiteral(" (target: at most 1.25×)") : QString(), floorName);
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

// The starts of one probe, run by run.
struct TStarts
{
    std::vector<double> Application, Bus, Window, Shown, Drawn, Processor, PeakMB;
    void Add(const TProbeRun& run)
    {
        Application.push_back(run.ApplicationMs);
        Bus.push_back(run.BusMs);
        Window.push_back(run.WindowMs);
        Shown.push_back(run.ShownMs);
        Drawn.push_back(run.StartMs);
        Processor.push_back(run.ProcessorMs);
        PeakMB.push_back(run.StartPeakMB);
    }
};

// One figure of every start: the program's and each floor's.
struct TFigure
{
    const std::vector<double>& Program;
    const std::vector<double>& Empty;
    const std::vector<double>& Text;
    const std::vector<double>& Widgets;
};

// A figure of the program and of each floor, the program's ratio to each run by run, and the
// widgets' ratio to the empty window.
void PrintCompared(const char* benchmark, const QString& what, const QString& on,
                   const TFigure& figure, const char* unit, const QString& note = QString(),
                   bool goal = true)
{
    using Bench::PrintRow;
    using Bench::Summarize;
    PrintRow(benchmark, QStringLiteral("program: ") + what + on, Summarize(figure.Program), unit,
             note);
    const struct
    {
        const char* Name;
        const std::vector<double>& Values;
    } floors[] = {{"empty window", figure.Empty},
                  {"window with one line of text", figure.Text},
                  {"window's widgets alone", figure.Widgets}};
    for (const auto& floor : floors)
        PrintRow(benchmark, QLatin1String(floor.Name) + QStringLiteral(": ") + what + on,
                 Summarize(floor.Values), unit);
    for (const auto& floor : floors) {
        // The target is set against the empty window.
        const bool target = goal && &floor.Values == &figure.Empty;
        PrintRow(benchmark,
                 what + QStringLiteral(", program / ") + QLatin1String(floor.Name) +
                     QStringLiteral(", run by run") + on,
                 Summarize(Ratios(figure.Program, floor.Values)), "×",
                 RatioNote(figure.Program, floor.Values, target, QLatin1String(floor.Name)));
    }
    PrintRow(benchmark,
             what + QStringLiteral(", window's widgets alone / empty window, run by run") + on,
             Summarize(Ratios(figure.Widgets, figure.Empty)), "×",
             RatioNote(figure.Widgets, figure.Empty, false, QStringLiteral("empty window")));
}

void PrintStarts(const TStarts& program, const TStarts& empty, const TStarts& text,
                 const TStarts& widgets, const QString& on)
{
    using Bench::Differences;
    using Bench::PrintRow;
    using Bench::Summarize;
    PrintCompared("start-up", QStringLiteral("process start to window drawn"), on,
                  {program.Drawn, empty.Drawn, text.Drawn, widgets.Drawn}, "ms",
                  QStringLiteral("target: at most 150 ms"));
    PrintCompared("start-up", QStringLiteral("processor time to window drawn"), on,
                  {program.Processor, empty.Processor, text.Processor, widgets.Processor}, "ms");
    PrintCompared("start-up", QStringLiteral("process start to application made"), on,
                  {program.Application, empty.Application, text.Application, widgets.Application},
                  "ms", QString(), false);
    // The program's steps one after another, and the empty window's last two.
    const struct
    {
        const char* Name;
        const std::vector<double>& From;
        const std::vector<double>& To;
    } steps[] = {
        {"program: application made to main window made", program.Application, program.Window},
        {"program: main window made to the bus's answer", program.Window, program.Bus},
        {"program: the bus's answer to shown", program.Bus, program.Shown},
        {"program: shown to drawn", program.Shown, program.Drawn},
        {"empty window: window made to shown", empty.Window, empty.Shown},
        {"empty window: shown to drawn", empty.Shown, empty.Drawn},
    };
    for (const auto& step : steps)
        PrintRow("start-up", QLatin1String(step.Name) + on,
                 Summarize(Differences(step.To, step.From)), "ms");
    PrintCompared("memory", QStringLiteral("peak resident after start-up"), on,
                  {program.PeakMB, empty.PeakMB, text.PeakMB, widgets.PeakMB}, "MB",
                  QStringLiteral("target: at most 40 MB"));
}

// Peak memory after translating textSize characters against the fake service; empty when a
// translation failed.
std::vector<double> TranslatedPeaks(const QString& folder, int runs, int textSize)
{
    const QString text = Bench::SampleText(textSize);
    TFakeService service;
    service.SetDefaultReply(
        TFakeReply::Json(R"({"sentences":[{"trans":")" + text.toUtf8() + R"("}],"src":"en"})"));
    std::vector<double> peaks;
    for (int i = 0; i < runs; ++i) {
        const TProbeRun run = RunProgram(folder, service.BaseUrl(), textSize);
        if (!run.Ok || run.ResultSize < textSize)
            return {};
        peaks.push_back(run.TranslatedPeakMB);
    }
    return peaks;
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
    const TProbeRun first = RunProgram(folder.path()); // writes the settings file
    if (!first.Ok) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const QString skin = folder.filePath(QStringLiteral("aero.she"));
    TStarts program, empty, text, widgets;
    for (int i = 0; i < runs; ++i) {
        const TProbeRun run = RunProgram(folder.path());
        const TProbeRun floor = RunFloor(TFloor::Empty, first.Width, first.Height, skin);
        const TProbeRun textFloor = RunFloor(TFloor::Text, first.Width, first.Height, skin);
        const TProbeRun widgetsFloor = RunFloor(TFloor::Widgets, first.Width, first.Height, skin);
        if (!run.Ok || !floor.Ok || !textFloor.Ok || !widgetsFloor.Ok) {
            std::fprintf(stderr, "the program or a floor's window did not start\n");
            return 1;
        }
        program.Add(run);
        empty.Add(floor);
        text.Add(textFloor);
        widgets.Add(widgetsFloor);
    }
    const int textSize = 64 * 1024;
    const std::vector<double> translatedPeak =
        TranslatedPeaks(folder.path(), std::max(3, runs / 4), textSize);
    if (translatedPeak.empty()) {
        std::fprintf(stderr, "the translation did not arrive\n");
        return 1;
    }

    Bench::PrintHeader();
    const QString on = QStringLiteral(" (%1)").arg(platform);
    const QString size = QStringLiteral("%1×%2").arg(first.Width).arg(first.Height);
    PrintStarts(program, empty, text, widgets,
                QStringLiteral(" (%1; empty window %2)").arg(platform, size));
    Bench::PrintRow("memory", QStringLiteral("peak resident after a 64 KB translation") + on,
                    Bench::Summarize(translatedPeak), "MB");
    return 0;
}
