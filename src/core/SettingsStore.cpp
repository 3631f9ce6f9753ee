#include "SettingsStore.h"

#include "FileErrorText.h"
#include "SettingsFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

#include <algorithm>

ESettingsFileState checkSettingsFile(const QString& sAlwaysKey, QString& sReason)
{
    QFile file(QSettings().fileName());
    if (!file.exists())
        return ESettingsFileState::OK;
    if (!file.open(QIODevice::ReadOnly)) {
        sReason = fileErrorReason(file);
        return ESettingsFileState::UNREADABLE;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        sReason = fileErrorReason(file);
        return ESettingsFileState::UNREADABLE;
    }
    // The store ends every line it writes, and the key written at the
    // first start is in every file since; a file cut short lacks one or
    // the other, one of another kind both.
    QSettings::SettingsMap map;
    const bool bFormat = readSettingsFile(file, map);
    if (bytes.isEmpty() || !bytes.endsWith('\n') || !bFormat || !map.contains(sAlwaysKey)) {
        sReason = QCoreApplication::translate("CKernel", "Die Datei ist beschädigt.");
        return ESettingsFileState::DAMAGED;
    }
    return ESettingsFileState::OK;
}

QString settingsWriteFailure(qint64 nMinBytes)
{
    const QString sFile = QSettings().fileName();
    // The store makes its folder as it writes.
    QDir().mkpath(QFileInfo(sFile).absolutePath());
    // Unbuffered: a write that falls short shows at once, with its reason.
    QSaveFile file(sFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fileErrorReason(file);
    const QByteArray bytes(
        int(std::min<qint64>(std::max<qint64>(QFileInfo(sFile).size(), std::max<qint64>(nMinBytes, 1)), 1 << 24)),
        '\n');
    const qint64 nDone = writeUpTo(file, bytes);
    const QString sReason = nDone < bytes.size() ? writeFailureReason(file) : QString();
    file.cancelWriting();
    file.commit(); // removes the temporary file
    return sReason;
}
