#pragma once
// CRecogSettManager: the named recognition profiles ("Schema"): two
// built-in profiles, "Gesang" (singing, pitches 36..89) and "Instrument"
// (the whole displayed range, faster), then the user's profiles; and the
// default profile that every new document receives. The user's profiles and
// the default are stored as one byte-array value of the application settings
// store. Owned by the kernel; GUI thread.
//
// Stored value: int32 format version, the default profile's CRecogSettings
// record, int32 number of user profiles, then per user profile its name and
// its record.

#include "RecogSettings.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

class CRecogSettManager
{
    Q_DECLARE_TR_FUNCTIONS(CRecogSettManager)

public:
    enum { NUM_BUILT_IN = 2 };
    enum { PROFILE_SINGING = 0, PROFILE_INSTRUMENT = 1 };

    CRecogSettManager(); // no key, format version 1, the built-in profiles, "Gesang" as default

    void setSettingsKey(const QString& sKey, int nVersion);
    void save() const; // stores the default and the user profiles at once
    // Replaces the user profiles and the default by the stored ones; a
    // missing, newer or damaged value leaves the built-in profiles only and
    // the default as it was.
    void load();

    int getNumProfiles() const { return int(m_vNames.size()); }
    QString getProfileName(int i) const;                           // i in range, else fatal
    void getProfile(int i, CRecogSettings& out) const;             // i in range, else fatal
    int addProfile(const QString& sName, const CRecogSettings& s); // empty name fatal
    int findUserProfile(const QString& sName) const;               // -1 none; built-in names not searched
    void delProfile(int i);                                        // user profiles only, else fatal
    int findProfile(const CRecogSettings& s) const;                // lowest equal index, -1 none

    void setDefaultProfile(const CRecogSettings& s) { m_defaultProfile = s; } // stored by save()
    void getDefaultProfile(CRecogSettings& out) const { out = m_defaultProfile; }

public:
    QString m_sSettingsKey;
    int m_nFormatVersion = 1;
    std::vector<QString> m_vNames;
    std::vector<CRecogSettings> m_vProfiles;
    CRecogSettings m_defaultProfile;
};
