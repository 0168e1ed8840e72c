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

inline double Median(std::vector<double> values)
{
    return Summarize(std::move(values)).Median;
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
