#include "SettingsFormat.h"

#include "FileErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Qt's INI reader and writer work on named files only. The reader is given
// the open file again under its descriptor's name: a name that no other
// settings object uses, so that it neither shares that object's state nor
// waits on its lock, and the file is not copied anywhere.
QString descriptorPath(const QFileDevice& file)
{
    return file.handle() < 0 ? QString() : QStringLiteral("/proc/self/fd/%1").arg(file.handle());
}

// Qt writes one line for every key and ends each line: a text cut short
// lacks its last line end or some of the keys' lines.
bool isWholeIniText(const QByteArray& bytes, int nKeys)
{
    if (nKeys == 0)
        return true;
    if (!bytes.endsWith('\n'))
        return false;
    int nLines = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('['))
            ++nLines;
    }
    return nLines == nKeys;
}

// The map as INI text, made by Qt's writer in a folder of its own beside
// the store (on the store's disk, so that it fails where the store would).
bool toIniText(const QSettings::SettingsMap& map, const QString& sFolder, QByteArray& bytes)
{
    bytes.clear();
    if (map.isEmpty())
        return true;
    QTemporaryDir dir(sFolder + QStringLiteral("/.settings-XXXXXX"));
    if (!dir.isValid())
        return false;
    const QString sPath = dir.filePath(QStringLiteral("store.ini"));
    {
        QSettings ini(sPath, QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return false;
    }
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // The writer may have been cut short by a full disk without an error.
    return file.error() == QFileDevice::NoError && isWholeIniText(bytes, map.size());
}

// Every byte into the file that QSettings renames over the store when this
// returns true. Its device is buffered, and a buffer written out short at
// its close is not told: the buffer is written out here, and a short write
// fails.
bool writeAllOf(QFileDevice& file, const QByteArray& bytes)
{
    if (writeUpTo(file, bytes) < bytes.size())
        return false;
    while (file.bytesToWrite() > 0) {
        const qint64 nBefore = file.bytesToWrite();
        if (!file.flush() || file.bytesToWrite() >= nBefore)
            return false;
    }
    return file.error() == QFileDevice::NoError;
}

bool readStore(QIODevice& device, QSettings::SettingsMap& map)
{
    auto* pFile = qobject_cast<QFileDevice*>(&device);
    if (!pFile)
        return false;
    readSettingsFile(*pFile, map);
    // A file read in part is used in part, as Qt's INI reader does; the
    // start of the program checks the file and tells.
    return true;
}

bool writeStore(QIODevice& device, const QSettings::SettingsMap& map)
{
    auto* pFile = qobject_cast<QFileDevice*>(&device);
    if (!pFile)
        return false;
    QByteArray bytes;
    return toIniText(map, QFileInfo(pFile->fileName()).absolutePath(), bytes) && writeAllOf(*pFile, bytes);
}

} // namespace

QSettings::Format settingsStoreFormat()
{
    static const QSettings::Format s_format =
        QSettings::registerFormat(QStringLiteral("conf"), readStore, writeStore, Qt::CaseSensitive);
    return s_format;
}

bool readSettingsFile(QFileDevice& file, QSettings::SettingsMap& map)
{
    const QString sPath = descriptorPath(file);
    if (sPath.isEmpty())
        return false;
    QSettings ini(sPath, QSettings::IniFormat);
    for (const QString& sKey : ini.allKeys())
        map.insert(sKey, ini.value(sKey));
    return ini.status() == QSettings::NoError;
}
