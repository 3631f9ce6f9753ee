#pragma once
// Byte-exact round trips of stored records through a little-endian archive.

#include "Archive.h"

#include <QByteArray>
#include <QDataStream>

#include <string>

template <class T>
QByteArray storeRecord(T& record)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    record.serialize(ar);
    return bytes;
}

// Reads the record from the bytes; the stream's status afterwards.
template <class T>
QDataStream::Status loadRecord(const QByteArray& bytes, T& record)
{
    QByteArray copy = bytes;
    QDataStream stream(&copy, QIODevice::ReadOnly);
    CArchive ar(&stream, false, true);
    record.serialize(ar);
    return stream.status();
}

inline QByteArray hexBytes(const char* szHex)
{
    return QByteArray::fromHex(szHex);
}

inline std::string toHex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}
