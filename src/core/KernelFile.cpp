// Project files and the adoption of a template import: the kernel replaces
// its document as a whole.
//
// A project file: int32 magic, int32 file version, int32 data-stream
// version, then the document's body encoded with that stream version,
// little-endian. Reading goes into a fresh document that replaces this one
// only when the whole body was read and checked; writing goes through a
// temporary file that replaces the old one only when every byte is written.

#include "Kernel.h"

#include "GuiHub.h"

#include "Archive.h"
#include "Course.h"
#include "CourseManager.h"
#include "CourseState.h"
#include "DisplaySettManager.h"
#include "FileErrorText.h"
#include "KernelSoundLayer.h"
#include "SongDoc.h"
#include "SpecImport.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

constexpr int STREAM_VERSION = 12; // QDataStream::Qt_4_6, the version every project is written in

} // namespace

void CKernel::stopSound()
{
    setSoundState(SOUND_OFF);
}

void CKernel::saveGuiValues()
{
    if (m_pGuiHub)
        m_pGuiHub->getDocGuiValues(m_pDoc->m_guiValues, m_pDoc->m_nPractMode);
}

void CKernel::newDocContent()
{
    stopSound();
    m_pSoundManager->clavReset(-1);
    m_pCourseManager->resetOpenEx();
    m_pDoc->newDoc(m_pRecogSettManag, m_pDisplaySettManag);
    calcSpToneRating(-1);
    m_dMouseCursor[0] = m_dMouseCursor[1] = 0.0;
    m_pSoundManager->adaptSoundToTuning();
    m_pSoundManager->adaptSoundToMidiChannels();
}

void CKernel::fileNew()
{
    newDocContent();
    emit si_docUpdate();
}

bool CKernel::fileOpen(const QString& sPath, const CCourseOpenExInfo* pExInfo)
{
    stopSound();
    m_pSoundManager->clavReset(-1);

    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_sLastError = tr("Kann Datei '%1' nicht öffnen:\n%2").arg(sPath, fileErrorReason(file));
        return false;
    }
    // The whole file at once: the body is read from memory, not through
    // thousands of small device reads.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_sLastError = tr("Kann Datei '%1' nicht öffnen:\n%2").arg(sPath, fileErrorReason(file));
        return false;
    }
    file.close();

    QDataStream stream(bytes);
    CArchive ar(&stream, false, true);
    int nMagic = 0, nFileVersion = 0, nStreamVersion = 0;
    serInt32(ar, nMagic);
    if (stream.status() != QDataStream::Ok || nMagic != m_nFileMagic) {
        m_sLastError = tr("Kann Datei '%1' nicht öffnen:\nUnbekanntes Dateiformat.").arg(sPath);
        return false;
    }
    serInt32(ar, nFileVersion);
    serInt32(ar, nStreamVersion);
    if (stream.status() != QDataStream::Ok || nFileVersion < 1 || nStreamVersion < QDataStream::Qt_1_0) {
        m_sLastError = tr("Kann Datei '%1' nicht öffnen:\nUnbekanntes Dateiformat.").arg(sPath);
        return false;
    }
    if (nFileVersion > m_nFileVersion || nStreamVersion > QDataStream().version()) {
        m_sLastError = tr("Die Datei '%1' kann nicht geladen werden, da sie mit einer neueren Programmversion "
                          "erstellt wurde.\nBesorgen Sie sich die aktuelle Programmversion, um diese Datei zu "
                          "öffnen.")
                           .arg(sPath);
        return false;
    }
    stream.setVersion(nStreamVersion);

    // The document replaces its content only with a body that was read and
    // checked whole; a damaged or truncated file leaves it as it was.
    if (!m_pDoc->serialize(ar) || stream.status() != QDataStream::Ok) {
        m_sLastError = tr("Kann Datei '%1' nicht öffnen:\nDie Datei ist beschädigt.").arg(sPath);
        return false;
    }
    normaliseReadDoc();

    // Only a document that was read belongs to the course exercise.
    if (pExInfo)
        m_pCourseManager->setOpenEx(*pExInfo);
    else
        m_pCourseManager->resetOpenEx();

    calcSpToneRating(-1);
    // The mouse cursor is not stored: it starts where the project's play
    // cursor stands, so that the status bar and the views that follow it
    // describe the place the singer left, not the start.
    for (int m = 0; m < 2; ++m)
        m_dMouseCursor[m] = std::max(0.0, std::min(m_pDoc->m_dDocDur[m], m_pDoc->m_dPlayCursor[m]));
    m_pSoundManager->adaptSoundToTuning();
    m_pSoundManager->adaptSoundToMidiChannels();
    emit si_docUpdate();
    return true;
}

