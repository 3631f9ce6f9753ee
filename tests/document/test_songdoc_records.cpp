// The document's settings records: older stored versions, damaged values,
// the rating curve and the record operations.

#include "MusicArchiveTools.h"
#include "test_songdoc_tools.h"

#include <climits>
#include <cmath>
#include <functional>

namespace {

// Runs fn on a storing archive and returns the bytes written. The version tests below use it to
// lay out a record field by field as an older version held it, then read it through loadWhole and
// compare the members; what a version lacks is expected at its default or derived from an older
// field. Current records go through storeRecord instead, either for a round trip or, with a bad
// value set, to check that loading fails and leaves the defaults behind. The bytes carry no field
// names, so order and width must match the reader exactly.
QByteArray writeBytes(const std::function<void(CArchive&)>& fn)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    fn(ar);
    return bytes;
}

// Reads the record from bytes that must be used up exactly.
template <class T>
void loadWhole(const QByteArray& bytes, T& record)
{
    QDataStream stream(bytes);
    CArchive ar(&stream, false, true);
    record.serialize(ar);
    // The status catches a reader that wants more bytes than there are, atEnd one that leaves some
    // unread; together they fix the record's exact width.
    EXPECT_EQ(stream.status(), QDataStream::Ok);
    EXPECT_TRUE(stream.atEnd());
}

template <class T>
void expectRoundTrip(T record)
{
    T back;
    loadWhole(storeRecord(record), back);
    EXPECT_TRUE(back == record);
}

} // namespace

TEST(RecogSettings, OlderVersionsTakeTheRecognisedRangeFromTheDisplayedOne)
{
    CRecogSettings s;
    s.m_nDisplPitchLow = 30;
    s.m_nRecogPitchHigh = 90;
    s.m_dSmoothWin = 0.1;
    s.m_bOutlierCorr = false;
    expectRoundTrip(s);
    // The stored form has the version, four pitch limits, a flag, two window lengths as doubles
    // and a last flag, 38 bytes in all.
    EXPECT_EQ(storeRecord(s).size(), 4 + 16 + 1 + 16 + 1);

    // Versions 1 and 2 hold a single pitch range, here 40 to 80, and loading uses it for both the
    // displayed and the recognised range. Version 1 has one more flag after it that is read and
    // thrown away; without that step the later fields would be read one byte off. The displayed
    // range counts both ends, so 80 - 40 + 1 = 41 pitches.
    for (int nVersion : {1, 2}) {
        const QByteArray bytes = writeBytes([nVersion](CArchive& ar) {
            serInt32O(ar, nVersion);
            serInt32O(ar, 40);
            serInt32O(ar, 80);
            if (nVersion == 1)
                serBool8O(ar, true); // dropped
            serBool8O(ar, false);
            double dWin = 0.2, dSmooth = 0.3;
            serDouble(ar, dWin);
            serDouble(ar, dSmooth);
            serBool8O(ar, false);
        });
        CRecogSettings r;
        loadWhole(bytes, r);
        EXPECT_EQ(r.m_nRecogPitchLow, 40) << nVersion;
        EXPECT_EQ(r.m_nRecogPitchHigh, 80) << nVersion;
        EXPECT_FALSE(r.m_bOutlierCorr);
        EXPECT_EQ(r.m_dDiscrPitchWin, 0.2);
        EXPECT_EQ(r.m_dSmoothWin, 0.3);
        EXPECT_FALSE(r.m_bSoftTol);
        EXPECT_EQ(r.getNumDisplPitches(), 41);
    }

    // Equality: every member, and a NaN never equals.
    CRecogSettings n;
    n.m_dSmoothWin = std::nan("");
    EXPECT_FALSE(n == n);
    CRecogSettings d;
    d.m_bSoftTol = false;
    EXPECT_TRUE(d != CRecogSettings());
}

