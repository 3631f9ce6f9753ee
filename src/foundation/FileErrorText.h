#pragma once
// The reason a file operation failed, in the program's language. Qt words
// the system's reason in English whatever the language ("No such file or
// directory"); the common ones are told here in the catalogue's words, any
// other as a failure the system reports, with Qt's words as its detail
// (ErrorDetail.h).

#include <QtGlobal>

class QByteArray;
class QFileDevice;
class QString;

// The reason for the last failure of the file (after open, a write or
// QSaveFile::commit failed).
QString fileErrorReason(const QFileDevice& file);

// The reason a write to an open file fell short. The system may take part of
// the data without an error (a disk that fills up); one more write then
// fails with the system's reason.
QString writeFailureReason(QFileDevice& file);

// Writes the bytes to the open file until all are written or a write fails;
// returns how many were written.
qint64 writeUpTo(QFileDevice& file, const QByteArray& bytes);

// Writes the bytes as the file's whole new content, through a temporary file
// beside it that replaces the old file only when every byte reached it.
// (QSaveFile alone commits a file cut short when the disk fills up while it
// writes out its buffer.) False with the reason otherwise; the old file then
// stays as it was, and no temporary file is left.
bool writeWholeFile(const QString& sPath, const QByteArray& bytes, QString& sReason);
