/*
 * Binds the score library to the program: init opens it and sets its options, loadMirFile has it
 * read a score, and the other methods query or convert that score. Methods that call the library
 * pass through testInit, so before a successful init they get no further than setting the last
 * error. The three vectors hold bare pointers into the library's memory; loadMirFile refills them,
 * and the voice and system queries walk them. saveAsMidi hands over only a path, so the score has
 * to be loaded first.
 */
#include "Tonaris.h"

#include "ImportFileKind.h"
#include "ModuleDir.h"
#include "TonarisPlon.h"
#include "TonarisRecord.h"

#include <QDir>
#include <QFileInfo>

using namespace TonarisRecord;

namespace {

#if defined(Q_OS_MACOS)
const char* const LIBRARY_FILE = "libtonaris.dylib";
#elif defined(Q_OS_WIN)
const char* const LIBRARY_FILE = "tonaris.dll";
#else
const char* const LIBRARY_FILE = "libtonaris.so";
#endif

// The library's codes for a file that is no MusicXML score at all: a broken
// ZIP container, one without its root file, malformed XML, XML of another kind.
bool isNotAScore(int nCode)
{
    return nCode >= 3 && nCode <= 6;
}

// A broken container (3) or malformed XML (5) in a file that begins like a
// score: the score breaks off or is garbled, rather than being something else.
bool isDamagedScore(int nCode, const QString& sPath)
{
    // Checked first so that the file's content is looked at only for codes 3 and 5; codes 4 and 6
    // never count as damage.
    if (nCode != 3 && nCode != 5)
        return false;
    return isScoreKind(importKindOfFileContent(sPath));
}

// Records from pFirst on, each leading to the next at nNextOff.
void collectRecords(const unsigned char* pFirst, int nNextOff, std::vector<const unsigned char*>& v)
{
    // The pointer is tested before its link is read, so a first pointer of null or -1 leaves v
    // empty. The chain has to end in one of these two values.
    for (const unsigned char* p = pFirst; isRecord(p); p = ptr(p, nNextOff))
        v.push_back(p);
}

} // namespace

CTonaris::CTonaris()
    : m_pPlon(new Tonaris::PLON)
{}

CTonaris::~CTonaris()
{
    // After a failed init nothing is open any more, because OpenDll or the ini branch of init has
    // already dropped the library.
    if (m_bLoaded)
        m_pPlon->CloseDll();
    delete m_pPlon;
}

bool CTonaris::init()
{
    return init(getModuleDirPath());
}

bool CTonaris::init(const QString& sModuleDir)
{
    // A repeated call succeeds without loading again, and sModuleDir is then ignored.
    if (m_bLoaded)
        return true;
    const QDir moduleDir(sModuleDir);
    // The module folder, else a bundle's "Frameworks" folder below it. When
    // neither holds the library, the module folder's path is the one tried
    // and named: that is where an installation puts it.
    QString sLibPath = moduleDir.filePath(QLatin1String(LIBRARY_FILE));
    const QString sBundlePath = moduleDir.filePath(QStringLiteral("Frameworks/") + QLatin1String(LIBRARY_FILE));
    if (!QFileInfo::exists(sLibPath) && QFileInfo::exists(sBundlePath))
        sLibPath = sBundlePath;
    if (m_pPlon->OpenDll(sLibPath, Tonaris::LANG_GERMAN) != 0) {
        m_sLastError = tr("Fehler beim Laden der tonaris-Bibliothek ('%1').").arg(sLibPath);
        m_sLoadError = m_sLastError;
        return false;
    }
    const Tonaris::PLON& p = *m_pPlon;
    // In the calls of entry 92 the first argument names the option bits and the second their new
    // state: (4, 4) sets a bit, (0x80, 0) clears one.
    p.call<92>(0x80000, 0x80000);
    for (int n : {1, 2, 4, 5, 7})
        p.call<135>(n, 0);
    p.call<32>(0);
    const int anTuning[4] = {0, 0, 440, 440};
    p.call<38>(anTuning);

    const struct
    {
        int nKind;
        const char* pszFile;
    } INI[] = {{4, "tonarisDynamics.ini"}, {7, "tonarisMidi.ini"}};
    for (const auto& ini : INI) {
        // The ini files are looked for in the module folder even when the library came from
        // "Frameworks".
        const QString sIniPath = moduleDir.filePath(QLatin1String(ini.pszFile));
        // A library that does not export entry 42 answers -1 and so fails here as well.
        if (p.call<42>(ini.nKind, &sIniPath, 0) != 0) {
            m_sLastError = tr("Fehler beim Laden von ini-Datei ('%1').").arg(sIniPath);
            m_sLoadError = m_sLastError;
            // m_bLoaded is still false, so the destructor would not close the library.
            m_pPlon->CloseDll();
            return false;
        }
    }
    p.call<92>(4, 4);
    p.call<92>(0x80, 0);
    p.call<92>(0x200, 0);
    p.call<92>(0x1000, 0);
    p.call<92>(0x2000, 0x2000);
    // Has to precede setFlags, which would otherwise stop at testInit and pass no switches on.
    m_bLoaded = true;
    setFlags(CTonarisFlags());
    return true;
}

