#pragma once
// Reading guard of the music records: a stored value that would index outside
// a table marks the stream as holding corrupt data, so the reader of the
// whole file sees the failure in the stream's status and refuses the file.

#include "Archive.h"

#include <QDataStream>

inline void markReadCorrupt(CArchive& ar)
{
    QDataStream* pStream = ar.rStr();
    if (pStream && pStream->status() == QDataStream::Ok)
        pStream->setStatus(QDataStream::ReadCorruptData);
}
