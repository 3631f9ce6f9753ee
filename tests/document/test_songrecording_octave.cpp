// A recording's octave shift moves its curve and leaves its samples: the
// way back finds every sample as it was, and the stored form holds the
// pitches at the stored shift, as it always has.

#include "MusicArchiveTools.h"
#include "SongDoc.h"
#include "SongRecording.h"

#include <QDataStream>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Pitches near both ends of the range and between, each using every bit of
// its float, all above the threshold.
std::vector<CSongSample> sungSamples()
{
    std::vector<CSongSample> v;
    for (float f : {20.5f, 21.0000019f, 31.9999981f, 60.1234589f, 63.9999962f, 100.000008f, 108.5f}) {
        CSongSample s;
        s.m_fPitch = s.m_fCorrPitch = s.m_fSmPitch = f;
        s.m_fLevel = s.m_fStrength = 0.5f;
        s.m_bAboveThr = s.m_bValid = true;
        v.push_back(s);
    }
    return v;
}

QByteArray stored(CSongRecording& rec, QDataStream::ByteOrder order)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(order);
    CArchive ar(&stream, true, order == QDataStream::LittleEndian);
    rec.serialize(ar);
    return bytes;
}

} // namespace

TEST(SongRecording, OctaveShiftMovesTheCurveAndKeepsTheSamples)
{
    CSongRecording rec;
    rec.m_vSongSamples = sungSamples();
    const std::vector<CSongSample> take = rec.m_vSongSamples;
    for (int nOct = -6; nOct <= 6; ++nOct) {
        SCOPED_TRACE(nOct);
        rec.changeOctShift(nOct);
        EXPECT_EQ(rec.getOctShift(), nOct);
        EXPECT_TRUE(rec.m_vSongSamples == take);
        for (const CSongSample& s : take) {
            const double p = double(s.m_fPitch) + 12 * nOct;
            EXPECT_EQ(rec.getShiftedPitch(s.m_fPitch), p);
            // Heard only while the shift keeps the pitch in the range.
            EXPECT_EQ(rec.isHeard(s), p >= 20.5 && p <= 108.5) << s.m_fPitch;
        }
        rec.changeOctShift(0);
        for (const CSongSample& s : take) {
            EXPECT_EQ(rec.getShiftedPitch(s.m_fPitch), double(s.m_fPitch));
            EXPECT_TRUE(rec.isHeard(s));
        }
    }
}

// A project saved with a shift reads as it always did: the file of a take
// shifted after its recording equals that of one whose pitches lie at the
// shift, in both byte orders; read back, the take shows the same curve.
TEST(SongRecording, ShiftedTakeIsStoredWithItsPitchesAtTheStoredShift)
{
    for (int nOct : {-6, -1, 2, 6}) {
        SCOPED_TRACE(nOct);
        CSongRecording rec;
        rec.m_vSongSamples = sungSamples();
        rec.setOctShift(1); // recorded an octave up
        rec.changeOctShift(nOct);

        CSongRecording made;
        made.m_vSongSamples = sungSamples();
        for (CSongSample& s : made.m_vSongSamples)
            s.m_fPitch = float(double(s.m_fPitch) + 12 * (nOct - 1));
        made.setOctShift(nOct);
        for (QDataStream::ByteOrder order : {QDataStream::LittleEndian, QDataStream::BigEndian})
            EXPECT_EQ(toHex(stored(rec, order)), toHex(stored(made, order))) << int(order);

        CSongRecording back;
        ASSERT_EQ(loadRecord(stored(rec, QDataStream::LittleEndian), back), QDataStream::Ok);
        EXPECT_EQ(back.getOctShift(), nOct);
        ASSERT_EQ(back.m_vSongSamples.size(), rec.m_vSongSamples.size());
        for (size_t i = 0; i < back.m_vSongSamples.size(); ++i) {
            const CSongSample& s = back.m_vSongSamples[i];
            EXPECT_EQ(back.getShiftedPitch(s.m_fPitch),
                      double(float(rec.getShiftedPitch(rec.m_vSongSamples[i].m_fPitch))));
            EXPECT_EQ(back.isHeard(s), rec.isHeard(rec.m_vSongSamples[i])) << i;
        }
        // The recording in memory is unchanged by the save.
        EXPECT_TRUE(rec.m_vSongSamples == sungSamples());
    }
}

// Whether a take exists does not hang on the shift: a take that a shift moves
// wholly out of the recognisable range has no valid sample while the shift
// lasts, and is still there. Silence, and noise below the threshold, are
// no take.
TEST(SongRecording, ATakeShiftedOutOfRangeIsStillATake)
{
    struct CCase
    {
        const char* szName;
        bool bAboveThr, bValid;
        float fPitch;
        int nOct;
        bool bTake;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const CCase cases[] = {
        {"silence", false, false, 60.0f, 0, false},
        {"sung, valid", true, true, 60.0f, 0, true},
        {"sung, shifted down out of the range", true, false, 60.0f, -6, true},
        {"sung, shifted up out of the range", true, false, 60.0f, 6, true},
        {"valid in a file, below the threshold", false, true, 60.0f, 0, true},
        {"above the threshold without a pitch", true, false, fNaN, 0, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.szName);
        CSongRecording rec;
        rec.m_vSongSamples.resize(50);
        CSongSample& s = rec.m_vSongSamples[20];
        s.m_bAboveThr = c.bAboveThr;
        s.m_bValid = c.bValid;
        s.m_fPitch = c.fPitch;
        rec.changeOctShift(c.nOct);
        EXPECT_EQ(c.bTake, rec.hasTake());
    }
}

// The document asks its recordings of one mode.
TEST(SongRecording, ADocumentHasATakeWhileOneIsShiftedOutOfRange)
{
    CSongDoc doc;
    CSongRecording& rec = *doc.m_vvRecs[CSongDoc::MODE_SPEC][0];
    rec.m_vSongSamples[30].m_bAboveThr = true;
    rec.m_vSongSamples[30].m_fPitch = 40.0f;
    rec.changeOctShift(-6);
    ASSERT_FALSE(rec.isHeard(rec.m_vSongSamples[30]));
    EXPECT_TRUE(doc.hasTake(CSongDoc::MODE_SPEC));
    EXPECT_FALSE(doc.hasTake(CSongDoc::MODE_FREE));
}