TEST(RecogSettings, RangesAndWindowsOutsideTheirDomainAreDamage)
{
    // Pitches must lie in 0 to 127 with low not above high, and the window must be finite and not
    // negative. Storing writes the bad value as it is; loading does the refusing.
    const struct
    {
        int nLow, nHigh;
        double dWin;
    } cases[] = {{-1, 108, 0.1}, {21, 128, 0.1}, {80, 40, 0.1}, {21, 108, -0.1}, {21, 108, INFINITY}};
    for (const auto& c : cases) {
        CRecogSettings s;
        s.m_nDisplPitchLow = c.nLow;
        s.m_nDisplPitchHigh = c.nHigh;
        s.m_dDiscrPitchWin = c.dWin;
        CRecogSettings back;
        // back starts unlike the defaults, where m_bSoftTol is true, so equality afterwards shows
        // that the failed load reset it.
        back.m_bSoftTol = false;
        EXPECT_NE(loadRecord(storeRecord(s), back), QDataStream::Ok) << c.nLow << " " << c.nHigh;
        EXPECT_TRUE(back == CRecogSettings());
    }
}

TEST(SongDocGuiValues, OlderVersionsReadTheirFields)
{
    CSongDocGuiValues g;
    g.m_dXScroll[1] = 3.5;
    g.m_dYPos[0] = 50.0;
    g.m_nMagnYZoom = 40;
    g.m_bDisplayExpanded[5] = true;
    g.m_bSoundExpanded[2] = true;
    g.m_bOtExpanded = true;
    g.m_nOtAxis = 1;
    g.m_nOtBrightness = 30;
    g.m_dOtXZoom[1] = 11.0;
    expectRoundTrip(g);
    g.resetXScroll(1);
    EXPECT_EQ(g.m_dXScroll[1], 0.0);

    // The conditions follow the byte order, not the version order: the three flags of version 5
    // stand before the block that version 3 brought. Version 3 itself lacks the flag at the head
    // of that block, which is m_bOtExpanded, so it stays false there.
    auto write = [](int nVersion) {
        return writeBytes([nVersion](CArchive& ar) {
            serInt32O(ar, nVersion);
            for (int m = 0; m < 2; ++m) {
                double d[4] = {1.0 + m, 90.0, 70.0, 25.0};
                for (double& x : d)
                    serDouble(ar, x);
            }
            double dMagn = 300.0;
            serDouble(ar, dMagn);
            serInt32O(ar, 45);
            if (nVersion >= 2) {
                for (int i = 0; i < 6; ++i)
                    serBool8O(ar, i == 1);
            }
            if (nVersion >= 5) {
                for (int i = 0; i < 3; ++i)
                    serBool8O(ar, i == 0);
            }
            if (nVersion >= 3) {
                if (nVersion != 3)
                    serBool8O(ar, true);
                serBool8O(ar, true);
                serInt32O(ar, -1);
                serInt32O(ar, 80);
                serBool8O(ar, false);
                double d[5] = {2.0, 0.2, 50.0, 8.0, 4.0};
                for (double& x : d)
                    serDouble(ar, x);
            }
        });
    };
    for (int nVersion = 1; nVersion <= 6; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CSongDocGuiValues r;
        loadWhole(write(nVersion), r);
        EXPECT_EQ(r.m_dXScroll[1], 2.0);
        EXPECT_EQ(r.m_dYPos[0], nVersion <= 5 ? 60.0 : 70.0); // the window's top became its centre
        EXPECT_EQ(r.m_dYPos[1], nVersion <= 5 ? 60.0 : 70.0);
        EXPECT_EQ(r.m_nMagnYZoom, 45);
        EXPECT_EQ(r.m_bDisplayExpanded[1], nVersion >= 2);
        EXPECT_EQ(r.m_bSoundExpanded[0], nVersion >= 5);
        EXPECT_EQ(r.m_bOtExpanded, nVersion >= 4);
        EXPECT_EQ(r.m_nOtAxis, nVersion >= 3 ? 1 : 0);
        // Below version 3 nothing is stored for these members, so 60 and 5.0 are the defaults;
        // from version 3 on the values are the 80 and the last of the five doubles.
        EXPECT_EQ(r.m_nOtBrightness, nVersion >= 3 ? 80 : 60);
        EXPECT_EQ(r.m_dOtYZoom, nVersion >= 3 ? 4.0 : 5.0);
    }
}

