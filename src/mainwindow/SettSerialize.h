#pragma once
// A settings record stored as one byte-array value: the record's own
// serialize, over a little-endian archive. Reading a missing value leaves
// the record as the caller preset it.

#include "Archive.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QSettings>
#include <QString>

template <class T>
void serializeFromSett(QSettings& settings, const QString& sKey, T* pRecord)
{
    const QVariant v = settings.value(sKey, QVariant());
    if (!v.isValid())
        return;
    QByteArray ba = v.toByteArray();
    QBuffer buf(&ba);
    buf.open(QIODevice::ReadOnly);
    QDataStream str(&buf);
    CArchive ar(&str, false, true);
    pRecord->serialize(ar);
}

template <class T>
void serializeToSett(QSettings& settings, const QString& sKey, T* pRecord)
{
    QByteArray ba;
    {
        QBuffer buf(&ba);
        buf.open(QIODevice::WriteOnly);
        QDataStream str(&buf);
        CArchive ar(&str, true, true);
        pRecord->serialize(ar);
    }
    settings.setValue(sKey, ba);
}
