// Time from starting ravozuv-cli to its translation written, for a 1 KB text against the fake
// service on loopback, beside the floor: the curl command sending the same request (the URL
// the command sent), started and waited for the same way, run in turns with it.
//
//     bench_cli [runs]

#include "BenchSupport.h"
#include "FakeService.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

using Bench::Clock;
using Bench::Since;

// Processor time (user and system) of the finished child processes so far, in milliseconds.
double ChildrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs a program to its end; the milliseconds from its start, the processor time it used, and
// what it wrote.
double Timed(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment, QByteArray& output, double* cpuMs = nullptr)
{
    const double cpuBefore = ChildrenCpuMs();
    QProcess process;
    process.setProcessEnvironment(environment);
    const auto start = Clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        std::exit(1);
    }
    const double ms = Since(start);
    if (cpuMs)
        *cpuMs = ChildrenCpuMs() - cpuBefore;
    output = process.readAllStandardOutput();
    return ms;
}

// The absolute URL of a recorded request.
QByteArray RequestUrl(const QByteArray& baseUrl, const QByteArray& request)
{
    const QByteArray line = request.left(request.indexOf("\r\n"));
    return baseUrl + line.split(' ').value(1);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;

    TFakeService service;
    service.SetRoute(GoogleRoute());
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Ravozuv.ini"));
    QFile settings(ini);
    if (!settings.open(QIODevice::WriteOnly))
        return 1;
    settings.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("RAVOZUV_SERVICE_URL"),
                       QString::fromLatin1(service.BaseUrl()));

    const QString text = Bench::SampleText(1024);
    const QString cli = QStringLiteral(RAVOZUV_CLI_EXECUTABLE);
    const QStringList cliArguments{QStringLiteral("-q"), QStringLiteral("-c"), ini, text};
    QByteArray output;
    Timed(cli, cliArguments, environment, output); // warm-up; also gives the request's URL
    if (output != text.toUpper().toUtf8() + '\n') {
        std::fprintf(stderr, "unexpected translation: %s\n", output.left(200).constData());
        return 1;
    }
    const QStringList curlArguments{
        QStringLiteral("-s"), QStringLiteral("--noproxy"), QStringLiteral("*"),
        QString::fromLatin1(RequestUrl(service.BaseUrl(), service.Requests().constLast()))};

    std::vector<double> floor;
    std::vector<double> whole;
    std::vector<double> floorCpu(static_cast<size_t>(runs));
    std::vector<double> wholeCpu(static_cast<size_t>(runs));
    for (size_t i = 0; i < size_t(runs); ++i) {
        floor.push_back(
            Timed(QStringLiteral("curl"), curlArguments, environment, output, &floorCpu[i]));
        whole.push_back(Timed(cli, cliArguments, environment, output, &wholeCpu[i]));
    }
    Bench::PrintHeader();
    double at1KB = 0;
    Bench::PrintInTurns({"command line", QStringLiteral("1 KB"), 1, "curl, same request",
                         "ravozuv-cli, start to translation written", "ravozuv-cli above curl",
                         QStringLiteral("target: under 20 ms above curl")},
                        floor, whole, at1KB);
    // Processor time is less disturbed by other work on the machine than the wall clock.
    Bench::PrintInTurns({"command line", QStringLiteral("1 KB"), 1, "curl, processor time",
                         "ravozuv-cli, processor time", "ravozuv-cli processor time above curl",
                         QStringLiteral("user and system time of the process")},
                        floorCpu, wholeCpu, at1KB);
    return 0;
}
