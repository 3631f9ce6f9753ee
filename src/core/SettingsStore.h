#pragma once
// The settings store's file as a whole: whether it could be read whole at
// the start, and whether it can be written. The store reads what it can of
// a damaged file but does not tell it, and tells no reason why a write
// failed (it writes whole or not at all: SettingsFormat.h).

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
