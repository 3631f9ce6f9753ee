// The project body: the one record of the practice document in a project
// file, version 5, with every nested record.

#include "SongDoc.h"

#include "Archive.h"
#include "MusicReadCheck.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <utility>

namespace {

bool streamOk(const CArchive& ar)
{
    return ar.rStr()->status() == QDataStream::Ok;
}

template <class T>
void swapArrays(T (&a)[2], T (&b)[2])
{
    std::swap(a[0], b[0]);
    std::swap(a[1], b[1]);
}

} // namespace

bool CSongDoc::serialize(CArchive& ar)
{
    if (ar.isStoring())
        return serializeBody(ar);
    // A body with a long recording holds millions of small fields: from a
    // file they are read out of memory, and the file is left right behind
    // the body as if it had been read directly.
    QIODevice* pDev = ar.rStr()->device();
    if (pDev && !pDev->isSequential() && streamOk(ar) && !qobject_cast<QBuffer*>(pDev)) {
        const qint64 nStart = pDev->pos();
        QByteArray bytes = pDev->readAll();
        QDataStream memStream(&bytes, QIODevice::ReadOnly);
        memStream.setVersion(ar.rStr()->version());
        memStream.setFloatingPointPrecision(ar.rStr()->floatingPointPrecision());
        memStream.setByteOrder(ar.rStr()->byteOrder());
        CArchive memAr(&memStream, false, false);
        const bool bOk = serialize(memAr);
        pDev->seek(nStart + memStream.device()->pos());
        if (!bOk)
            markReadCorrupt(ar);
        return bOk;
    }
    // The body is read into a document of its own and replaces this one
    // only when it is whole and consistent.
    CSongDoc body{CBare()};
    if (!body.serializeBody(ar) || !streamOk(ar) || !body.isConsistent()) {
        markReadCorrupt(ar);
        return false;
    }
    body.updateSongSampleSpToneTable();
    swapContent(body);
    return true;
}

