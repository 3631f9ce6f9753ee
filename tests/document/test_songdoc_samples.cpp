// Song samples, their interpolation, recordings and their stored forms.

#include "MusicArchiveTools.h"
#include "RecordingAudio.h"
#include "SongRecording.h"
#include "test_songdoc_tools.h"

#include "PeakMemory.h"
#include "ResidentMemory.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>

using namespace songdoctest;

namespace {

// Builds a sample whose float members follow from the pitch but differ from one another, so that a
// test notices members mixed up in storing or interpolating: pitch 60 gives level 0.6, strength
// 0.3, corrected pitch 60.5 and smoothed pitch 59.75. The tests below use such samples alone, as
// the two ends of an interpolation and inside a recording. Recorded audio is checked apart from
// them, by comparing what a pool holds, filled up with silence to the recording's length, with the
// signal at 16 bits.
CSongSample makeSample(float fPitch, short nDiscr, bool bValid, std::vector<float> vOt)
{
    CSongSample s;
    s.m_fLevel = fPitch / 100.0f;
    s.m_fStrength = fPitch / 200.0f;
    s.m_fPitch = fPitch;
    s.m_fCorrPitch = fPitch + 0.5f;
    s.m_nDiscrPitch = nDiscr;
    s.m_nCurrDiscrPitch = nDiscr;
    s.m_fSmPitch = fPitch - 0.25f;
    s.m_bValid = bValid;
    s.m_bAboveThr = bValid;
    s.m_vOtAmpl = std::move(vOt);
    return s;
}

} // namespace

TEST(SongSample, DefaultSampleStoresIn33Bytes)
{
    CSongSample s;
    const QByteArray bytes = storeRecord(s);
    // The leading 02 is the version; the pitch 60.0f appears three times as 00 00 70 42, and the
    // two discrete pitches are the shorts 3c 00.
    EXPECT_EQ(toHex(bytes), "02 00 00 00 00 00 00 00 00 00 00 00 70 42 00 00 00 00 00 00 00 00 00 70 42 3c 00 3c 00 "
                            "00 00 70 42");
    CSongSample t = makeSample(70.0f, 70, true, {1.0f});
    ASSERT_EQ(loadRecord(bytes, t), QDataStream::Ok);
    EXPECT_TRUE(t == CSongSample());
    EXPECT_EQ(t.m_fPitch, 60.0f);
    EXPECT_EQ(t.m_nCurrDiscrPitch, 60);
    EXPECT_TRUE(t.m_vOtAmpl.empty());

    CSongSample u = makeSample(61.5f, 61, true, {0.5f, 0.25f, 0.125f});
    u.m_bInterpolated = true;
    // A NaN smoothed pitch must survive storing. v == u still holds, so equality of samples
    // accepts a NaN on both sides, unlike that of CRecogSettings.
    u.m_fSmPitch = std::nanf("");
    CSongSample v;
    ASSERT_EQ(loadRecord(storeRecord(u), v), QDataStream::Ok);
    EXPECT_TRUE(v == u);
    EXPECT_TRUE(std::isnan(v.m_fSmPitch));
    EXPECT_EQ(v.getOtAmpl(2), 0.125);
    EXPECT_EQ(v.getOtAmpl(3), 0.0);
    EXPECT_EQ(v.getOtAmpl(-1), 0.0);
}