TEST(SongDocGuiValues, ZoomsMustBePositive)
{
    for (int i = 0; i < 3; ++i) {
        CSongDocGuiValues g;
        if (i == 0)
            g.m_dYZoom[1] = 0.0;
        else if (i == 1)
            g.m_nMagnYZoom = -5;
        else
            g.m_dXScroll[0] = std::nan("");
        CSongDocGuiValues back;
        EXPECT_NE(loadRecord(storeRecord(g), back), QDataStream::Ok) << i;
        EXPECT_TRUE(back == CSongDocGuiValues());
    }
}

TEST(DisplaySettings, OlderVersionsLeaveTheLaterMembersAtTheirDefaults)
{
    CDisplaySettings s;
    s.backgrClavOctSep = 20;
    s.scoreRating = 2;
    s.lyricsColAccent = true;
    s.lyricsFillGaps = false;
    s.lyricsVoice = 3;
    s.lyricsSize = -2;
    expectRoundTrip(s);

    // Fields of later versions stand among the older ones: the separation of version 4 is the
    // third field, the rating of version 2 lies among the score fields, and the accent flag of
    // version 6 is in the middle of the lyrics block of version 3. A reader that skipped or added
    // one of them for the wrong version would shift the fields behind it.
    auto write = [](int nVersion) {
        return writeBytes([nVersion](CArchive& ar) {
            serInt32O(ar, nVersion);
            serBool8O(ar, false);
            serInt32O(ar, 11);
            if (nVersion > 3)
                serInt32O(ar, 12);
            serBool8O(ar, false);
            serInt32O(ar, 13);
            serInt32O(ar, 1);
            serBool8O(ar, false);
            serInt32O(ar, 14);
            serInt32O(ar, 0);
            serBool8O(ar, false);
            serInt32O(ar, 15);
            serInt32O(ar, 16);
            serBool8O(ar, false);
            if (nVersion > 1)
                serInt32O(ar, 2);
            serBool8O(ar, false);
            serInt32O(ar, 17);
            serBool8O(ar, false);
            serBool8O(ar, false);
            if (nVersion >= 3) {
                serBool8O(ar, false);
                serInt32O(ar, 18);
                if (nVersion > 5)
                    serBool8O(ar, true);
                serInt32O(ar, 2);
                serInt32O(ar, 1);
                if (nVersion >= 5)
                    serBool8O(ar, false);
            }
        });
    };
    for (int nVersion = 1; nVersion <= 6; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CDisplaySettings r;
        loadWhole(write(nVersion), r);
        EXPECT_FALSE(r.backgrClav);
        EXPECT_EQ(r.backgrClavIntens, 11);
        EXPECT_EQ(r.backgrClavOctSep, nVersion > 3 ? 12 : 0);
        EXPECT_EQ(r.songCurveSmooth, 1);
        EXPECT_EQ(r.scoreNoteIntens, 16);
        EXPECT_EQ(r.scoreRating, nVersion > 1 ? 2 : 0);
        EXPECT_EQ(r.metrBeatIntens, 17);
        EXPECT_FALSE(r.metrBarNumbers);
        // The lyrics block begins in version 3, so versions 1 and 2 show the defaults: lyrics on
        // at intensity 60, size 1, voice -1 and gaps filled. Filling the gaps has its own flag
        // from version 5 on, so versions 3 and 4 keep it on too.
        EXPECT_EQ(r.lyrics, nVersion < 3);
        EXPECT_EQ(r.lyricsIntens, nVersion >= 3 ? 18 : 60);
        EXPECT_EQ(r.lyricsColAccent, nVersion > 5);
        EXPECT_EQ(r.lyricsSize, nVersion >= 3 ? 2 : 1);
        EXPECT_EQ(r.lyricsVoice, nVersion >= 3 ? 1 : -1);
        EXPECT_EQ(r.lyricsFillGaps, nVersion < 5);
    }

    // Enumerations and the size outside their range.
    for (int i = 0; i < 4; ++i) {
        CDisplaySettings d;
        // A valid member is changed too, so a reader that failed but kept what it had read could
        // leave back unlike the defaults. The conditional expression below yields one of the four
        // members itself, which then takes the 3.
        d.score = false;
        (i == 0 ? d.songCurveSmooth : i == 1 ? d.discrPitchRating : i == 2 ? d.scoreRating : d.lyricsSize) = 3;
        CDisplaySettings back;
        EXPECT_NE(loadRecord(storeRecord(d), back), QDataStream::Ok) << i;
        EXPECT_TRUE(back == CDisplaySettings());
    }
}

