#pragma once
// Project files for the kernel's file tests: reading, writing and patching
// bytes, and the document's stored body for comparisons.

#include "Archive.h"
#include "Kernel.h"
#include "SongDoc.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <gtest/gtest.h>

namespace filetest {

inline QByteArray readBytes(const QString& sPath)
{
    QFile f(sPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(sPath);
    return f.readAll();
}

inline void writeBytes(const QString& sPath, const QByteArray& bytes)
{
    QFile f(sPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The int32 at byte offset nPos replaced, little-endian.
inline QByteArray patchInt32(QByteArray bytes, int nPos, qint32 n)
{
    for (int i = 0; i < 4; ++i)
        bytes[nPos + i] = char((quint32(n) >> (8 * i)) & 0xff);
    return bytes;
}

// The document's body as stored: equal bytes, equal documents.
inline QByteArray bodyOf(CSongDoc& doc)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(12);
    CArchive ar(&stream, true, true);
    doc.serialize(ar);
    return bytes;
}

} // namespace filetest
