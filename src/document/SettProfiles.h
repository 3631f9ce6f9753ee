#pragma once
// The shared part of the two profile managers (CDisplaySettManager,
// CRecogSettManager): a list of names with a parallel list of settings
// records, the built-in profiles first, and the user's profiles stored as
// one byte-array value of the application settings store. GUI thread.

#include "Archive.h"
#include "Err.h"

#include <QByteArray>
#include <QDataStream>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace settprofiles {

template <class T>
int findUserProfile(const std::vector<QString>& vNames, int nBuiltIn, const QString& sName)
{
    for (int i = nBuiltIn; i < int(vNames.size()); ++i) {
        if (vNames[size_t(i)] == sName)
            return i;
    }
    return -1;
}

template <class T>
int findProfile(const std::vector<T>& vProfiles, const T& s)
{
    for (int i = 0; i < int(vProfiles.size()); ++i) {
        if (vProfiles[size_t(i)] == s)
            return i;
    }
    return -1;
}

template <class T>
int addProfile(std::vector<QString>& vNames, std::vector<T>& vProfiles, int nBuiltIn, const QString& sName, const T& s,
               const char* szClass)
{
    if (sName.isEmpty())
        ERR(QString::fromLatin1(szClass) + QStringLiteral("::addProfile - Invalid name"));
    const int i = findUserProfile<T>(vNames, nBuiltIn, sName);
    if (i >= 0) {
        vProfiles[size_t(i)] = s;
        return i;
    }
    vNames.push_back(sName);
    vProfiles.push_back(s);
    return int(vNames.size()) - 1;
}

template <class T>
void delProfile(std::vector<QString>& vNames, std::vector<T>& vProfiles, int nBuiltIn, int i, const char* szClass)
{
    if (i < nBuiltIn || i >= int(vNames.size()))
        ERR(QString::fromLatin1(szClass) + QStringLiteral("::delProfile - Invalid index"));
    vNames.erase(vNames.begin() + i);
    vProfiles.erase(vProfiles.begin() + i);
}

inline void checkIndex(int i, int nCount, const char* szClass, const char* szMethod)
{
    if (i < 0 || i >= nCount)
        ERR(QString::fromLatin1(szClass) + QStringLiteral("::") + QString::fromLatin1(szMethod) +
            QStringLiteral(" - Invalid index"));
}

// Writes the format version, what fnHead adds (may be empty), the number of
// user profiles and each one's name and record, and stores the bytes under
// sKey at once. Nothing without a key.
template <class T>
void save(const QString& sKey, int nFormatVersion, const std::vector<QString>& vNames, const std::vector<T>& vProfiles,
          int nBuiltIn, const std::function<void(CArchive&)>& fnHead)
{
    if (sKey.isEmpty())
        return;
    QByteArray ba;
    {
        QDataStream stream(&ba, QIODevice::WriteOnly);
        CArchive ar(&stream, true, true);
        serInt32O(ar, nFormatVersion);
        if (fnHead)
            fnHead(ar);
        serInt32O(ar, int(vNames.size()) - nBuiltIn);
        for (size_t i = size_t(nBuiltIn); i < vNames.size(); ++i) {
            QString sName = vNames[i];
            serString(ar, sName);
            T record = vProfiles[i];
            record.serialize(ar);
        }
    }
    QSettings settings;
    settings.setValue(sKey, ba);
    settings.sync();
}

// Cuts the lists back to the built-in profiles and appends the stored user
// profiles. fnHead reads what save's fnHead wrote; it runs only on a value
// of a known format version. A missing value, a newer format or a damaged
// value (a count or record the bytes do not hold) leaves the built-in
// profiles only and gives false; fnCommit then is not called. Nothing
// without a key.
template <class T>
bool load(const QString& sKey, int nFormatVersion, std::vector<QString>& vNames, std::vector<T>& vProfiles,
          int nBuiltIn, const std::function<void(CArchive&)>& fnHead, const std::function<void()>& fnCommit)
{
    if (sKey.isEmpty())
        return false;
    vNames.resize(size_t(nBuiltIn));
    vProfiles.resize(size_t(nBuiltIn));
    const QVariant value = QSettings().value(sKey);
    if (!value.isValid())
        return false;
    const QByteArray ba = value.toByteArray();
    QDataStream stream(ba);
    CArchive ar(&stream, false, true);
    int nVersion = 0;
    serInt32(ar, nVersion);
    if (stream.status() != QDataStream::Ok || nVersion > nFormatVersion)
        return false;
    if (fnHead)
        fnHead(ar);
    int n = 0;
    serInt32(ar, n);
    // a profile holds at least its name's byte count
    if (!ar.canLoadCount(n, 4))
        return false;
    std::vector<QString> vNewNames(static_cast<size_t>(n));
    std::vector<T> vNewProfiles(static_cast<size_t>(n));
    for (int i = 0; i < n && stream.status() == QDataStream::Ok; ++i) {
        serString(ar, vNewNames[size_t(i)]);
        vNewProfiles[size_t(i)].serialize(ar);
    }
    if (stream.status() != QDataStream::Ok)
        return false;
    vNames.insert(vNames.end(), vNewNames.begin(), vNewNames.end());
    vProfiles.insert(vProfiles.end(), vNewProfiles.begin(), vNewProfiles.end());
    if (fnCommit)
        fnCommit();
    return true;
}

} // namespace settprofiles