TEST(SoundSettings, OlderVersionsAndTheMetronomeOfOneSoundPerBeat)
{
    CSoundSettings s;
    s.initAccVecs(3);
    s.m_vAccVoiceOn[2] = 0;
    s.m_vAccVoiceInstrOwn[0] = 1;
    s.m_vAccVoiceInstr[0] = 33;
    s.m_nMetrIntervalP = 3;
    s.m_nMetrIntervalQ = 8;
    s.m_metrConfig.m_nVel[1][0] = 50;
    s.m_bPunch = false;
    s.m_dPunchPreS = 1.5;
    expectRoundTrip(s);

    // Version 4 holds a full metronome configuration where versions 2 and 3 hold just two keys, 76
    // and 77. The two tempos follow in either case, and version 3 added the loop and punch values
    // at the end, which version 2 therefore leaves at their defaults.
    auto write = [](int nVersion) {
        return writeBytes([nVersion](CArchive& ar) {
            serInt32O(ar, nVersion);
            serBool8O(ar, false);
            serBool8O(ar, true);
            serInt32O(ar, 90);
            serBool8O(ar, true);
            serInt32O(ar, 110);
            serBool8O(ar, true);
            serInt32O(ar, 40);
            serBool8O(ar, true);
            serBool8O(ar, false);
            serInt32O(ar, 60);
            std::vector<unsigned char> vOn = {1, 0}, vOwn = {0, 1};
            std::vector<int> vVol = {80, 70}, vInstr = {0, 41};
            serializeVecByteBool1(ar, vOn);
            serializeVecInt32(ar, vVol);
            serializeVecByteBool1(ar, vOwn);
            serializeVecInt32(ar, vInstr);
            serBool8O(ar, false);
            serInt32O(ar, 95);
            serBool8O(ar, false);
            serInt32O(ar, 1);
            serInt32O(ar, 2);
            if (nVersion > 3) {
                CMidiMetrConfig config;
                config.serialize(ar);
            } else {
                serInt32O(ar, 76);
                serInt32O(ar, 77);
            }
            double d[2] = {1.25, 0.5};
            serDouble(ar, d[0]);
            serDouble(ar, d[1]);
            if (nVersion >= 3) {
                serBool8O(ar, false);
                serBool8O(ar, false);
                double dPre = 3.0;
                serDouble(ar, dPre);
                serInt32O(ar, 2);
            }
        });
    };
    for (int nVersion = 2; nVersion <= 4; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CSoundSettings r;
        loadWhole(write(nVersion), r);
        EXPECT_FALSE(r.m_bRecSound[0]);
        EXPECT_EQ(r.m_nSpecInstr, 40);
        EXPECT_EQ(r.getNumAccVoices(), 2);
        EXPECT_EQ(r.m_vAccVoiceOn, (std::vector<unsigned char>{1, 0}));
        EXPECT_EQ(r.m_vAccVoiceInstr, (std::vector<int>{0, 41}));
        EXPECT_EQ(r.m_nMetrIntervalQ, 2);
        EXPECT_EQ(r.m_dTempo[0], 1.25);
        EXPECT_EQ(r.m_dTempo[1], 0.5);
        if (nVersion > 3) {
            EXPECT_TRUE(r.m_metrConfig == CMidiMetrConfig());
        } else {
            // Each old key goes to the first sound of its row, and the second sound of both rows
            // becomes -1. No velocity was stored in this form, yet [0][1] still holds 80.
            EXPECT_EQ(r.m_metrConfig.m_nKey[0][0], 76);
            EXPECT_EQ(r.m_metrConfig.m_nKey[0][1], -1);
            EXPECT_EQ(r.m_metrConfig.m_nKey[1][0], 77);
            EXPECT_EQ(r.m_metrConfig.m_nKey[1][1], -1);
            EXPECT_EQ(r.m_metrConfig.m_nVel[0][1], 80);
        }
        EXPECT_EQ(r.m_bLoop, nVersion < 3);
        EXPECT_EQ(r.m_bPunch, nVersion < 3);
        EXPECT_EQ(r.m_dPunchPreS, nVersion < 3 ? 2.0 : 3.0);
        EXPECT_EQ(r.m_nPunchPreBeats, nVersion < 3 ? 4 : 2);
    }
}