bool CKernel::isProjectFile(const QString& sPath) const
{
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(file.read(4));
    CArchive ar(&stream, false, true);
    int nMagic = 0;
    serInt32(ar, nMagic);
    return stream.status() == QDataStream::Ok && nMagic == m_nFileMagic;
}

void CKernel::normaliseReadDoc()
{
    // Values that the body accepts but the views and dialogs cannot show.
    CSongDoc& doc = *m_pDoc;
    doc.m_dStdPitchFrq = std::max(220.0, std::min(880.0, doc.m_dStdPitchFrq));
    for (int m = 0; m < 2; ++m) {
        int& nTol = doc.m_ratingSett.m_nTolCent[m];
        nTol = std::max(1, std::min(CRatingSettings::getMaxTolCent(m), nTol));
        for (auto& pRec : doc.m_vvRecs[size_t(m)])
            pRec->setOctShift(std::max(-6, std::min(6, pRec->getOctShift())));
    }
}

bool CKernel::fileSave(const QString& sPath)
{
    stopSound();
    m_pSoundManager->clavReset(-1);
    saveGuiValues();

    // Written in memory first, then as a whole: the old file stays until
    // the new one is complete.
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        CArchive ar(&stream, true, true);
        serInt32O(ar, m_nFileMagic);
        serInt32O(ar, m_nFileVersion);
        stream.setVersion(STREAM_VERSION);
        serInt32O(ar, STREAM_VERSION);
        m_pDoc->serialize(ar);
    }
    QString sReason;
    if (!writeWholeFile(sPath, bytes, sReason)) {
        m_sLastError = tr("Kann Datei '%1' nicht speichern:\n%2").arg(sPath, sReason);
        return false;
    }
    // The exercise's result belongs to the save: without it the course
    // would not know the project.
    return setCourseExStateAfterSave();
}

bool CKernel::setCourseExStateAfterSave()
{
    if (!m_pCourseManager->isOpenEx())
        return true;
    const CCourseOpenExInfo info = m_pCourseManager->getOpenEx();
    CCourse* pCourse = m_pCourseManager->getOpenExCourse();
    if (!pCourse)
        return true;
    CCourseExState state;
    state.m_bStarted = true;
    state.m_dtLastSave = QDateTime::currentDateTimeUtc();
    const CSongDoc& doc = *m_pDoc;
    const int nRec = doc.m_nCurrRec[CSongDoc::MODE_SPEC];
    if (nRec >= 0 && nRec < int(doc.m_vvRecs[CSongDoc::MODE_SPEC].size()))
        state.m_rating = doc.m_vvRecs[CSongDoc::MODE_SPEC][size_t(nRec)]->m_rating;
    if (pCourse->setExerciseState(info.m_sUser, info.m_sEx, state))
        return true;
    m_sLastError = pCourse->takeNotice();
    return false;
}

