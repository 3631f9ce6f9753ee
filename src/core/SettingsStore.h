#pragma once
// The settings store's file as a whole: whether it could be read whole at
// the start, and whether it can be written. QSettings reads what it can of
// a damaged file and writes every file through a temporary file and a
// rename, but tells neither a cut file nor why a write failed; and when the
// disk fills up while it writes, Qt 5 may put a file cut short in place and
// report no error (QSaveFile does not check the flush of its buffer).

#include <QString>

enum class ESettingsFileState {
    OK,         // read whole, or not there yet (a first start)
    DAMAGED,    // read in part: empty, cut, not in the store's format
    UNREADABLE, // there, but it cannot be read at all
};

// The state of the default store's file; sReason (translated) says what is
// wrong with it. sAlwaysKey names a key that every file the program wrote
// holds.
ESettingsFileState checkSettingsFile(const QString& sAlwaysKey, QString& sReason);

// Why the default store's file cannot be written now, translated; empty when
// it can. Tries what the store does, a whole file's bytes (at least
// nMinBytes) written into a temporary file beside it, and then drops that
// file.
QString settingsWriteFailure(qint64 nMinBytes = 0);
