#pragma once

// Small helpers shared by the benchmarks. Every benchmark prints its results as rows of one
// Markdown table (scripts/bench.sh gathers them):
//
//     | benchmark | case | median | min | max | unit | runs | note |

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

struct TStats
{
    double Median = 0;
    double Min = 0;
    double Max = 0;
    int Runs = 0;
};

inline TStats Summarize(std::vector<double> values)
{
    TStats stats;
    if (values.empty())
        return stats;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    stats.Median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    stats.Min = values.front();
    stats.Max = values.back();
    stats.Runs = int(n);
    return stats;
}

// Element-wise differences of two series measured in turns, so each difference compares runs
// made on the same machine state.
inline std::vector<double> Differences(const std::vector<double>& total,
                                       const std::vector<double>& part)
{
    std::vector<double> result;
    for (size_t i = 0; i < std::min(total.size(), part.size()); ++i)
        result.push_back(total[i] - part[i]);
    return result;
}

inline void PrintHeader()
{
    std::printf("| benchmark | case | median | min | max | unit | runs | note |\n");
    std::printf("|---|---|---:|---:|---:|---|---:|---|\n");
}

inline void PrintRow(const char* benchmark, const QString& name, const TStats& stats,
                     const char* unit, const QString& note = QString())
{
    const int decimals = stats.Max < 10 ? 3 : stats.Max < 100 ? 2 : 1;
    std::printf("| %s | %s | %.*f | %.*f | %.*f | %s | %d | %s |\n", benchmark,
                name.toUtf8().constData(), decimals, stats.Median, decimals, stats.Min, decimals,
                stats.Max, unit, stats.Runs, note.toUtf8().constData());
    std::fflush(stdout);
}

// The note of a row measured at several sizes: how many times the figure at a smaller size this
// one is, for how many times the size.
inline QString GrowthNote(double median, double baseMedian, int sizeFactor, const QString& base)
{
    return QStringLiteral("%1× the %2 figure for %3× the size")
        .arg(median / baseMedian, 0, 'f', 1)
        .arg(base)
        .arg(sizeFactor);
}

// A figure measured in turns with the part of it that is not the work measured (its floor).
struct TInTurns
{
    const char* Benchmark;
    QString Name;      // the case, e.g. "4 KB"
    int SizeKB;        // the text's size; the note compares with the figure at 1 KB
    const char* Floor; // names of the three rows
    const char* Whole;
    const char* Above;
    QString Target; // the note at 1 KB
};

// Prints the floor, the whole, and what the whole takes above the floor, run by run. The figure
// at 1 KB is kept in `at1KB` for the growth noted at the larger sizes.
inline void PrintInTurns(const TInTurns& rows, const std::vector<double>& floor,
                         const std::vector<double>& whole, double& at1KB)
{
    const TStats above = Summarize(Differences(whole, floor));
    if (rows.SizeKB == 1)
        at1KB = above.Median;
    const QString note = rows.SizeKB == 1
                             ? rows.Target
                             : GrowthNote(above.Median, at1KB, rows.SizeKB, QStringLiteral("1 KB"));
    const QString name = rows.Name + QStringLiteral(", ");
    PrintRow(rows.Benchmark, name + QLatin1String(rows.Floor), Summarize(floor), "ms");
    PrintRow(rows.Benchmark, name + QLatin1String(rows.Whole), Summarize(whole), "ms");
    PrintRow(rows.Benchmark, name + QLatin1String(rows.Above), above, "ms", note);
}

// Milliseconds since the given moment.
inline double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Text of the given size: words and blanks, as a user would type.
inline QString SampleText(int size)
{
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    QString text;
    while (text.size() < size)
        text += words;
    text.truncate(size);
    return text;
}

} // namespace Bench