void CKernel::importSpec(const CSpecImport* pImport, int nVoice, int nLevel, const CCourseOpenExInfo* pExInfo)
{
    stopSound();
    m_pSoundManager->clavReset(-1);
    if (pExInfo)
        fileNew();
    saveGuiValues();
    if (pExInfo)
        m_pCourseManager->setOpenEx(*pExInfo);
    else
        m_pCourseManager->resetOpenEx();

    const CSpecImport& im = *pImport;
    CSongDoc& doc = *m_pDoc;
    doc.m_bScoreFile = im.m_bMirFile;
    doc.m_sScoreSuffix = im.m_sMirSuffix;
    doc.m_vScoreFile = im.m_vMirData;
    doc.m_key = im.m_key;
    doc.m_bUpBeat = im.m_bUpBeat;
    doc.m_countInOffset = im.m_countInOffset;
    doc.m_importFlags = im.m_flags;
    doc.m_tempoMap = im.m_tempoMap;
    doc.m_dSpecTempo = 1.0;
    doc.m_vVoiceNames = im.m_vVoiceNames;
    doc.m_vVoiceChannel = im.m_vVoiceChannels;
    doc.m_vVoiceMaps = im.m_vSampleMaps;
    doc.m_vVoiceLyrics = im.m_vLyricTabs;
    doc.m_vVoiceChordDepth = im.m_vChordDepths;
    doc.m_vVoiceStaff = im.m_vMirStaffs;
    doc.m_vVoiceStaffVoice = im.m_vMirVoices;
    doc.m_vVoiceScoreTransp = im.m_vMirTransp;
    const int n = int(doc.m_vVoiceNames.size());

    doc.m_vVoiceInstr.resize(size_t(n));
    doc.m_vVoiceTransp.assign(size_t(n), 0);
    doc.m_bHasLyrics = false;
    for (int i = 0; i < n; ++i) {
        doc.m_vVoiceInstr[size_t(i)] = doc.m_vVoiceMaps[size_t(i)].getMostUsedInstr();
        if (doc.m_vVoiceLyrics[size_t(i)].getNumEntries() > 0)
            doc.m_bHasLyrics = true;
    }
    doc.setDocDuration(CSongDoc::MODE_SPEC, doc.calcSpecDocDuration());
    replaceSpecRecordings(QString(), 0, true);

    doc.m_nPractMode = CSongDoc::MODE_SPEC;
    doc.m_bSpecLoaded = true;
    doc.m_nPractVoice = nVoice;
    doc.m_nPractChordTone = nLevel;
    doc.m_dPlayCursor[1] = doc.m_dPlayStart[1] = 0.0;
    m_dMouseCursor[1] = 0.0;
    doc.m_dAreaStart[1] = 0.0;
    doc.m_dAreaEnd[1] = -1.0;

    CNoteSettings& note = doc.m_noteSett;
    note.m_time = im.m_time;
    note.resetTimeOffset();
    note.m_key = doc.m_key;
    if (doc.m_key.m_bMinor)
        note.m_alter.setMinor();
    else
        note.m_alter.setMajor();
    if (im.m_bMirFile && nVoice >= 0 && nVoice < int(im.m_vMirTransp.size()))
        note.m_nTransp = im.m_vMirTransp[size_t(nVoice)];
    note.resetQuant();

    CSoundSettings& sound = doc.m_soundSett;
    sound.m_bSpecInstrOwn = false;
    sound.m_nSpecInstr = 0;
    sound.initAccVecs(n);
    sound.m_bMetrSound = true;
    sound.m_bMetrCountInOnly = n > 1;
    sound.m_nMetrIntervalP = 1;
    sound.m_nMetrIntervalQ = im.m_time.m_nDenom;

    doc.m_displaySett[CSongDoc::MODE_SPEC].lyricsVoice = -1;

    doc.setSpTonesFromMidiVoice(nVoice, nLevel);
    CMusicClef clef;
    doc.buildSpChords(&clef);
    note.m_clef = clef;
    doc.buildSpLyrics();

    calcSpToneRating(-1);
    adaptDocRating();
    doc.m_guiValues.resetXScroll(CSongDoc::MODE_SPEC);
    m_pSoundManager->adaptSoundToMidiChannels();

    if (pExInfo) {
        const CCourseSpecialBehav behav = m_pCourseManager->getOpenSpecialBehav();
        if (behav.m_dSpecZoomX > 0.0)
            doc.m_guiValues.m_dXZoom[CSongDoc::MODE_SPEC] = behav.m_dSpecZoomX;
        if (behav.m_dSpecZoomY > 0.0)
            doc.m_guiValues.m_dYZoom[CSongDoc::MODE_SPEC] = behav.m_dSpecZoomY;
        // The profile index comes from the course description.
        if (behav.m_nDisplayProfile >= 0 && behav.m_nDisplayProfile < m_pDisplaySettManag->getNumProfiles())
            m_pDisplaySettManag->getProfile(behav.m_nDisplayProfile, doc.m_displaySett[CSongDoc::MODE_SPEC]);
        if (behav.m_bRealtimeOffOnOpen)
            note.m_bRealtimeNote = false;
    }
    emit si_docModified();
    emit si_docUpdate();
}

void CKernel::replaceSpecRecordings(const QString& sName, int nOctShift, bool bOctAuto)
{
    CSongDoc& doc = *m_pDoc;
    std::unique_ptr<CSongRecording> pRec = doc.createRecording(sName, CSongDoc::MODE_SPEC);
    pRec->setOctShift(nOctShift);
    pRec->m_bOctAuto = bOctAuto;
    doc.m_vvRecs[CSongDoc::MODE_SPEC].clear();
    doc.m_vvRecs[CSongDoc::MODE_SPEC].push_back(std::move(pRec));
    doc.m_nCurrRec[CSongDoc::MODE_SPEC] = 0;
}
