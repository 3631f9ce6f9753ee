#pragma once
// The process's resident memory now, for tests that check when memory is
// taken.

#include <QByteArray>
#include <QFile>

// VmRSS of /proc/self/status in KiB; 0 where it cannot be read.
inline long long rssKiB()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