TEST(SongSample, InterpolationAtTheEndsTakesThatSample)
{
    const CSongSample a = makeSample(60.0f, 60, true, {1.0f, 0.5f});
    CSongSample b = makeSample(62.0f, 62, false, {0.2f});
    b.m_bInterpolated = true;
    // Positions outside 0 to 1 are held at the ends, and those very near an end, such as 0.0009
    // and 0.9995, take that sample unchanged. This shows in the flags: near a the result is not
    // marked as interpolated, which a position further inside would cause.
    const struct
    {
        double x;
        const CSongSample* pEnd;
    } cases[] = {{-3.0, &a}, {0.0, &a}, {0.0009, &a}, {0.9995, &b}, {1.0, &b}, {7.0, &b}};
    for (const auto& c : cases) {
        CSongSample out;
        interpolate(a, b, c.x, out, true);
        const CSongSample& e = *c.pEnd;
        EXPECT_EQ(out.m_fPitch, e.m_fPitch) << c.x;
        EXPECT_EQ(out.m_fLevel, e.m_fLevel) << c.x;
        EXPECT_EQ(out.m_fCorrPitch, e.m_fCorrPitch) << c.x;
        EXPECT_EQ(out.m_vOtAmpl, e.m_vOtAmpl) << c.x;
        EXPECT_EQ(out.m_bValid, e.m_bValid) << c.x;
        EXPECT_EQ(out.m_bInterpolated, e.m_bInterpolated) << c.x;
        EXPECT_EQ(out.m_bAboveThr, e.m_bAboveThr) << c.x;
        // out still holds the vector from the call before, so leaving the amplitudes out has to
        // mean clearing them.
        interpolate(a, b, c.x, out, false);
        EXPECT_TRUE(out.m_vOtAmpl.empty());
    }
}

TEST(SongSample, InterpolationBetweenTwoSamples)
{
    const CSongSample a = makeSample(60.0f, 60, true, {1.0f, 0.5f});
    const CSongSample b = makeSample(61.0f, 61, true, {0.0f, 0.5f, 1.0f});
    CSongSample out;
    // At 0.25 the result takes three quarters of a and one quarter of b: the level is 0.75 * 0.60
    // + 0.25 * 0.61 = 0.6025. The amplitude vectors differ in length and the result has the longer
    // one's.
    interpolate(a, b, 0.25, out, true);
    EXPECT_FLOAT_EQ(out.m_fPitch, 60.25f);
    EXPECT_FLOAT_EQ(out.m_fCorrPitch, 60.75f);
    EXPECT_FLOAT_EQ(out.m_fLevel, 0.6025f);
    ASSERT_EQ(out.m_vOtAmpl.size(), 3u);
    EXPECT_FLOAT_EQ(out.m_vOtAmpl[0], 0.75f);
    EXPECT_FLOAT_EQ(out.m_vOtAmpl[1], 0.5f);
    EXPECT_FLOAT_EQ(out.m_vOtAmpl[2], 0.25f); // a's missing entry counts as 0
    EXPECT_TRUE(out.m_bInterpolated && out.m_bValid && out.m_bAboveThr);

    // Different current discrete pitches: both discrete pitches and the
    // smoothed pitch come from the nearer sample (a up to and with 0.5).
    interpolate(a, b, 0.5, out, false);
    EXPECT_EQ(out.m_nDiscrPitch, 60);
    EXPECT_EQ(out.m_fSmPitch, a.m_fSmPitch);
    interpolate(a, b, 0.6, out, false);
    EXPECT_EQ(out.m_nCurrDiscrPitch, 61);
    EXPECT_EQ(out.m_fSmPitch, b.m_fSmPitch);

    // The same current discrete pitch: the smoothed pitch is interpolated.
    CSongSample c = b;
    // c keeps 61 as its discrete pitch but now shares the current one, so the smoothed pitch is
    // the mean of 59.75 and 60.75, while m_nDiscrPitch still comes from the nearer sample.
    c.m_nCurrDiscrPitch = 60;
    interpolate(a, c, 0.5, out, false);
    EXPECT_FLOAT_EQ(out.m_fSmPitch, 60.25f);
    EXPECT_EQ(out.m_nDiscrPitch, 60);

    // The result may be one of the inputs.
    CSongSample a2 = a;
    // a2 is both input and result, so interpolate must not overwrite a value of it that a later
    // step still reads.
    interpolate(a2, c, 0.5, a2, false);
    EXPECT_FLOAT_EQ(a2.m_fPitch, 60.5f);
    EXPECT_FLOAT_EQ(a2.m_fSmPitch, 60.25f);
}

