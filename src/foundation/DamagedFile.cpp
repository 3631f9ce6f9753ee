/*
 * Reads the damaged file completely, then looks for a free name or an identical earlier copy
 * beside it, and writes the bytes only when no such copy exists.
 */
#include "DamagedFile.h"

#include "FileErrorText.h"

#include <QFile>
#include <QString>

namespace {

QByteArray readWhole(const QString& sPath, bool& bOk)
{
    QFile file(sPath);
    bOk = file.open(QIODevice::ReadOnly);
    if (!bOk)
        return QByteArray();
    const QByteArray bytes = file.readAll();
    bOk = file.error() == QFileDevice::NoError;
    return bytes;
}

} // namespace

QString keepDamagedCopy(const QString& sPath, QString& sReason)
{
    QFile source(sPath);
    if (!source.open(QIODevice::ReadOnly)) {
        sReason = fileErrorReason(source);
        return QString();
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        sReason = fileErrorReason(source);
        return QString();
    }
    source.close();

    const QString sBase = sPath + QStringLiteral(".damaged");
    QString sCopy = sBase;
    // Ends at the first free name: with ".damaged" taken by other bytes, ".damaged-2" is tried
    // next.
    for (int n = 2; QFile::exists(sCopy); ++n) {
        bool bOk = false;
        // bOk is needed because an unreadable copy yields an empty array, which would otherwise
        // match an empty source.
        if (readWhole(sCopy, bOk) == bytes && bOk)
            return sCopy;
        sCopy = sBase + QStringLiteral("-%1").arg(n);
    }
    // Whole or not at all: a copy cut short by a full disk would be
    // mistaken for the kept file.
    if (!writeWholeFile(sCopy, bytes, sReason))
        return QString();
    return sCopy;
}
