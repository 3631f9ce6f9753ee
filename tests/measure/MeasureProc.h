#pragma once
// Figures of the running process from /proc, shared by the whole-program
// measurements and their reference, a minimal Qt window.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <ctime>
#include <map>
#include <unistd.h>

namespace measure {

// utime + stime in clock ticks of a /proc stat file; its name into psName.
inline long long statTicks(const QString& sStat, QString* psName = nullptr)
{
    QFile f(sStat);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString s = QString::fromLatin1(f.readAll());
    const int nOpen = s.indexOf('('), nClose = s.lastIndexOf(')');
    if (psName)
        *psName = s.mid(nOpen + 1, nClose - nOpen - 1);
    const QStringList fields = s.mid(nClose + 2).split(' ');
    // After the name: state is field 3 of stat(5); utime and stime are 14, 15.
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : 0;
}

// Seconds since the process was started (its fork, just before the exec),
// to 1/100 s.
inline double secsSinceStart()
{
    QFile f("/proc/self/stat");
    if (!f.open(QIODevice::ReadOnly))
        return -1.0;
    const QString s = QString::fromLatin1(f.readAll());
    const QStringList fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    // starttime is field 22 of stat(5), in clock ticks after boot.
    const double dStart = fields.size() > 19 ? fields[19].toDouble() / double(sysconf(_SC_CLK_TCK)) : 0.0;
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9 - dStart;
}

// Every thread's ticks, keyed "name#tid".
inline std::map<QString, long long> threadTicks()
{
    std::map<QString, long long> m;
    for (const QString& sTid : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QString sName;
        const long long n = statTicks("/proc/self/task/" + sTid + "/stat", &sName);
        m[sName + "#" + sTid] += n;
    }
    return m;
}

// Processor seconds of the calling thread since it started; on the main
// thread, since the exec (the dynamic loader and static initialisers count).
// Unlike the seconds since the start, a busy machine hardly moves it.
inline double threadCpuSecs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

// One line of /proc/self/status, e.g. "VmRSS:", without its key.
inline QString procStatus(const char* szKey)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(szKey))
            return QString::fromLatin1(line.mid(int(qstrlen(szKey)) + 1)).simplified();
    return QString();
}

// The CPU share of every thread between two snapshots, busiest first:
// "name#tid:1.2% ...", at most n of them; the total into pdTotal.
inline QString threadShares(const std::map<QString, long long>& a, const std::map<QString, long long>& b, double dSecs,
                            int n, double* pdTotal)
{
    const double dHz = double(sysconf(_SC_CLK_TCK));
    std::multimap<long long, QString, std::greater<long long>> busy;
    long long nAll = 0;
    for (const auto& t : b) {
        const auto it = a.find(t.first);
        const long long d = t.second - (it == a.end() ? 0 : it->second);
        busy.insert({d, t.first});
        nAll += d;
    }
    if (pdTotal)
        *pdTotal = 100.0 * nAll / dHz / dSecs;
    QStringList top;
    for (const auto& t : busy) {
        if (int(top.size()) >= n)
            break;
        top << QString("%1:%2%").arg(t.second).arg(100.0 * t.first / dHz / dSecs, 0, 'f', 1);
    }
    return top.join(' ');
}

} // namespace measure
