#pragma once
// CDisplaySettManager: the named display profiles ("Schema"): ten built-in
// profiles (indices 0..9, translated names, never changed or deleted), then
// the user's profiles, which it stores as one byte-array value of the
// application settings store. Owned by the kernel; GUI thread.
//
// Stored value: int32 format version, int32 number of user profiles, then
// per user profile its name and its CDisplaySettings record.

#include "DisplaySettings.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

class CDisplaySettManager
{
    Q_DECLARE_TR_FUNCTIONS(CDisplaySettManager)

public:
    enum { NUM_BUILT_IN = 10 };
    // Built-in profiles that others name: new documents take FREE and SPEC,
    // the course its exercises' profile.
    enum { PROFILE_FREE = 0, PROFILE_SPEC = 6, PROFILE_COURSE = 9 };

    CDisplaySettManager(); // no key, format version 1, the built-in profiles only

    // The key of the stored user profiles (empty: never stored or loaded)
    // and the format version written, the newest that load accepts.
    void setSettingsKey(const QString& sKey, int nVersion);
    void save() const; // stores the user profiles at once
    // Replaces the user profiles by the stored ones; a missing, newer or
    // damaged value leaves the built-in profiles only.
    void load();

    int getNumProfiles() const { return int(m_vNames.size()); }
    QString getProfileName(int i) const;                 // i in range, else fatal
    void getProfile(int i, CDisplaySettings& out) const; // i in range, else fatal
    // The index of the user profile that now holds s: an existing one of
    // that name takes s, else a new one is appended. An empty name is fatal.
    int addProfile(const QString& sName, const CDisplaySettings& s);
    int findUserProfile(const QString& sName) const;  // -1 none; built-in names not searched
    void delProfile(int i);                           // user profiles only, else fatal
    int findProfile(const CDisplaySettings& s) const; // lowest equal index, -1 none

public:
    QString m_sSettingsKey;
    int m_nFormatVersion = 1;
    std::vector<QString> m_vNames;
    std::vector<CDisplaySettings> m_vProfiles;
};
