#pragma once
// Where the save dialogs of projects and WAV exports start. They propose a
// path beside the open file, or a name in the folder remembered under the
// dialog's settings key; after a shipped example that folder is the
// program's own, which an installed copy cannot write. Such a proposal moves
// to the user's project folder under the same file name. GUI thread only.

#include <QString>

// sProposed (a file name or an absolute path) as the dialog would open it,
// moved to sProjectDir when the folder it would start in is not writable.
QString writableSaveProposal(const QString& sProposed, const QString& sSettingsKey, const QString& sProjectDir);

// Test seam: while fn is set, it answers whether a folder is writable
// (nullptr gives the real check, QFileInfo::isWritable, back). A test that
// runs as root needs it: root may write every folder.
using FolderWritableFn = bool (*)(const QString& sDir);
void setFolderWritableOverride(FolderWritableFn fn);
