// The project body: the one record of the practice document in a project
// file, version 5, with every nested record.

#include "SongDoc.h"

#include "Archive.h"
#include "Err.h"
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

} // namespace

bool CSongDoc::serialize(CArchive& ar)
{
    if (ar.isStoring()) {
        // A body that breaks the invariants would be refused when read.
        if (!isConsistent())
            ERR("CSongDoc::serialize - Inconsistent document");
        return serializeBody(ar);
    }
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
    body.m_pScoreVoiceReader = m_pScoreVoiceReader;
    *this = std::move(body);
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

    if (bLoading) {
        m_vvRecs.clear();
        m_vvRecs.resize(2);
    }
    for (int m = 0; m < 2; ++m) {
        std::vector<std::unique_ptr<CSongRecording>>& vRecs = m_vvRecs[size_t(m)];
        int nRecs = int(vRecs.size());
        serInt32(ar, nRecs);
        if (!bLoading) {
            for (const std::unique_ptr<CSongRecording>& pRec : vRecs)
                pRec->serialize(ar);
            continue;
        }
        // Each recording allocates its audio buffer when it is made: the
        // count must fit into what is left of the body first.
        if (nRecs < 1 || !ar.canLoadCount(nRecs, CSongRecording::minStoredBytes(m_nNumSongSamples[m])))
            return false;
        for (int i = 0; i < nRecs; ++i) {
            vRecs.emplace_back(new CSongRecording);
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
