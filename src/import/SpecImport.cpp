#include "SpecImport.h"

#include "Err.h"
#include "ErrorDetail.h"
#include "FileTools.h"
#include "ImportFileKind.h"
#include "MidiParser.h"
#include "MidiParserAnalysis.h"
#include "Tonaris.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// Removes a temporary file when the import leaves, whichever way.
class CTempFileGuard
{
public:
    explicit CTempFileGuard(QString& sPath)
        : m_sPath(sPath)
    {}
    ~CTempFileGuard()
    {
        if (!m_sPath.isEmpty())
            QFile::remove(m_sPath);
    }

private:
    QString& m_sPath;
};

} // namespace

CSpecImport::CSpecImport(CTonaris* pTonaris)
    : m_pTonaris(pTonaris)
{}

CSpecImport::~CSpecImport()
{
    delete m_pMidiAnalysis;
    delete m_pMidiParser;
}

bool CSpecImport::fail(const QString& sError)
{
    m_sLastError = sError;
    return false;
}

bool CSpecImport::doImport(const QString& sPath, int nCountInBars, const CTonarisFlags& flags)
{
    delete m_pMidiAnalysis;
    m_pMidiAnalysis = nullptr;
    delete m_pMidiParser;
    m_pMidiParser = nullptr;

    // The document keeps a score under the program's own suffixes, whatever
    // name the user's file had.
    const EImportKind kind = detectImportKind(sPath);
    m_bMirFile = isScoreKind(kind);
    m_sMirSuffix = kind == EImportKind::SCORE_COMPRESSED ? QStringLiteral("mirx")
                   : kind == EImportKind::SCORE_PLAIN    ? QStringLiteral("mir")
                                                         : QString();
    m_vMirData.clear();
    m_bUpBeat = false;
    m_flags = flags;
    if (kind == EImportKind::UNKNOWN) {
        if (!QFileInfo::exists(sPath))
            return fail(tr("Fehler beim Laden der Datei '%1'.").arg(sPath));
        return fail(tr("Die Datei '%1' ist weder eine MIDI-Datei noch eine MusicXML-Datei.").arg(sPath));
    }

    // The import's temporary files go into a folder of its own, which only
    // this process can reach and which disappears with the import.
    QTemporaryDir tempDir;
    if (!tempDir.isValid())
        return fail(tr("Fehler beim Anlegen eines temporären Ordners ('%1').").arg(QDir::tempPath()) +
                    errorDetail(tempDir.errorString()));
    return importFile(sPath, nCountInBars, tempDir.path());
}