TEST(SongSample, InvalidInterpolationKeepsWhatTheResultHeld)
{
    const CSongSample a = makeSample(60.0f, 60, true, {});
    const CSongSample b = makeSample(65.0f, 65, false, {});
    CSongSample out;
    // Marker values that neither input has. With one input invalid the pitch is still
    // interpolated, 60 + 0.3 * 5 = 61.5, but both discrete pitches and the smoothed one are not
    // written, so a caller that reuses a result finds the earlier values in them.
    out.m_nDiscrPitch = 40;
    out.m_nCurrDiscrPitch = 41;
    out.m_fSmPitch = 42.0f;
    interpolate(a, b, 0.3, out, false);
    EXPECT_FALSE(out.m_bValid);
    EXPECT_FALSE(out.m_bAboveThr);
    EXPECT_TRUE(out.m_bInterpolated);
    EXPECT_FLOAT_EQ(out.m_fPitch, 61.5f);
    EXPECT_EQ(out.m_nDiscrPitch, 40);
    EXPECT_EQ(out.m_nCurrDiscrPitch, 41);
    EXPECT_EQ(out.m_fSmPitch, 42.0f);
}

TEST(SongRecording, StoredRecordingComesBackWithAudioAt16Bits)
{
    CSongRecording rec;
    EXPECT_EQ(rec.m_sName, "XXX");
    EXPECT_EQ(rec.m_pWavePool->getRate(), 22050);
    EXPECT_EQ(rec.m_pWavePool->getSize(), 20000);
    EXPECT_FALSE(rec.hasTake());

    rec.m_sName = "Aufnahme ä";
    rec.m_vSongSamples = {makeSample(60.0f, 60, false, {}), makeSample(60.5f, 61, true, {0.5f})};
    rec.setAudioLength(3000);
    // Sound lies in samples 100 to 399 of 3000, which is why loadSized below holds 400 of them:
    // the silence in front is kept, the closing 2600 samples are not. The plain load holds the
    // full 3000.
    rec.m_pWavePool->m_vValues.assign(3000, 0.0f);
    for (int i = 100; i < 400; ++i)
        rec.m_pWavePool->m_vValues[size_t(i)] = float(0.3 * std::sin(0.01 * i) + 1e-6);
    rec.setOctShift(2);
    rec.m_bOctAuto = true;
    rec.m_rating.m_dCompleteness = 0.75;
    rec.m_rating.m_dToneRating = 0.125;
    // The total is worked out from the two ratings and has to be brought up to date after they
    // change: 1 - 0.75 + 0.125 * 0.75 = 0.34375.
    rec.m_rating.adaptTotRating();
    EXPECT_TRUE(rec.hasTake());

    const QByteArray bytes = storeRecord(rec);
    CSongRecording back;
    ASSERT_EQ(loadRecord(bytes, back), QDataStream::Ok);
    EXPECT_EQ(back.m_sName, rec.m_sName);
    EXPECT_TRUE(back.m_vSongSamples == rec.m_vSongSamples);
    EXPECT_EQ(back.m_pWavePool->m_vValues, as16Bit(rec.m_pWavePool->m_vValues));
    EXPECT_NE(back.m_pWavePool->m_vValues, rec.m_pWavePool->m_vValues);
    EXPECT_EQ(back.getOctShift(), 2);
    EXPECT_TRUE(back.m_bOctAuto);
    EXPECT_EQ(back.m_rating.m_dTotRating, 1.0 - 0.75 + 0.125 * 0.75);

    // Read with the sizes a document demands: only a recording of that size.
    const struct
    {
        int nSongs;
        int nAudio;
        bool bOk;
    } cases[] = {{2, 3000, true}, {3, 3000, false}, {2, 2999, false}, {1, 3000, false}};
    for (const auto& c : cases) {
        QDataStream stream(bytes);
        CArchive ar(&stream, false, true);
        CSongRecording sized;
        sized.loadSized(ar, c.nSongs, c.nAudio);
        EXPECT_EQ(stream.status() == QDataStream::Ok, c.bOk) << c.nSongs << " " << c.nAudio;
        if (c.bOk) {
            EXPECT_EQ(sized.getAudioLength(), 3000);
            EXPECT_EQ(sized.m_pWavePool->getSize(), 400) << "the closing silence is not held";
            EXPECT_EQ(wholeAudio(sized), as16Bit(rec.m_pWavePool->m_vValues));
        }
    }
}

