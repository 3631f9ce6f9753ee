#pragma once
// The settings store's file format: the INI text of QSettings::IniFormat,
// with the file name of the native format ("<application>.conf"), so that
// the files of earlier runs and of other tools read alike both ways. It
// differs in how the file is written: whole or not at all. QSettings writes
// every file through a temporary file and a rename, but Qt 5 renames it
// also when the disk filled up while its buffer was written out; here the
// write then fails, the old file stays as it was, and the store's status
// becomes QSettings::AccessError.

#include <QSettings>

class QFileDevice;

// The format, registered at the first call. The kernel makes it the
// default format (QSettings::setDefaultFormat) before it opens the store.
QSettings::Format settingsStoreFormat();

// What the store's reader takes from the open file: every key that could
// be read goes into map. False when the file is not all in the format (a
// line cut or of another kind) or cannot be read; the store then uses what
// could be read all the same.
bool readSettingsFile(QFileDevice& file, QSettings::SettingsMap& map);