TEST(SoundSettings, CopiesAreDeepAndResetPerVoice)
{
    CSoundSettings a;
    a.initAccVecs(2);
    a.m_vAccVoiceVol[1] = 10;
    CSoundSettings b = a;
    b.m_vAccVoiceVol[1] = 20;
    EXPECT_EQ(a.m_vAccVoiceVol[1], 10);
    b = a;
    EXPECT_TRUE(b == a);
    a.m_vAccVoiceOn[0] = 0;
    // initAccVecs starts afresh instead of resizing: the voice switched off and the volume of 10
    // are both gone, and each of the three voices is on, at volume 100, with instrument 0 and its
    // own-instrument flag off.
    a.initAccVecs(3);
    EXPECT_EQ(a.m_vAccVoiceOn, (std::vector<unsigned char>(3, 1)));
    EXPECT_EQ(a.m_vAccVoiceVol, (std::vector<int>(3, 100)));
    EXPECT_EQ(a.m_vAccVoiceInstrOwn, (std::vector<unsigned char>(3, 0)));
    EXPECT_EQ(a.m_vAccVoiceInstr, (std::vector<int>(3, 0)));

    // What the players could not use is damage.
    const std::function<void(CSoundSettings&)> damages[] = {
        [](CSoundSettings& s) { s.m_vAccVoiceVol.push_back(1); },
        [](CSoundSettings& s) { s.m_vAccVoiceInstr[0] = 128; },
        [](CSoundSettings& s) { s.m_nSpecInstr = -1; },
        [](CSoundSettings& s) { s.m_nMetrIntervalQ = 0; },
        [](CSoundSettings& s) { s.m_nMetrIntervalP = 0; },
        [](CSoundSettings& s) { s.m_dTempo[1] = 0.0; },
        [](CSoundSettings& s) { s.m_metrConfig.m_nKey[0][1] = 128; },
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        CSoundSettings s;
        damages[i](s);
        CSoundSettings back;
        // Four voices make back differ from a default record, so the last check shows that the
        // failed load replaced it.
        back.initAccVecs(4);
        EXPECT_NE(loadRecord(storeRecord(s), back), QDataStream::Ok) << i;
        EXPECT_TRUE(back == CSoundSettings()) << i;
    }
}

TEST(NoteSettings, BarOffsetUpBeatAndOlderVersions)
{
    CNoteSettings s;
    EXPECT_EQ(s.m_timeOffset.q, 4);
    EXPECT_EQ(s.getTimeOffset(), rational(0, 1));
    EXPECT_EQ(s.m_quant.m_nRaster, 16);
    EXPECT_EQ(s.m_quant.m_nMinRest, 8);
    EXPECT_EQ(s.m_quant.m_nTriplets, 1);
    EXPECT_EQ(s.m_quant.m_nChordWindowMs, 0);
    EXPECT_EQ(s.getUpBeat(), rational(0, 1));
    // The upbeat is the negative offset taken modulo the bar. In 3/4 an offset of 1/4 leaves 3/4 -
    // 1/4 = 1/2, and an offset of -1/8 gives 1/8 directly; the offset of 0 above gave no upbeat,
    // not a whole bar.
    s.m_time = CMusicTime(3, 4);
    s.m_timeOffset = {1, 4};
    EXPECT_EQ(s.getUpBeat(), rational(1, 2));
    s.m_timeOffset = {-1, 8};
    EXPECT_EQ(s.getUpBeat(), rational(1, 8));
    s.m_key = CMusicKey(-3, true);
    s.m_clef = CMusicClef(CMusicClef::BASS, 0);
    s.m_nTransp = 2;
    s.m_quant.m_nRaster = 4;
    s.m_bRealtimeNote = false;
    expectRoundTrip(s);
    s.resetQuant();
    s.resetTimeOffset();
    EXPECT_TRUE(s.m_quant == CNoteSettings().m_quant);
    EXPECT_TRUE(s.m_timeOffset == CNoteTimeOffset());

    // The offset of version 4 comes straight after the time signature, the quantisation of version
    // 3 before the closing flag of version 2. The alteration has to be written because it lies
    // between key and clef, but it is not compared afterwards.
    auto write = [](int nVersion) {
        return writeBytes([nVersion](CArchive& ar) {
            serInt32O(ar, nVersion);
            CMusicTime time(6, 8);
            time.serialize(ar);
            if (nVersion > 3) {
                serInt32O(ar, 3);
                serInt32O(ar, 8);
            }
            CMusicKey key(1, false);
            key.serialize(ar);
            CAlteration alter;
            alter.setAllFlat();
            alter.serialize(ar);
            CMusicClef clef(CMusicClef::TREBLE, -1);
            clef.serialize(ar);
            serInt32O(ar, -5);
            if (nVersion > 2) {
                CQuantSettings quant;
                quant.m_nRaster = 32;
                quant.serialize(ar);
            }
            if (nVersion >= 2)
                serBool8O(ar, false);
        });
    };
    for (int nVersion = 1; nVersion <= 4; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CNoteSettings r;
        loadWhole(write(nVersion), r);
        EXPECT_EQ(r.m_time, CMusicTime(6, 8));
        EXPECT_TRUE(r.m_timeOffset == (nVersion > 3 ? CNoteTimeOffset{3, 8} : CNoteTimeOffset{0, 4}));
        EXPECT_EQ(r.m_key, CMusicKey(1, false));
        EXPECT_EQ(r.m_clef, CMusicClef(CMusicClef::TREBLE, -1));
        EXPECT_EQ(r.m_nTransp, -5);
        EXPECT_EQ(r.m_quant.m_nRaster, nVersion > 2 ? 32 : 16);
        EXPECT_EQ(r.m_bRealtimeNote, nVersion < 2);
    }

    CNoteSettings bad;
    bad.m_timeOffset = {1, 0};
    CNoteSettings back;
    EXPECT_NE(loadRecord(storeRecord(bad), back), QDataStream::Ok);
    EXPECT_TRUE(back == CNoteSettings());
}