bool CTonaris::testInit()
{
    if (m_bLoaded)
        return true;
    m_sLastError = !m_sLoadError.isEmpty() ? m_sLoadError : tr("Fehler: Die tonaris-Bibliothek wurde nicht geladen.");
    return false;
}

void CTonaris::setFlags(const CTonarisFlags& flags)
{
    if (!testInit())
        return;
    const Tonaris::PLON& p = *m_pPlon;
    p.call<92>(0x100, flags.m_bTempoChanges ? 0 : 0x100); // set: tempo changes not taken over
    p.call<92>(2, flags.m_bRepeats ? 2 : 0);
    p.call<92>(1, flags.m_bJumps ? 1 : 0);
    p.call<92>(0x40, flags.m_bDynamics ? 0x40 : 0);
    p.call<92>(8, flags.m_bSpecialRhythms ? 8 : 0);
    p.call<92>(0x20, flags.m_bOrnaments ? 0x20 : 0);
}

QString CTonaris::getVersion()
{
    if (!testInit())
        return QString();
    int nVersion = 0, nOther = 0;
    m_pPlon->call<0>(&nVersion, &nOther);
    const unsigned n = unsigned(nVersion);
    return QStringLiteral("%1.%2.%3.%4").arg(n >> 24).arg((n >> 16) & 0xFF).arg((n >> 8) & 0xFF).arg(n & 0xFF);
}

void CTonaris::resetContent()
{
    m_vVoices.clear();
    m_vSystems.clear();
    m_vSections.clear();
}

bool CTonaris::loadMirFile(const QString& sPath)
{
    // Loading another score invalidates the old records, so the pointers go first; a failed load
    // then leaves empty lists instead of stale pointers.
    resetContent();
    if (!testInit())
        return false;
    const int nCode = m_pPlon->call<79>(0, &sPath, 0, 0);
    if (nCode != 0) {
        // Has to be asked before isNotAScore, which also accepts codes 3 and 5 and would hide the
        // message about damage.
        if (isDamagedScore(nCode, sPath))
            m_sLastError =
                tr("Die Datei ist beschädigt oder unvollständig und lässt sich nicht lesen (Fehlercode: %1).")
                    .arg(nCode);
        else if (isNotAScore(nCode))
            m_sLastError = tr("Die Datei ist keine MusicXML-Datei (Fehlercode: %1).").arg(nCode);
        else
            m_sLastError = tr("Fehler beim Laden der MusicXML-Datei (Fehlercode: %1).").arg(nCode);
        return false;
    }
    collectRecords(m_pPlon->call<183>(0, 0), VOICE_NEXT, m_vVoices);
    collectRecords(m_pPlon->call<146>(0), SYSTEM_NEXT, m_vSystems);
    collectRecords(m_pPlon->call<182>(0), SECTION_NEXT, m_vSections);
    return true;
}

bool CTonaris::saveAsMidi(const QString& sPath)
{
    if (!testInit())
        return false;
    const int nCode = m_pPlon->call<78>(&sPath);
    if (nCode != 0) {
        m_sLastError = tr("Fehler beim Umwandeln der MusicXML-Datei in eine MIDI-Datei (Fehlercode: %1).").arg(nCode);
        return false;
    }
    return true;
}

void CTonaris::getVoices(std::vector<int>& vStaffs, std::vector<int>& vVoices, std::vector<int>* pvTransp,
                         std::vector<int>* pvTracks)
{
    vStaffs.clear();
    vVoices.clear();
    if (pvTransp)
        pvTransp->clear();
    if (pvTracks)
        pvTracks->clear();
    if (!testInit())
        return;
    for (const unsigned char* pVoice : m_vVoices) {
        vStaffs.push_back(int(u8(pVoice, VOICE_STAFF)));
        vVoices.push_back(int(u8(pVoice, VOICE_VOICE)));
        // The record counts in the opposite direction, so the sign is turned: a stored -2 becomes
        // 2 semitones written above sounding. The value 65 is taken as no transposition.
        if (pvTransp)
            pvTransp->push_back(u8(pVoice, VOICE_TRANSP) == 65 ? 0 : -s8(pVoice, VOICE_TRANSP));
        if (pvTracks)
            pvTracks->push_back(u8(pVoice, VOICE_TRACK) == 255 ? -1 : int(u8(pVoice, VOICE_TRACK)));
    }
}

bool CTonaris::hasUpBeat()
{
    return testInit() && !m_vSystems.empty() && u16(m_vSystems.front(), SYSTEM_UPBEAT) != 0;
}

int CTonaris::getNumSystems()
{
    return testInit() ? int(m_vSystems.size()) : 0;
}