TEST(SongRecording, AudioClaimingMoreSamplesThanDemandedIsRefusedBeforeItIsMade)
{
    // A recording whose audio is one run of two billion equal samples.
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        CArchive ar(&stream, true, true);
        serInt32O(ar, 1);
        serStringO(ar, "x");
        serInt32O(ar, 0);       // no pitch samples
        serInt32O(ar, 22050);   // rate
        serInt32O(ar, INT_MAX); // samples
        serInt32O(ar, INT_MAX); // run-length: elements
        serInt32O(ar, 1);       // one run
        // The one run consists of its length, the flag for a repeated value and a single 16-bit
        // code. As floats it would fill about 8 GiB, so the count has to be checked against the
        // demanded 22050 before memory is taken.
        serInt32O(ar, INT_MAX);
        serBool8O(ar, true);
        serShort16O(ar, 0);
        serInt32O(ar, 0);
        serBool8O(ar, false);
        CRecordRating().serialize(ar);
    }
    QDataStream stream(bytes);
    CArchive ar(&stream, false, true);
    CSongRecording rec;
    rec.loadSized(ar, 0, 22050);
    EXPECT_NE(stream.status(), QDataStream::Ok);
}

// Read without a document's sizes, a recording's audio may span its pitch
// curve, no more: a few bytes that claim two hours of sound, or a count cut
// short, are refused before the samples are made.
TEST(SongRecording, UnsizedReadingRefusesAudioBeyondThePitchCurve)
{
    // A recording of nSongs default pitch samples whose audio claims nAudio
    // samples in one repeated run of nCode.
    auto record = [](int nSongs, int nAudio, short nCode) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        CArchive ar(&stream, true, true);
        serInt32O(ar, 1);
        serStringO(ar, "");
        const std::vector<CSongSample> vSamples(static_cast<size_t>(nSongs));
        storeSongSamples(ar, vSamples);
        serInt32O(ar, 22050);
        serInt32O(ar, nAudio);
        serInt32O(ar, nAudio);
        serInt32O(ar, 1);
        serInt32O(ar, nAudio);
        serBool8O(ar, true);
        serShort16O(ar, nCode);
        serInt32O(ar, 0);
        serBool8O(ar, false);
        CRecordRating().serialize(ar);
        return bytes;
    };
    // That is 158760000 samples, about 635 MB as floats, while the 100 pitch samples of the next
    // line span one second.
    const int nTwoHours = 2 * 3600 * 22050;
    const QByteArray second = record(100, 22050, 1000);
    // The limit is the time the pitch curve spans, though the 20000 samples of a new recording
    // pass without one and 20001 fail. Code 1000 is a value other than silence; the case with code
    // 0 shows that silence is refused for its length just the same.
    const struct
    {
        const char* szCase;
        QByteArray bytes;
        bool bOk;
    } cases[] = {
        {"one second", second, true},
        {"a new recording's buffer without pitch samples", record(0, 20000, 1000), true},
        {"more than that without pitch samples", record(0, 20001, 1000), false},
        {"two hours in a few bytes", record(0, nTwoHours, 1000), false},
        {"two hours of silence in a few bytes", record(0, nTwoHours, 0), false},
        {"two hours behind one second of pitch", record(100, nTwoHours, 1000), false},
        {"the largest count", record(0, INT_MAX, 1000), false},
        {"a negative count", record(0, -1, 1000), false},
        {"cut in the pitch samples", second.left(40), false},
        {"cut in the audio", second.left(second.size() - 20), false},
    };
    for (const auto& c : cases) {
        CPeakMemory peak;
        const bool bPeak = peak.start();
        CSongRecording rec;
        const QDataStream::Status status = loadRecord(c.bytes, rec);
        EXPECT_EQ(status == QDataStream::Ok, c.bOk) << c.szCase;
        // Growth is checked where it can be measured. Two hours of floats would exceed the 16 MiB
        // by far, so a refusal that came after the samples were made would show up here.
        if (bPeak) {
            EXPECT_LT(peak.growthKb(), 16 * 1024) << c.szCase;
        }
        if (c.bOk) {
            EXPECT_EQ(rec.getAudioLength(), rec.m_pWavePool->getSize()) << c.szCase;
        }
    }
}

