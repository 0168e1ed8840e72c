#pragma once

// Small helpers shared by the benchmarks.

#include <QString>
#include <algorithm>
#include <chrono>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
