#pragma once
// Whole-file reading and writing and reserved temporary file names.
// Stateless; callable from every thread. Failures give false, no message.

#include <QDir>
#include <QString>

#include <vector>

// The whole file into buf; false, with buf emptied, when it cannot be opened
// or not read completely. An empty file gives an empty buf and true.
bool readFileToBuf(const QString& sPath, std::vector<unsigned char>& buf);
// Creates or truncates the file and writes buf; true only when every byte was
// written, flushed and synced to the disk without error.
bool writeFileFromBuf(const QString& sPath, const std::vector<unsigned char>& buf);
// The path in dir of sPrefix + N + sSuffix for the first N = 0, 1, ... whose
// file did not exist; creates that file empty, so the name is the caller's,
// who writes and removes it.
QString buildTempFileName(const QDir& dir, const QString& sPrefix, const QString& sSuffix);