// (The total rating and the grade values are tested with the course progress.)
TEST(RecordRating, StoredFormAndTheOtherGradeWords)
{
    CRecordRating r;
    r.m_dCompleteness = 0.5;
    r.m_dToneRating = 0.2;
    r.adaptTotRating();
    // The form is a version and three doubles, 4 + 3 * 8 = 28 bytes; the first double, 0.5, ends
    // in e0 3f because the bytes are little-endian.
    const QByteArray bytes = storeRecord(r);
    EXPECT_EQ(toHex(bytes.left(12)), "01 00 00 00 00 00 00 00 00 00 e0 3f");
    EXPECT_EQ(bytes.size(), 28);
    CRecordRating back;
    ASSERT_EQ(loadRecord(bytes, back), QDataStream::Ok);
    EXPECT_EQ(back.m_dTotRating, r.m_dTotRating);
    EXPECT_EQ(back.m_dToneRating, 0.2);

    // The word follows the grade rounded to a whole one, halves upwards: 4.4 is still 4 and 4.5
    // already 5, while the number in brackets keeps its decimal.
    const struct
    {
        double dGrade;
        const char* szText;
    } grades[] = {{1.4, "sehr gut (1.4)"},
                  {2.6, "befriedigend (2.6)"},
                  {4.4, "ausreichend (4.4)"},
                  {4.5, "mangelhaft (4.5)"},
                  {5.2, "mangelhaft (5.2)"}};
    for (const auto& g : grades)
        EXPECT_EQ(CRecordRating::getGradeString(CRecordRating::RATING_GRADE, g.dGrade, true), g.szText);
    EXPECT_EQ(CRecordRating::getGradeString(CRecordRating::RatingMode(3), 2.0, false), "");
}

TEST(SongSample, StoredInOneBlockExactlyAsRecordByRecord)
{
    // These are values that a conversion could change: negative zero, NaN, infinity, a float below
    // the normal range and the limits of a short. With 0, 3 and 11 amplitudes the samples also
    // take different numbers of bytes, so the block writer cannot assume a fixed size per sample.
    std::vector<CSongSample> v(5);
    v[1].m_fLevel = 0.25f;
    v[1].m_fPitch = 61.3f;
    v[1].m_vOtAmpl = {1.0f, 0.5f, -0.0f};
    v[1].m_bAboveThr = v[1].m_bValid = true;
    v[2].m_fSmPitch = std::nanf("");
    v[2].m_fCorrPitch = -INFINITY;
    v[2].m_nDiscrPitch = -32768;
    v[2].m_nCurrDiscrPitch = 32767;
    v[3].m_bInterpolated = true;
    v[3].m_vOtAmpl.assign(11, 1e-40f);
    // Both byte orders are run because the block has to order its bytes as the stream would, and n
    // covers the empty vector, a single sample and the full set.
    for (QDataStream::ByteOrder order : {QDataStream::LittleEndian, QDataStream::BigEndian}) {
        for (size_t n : {size_t(0), size_t(1), v.size()}) {
            std::vector<CSongSample> part(v.begin(), v.begin() + long(n));
            QByteArray ours, theirs;
            {
                QDataStream stream(&ours, QIODevice::WriteOnly);
                stream.setByteOrder(order);
                CArchive ar(&stream, true, order == QDataStream::LittleEndian);
                storeSongSamples(ar, part);
            }
            {
                QDataStream stream(&theirs, QIODevice::WriteOnly);
                stream.setByteOrder(order);
                CArchive ar(&stream, true, order == QDataStream::LittleEndian);
                serializeVecSer(ar, part);
            }
            EXPECT_EQ(ours, theirs) << n << " " << int(order);
        }
    }
}