bool CSongDoc::serializeBody(CArchive& ar)
{
    const bool bLoading = !ar.isStoring();
    int nVersion = BODY_VERSION;
    serInt32(ar, nVersion);

    for (int m = 0; m < 2; ++m) {
        serDouble(ar, m_dDocDur[m]);
        serInt32(ar, m_nNumSongSamples[m]);
        serInt32(ar, m_nNumRecordSamples[m]);
    }
    // The sample counts bound every recording read below.
    if (bLoading && (!streamOk(ar) || !hasConsistentDurations()))
        return false;

    if (bLoading)
        m_vvRecs.assign(2, std::vector<CSongRecording*>());
    for (int m = 0; m < 2; ++m) {
        std::vector<CSongRecording*>& vRecs = m_vvRecs[size_t(m)];
        int nRecs = int(vRecs.size());
        serInt32(ar, nRecs);
        if (!bLoading) {
            for (CSongRecording* pRec : vRecs)
                pRec->serialize(ar);
            continue;
        }
        // Each recording allocates its audio buffer when it is made: the
        // count must fit into what is left of the body first.
        if (nRecs < 1 || !ar.canLoadCount(nRecs, CSongRecording::minStoredBytes(m_nNumSongSamples[m])))
            return false;
        for (int i = 0; i < nRecs; ++i) {
            vRecs.push_back(new CSongRecording);
            vRecs.back()->loadSized(ar, m_nNumSongSamples[m], m_nNumRecordSamples[m]);
            if (!streamOk(ar))
                return false;
        }
    }

    serDouble(ar, m_dStdPitchFrq);
    serBool8(ar, m_bScoreFile);
    serString(ar, m_sScoreSuffix);
    serializeVecBYTE(ar, m_vScoreFile);
    m_key.serialize(ar);
    serBool8(ar, m_bUpBeat);
    m_countInOffset.serialize(ar);
    if (bLoading) {
        // Stored as written; only a fraction with a positive denominator is one.
        if (m_countInOffset.getQ() < 1)
            return false;
        m_countInOffset = rational(m_countInOffset.getP(), m_countInOffset.getQ());
    }
    m_importFlags.serialize(ar);
    m_tempoMap.serialize(ar);
    serDouble(ar, m_dSpecTempo);

    serializeVecString(ar, m_vVoiceNames);
    serializeVecInt32(ar, m_vVoiceChannel);
    serializeVecSer(ar, m_vVoiceMaps);
    serializeVecSer(ar, m_vVoiceLyrics);
    if (nVersion > 3) {
        serializeVecInt32(ar, m_vVoiceChordDepth);
    } else if (bLoading) {
        m_vVoiceChordDepth.assign(m_vVoiceNames.size(), 1);
        for (size_t v = 0; v < m_vVoiceNames.size() && v < m_vVoiceMaps.size(); ++v)
            m_vVoiceChordDepth[v] = std::max(1, m_vVoiceMaps[v].getChordDepth());
    }
    serializeVecInt32(ar, m_vVoiceInstr);
    serializeVecInt32(ar, m_vVoiceStaff);
    serializeVecInt32(ar, m_vVoiceStaffVoice);
    serializeVecInt32(ar, m_vVoiceScoreTransp);
    serializeVecInt32(ar, m_vVoiceTransp);
    serBool8(ar, m_bHasLyrics);

    serializeVecDouble(ar, m_vSpToneStart);
    serializeVecDouble(ar, m_vSpToneEnd);
    serializeVecInt32(ar, m_vSpTonePitch);
    serializeVecInt32(ar, m_vSpToneChordFirst);
    serializeVecInt32(ar, m_vSpToneChordLast);
    serializeVecInt32(ar, m_vSpToneSyllable);
    serializeVecSer(ar, m_vSpToneScoreSett);
    serializeVecSer(ar, m_vSpChords);
    serializeVecShort16(ar, m_vSpChordAccid);
    serializeVecInt32(ar, m_vSpChordTone);
    serializeVecDouble(ar, m_vSpChordStart);
    serDouble(ar, m_dSpChordsDur);
    serializeVecDouble(ar, m_vSyllStart);
    serializeVecDouble(ar, m_vSyllEnd);
    serializeVecString(ar, m_vSyllText);
    serializeVecInt32(ar, m_vSyllToneFirst);
    serializeVecInt32(ar, m_vSyllToneLast);

    serInt32(ar, m_nPractMode);
    serInt32(ar, m_nCurrRec[0]);
    serInt32(ar, m_nCurrRec[1]);
    serBool8(ar, m_bSpecLoaded);
    serInt32(ar, m_nPractVoice);
    if (nVersion > 3)
        serInt32(ar, m_nPractChordTone);
    else if (bLoading)
        m_nPractChordTone = 1;
    serDouble(ar, m_dPlayCursor[0]);
    serDouble(ar, m_dPlayCursor[1]);
    serDouble(ar, m_dPlayStart[0]);
    serDouble(ar, m_dPlayStart[1]);
    serializeVecInt32(ar, m_vClavMarkPitches);
    for (int m = 0; m < 2; ++m) {
        serDouble(ar, m_dAreaStart[m]);
        serDouble(ar, m_dAreaEnd[m]);
    }

    m_guiValues.serialize(ar);
    m_recogSett.serialize(ar);
    m_ratingSett.serialize(ar); // int32 version 1 and the two tolerances, inline
    m_displaySett[0].serialize(ar);
    m_displaySett[1].serialize(ar);
    m_soundSett.serialize(ar);
    if (nVersion >= 3)
        m_noteSett.serialize(ar);
    else if (bLoading)
        m_noteSett = CNoteSettings();

    int nClavs = 2;
    serInt32(ar, nClavs);
    if (bLoading) {
        m_clavSett[0] = m_clavSett[1] = CClavSettings();
        if (nClavs < 0 || nClavs > 2)
            return false;
    }
    for (int i = 0; i < nClavs; ++i)
        m_clavSett[i].serialize(ar);

    if (nVersion > 4)
        serBool8(ar, m_bExPassed);
    else if (bLoading)
        m_bExPassed = false;
    return streamOk(ar);
}

