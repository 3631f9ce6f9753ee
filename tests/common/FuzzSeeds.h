#pragma once
// Seeds of the fuzz targets: a test that builds a valid stored record hands
// it here; with SORVANTA_FUZZ_SEEDS set (scripts/sanitize.sh sets it) the
// bytes are written as <that folder>/<target>/<name>, else nothing happens.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

inline bool writeFuzzSeed(const QString& sTarget, const QString& sName, const QByteArray& bytes)
{
    const QString sRoot = qEnvironmentVariable("SORVANTA_FUZZ_SEEDS");
    if (sRoot.isEmpty())
        return true;
    const QString sDir = sRoot + "/" + sTarget;
    QDir().mkpath(sDir);
    QFile f(sDir + "/" + sName);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}