TEST(RecordingAudio, StoredExactlyAsTheRunLengthFormOfTheSampleBuffer)
{
    // silence, a tone, runs just below and at the run length, clipped samples
    std::vector<std::vector<float>> vSignals(5);
    vSignals[0].assign(5000, 0.0f);
    for (int i = 0; i < 3000; ++i)
        vSignals[1].push_back(float(0.4 * std::sin(0.03 * i)));
    for (int nRun : {19, 20, 1, 21, 3})
        vSignals[2].insert(vSignals[2].end(), size_t(nRun), float(nRun) / 100.0f);
    vSignals[3] = {1.5f, -2.0f, 0.99999f, -1.0f, 0.25f};
    vSignals[4] = {0.0f};
    // Runs and literal stretches across the 16384-sample blocks of writing.
    vSignals.emplace_back();
    for (int i = 0; i < 50000; ++i) {
        // The equal stretch around each multiple of 16384 has 14 samples before it and 15 from it
        // on. Neither part reaches the run length of 20 but the 29 together do, so a writer that
        // ended its run at the block would give other bytes. Every third stretch of 997 samples is
        // a long run as well.
        const int nRun = i % 16384;
        const bool bRepeated = (nRun >= 16370 || nRun < 15) || (i / 997) % 3 == 0;
        vSignals.back().push_back(bRepeated ? float((i / 997) % 5) / 16.0f : float(0.3 * std::sin(0.05 * i)));
    }
    // Held samples end in a tone, in silence and in a repeated value.
    vSignals.push_back(std::vector<float>(30, 0.5f));
    vSignals.push_back({0.25f, 0.0f, 0.0f});
    // A take of a longer practice: the held part, then silence shorter than
    // a run, exactly a run, a run and one, and a long one.
    for (const std::vector<float>& v : vSignals) {
        for (int nSilent : {0, 1, 19, 20, 21, 50000}) {
            SCOPED_TRACE(testing::Message() << v.size() << " + " << nSilent);
            // ours is written from the held samples and the full length, theirs from a buffer in
            // which setSize has added the silence. Equal bytes show that the silence can be stored
            // from its count without being held.
            const int nLength = int(v.size()) + nSilent;
            CWavePool pool;
            pool.setRate(22050);
            pool.m_vValues = v;
            QByteArray ours;
            {
                QDataStream stream(&ours, QIODevice::WriteOnly);
                CArchive ar(&stream, true, true);
                storeRecordingAudio(ar, pool, nLength, 20);
            }
            CWavePool whole = pool;
            whole.setSize(nLength);
            QByteArray theirs;
            {
                QDataStream stream(&theirs, QIODevice::WriteOnly);
                CArchive ar(&stream, true, true);
                whole.serializeRLE(ar, 20);
            }
            EXPECT_EQ(ours, theirs);

            QDataStream stream(theirs);
            CArchive ar(&stream, false, true);
            CWavePool back;
            loadRecordingAudio(ar, back, nLength);
            EXPECT_EQ(stream.status(), QDataStream::Ok);
            EXPECT_TRUE(stream.atEnd());
            EXPECT_EQ(back.getRate(), 22050);
            // Silence shorter than a run stays in a literal run; a run of it is not held.
            EXPECT_LE(back.getSize(), int(v.size()) + (nSilent < 20 ? nSilent : 0));
            back.setSize(nLength);
            EXPECT_EQ(back.m_vValues, as16Bit(whole.m_vValues));
        }
    }
}

