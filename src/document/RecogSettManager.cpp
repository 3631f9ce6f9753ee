/*
 * Keeps recognition profiles in two parallel vectors, names and settings, with the built-in ones
 * at the front and the user's behind them. The shared settprofiles functions do the list and
 * storage work; this class supplies its vectors, the number of built-in entries and the callbacks
 * for the default profile. The settings key must be set before load or save, since both pass it
 * on.
 */
#include "RecogSettManager.h"

#include "SettProfiles.h"

namespace {

const char* const CLASS_NAME = "CRecogSettManager";

} // namespace

CRecogSettManager::CRecogSettManager()
{
    // The order must match PROFILE_SINGING and PROFILE_INSTRUMENT, and m_vProfiles below must
    // follow it too.
    m_vNames = {tr("Gesang"), tr("Instrument")};
    // Fields not assigned keep the CRecogSettings defaults, so singing still displays 21..108
    // although it recognises only 36..89.
    CRecogSettings singing;
    singing.m_nRecogPitchLow = 36;
    singing.m_nRecogPitchHigh = 89;
    singing.m_dSmoothWin = 0.15;
    CRecogSettings instrument;
    instrument.m_dDiscrPitchWin = 0.05;
    instrument.m_dSmoothWin = 0.1;
    instrument.m_bSoftTol = false;
    m_vProfiles = {singing, instrument};
    m_defaultProfile = singing;
}

void CRecogSettManager::setSettingsKey(const QString& sKey, int nVersion)
{
    m_sSettingsKey = sKey;
    m_nFormatVersion = nVersion;
}

void CRecogSettManager::save() const
{
    // serialize is not const because it also reads, so this const method stores a copy.
    CRecogSettings def = m_defaultProfile;
    settprofiles::save(m_sSettingsKey, m_nFormatVersion, m_vNames, m_vProfiles, NUM_BUILT_IN,
                       [&def](CArchive& ar) { def.serialize(ar); });
}

void CRecogSettManager::load()
{
    CRecogSettings def;
    // The record is read into def and reaches m_defaultProfile only through the last callback, so
    // a partly read record cannot replace the default.
    settprofiles::load(
        m_sSettingsKey, m_nFormatVersion, m_vNames, m_vProfiles, NUM_BUILT_IN,
        [&def](CArchive& ar) { def.serialize(ar); }, [this, &def]() { m_defaultProfile = def; });
}

QString CRecogSettManager::getProfileName(int i) const
{
    // The check must precede the cast, which would turn -1 into a huge index.
    settprofiles::checkIndex(i, getNumProfiles(), CLASS_NAME, "getProfileName");
    return m_vNames[size_t(i)];
}

void CRecogSettManager::getProfile(int i, CRecogSettings& out) const
{
    settprofiles::checkIndex(i, getNumProfiles(), CLASS_NAME, "getProfile");
    out = m_vProfiles[size_t(i)];
}

int CRecogSettManager::addProfile(const QString& sName, const CRecogSettings& s)
{
    return settprofiles::addProfile(m_vNames, m_vProfiles, NUM_BUILT_IN, sName, s, CLASS_NAME);
}

int CRecogSettManager::findUserProfile(const QString& sName) const
{
    // The profiles are not passed, so their type cannot be deduced and is named explicitly.
    return settprofiles::findUserProfile<CRecogSettings>(m_vNames, NUM_BUILT_IN, sName);
}

void CRecogSettManager::delProfile(int i)
{
    settprofiles::delProfile(m_vNames, m_vProfiles, NUM_BUILT_IN, i, CLASS_NAME);
}

int CRecogSettManager::findProfile(const CRecogSettings& s) const
{
    return settprofiles::findProfile(m_vProfiles, s);
}
