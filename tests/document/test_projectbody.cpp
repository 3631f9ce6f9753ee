// The project body: round trips, a frozen body of the current version, and
// hand-made bodies of older versions.

#include "test_songdoc_tools.h"

#include <QFile>
#include <QTemporaryDir>

using namespace songdoctest;

namespace {

const char* const GOLDEN_BODY = SORVANTA_FIXTURE_DIR "/body_v5.bin";

// The body written field by field as the stored form lists it, for a given
// version (older versions lack their later fields).
QByteArray writeBodyByHand(CSongDoc& d, int nVersion, int nClavs = 2)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    serInt32O(ar, nVersion);
    for (int m = 0; m < 2; ++m) {
        serDouble(ar, d.m_dDocDur[m]);
        serInt32O(ar, d.m_nNumSongSamples[m]);
        serInt32O(ar, d.m_nNumRecordSamples[m]);
    }
    for (int m = 0; m < 2; ++m) {
        serInt32O(ar, int(d.m_vvRecs[size_t(m)].size()));
        for (CSongRecording* pRec : d.m_vvRecs[size_t(m)])
            pRec->serialize(ar);
    }
    serDouble(ar, d.m_dStdPitchFrq);
    serBool8O(ar, d.m_bScoreFile);
    serStringO(ar, d.m_sScoreSuffix);
    serializeVecBYTE(ar, d.m_vScoreFile);
    d.m_key.serialize(ar);
    serBool8O(ar, d.m_bUpBeat);
    serInt32O(ar, d.m_countInOffset.getP());
    serInt32O(ar, d.m_countInOffset.getQ());
    d.m_importFlags.serialize(ar);
    d.m_tempoMap.serialize(ar);
    serDouble(ar, d.m_dSpecTempo);
    serializeVecString(ar, d.m_vVoiceNames);
    serializeVecInt32(ar, d.m_vVoiceChannel);
    serializeVecSer(ar, d.m_vVoiceMaps);
    serializeVecSer(ar, d.m_vVoiceLyrics);
    if (nVersion > 3)
        serializeVecInt32(ar, d.m_vVoiceChordDepth);
    for (std::vector<int>* pv : {&d.m_vVoiceInstr, &d.m_vVoiceStaff, &d.m_vVoiceStaffVoice, &d.m_vVoiceScoreTransp,
                                 &d.m_vVoiceTransp})
        serializeVecInt32(ar, *pv);
    serBool8O(ar, d.m_bHasLyrics);
    serializeVecDouble(ar, d.m_vSpToneStart);
    serializeVecDouble(ar, d.m_vSpToneEnd);
    for (std::vector<int>* pv : {&d.m_vSpTonePitch, &d.m_vSpToneChordFirst, &d.m_vSpToneChordLast, &d.m_vSpToneSyllable})
        serializeVecInt32(ar, *pv);
    serializeVecSer(ar, d.m_vSpToneScoreSett);
    serializeVecSer(ar, d.m_vSpChords);
    serializeVecShort16(ar, d.m_vSpChordAccid);
    serializeVecInt32(ar, d.m_vSpChordTone);
    serializeVecDouble(ar, d.m_vSpChordStart);
    serDouble(ar, d.m_dSpChordsDur);
    serializeVecDouble(ar, d.m_vSyllStart);
    serializeVecDouble(ar, d.m_vSyllEnd);
    serializeVecString(ar, d.m_vSyllText);
    serializeVecInt32(ar, d.m_vSyllToneFirst);
    serializeVecInt32(ar, d.m_vSyllToneLast);
    serInt32O(ar, d.m_nPractMode);
    serInt32O(ar, d.m_nCurrRec[0]);
    serInt32O(ar, d.m_nCurrRec[1]);
    serBool8O(ar, d.m_bSpecLoaded);
    serInt32O(ar, d.m_nPractVoice);
    if (nVersion > 3)
        serInt32O(ar, d.m_nPractChordTone);
    for (double x : {d.m_dPlayCursor[0], d.m_dPlayCursor[1], d.m_dPlayStart[0], d.m_dPlayStart[1]})
        serDouble(ar, x);
    serializeVecInt32(ar, d.m_vClavMarkPitches);
    for (double x : {d.m_dAreaStart[0], d.m_dAreaEnd[0], d.m_dAreaStart[1], d.m_dAreaEnd[1]})
        serDouble(ar, x);
    d.m_guiValues.serialize(ar);
    d.m_recogSett.serialize(ar);
    serInt32O(ar, 1);
    serInt32O(ar, d.m_ratingSett.m_nTolCent[0]);
    serInt32O(ar, d.m_ratingSett.m_nTolCent[1]);
    d.m_displaySett[0].serialize(ar);
    d.m_displaySett[1].serialize(ar);
    d.m_soundSett.serialize(ar);
    if (nVersion >= 3)
        d.m_noteSett.serialize(ar);
    serInt32O(ar, nClavs);
    for (int i = 0; i < nClavs; ++i)
        d.m_clavSett[i].serialize(ar);
    if (nVersion > 4)
        serBool8O(ar, d.m_bExPassed);
    return bytes;
}