TEST(RecordingAudio, DamagedRunsAreRefused)
{
    // Writes the rate, the count twice and then the runs. A repeated run has one code, a literal
    // one a code per sample, cut off at nCodes so that a run can claim more than the bytes hold.
    // Codes count up from 0, which makes the single code of a repeated run silence.
    auto record = [](int nCount, std::vector<std::pair<int, bool>> runs, int nCodes, int nRate = 22050) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        CArchive ar(&stream, true, true);
        serInt32O(ar, nRate);
        serInt32O(ar, nCount);
        serInt32O(ar, nCount);
        serInt32O(ar, int(runs.size()));
        for (const auto& run : runs) {
            serInt32O(ar, run.first);
            serBool8O(ar, run.second);
            const int n = run.second ? 1 : std::min(run.first, nCodes);
            for (int i = 0; i < n; ++i)
                serShort16O(ar, short(i));
        }
        return bytes;
    };
    // Run lengths must be positive and add up to the count: 10 + 20 = 30 passes, sums of 31 and 29
    // fail. In the case of the negative run count the first twelve bytes are the rate and both
    // counts, after which ffffffff reads as -1 runs.
    const struct
    {
        const char* szCase;
        QByteArray bytes;
        int nExpected;
    } cases[] = {
        {"whole", record(30, {{10, false}, {20, true}}, 100), 30},
        {"another length than demanded", record(30, {{10, false}, {20, true}}, 100), 31},
        {"a run of length 0", record(30, {{0, false}, {10, false}, {20, true}}, 100), 30},
        {"runs beyond the count", record(30, {{10, false}, {21, true}}, 100), 30},
        {"runs short of the count", record(30, {{10, false}, {19, true}}, 100), 30},
        {"a literal run beyond the bytes", record(30, {{10, false}, {20, false}}, 5), 30},
        {"a huge repeated run", record(30, {{INT_MAX, true}}, 100), 30},
        {"negative run count", record(30, {}, 0).left(12) + QByteArray::fromHex("ffffffff"), 30},
        {"rate 0", record(30, {{10, false}, {20, true}}, 100, 0), 30},
        {"negative rate", record(30, {{10, false}, {20, true}}, 100, -22050), 30},
    };
    for (const auto& c : cases) {
        QDataStream stream(c.bytes);
        CArchive ar(&stream, false, true);
        CWavePool pool;
        loadRecordingAudio(ar, pool, c.nExpected);
        const bool bWhole = std::string(c.szCase) == "whole";
        EXPECT_EQ(stream.status() == QDataStream::Ok, bWhole) << c.szCase;
        // The whole one ends in a run of silence, which is not held.
        EXPECT_EQ(pool.getSize(), bWhole ? 10 : 0) << c.szCase;
    }
}

// A ten-minute practice holds its take's length without its memory:
// memory is taken as the take is written, and the rest reads as silence.
TEST(RecordingAudio, ALongPracticeTakesMemoryAsTheTakeGrows)
{
    CSongDoc doc;
    doc.setDocDuration(CSongDoc::MODE_FREE, 600.0);
    // Measuring starts here so that it counts the new recording alone; its 13230000 samples would
    // take 53 MB of floats if they were written.
    const long long n0 = rssKiB();
    std::unique_ptr<CSongRecording> pRec = doc.createRecording(QString(), CSongDoc::MODE_FREE);
    ASSERT_EQ(pRec->getAudioLength(), 600 * 22050);
    EXPECT_EQ(pRec->m_pWavePool->getSize(), 0);
    const long long n1 = rssKiB();
    EXPECT_LT(n1 - n0, 16 * 1024) << "the silence of 53 MB took memory";

    // A minute written as the live intake writes it: in order, batch by batch.
    const int nMinute = 60 * 22050;
    const float* pSamples = nullptr;
    // 600 batches of 2205 samples, a tenth of a second each. growAudio comes before the writes
    // because the samples of the batch are not held until then.
    for (int nDone = 0; nDone < nMinute; nDone += 2205) {
        pRec->growAudio(nDone + 2205);
        std::vector<float>& v = pRec->m_pWavePool->m_vValues;
        if (!pSamples)
            pSamples = v.data();
        // The samples must stay where they are while the take grows, so room for them has to be
        // set aside before the first batch. The memory in use may still rise just with what is
        // written: a minute is 1323000 floats, about 5 MiB, between the two limits below.
        ASSERT_EQ(v.data(), pSamples) << "the samples moved while the take grew";
        for (int i = nDone; i < nDone + 2205; ++i)
            v[size_t(i)] = float(i % 100) / 100.0f;
    }
    const long long n2 = rssKiB();
    EXPECT_GT(n2 - n1, 4 * 1024) << "a minute of take";
    EXPECT_LT(n2 - n1, 10 * 1024);
    EXPECT_EQ(pRec->m_pWavePool->getSize(), nMinute);
    EXPECT_EQ(pRec->m_pWavePool->m_vValues.back(), float((nMinute - 1) % 100) / 100.0f);
}