bool CSpecImport::importFile(const QString& sPath, int nCountInBars, const QString& sTempDir)
{
    const QDir tempDir(sTempDir);
    QString sResourceCopy, sMidiFile;
    const CTempFileGuard copyGuard(sResourceCopy), midiGuard(sMidiFile);
    CTonaris* pTonaris = m_pTonaris;
    if (m_bMirFile && !pTonaris)
        ERR("CSpecImport::doImport - No score library");

    // A compiled-in resource is read from a copy in the file system.
    QString sReadPath = sPath;
    if (sPath.startsWith(QLatin1Char(':'))) {
        sResourceCopy = buildTempFileName(tempDir, QStringLiteral("importFile"),
                                          QStringLiteral(".") + (m_bMirFile ? m_sMirSuffix : QStringLiteral("mid")));
        sReadPath = sResourceCopy;
        std::vector<unsigned char> vBytes;
        if (!readFileToBuf(sPath, vBytes) || !writeFileFromBuf(sResourceCopy, vBytes))
            return fail(tr("Fehler beim Kopieren der Datei '%1' nach '%2'.").arg(sPath, sResourceCopy));
    }

    QString sMidiPath = sReadPath;
    if (m_bMirFile) {
        if (!readFileToBuf(sReadPath, m_vMirData))
            return fail(tr("Fehler beim Lesen des Inhalts der Datei '%1'.").arg(sReadPath));
        sMidiFile = buildTempFileName(tempDir, QStringLiteral("midiFile"), QStringLiteral(".mid"));
        sMidiPath = sMidiFile;
        pTonaris->setFlags(m_flags);
        if (!pTonaris->loadMirFile(sReadPath) || !pTonaris->saveAsMidi(sMidiFile))
            return fail(pTonaris->getLastError());
        pTonaris->calcSoundingKey(m_key);
        m_bUpBeat = pTonaris->hasUpBeat();
    }

    m_pMidiParser = new CMidiParser;
    if (!m_pMidiParser->parse(sMidiPath))
        return fail(m_pMidiParser->getLastError());
    m_pMidiAnalysis = new CMidiParserAnalysis(m_pMidiParser);
    m_pMidiAnalysis->getTime(m_time);

    m_countInOffset = rational(nCountInBars, 1) * m_time.getRhythmDur();
    const double dOffset = m_countInOffset.getD();
    if (!m_bMirFile)
        m_pMidiAnalysis->getKey(m_key);
    m_pMidiAnalysis->createTempoMap(m_tempoMap, dOffset);
    std::vector<int> vTracks;
    m_pMidiAnalysis->createVoices(m_vVoiceNames, m_vVoiceChannels, m_vSampleMaps, m_vLyricTabs, &vTracks, dOffset);
    if (m_vVoiceNames.empty())
        return fail(tr("Fehler: Die Datei enthält keine einzige Stimme."));
    if (!checkTemplate(dOffset))
        return false;

    const size_t nVoices = m_vVoiceNames.size();
    m_vChordDepths.assign(nVoices, 1);
    for (size_t i = 0; i < nVoices; ++i)
        m_vChordDepths[i] = std::max(1, m_vSampleMaps[i].getChordDepth());
    m_vMirStaffs.assign(nVoices, 0);
    m_vMirVoices.assign(nVoices, 0);
    m_vMirTransp.assign(nVoices, 0);

    if (m_bMirFile) {
        std::vector<int> vStaffs, vVoices, vTransp, vScoreTracks;
        pTonaris->getVoices(vStaffs, vVoices, &vTransp, &vScoreTracks);
        for (size_t i = 0; i < nVoices; ++i) {
            for (size_t k = 0; k < vScoreTracks.size(); ++k) {
                if (vScoreTracks[k] == vTracks[i]) {
                    m_vMirStaffs[i] = vStaffs[k];
                    m_vMirVoices[i] = vVoices[k];
                    m_vMirTransp[i] = vTransp[k];
                    break;
                }
            }
        }
    }
    return true;
}

bool CSpecImport::checkTemplate(double dOffset)
{
    // The template lasts as long as its longest voice, and at least one
    // whole note, as the document reckons it.
    double dRhythmDur = 1.0;
    for (const CMidiSampleMap& map : m_vSampleMaps)
        dRhythmDur = std::max(dRhythmDur, map.getRhythmDur());
    // A voice's first change of state lies after the count-in; voices that
    // never change it (no note at all) end at 0, before the count-in's end,
    // and a document with such a count-in does not open.
    if (dOffset > dRhythmDur)
        return fail(tr("Fehler: Keine Stimme der Datei enthält eine Note, und der Einzähler ist länger als die "
                       "Vorlage."));
    // One note held for hours (or a slow tempo with many repeats) asks for a
    // recording of that length; refuse it before anything of that size is made.
    const double dSecs = m_tempoMap.rhythmT2Time(dRhythmDur);
    if (!(dSecs <= MAX_TEMPLATE_SECS))
        return fail(tr("Fehler: Die Vorlage dauert %1 Minuten. Erlaubt sind höchstens %2 Minuten.")
                        .arg(std::ceil(dSecs / 60.0), 0, 'f', 0)
                        .arg(MAX_TEMPLATE_SECS / 60.0, 0, 'f', 0));
    return true;
}

void CSpecImport::getVoices(std::vector<QString>& vNames, std::vector<int>& vChordDepths) const
{
    vNames = m_vVoiceNames;
    vChordDepths = m_vChordDepths;
}