TEST(ClavSettings, AnInstrumentOtherThanTheDefaultsBecomesTheAlternative)
{
    // Instruments 0 and 73 have a place in the default list, as getDefInstrInd shows by returning
    // 0 and 1. 40 and 127 are treated as the user's own choice and replace the alternative: 40
    // with 12 comes back as 40 and 40, while 73 keeps 12. A plain round trip would therefore not
    // compare equal here.
    const struct
    {
        int nInstr, nAlt, nLoadedAlt;
    } cases[] = {{40, 12, 40}, {0, 12, 12}, {73, 12, 12}, {127, 0, 127}};
    for (const auto& c : cases) {
        CClavSettings s;
        s.m_nVolume = 150;
        s.m_nInstr = c.nInstr;
        s.m_nAltInstr = c.nAlt;
        s.m_bOctSep = false;
        CClavSettings back;
        loadWhole(storeRecord(s), back);
        EXPECT_EQ(back.m_nInstr, c.nInstr);
        EXPECT_EQ(back.m_nAltInstr, c.nLoadedAlt) << c.nInstr;
        EXPECT_EQ(back.m_nVolume, 150);
        EXPECT_FALSE(back.m_bOctSep);
    }
    EXPECT_EQ(CClavSettings::getDefInstrInd(0), 0);
    EXPECT_EQ(CClavSettings::getDefInstrInd(73), 1);
    EXPECT_EQ(CClavSettings::getDefInstrInd(1), -1);
    CClavSettings bad;
    bad.m_nInstr = 128;
    CClavSettings back;
    EXPECT_NE(loadRecord(storeRecord(bad), back), QDataStream::Ok);
    EXPECT_TRUE(back == CClavSettings());
}

