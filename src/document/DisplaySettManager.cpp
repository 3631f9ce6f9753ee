/*
 * Fills a list of display profiles in which the built-in ones come first and the user's follow,
 * with names and settings in two parallel vectors that share one index. Reading, adding, deleting
 * and finding go through the settprofiles helpers, which get NUM_BUILT_IN where the fixed front
 * part must be told from the rest. setSettingsKey has to run before load or save, since both take
 * the key and the format version from the members it sets.
 */
#include "DisplaySettManager.h"

#include "SettProfiles.h"

namespace {

const char* const CLASS_NAME = "CDisplaySettManager";

} // namespace

CDisplaySettManager::CDisplaySettManager()
{
    m_vNames = {tr("Klaviatur"),
                tr("Noten"),
                tr("Klaviatur und Noten"),
                tr("Klaviatur; Blink-Noten"),
                tr("Klaviatur; blasse Noten"),
                tr("Noten; blasse Klaviatur"),
                tr("Noten bunt"),
                tr("Noten; blasse Halbtöne"),
                tr("Noten ohne Kurve"),
                tr("Blatt-Sing-Kurs")};
    // Every profile starts as a default record, so the lines below state only the differences, and
    // profile 2 stays equal to the defaults.
    m_vProfiles.assign(NUM_BUILT_IN, CDisplaySettings());
    std::vector<CDisplaySettings>& p = m_vProfiles;
    p[0].backgrClavOctSep = 30;
    p[0].score = false;
    p[1].backgrClav = false;
    // 2: a new record
    p[3].scoreLineIntens = 70;
    p[3].scoreNoteIntens = 0;
    p[3].scoreSyncIntens = false;
    p[4].scoreLineIntens = 70;
    p[4].scoreNoteIntens = 10;
    p[4].scoreSyncIntens = false;
    p[5].backgrClavIntens = 10;
    // Profile 6 is exactly this pair of changes; 7 to 9 build on it. The intensity of 10 also
    // stays in profile 9, whose keyboard is off, and still counts when records are compared.
    for (int i = 6; i <= 9; ++i) {
        p[size_t(i)].backgrClavIntens = 10;
        p[size_t(i)].scoreRating = CDisplaySettings::RATING_TWO_COLORS;
    }
    p[7].discrPitchIntens = 0;
    p[8].songCurve = false;
    p[8].discrPitch = false;
    p[9].backgrClav = false;
    p[9].discrPitch = false;
}

void CDisplaySettManager::setSettingsKey(const QString& sKey, int nVersion)
{
    m_sSettingsKey = sKey;
    m_nFormatVersion = nVersion;
}

void CDisplaySettManager::save() const
{
    settprofiles::save(m_sSettingsKey, m_nFormatVersion, m_vNames, m_vProfiles, NUM_BUILT_IN, nullptr);
}

void CDisplaySettManager::load()
{
    settprofiles::load(m_sSettingsKey, m_nFormatVersion, m_vNames, m_vProfiles, NUM_BUILT_IN, nullptr, nullptr);
}

QString CDisplaySettManager::getProfileName(int i) const
{
    settprofiles::checkIndex(i, getNumProfiles(), CLASS_NAME, "getProfileName");
    return m_vNames[size_t(i)];
}

void CDisplaySettManager::getProfile(int i, CDisplaySettings& out) const
{
    settprofiles::checkIndex(i, getNumProfiles(), CLASS_NAME, "getProfile");
    out = m_vProfiles[size_t(i)];
}

int CDisplaySettManager::addProfile(const QString& sName, const CDisplaySettings& s)
{
    return settprofiles::addProfile(m_vNames, m_vProfiles, NUM_BUILT_IN, sName, s, CLASS_NAME);
}

int CDisplaySettManager::findUserProfile(const QString& sName) const
{
    return settprofiles::findUserProfile<CDisplaySettings>(m_vNames, NUM_BUILT_IN, sName);
}

void CDisplaySettManager::delProfile(int i)
{
    settprofiles::delProfile(m_vNames, m_vProfiles, NUM_BUILT_IN, i, CLASS_NAME);
}

int CDisplaySettManager::findProfile(const CDisplaySettings& s) const
{
    return settprofiles::findProfile(m_vProfiles, s);
}
