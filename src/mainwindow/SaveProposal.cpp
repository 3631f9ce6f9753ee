/*
 * Works out the folder a save dialog would start in, and swaps it for the project folder when it
 * cannot be written, keeping the file name. The proposal is otherwise returned unchanged.
 */
#include "SaveProposal.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

FolderWritableFn g_folderWritable = nullptr;

bool isFolderWritable(const QString& sDir)
{
    if (g_folderWritable)
        return g_folderWritable(sDir);
    const QFileInfo fi(sDir);
    return fi.isDir() && fi.isWritable();
}

// The folder the dialog starts in, as openFileDlgRememb reckons it.
QString startFolder(const QString& sProposed, const QString& sSettingsKey, const QString& sProjectDir)
{
    if (!sProposed.isEmpty() && QFileInfo(sProposed).isAbsolute())
        return QFileInfo(sProposed).absolutePath();
    // A remembered folder that has been removed since counts as the project folder.
    const QString sDir = QSettings().value(sSettingsKey, sProjectDir).toString();
    return QDir(sDir).exists() ? sDir : sProjectDir;
}

} // namespace

QString writableSaveProposal(const QString& sProposed, const QString& sSettingsKey, const QString& sProjectDir)
{
    const QString sStart = startFolder(sProposed, sSettingsKey, sProjectDir);
    // The project folder is accepted even when it is not writable, as there is no further folder
    // to move to.
    if (isFolderWritable(sStart) || sStart == sProjectDir)
        return sProposed;
    return QDir(sProjectDir).absoluteFilePath(QFileInfo(sProposed).fileName());
}

void setFolderWritableOverride(FolderWritableFn fn)
{
    g_folderWritable = fn;
}