// An edit may write anywhere: the held part grows to it with silence, never
// beyond the length, and a new length keeps what lies inside it.
TEST(RecordingAudio, TheHeldPartGrowsToAnyWriteAndFollowsTheLength)
{
    CSongRecording rec;
    rec.m_pWavePool->m_vValues.clear();
    rec.setAudioLength(100);
    // The steps build on each other and must run in this order. growAudio extends and does not
    // shrink, and it stops at the length: 1000 gives 100. setAudioLength cuts the held part to a
    // shorter length, 60, but a longer one, 200, leaves it at 60. A negative length counts as 0.
    const struct
    {
        const char* szStep;
        std::function<void()> fn;
        int nHeld;
        int nLength;
    } steps[] = {
        {"a write at 49",
         [&] {
             rec.growAudio(50);
             rec.m_pWavePool->m_vValues[49] = 0.5f;
         },
         50, 100},
        {"nothing to grow", [&] { rec.growAudio(10); }, 50, 100},
        {"beyond the length", [&] { rec.growAudio(1000); }, 100, 100},
        {"shorter", [&] { rec.setAudioLength(60); }, 60, 60},
        {"longer", [&] { rec.setAudioLength(200); }, 60, 200},
        {"none", [&] { rec.setAudioLength(-5); }, 0, 0},
    };
    for (const auto& step : steps) {
        step.fn();
        EXPECT_EQ(rec.m_pWavePool->getSize(), step.nHeld) << step.szStep;
        EXPECT_EQ(rec.getAudioLength(), step.nLength) << step.szStep;
        // The full signal is silence but for the 0.5 written at 49 in the first step, which
        // survives until the length drops to 0.
        std::vector<float> expected(size_t(step.nLength), 0.0f);
        if (step.nLength > 49)
            expected[49] = 0.5f;
        EXPECT_EQ(wholeAudio(rec), expected) << step.szStep;
    }
}

// Saving a second of take in a ten-minute practice neither reads nor codes
// the silence after it, and the take comes back exactly, silence included.
TEST(RecordingAudio, AShortTakeOfALongPracticeIsSavedSmallAndComesBackExactly)
{
    CSongDoc doc;
    doc.setDocDuration(CSongDoc::MODE_FREE, 600.0);
    // Changing the duration leaves existing recordings at their size, so the 60 s one is replaced
    // by one of 600 s.
    doc.m_vvRecs[0].clear();
    doc.m_vvRecs[0].push_back(doc.createRecording(QString(), CSongDoc::MODE_FREE));
    CSongRecording& rec = *doc.m_vvRecs[0][0];
    const int nUntaken = storeBody(doc).size();
    // The take fills the third second. The two silent seconds in front of it are held after
    // loading, the nearly ten minutes behind it are not.
    const int nFirst = 2 * 22050, nEnd = 3 * 22050;
    rec.growAudio(nEnd);
    for (int i = nFirst; i < nEnd; ++i)
        rec.m_pWavePool->m_vValues[size_t(i)] = float(0.4 * std::sin(0.05 * i) + 0.01);

    CPeakMemory peak;
    const bool bPeak = peak.start();
    const QByteArray bytes = storeBody(doc);
    // The full practice would need 53 MB as floats and half that as 16-bit codes, both well over
    // the 8 MiB allowed.
    if (bPeak) {
        EXPECT_LT(peak.growthKb(), 8 * 1024) << "saving read or coded the silence";
    }
    // Beside the run of silence of an untaken recording: the second of take
    // as one literal run (length, flag, codes), and a second run of silence.
    EXPECT_EQ(bytes.size() - nUntaken, 4 + 1 + 2 * (nEnd - nFirst) + 7);

    CSongDoc back;
    ASSERT_TRUE(loadBody(bytes, back));
    const CSongRecording& got = *back.m_vvRecs[0][0];
    EXPECT_EQ(got.getAudioLength(), 600 * 22050);
    ASSERT_EQ(got.m_pWavePool->getSize(), nEnd);
    EXPECT_EQ(got.m_pWavePool->m_vValues, as16Bit(rec.m_pWavePool->m_vValues));
    // Storing what was loaded gives the same bytes, so the rounding to 16 bits happens once and
    // saving again loses nothing further.
    EXPECT_EQ(storeBody(back), bytes);
}