void CSongDoc::swapContent(CSongDoc& o)
{
    swapArrays(m_dDocDur, o.m_dDocDur);
    swapArrays(m_nNumSongSamples, o.m_nNumSongSamples);
    swapArrays(m_nNumRecordSamples, o.m_nNumRecordSamples);
    m_vvRecs.swap(o.m_vvRecs);

    std::swap(m_dStdPitchFrq, o.m_dStdPitchFrq);
    std::swap(m_bScoreFile, o.m_bScoreFile);
    m_sScoreSuffix.swap(o.m_sScoreSuffix);
    m_vScoreFile.swap(o.m_vScoreFile);
    std::swap(m_key, o.m_key);
    std::swap(m_bUpBeat, o.m_bUpBeat);
    std::swap(m_countInOffset, o.m_countInOffset);
    std::swap(m_importFlags, o.m_importFlags);
    std::swap(m_tempoMap, o.m_tempoMap);
    std::swap(m_dSpecTempo, o.m_dSpecTempo);

    m_vVoiceNames.swap(o.m_vVoiceNames);
    m_vVoiceChannel.swap(o.m_vVoiceChannel);
    m_vVoiceMaps.swap(o.m_vVoiceMaps);
    m_vVoiceLyrics.swap(o.m_vVoiceLyrics);
    m_vVoiceChordDepth.swap(o.m_vVoiceChordDepth);
    m_vVoiceInstr.swap(o.m_vVoiceInstr);
    m_vVoiceStaff.swap(o.m_vVoiceStaff);
    m_vVoiceStaffVoice.swap(o.m_vVoiceStaffVoice);
    m_vVoiceScoreTransp.swap(o.m_vVoiceScoreTransp);
    m_vVoiceTransp.swap(o.m_vVoiceTransp);
    std::swap(m_bHasLyrics, o.m_bHasLyrics);

    m_vSpToneStart.swap(o.m_vSpToneStart);
    m_vSpToneEnd.swap(o.m_vSpToneEnd);
    m_vSpTonePitch.swap(o.m_vSpTonePitch);
    m_vSpToneChordFirst.swap(o.m_vSpToneChordFirst);
    m_vSpToneChordLast.swap(o.m_vSpToneChordLast);
    m_vSpToneSyllable.swap(o.m_vSpToneSyllable);
    m_vSpToneScoreSett.swap(o.m_vSpToneScoreSett);
    m_vSpChords.swap(o.m_vSpChords);
    m_vSpChordAccid.swap(o.m_vSpChordAccid);
    m_vSpChordTone.swap(o.m_vSpChordTone);
    m_vSpChordStart.swap(o.m_vSpChordStart);
    std::swap(m_dSpChordsDur, o.m_dSpChordsDur);
    m_vSyllStart.swap(o.m_vSyllStart);
    m_vSyllEnd.swap(o.m_vSyllEnd);
    m_vSyllText.swap(o.m_vSyllText);
    m_vSyllToneFirst.swap(o.m_vSyllToneFirst);
    m_vSyllToneLast.swap(o.m_vSyllToneLast);

    std::swap(m_nPractMode, o.m_nPractMode);
    swapArrays(m_nCurrRec, o.m_nCurrRec);
    std::swap(m_bSpecLoaded, o.m_bSpecLoaded);
    std::swap(m_nPractVoice, o.m_nPractVoice);
    std::swap(m_nPractChordTone, o.m_nPractChordTone);
    swapArrays(m_dPlayCursor, o.m_dPlayCursor);
    swapArrays(m_dPlayStart, o.m_dPlayStart);
    m_vClavMarkPitches.swap(o.m_vClavMarkPitches);
    swapArrays(m_dAreaStart, o.m_dAreaStart);
    swapArrays(m_dAreaEnd, o.m_dAreaEnd);

    std::swap(m_guiValues, o.m_guiValues);
    std::swap(m_recogSett, o.m_recogSett);
    std::swap(m_ratingSett, o.m_ratingSett);
    swapArrays(m_displaySett, o.m_displaySett);
    std::swap(m_soundSett, o.m_soundSett);
    std::swap(m_noteSett, o.m_noteSett);
    swapArrays(m_clavSett, o.m_clavSett);
    std::swap(m_bExPassed, o.m_bExPassed);
    m_vSongSampleSpTone.swap(o.m_vSongSampleSpTone);
    m_vSongSampleInCentral.swap(o.m_vSongSampleInCentral);
}
