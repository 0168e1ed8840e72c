#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The resident memory of this process now (VmRSS), in MB; 0 where the system does not say.
// Shared by the tests that bound a memory growth and the benchmarks that measure one.
inline double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