QByteArray readFixture(const char* szPath)
{
    QFile f(QString::fromUtf8(szPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProjectBody, RoundTripKeepsEveryMemberAndTheAudioAt16Bits)
{
    CSongDoc doc;
    fillDocument(doc);
    ASSERT_TRUE(doc.isConsistent());
    const QByteArray bytes = storeBody(doc);

    CSongDoc back;
    ASSERT_TRUE(loadBody(bytes, back));
    expectEqualDocs(doc, back);
    // The audio itself came back at 16 bits, not as it was.
    EXPECT_NE(back.m_vvRecs[0][0]->m_pWavePool->m_vValues, doc.m_vvRecs[0][0]->m_pWavePool->m_vValues);
    EXPECT_EQ(storeBody(back), bytes);

    // The sample tables are rebuilt, not stored.
    back.m_vSongSampleSpTone.clear();
    ASSERT_TRUE(loadBody(bytes, back));
    EXPECT_EQ(back.m_vSongSampleSpTone, doc.m_vSongSampleSpTone);
    EXPECT_EQ(back.m_vSongSampleSpTone[80], 0); // 0.805 s lies in the first tone
    EXPECT_EQ(back.m_vSongSampleSpTone[100], 1);

    // A new document comes back as new.
    CSongDoc fresh;
    CSongDoc freshBack;
    fillDocument(freshBack);
    ASSERT_TRUE(loadBody(storeBody(fresh), freshBack));
    expectEqualDocs(fresh, freshBack);
}

TEST(ProjectBody, FieldsFollowEachOtherAsListed)
{
    CSongDoc doc;
    fillDocument(doc);
    EXPECT_EQ(storeBody(doc), writeBodyByHand(doc, 5));
    CSongDoc fresh;
    EXPECT_EQ(storeBody(fresh), writeBodyByHand(fresh, 5));
}

TEST(ProjectBody, FrozenBodyOfTheCurrentVersion)
{
    CSongDoc doc;
    fillDocument(doc);
    if (qEnvironmentVariableIsSet("SORVANTA_WRITE_GOLDEN")) {
        QFile f(QString::fromUtf8(GOLDEN_BODY));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storeBody(doc));
    }
    const QByteArray golden = readFixture(GOLDEN_BODY);
    ASSERT_FALSE(golden.isEmpty());
    // version 5, then 0.2 s of free practice with its counts
    EXPECT_EQ(golden.left(20).toHex(' ').toStdString(),
              "05 00 00 00 9a 99 99 99 99 99 c9 3f 14 00 00 00 3a 11 00 00");
    CSongDoc back;
    ASSERT_TRUE(loadBody(golden, back));
    expectEqualDocs(doc, back);
    EXPECT_EQ(storeBody(back), golden);
}

TEST(ProjectBody, OlderVersionsFillWhatTheyLack)
{
    CSongDoc doc;
    fillDocument(doc);
    doc.m_vVoiceChordDepth = {4, 7}; // not what the maps hold: older bodies compute it
    for (int nVersion = 2; nVersion <= 5; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CSongDoc back;
        ASSERT_TRUE(loadBody(writeBodyByHand(doc, nVersion), back));
        EXPECT_EQ(back.m_vVoiceChordDepth, nVersion > 3 ? doc.m_vVoiceChordDepth : (std::vector<int>{1, 2}));
        EXPECT_EQ(back.m_nPractChordTone, nVersion > 3 ? -1 : 1);
        EXPECT_EQ(back.m_bExPassed, nVersion > 4);
        EXPECT_TRUE(back.m_noteSett == (nVersion >= 3 ? doc.m_noteSett : CNoteSettings()));
        EXPECT_TRUE(back.m_soundSett == doc.m_soundSett);
        EXPECT_TRUE(back.m_clavSett[1] == doc.m_clavSett[1]);
        EXPECT_EQ(back.m_vSpChordAccid, doc.m_vSpChordAccid);
        EXPECT_EQ(back.m_vvRecs[0].size(), 2u);
    }

    // Fewer keyboards: the missing ones keep their defaults.
    for (int nClavs : {0, 1}) {
        CSongDoc back;
        ASSERT_TRUE(loadBody(writeBodyByHand(doc, 5, nClavs), back));
        EXPECT_TRUE(back.m_clavSett[0] == (nClavs == 1 ? doc.m_clavSett[0] : CClavSettings()));
        EXPECT_TRUE(back.m_clavSett[1] == CClavSettings());
        EXPECT_TRUE(back.m_bExPassed);
    }
}

TEST(ProjectBody, ReadFromAFileThatGoesOnBehindTheBody)
{
    CSongDoc doc;
    fillDocument(doc);
    QTemporaryDir dir;
    const QString sPath = dir.filePath("project.sorvt");
    {
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDataStream stream(&f);
        CArchive ar(&stream, true, true);
        serInt32O(ar, 0x23057801); // what a header might hold
        ASSERT_TRUE(doc.serialize(ar));
        serInt32O(ar, 4711);       // and whatever follows
    }
    for (bool bDamaged : {false, true}) {
        if (bDamaged) {
            QFile f(sPath);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(36 + 4); // the free recording count
            f.write(QByteArray::fromHex("00000000"));
        }
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QDataStream stream(&f);
        CArchive ar(&stream, false, true);
        int nHeader = 0;
        serInt32(ar, nHeader);
        CSongDoc back;
        EXPECT_EQ(back.serialize(ar), !bDamaged);
        if (bDamaged) {
            EXPECT_NE(stream.status(), QDataStream::Ok);
            EXPECT_EQ(back.m_vVoiceNames.size(), 1u);
            continue;
        }
        expectEqualDocs(doc, back);
        int nAfter = 0;
        serInt32(ar, nAfter);
        EXPECT_EQ(nAfter, 4711);
        EXPECT_TRUE(stream.atEnd());
    }
}
