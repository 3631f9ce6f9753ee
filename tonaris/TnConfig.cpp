/*
 * Turns dynamic marks and percentages into velocities from 1 to 127 and holds the playback and
 * layout defaults that ini files can override. The constructor fills the table of marks,
 * loadDynamics() changes or extends it, and loadMidi() reads the other settings. A key absent from
 * a file keeps its present value, so files can be loaded one after another. If a file cannot be
 * opened, the loader returns ERR_INI and changes nothing.
 */
#include "TnConfig.h"

#include "TnErrors.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace tn {

namespace {

int clampInt(int n, int nMin, int nMax)
{
    return std::max(nMin, std::min(nMax, n));
}

// An ini file that exists, is readable and parses.
bool openIni(const QString& sPath, QSettings*& pSett)
{
    pSett = nullptr;
    const QFileInfo info(sPath);
    // QSettings reports no error for a file that does not exist, so this is tested first.
    if (sPath.isEmpty() || !info.isFile() || !info.isReadable())
        return false;
    pSett = new QSettings(sPath, QSettings::IniFormat);
    if (pSett->status() != QSettings::NoError) {
        delete pSett;
        pSett = nullptr;
        return false;
    }
    // From here the caller owns the object and must delete it; on failure the pointer is null.
    return true;
}

} // namespace

Config::Config()
{
    const struct
    {
        const char* psz;
        int n;
    } aMarks[] = {{"pppppp", 5},  {"ppppp", 8},    {"pppp", 12}, {"ppp", 22}, {"pp", 35},   {"p", 48},
                  {"mp", 62},     {"mf", 75},      {"f", 90},    {"ff", 103}, {"fff", 114}, {"ffff", 120},
                  {"fffff", 124}, {"ffffff", 127}, {"fp", 90},   {"sf", 105}, {"sfz", 105}, {"sffz", 114},
                  {"sfp", 105},   {"sfpp", 105},   {"fz", 105},  {"rf", 100}, {"rfz", 100}, {"pf", 48},
                  {"sfzp", 105},  {"n", 5}};
    for (const auto& m : aMarks)
        m_mapVelocity[QString::fromLatin1(m.psz)] = m.n;
}

int Config::loadDynamics(const QString& sPath)
{
    QSettings* pSett = nullptr;
    if (!openIni(sPath, pSett))
        return ERR_INI;
    pSett->beginGroup(QStringLiteral("velocity"));
    for (const QString& sKey : pSett->childKeys()) {
        bool bOk = false;
        const int n = pSett->value(sKey).toInt(&bOk);
        // Text that is no whole number leaves the mark as it was, while 200 is stored as 127.
        // Unknown keys become new marks.
        if (bOk)
            m_mapVelocity[sKey.toLower()] = clampInt(n, 1, 127);
    }
    // Without this the next key would be looked up inside the velocity group.
    pSett->endGroup();
    m_nStartVelocity = clampInt(pSett->value(QStringLiteral("start/velocity"), m_nStartVelocity).toInt(), 1, 127);
    delete pSett;
    return OK;
}

int Config::loadMidi(const QString& sPath)
{
    QSettings* pSett = nullptr;
    if (!openIni(sPath, pSett))
        return ERR_INI;
    QSettings& s = *pSett;
    m_nPlainVelocity = clampInt(s.value(QStringLiteral("midi/plainVelocity"), m_nPlainVelocity).toInt(), 1, 127);
    m_nDefaultProgram = clampInt(s.value(QStringLiteral("midi/defaultProgram"), m_nDefaultProgram).toInt(), 0, 127);
    m_nDefaultVolume = clampInt(s.value(QStringLiteral("midi/defaultVolume"), m_nDefaultVolume).toInt(), 0, 127);
    m_nDefaultPan = clampInt(s.value(QStringLiteral("midi/defaultPan"), m_nDefaultPan).toInt(), 0, 127);
    const double dTempo = s.value(QStringLiteral("midi/defaultTempo"), m_dDefaultTempo).toDouble();
    // A tempo out of range is ignored, not clamped: 5 keeps the old tempo.
    if (dTempo >= 10.0 && dTempo <= 1000.0)
        m_dDefaultTempo = dTempo;
    m_nBarsPerSystem = clampInt(s.value(QStringLiteral("layout/barsPerSystem"), m_nBarsPerSystem).toInt(), 1, 64);
    auto noteValue = [&](const char* pszKey, int nDef) {
        const int n = s.value(QLatin1String(pszKey), nDef).toInt();
        return (n == 8 || n == 16 || n == 32 || n == 64) ? n : nDef;
    };
    m_nOrnamentValue = noteValue("ornaments/noteValue", m_nOrnamentValue);
    m_nGraceValue = noteValue("ornaments/graceValue", m_nGraceValue);
    delete pSett;
    return OK;
}

int Config::velocityOfMark(const QString& sMark) const
{
    // Table keys are lower case, so " FF " finds "ff" and gives 103.
    const auto it = m_mapVelocity.find(sMark.trimmed().toLower());
    return it == m_mapVelocity.end() ? m_nStartVelocity : it->second;
}

// Adding 0.5 rounds to the nearest: 100 gives 90, while 0 is raised to 1 and 150 is cut to 127.
int Config::velocityOfPercent(double dPercent) const
{
    // MusicXML's dynamics attribute counts in percent of a forte (velocity 90).
    return clampInt(int(dPercent * 0.9 + 0.5), 1, 127);
}

} // namespace tn
