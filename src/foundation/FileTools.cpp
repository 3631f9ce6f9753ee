#include "FileTools.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

bool readFileToBuf(const QString& sPath, std::vector<unsigned char>& buf)
{
    buf.clear();
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 nSize = file.size();
    buf.resize(static_cast<size_t>(nSize));
    if (nSize > 0 && file.read(reinterpret_cast<char*>(buf.data()), nSize) != nSize) {
        buf.clear();
        return false;
    }
    return true;
}

bool writeFileFromBuf(const QString& sPath, const std::vector<unsigned char>& buf)
{
    QFile file(sPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 nSize = static_cast<qint64>(buf.size());
    bool bOk = nSize == 0 || file.write(reinterpret_cast<const char*>(buf.data()), nSize) == nSize;
    // Buffered data may fail only when flushed (a full disk), so the write
    // counts once it is handed to the system and synced.
    bOk = file.flush() && bOk;
    bOk = ::fsync(file.handle()) == 0 && bOk;
    file.close();
    return bOk && file.error() == QFileDevice::NoError;
}

QString buildTempFileName(const QDir& dir, const QString& sPrefix, const QString& sSuffix)
{
    // The name is taken by creating the file exclusively: two processes (or
    // threads) asking at once never get the same file. A folder where nothing
    // can be made gives the first free name; writing it then fails.
    for (int n = 0;; ++n) {
        const QString sPath = dir.filePath(sPrefix + QString::number(n) + sSuffix);
        QFile file(sPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !QFileInfo::exists(sPath))
            return sPath;
    }
}