TEST(RatingSettings, RatingCurveOfSamples)
{
    CRatingSettings r;
    // Up to the tolerance, 0.2 here, the rating rises evenly to 0.5; the other half is spread over
    // half a tolerance more, after which it stays at 1. A deviation of 0.25 is 0.05 beyond, half
    // of 0.1, so 0.5 + 0.25 = 0.75. The sign does not count, and 0 is the best rating. The check
    // allows 1e-5 because the pitch is a float.
    const struct
    {
        float fDev;
        double dRating;
    } freeCases[] = {{0.0f, 0.0}, {0.1f, 0.25}, {0.2f, 0.5}, {0.25f, 0.75}, {0.35f, 1.0}, {-0.1f, 0.25}, {2.0f, 1.0}};
    for (const auto& c : freeCases) {
        CSongSample s;
        s.m_nCurrDiscrPitch = 64;
        s.m_fSmPitch = 64.0f + c.fDev;
        EXPECT_NEAR(r.getSamRatingForModeFree(s), c.dRating, 1e-5) << c.fDev;
    }
    CSongSample nan;
    // An undefined pitch gets the worst rating instead of passing NaN on.
    nan.m_fSmPitch = std::nanf("");
    EXPECT_EQ(r.getSamRatingForModeFree(nan), 1.0);

    CSongSample s;
    s.m_bValid = true;
    s.m_nCurrDiscrPitch = 67;
    s.m_fSmPitch = 66.5f;
    // The preset 9.0 shows that the deviation is written: 66.5 - 67 = -0.5. The factor 2.0 doubles
    // the tolerance of 50 cents to 1.0, so the rating is 0.5 * 0.5 / 1.0 = 0.25; with factor 1.0
    // the deviation lies exactly at the limit and gives 0.5.
    double dDev = 9.0;
    EXPECT_DOUBLE_EQ(r.getSamRatingForModeSpec(s, 67, 2.0, &dDev), 0.25);
    EXPECT_DOUBLE_EQ(dDev, -0.5);
    EXPECT_DOUBLE_EQ(r.getSamRatingForModeSpec(s, 67, 1.0, nullptr), 0.5);
    // The result is -1, outside the ratings' range of 0 to 1, and the deviation 0 when the asked
    // tone is not the sample's current discrete pitch of 67 or the sample is not valid.
    const struct
    {
        int nTone;
        bool bValid;
    } unrated[] = {{INT_MIN, true}, {66, true}, {67, false}};
    for (const auto& c : unrated) {
        s.m_bValid = c.bValid;
        dDev = 9.0;
        EXPECT_EQ(r.getSamRatingForModeSpec(s, c.nTone, 1.0, &dDev), -1.0);
        EXPECT_EQ(dDev, 0.0);
    }

    // 40 cents are 0.4, so a deviation of 0.5 is 0.1 over, measured against half the tolerance,
    // 0.2. The last check has 0.45 at a tolerance of 0.3, one and a half times as much, which is
    // where the curve reaches 1.
    r.m_nTolCent[1] = 40;
    EXPECT_DOUBLE_EQ(r.difPitchToRating(-0.5, 1, 1.0), 0.5 + 0.5 * 0.1 / 0.2);
    EXPECT_DOUBLE_EQ(r.difPitchToRating(0.1, 0, 1.0), 0.25);
    EXPECT_DOUBLE_EQ(CRatingSettings::getErrorRating(0.45, 0.3), 1.0);
}

TEST(RatingSettings, StandardTolerancesAndTheStoredForm)
{
    std::vector<int> v;
    CRatingSettings::getStdTolValues(v, 1);
    EXPECT_EQ(v, (std::vector<int>{80, 50, 30, 20}));
    CRatingSettings::getStdTolValues(v, 0);
    EXPECT_EQ(v, (std::vector<int>{50, 30, 20}));
    EXPECT_EQ(CRatingSettings::getMaxTolCent(0), 50);
    EXPECT_EQ(CRatingSettings::getMaxTolCent(1), 200);
    EXPECT_EQ(CRatingSettings::getStdTolName(20), "Ton sehr sauber treffen");
    EXPECT_EQ(CRatingSettings::getStdTolName(30), "Ton sauber treffen");
    EXPECT_EQ(CRatingSettings::getStdTolName(50), "Ton treffen");
    EXPECT_EQ(CRatingSettings::getStdTolName(80), "Ton ungefähr treffen");
    EXPECT_EQ(CRatingSettings::getStdTolName(40), "");

    CRatingSettings r;
    r.m_nTolCent[0] = 35;
    EXPECT_EQ(toHex(storeRecord(r)), "01 00 00 00 23 00 00 00 32 00 00 00");
    expectRoundTrip(r);
    r.m_nTolCent[1] = 0;
    CRatingSettings back;
    EXPECT_NE(loadRecord(storeRecord(r), back), QDataStream::Ok);
    EXPECT_TRUE(back == CRatingSettings());
}
