// Mono sample buffer: editing, measuring and its two stored forms.
#include "Archive.h"
#include "ErrDeath.h"
#include "FuzzSeeds.h"
#include "RunLength.h"
#include "SineGen.h"
#include "WavePool.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

template <class F>
QByteArray store(F fn)
{
    // The second archive argument sets the direction: true writes here, false reads in load. The
    // callback picks which serialize method runs, so one helper serves both stored forms.
    QByteArray ba;
    QDataStream ds(&ba, QIODevice::WriteOnly);
    CArchive ar(&ds, true, true);
    fn(ar);
    return ba;
}

// Loads from the bytes; returns the stream's status afterwards.
template <class F>
QDataStream::Status load(const QByteArray& ba, F fn)
{
    // QBuffer takes a pointer to a non-const array, so it works on a copy. It must also be opened
    // by hand, because a QDataStream on a device does not open it.
    QByteArray copy = ba;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    QDataStream ds(&buf);
    CArchive ar(&ds, false, true);
    fn(ar);
    return ds.status();
}

QByteArray hex(const char* p)
{
    return QByteArray::fromHex(p);
}

CWavePool ramp(int n)
{
    // A sample's value is its index, so after an edit the values show which samples were kept.
    CWavePool pool(n);
    for (int i = 0; i < n; ++i)
        pool.m_vValues[size_t(i)] = float(i);
    return pool;
}

} // namespace

TEST(WavePool, Construction)
{
    CWavePool pool;
    EXPECT_EQ(pool.getSize(), 20000);
    EXPECT_EQ(pool.getRate(), 10000);
    EXPECT_EQ(pool.m_vValues[19999], 0.0f);
    EXPECT_EQ(CWavePool(0).getSize(), 0);
    pool.setRate(22050);
    EXPECT_DOUBLE_EQ(pool.getTickL(), 1.0 / 22050);
    pool.m_vValues[0] = 0.5f;
    // Growing with true keeps the old samples and fills the new ones with 0.
    pool.setSize(30000, true);
    EXPECT_EQ(pool.getSize(), 30000);
    EXPECT_EQ(pool.m_vValues[0], 0.5f);
    EXPECT_EQ(pool.m_vValues[29999], 0.0f);
    // copyFrom takes over the size and rate as well, whatever the target had before.
    CWavePool copy(3);
    copy.copyFrom(pool);
    EXPECT_EQ(copy.getRate(), 22050);
    EXPECT_EQ(copy.getSize(), 30000);
}

TEST(WavePool, SampleCodes)
{
    // Halves round away from zero: 1.5 steps give 2 and -1.5 steps give -2. The code range is not
    // symmetric, so 1.0 would be 32768 and clamps to 32767, while -1.0 fits exactly as -32768.
    const struct
    {
        float f;
        short nCode;
    } CASES[] = {{1.5f, 32767},   {-1.5f, -32768}, {float(1.5 / 32768), 2}, {float(-1.5 / 32768), -2}, {1.0f, 32767},
                 {-1.0f, -32768}, {0.0f, 0},       {1e30f, 32767},          {-1e30f, -32768}};
    for (const auto& c : CASES)
        EXPECT_EQ(CWavePool::sampleToCode(c.f), c.nCode) << c.f;
    EXPECT_EQ(CWavePool::codeToSample(32767), float(32767.0 / 32768.0));
    EXPECT_EQ(CWavePool::codeToSample(-32768), -1.0f);
}

TEST(WavePool, BlockConversionEqualsTheSingleSampleCode)
{
    // Halves on both sides of every kind of boundary, the ends, beyond the
    // ends, infinities, NaN and a spread of ordinary values; odd lengths
    // reach the single-sample tail.
    std::vector<float> v = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            1.5f,
                            -1.5f,
                            1e30f,
                            -1e30f,
                            INFINITY,
                            -INFINITY,
                            NAN,
                            32767.0f / 32768.0f,
                            32767.5f / 32768.0f,
                            -32768.5f / 32768.0f,
                            1e-40f,
                            -1e-40f};
    // The range runs past both ends of the 16-bit codes. k + 0.5 is exact in a float and so is the
    // division by a power of two, so f lies precisely on a rounding boundary. Its two neighbours,
    // one float nearer to zero and one farther away, must fall on either side of it.
    for (int k = -40000; k <= 40000; k += 7) {
        const float f = (float(k) + 0.5f) / 32768.0f;
        v.push_back(f);
        v.push_back(std::nextafter(f, 0.0f));
        v.push_back(std::nextafter(f, 2.0f * f));
    }
    // The list has 34303 values, so the three lengths leave 7, 4 and 5 samples after blocks of
    // eight.
    for (int n : {int(v.size()), int(v.size()) - 3, 5}) {
        // An element the conversion leaves out keeps the 7 and shows up as a difference wherever
        // another code is expected.
        std::vector<short> codes(size_t(n), 7);
        CWavePool::samplesToCodes(v.data(), codes.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(codes[size_t(i)], CWavePool::sampleToCode(v[size_t(i)])) << i << " " << v[size_t(i)];
    }
}

TEST(WavePool, PlainFormBytesAndRoundTrip)
{
    CWavePool pool(3);
    pool.setRate(22050);
    pool.m_vValues = {0.5f, -1.0f, 1.0f};
    const QByteArray ba = store([&](CArchive& ar) { pool.serialize(ar); });
    // The form is the rate, the sample count and one 16-bit code per sample, low byte first. The
    // sample 0.5 is code 16384 and 1.0 clamps to 32767.
    EXPECT_EQ(ba, hex("22560000"
                      "03000000"
                      "0040"
                      "0080"
                      "ff7f"));
    // Loading replaces the seven samples and the default rate. The last sample does not come back
    // as 1.0 but as the largest code divided by 32768.
    CWavePool back(7);
    EXPECT_EQ(load(ba, [&](CArchive& ar) { back.serialize(ar); }), QDataStream::Ok);
    EXPECT_EQ(back.getRate(), 22050);
    EXPECT_EQ(back.m_vValues, (std::vector<float>{0.5f, -1.0f, float(32767.0 / 32768.0)}));

    // An empty pool still stores its rate, here the default 10000, followed by the count 0.
    CWavePool empty(0);
    EXPECT_EQ(store([&](CArchive& ar) { empty.serialize(ar); }), hex("10270000"
                                                                     "00000000"));
    // The fuzz target's first byte chooses the form: even for this one.
    EXPECT_TRUE(writeFuzzSeed("wavepool", "plain.bin", hex("00") + ba));
}

TEST(WavePool, RunLengthCodeOfTheExample)
{
    // With a minimum of 3 the four zeros and the three sevens become repeated runs. 5 and 6 stand
    // alone and share one literal run from index 4 to 5.
    std::vector<short> v{0, 0, 0, 0, 5, 6, 7, 7, 7};
    std::vector<CRLEEntry<short>> vRuns;
    encodeRunLength(v, 3, vRuns);
    ASSERT_EQ(vRuns.size(), 3u);
    EXPECT_TRUE(vRuns[0].m_bRepeated);
    EXPECT_EQ(vRuns[0].m_nLength, 4);
    EXPECT_FALSE(vRuns[1].m_bRepeated);
    EXPECT_EQ(vRuns[1].m_nFirst, 4);
    EXPECT_EQ(vRuns[1].m_nLast, 5);
    EXPECT_EQ(vRuns[2].m_value, 7);
    // The element count and the number of runs come first. A run then has its length, a flag byte
    // and its codes: one code if repeated, all of them if literal.
    const QByteArray ba = store([&](CArchive& ar) { serializeRunLength<short>(ar, v, 3, &serSHORT); });
    EXPECT_EQ(ba, hex("09000000"
                      "03000000"
                      "04000000"
                      "01"
                      "0000"
                      "02000000"
                      "00"
                      "0500"
                      "0600"
                      "03000000"
                      "01"
                      "0700"));
    std::vector<short> back{1, 2};
    // Reading takes the runs as they are recorded, so a minimum repeat of 0 does no harm here,
    // although encodeRunLength refuses it. The last argument is the largest element count
    // accepted, and 9 is just enough.
    EXPECT_EQ(load(ba, [&](CArchive& ar) { serializeRunLength<short>(ar, back, 0, &serSHORT, 9); }), QDataStream::Ok);
    EXPECT_EQ(back, v);
    // More elements than the reader expects at most: refused.
    EXPECT_EQ(load(ba, [&](CArchive& ar) { serializeRunLength<short>(ar, back, 0, &serSHORT, 8); }),
              QDataStream::ReadCorruptData);
    // A refused record empties the vector; the nine elements from the load before do not survive.
    EXPECT_TRUE(back.empty());
}

// The runs as the plain definition gives them, for comparison.
std::vector<CRLEEntry<short>> plainRuns(const std::vector<short>& v, int nMinRepeat)
{
    std::vector<CRLEEntry<short>> runs;
    int nLiteral = -1; // first element of the open literal run
    const int n = int(v.size());
    // Goes from one stretch of equal values to the next, with i at its start and j just past its
    // end. Stretches that reach the minimum become repeated runs; shorter ones join the open
    // literal run. With minimum 3, the values 1, 1, 2 are two short stretches and give one literal
    // run 0..2.
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && v[size_t(j)] == v[size_t(i)])
            ++j;
        if (j - i >= nMinRepeat) {
            // The open literal run must be closed before the repeated one is added, or the runs
            // would be out of order. Literal runs carry the value 0, which the comparison with the
            // encoder also checks.
            if (nLiteral >= 0)
                runs.push_back({nLiteral, i - 1, i - nLiteral, false, 0});
            nLiteral = -1;
            runs.push_back({i, j - 1, j - i, true, v[size_t(i)]});
        } else if (nLiteral < 0) {
            nLiteral = i;
        }
        // j is at least i + 1, so the loop moves on in every round.
        i = j;
    }
    // A literal run that reaches the end has no repeated run after it to close it.
    if (nLiteral >= 0)
        runs.push_back({nLiteral, n - 1, n - nLiteral, false, 0});
    return runs;
}

TEST(WavePool, RunLengthEqualsThePlainDefinitionOnRandomCodes)
{
    // A fixed seed gives the same sequences in every run with the same library, so a failure can
    // be repeated.
    std::srand(5);
    for (int nTry = 0; nTry < 300; ++nTry) {
        // Stretches of random lengths around the minimum between noise.
        std::vector<short> v;
        const int nLen = std::rand() % 400;
        while (int(v.size()) < nLen) {
            // About one stretch in three is 1 to 30 long and the others are single codes. With
            // only four different codes on odd tries, neighbouring stretches often merge by
            // chance; with 1000 they rarely do. nLen may be 0, which covers the empty sequence.
            const int nStretch = std::rand() % 3 == 0 ? 1 + std::rand() % 30 : 1;
            v.insert(v.end(), size_t(nStretch), short(std::rand() % (nTry % 2 ? 4 : 1000)));
        }
        for (int nMin : {2, 3, 20}) {
            std::vector<CRLEEntry<short>> runs;
            encodeRunLength(v, nMin, runs);
            const std::vector<CRLEEntry<short>> expected = plainRuns(v, nMin);
            ASSERT_EQ(runs.size(), expected.size()) << nTry << " " << nMin;
            for (size_t r = 0; r < runs.size(); ++r) {
                EXPECT_EQ(runs[r].m_nFirst, expected[r].m_nFirst);
                EXPECT_EQ(runs[r].m_nLength, expected[r].m_nLength);
                EXPECT_EQ(runs[r].m_bRepeated, expected[r].m_bRepeated);
                EXPECT_EQ(runs[r].m_value, expected[r].m_value);
            }
        }
    }
}

TEST(WavePool, RunLengthMinimumRepeat)
{
    // 19 and 20 equal codes lie on either side of the minimum of 20. An empty sequence has no runs
    // at all, which is why the loop below looks at the first run only if one is expected.
    const struct
    {
        std::vector<short> v;
        int nRuns;
        bool bFirstRepeated;
    } CASES[] = {{std::vector<short>(19, 4), 1, false},
                 {std::vector<short>(20, 4), 1, true},
                 {std::vector<short>(25, 0), 1, true},
                 {{1}, 1, false},
                 {{}, 0, false}};
    for (const auto& c : CASES) {
        std::vector<CRLEEntry<short>> vRuns;
        encodeRunLength(c.v, 20, vRuns);
        ASSERT_EQ(int(vRuns.size()), c.nRuns) << c.v.size();
        if (c.nRuns > 0) {
            EXPECT_EQ(vRuns[0].m_bRepeated, c.bFirstRepeated) << c.v.size();
        }
    }
    // Runs cover the sequence in order; literal runs are never adjacent.
    std::vector<short> v;
    // Blocks of 23 alternate between the changing codes 0..4 and a row of nines, so literal and
    // repeated runs take turns. The last block is cut to 16 changing codes and ends as a literal
    // run.
    for (int i = 0; i < 200; ++i)
        v.push_back(short((i / 23) % 2 == 0 ? i % 5 : 9));
    std::vector<CRLEEntry<short>> vRuns;
    encodeRunLength(v, 20, vRuns);
    // Holds the index the next run has to start at. Equality at every run rules out holes and
    // overlaps, and the final 200 shows that the end is reached.
    int nNext = 0;
    for (size_t r = 0; r < vRuns.size(); ++r) {
        EXPECT_EQ(vRuns[r].m_nFirst, nNext);
        nNext = vRuns[r].m_nLast + 1;
        if (r > 0) {
            EXPECT_FALSE(!vRuns[r].m_bRepeated && !vRuns[r - 1].m_bRepeated);
        }
    }
    EXPECT_EQ(nNext, 200);
}

TEST(WavePoolDeathTest, MinimumRepeatBelowTwoIsFatal)
{
    // With a minimum of 1 every single element would count as a repeat, so 2 is the smallest value
    // allowed.
    std::vector<CRLEEntry<short>> vRuns;
    EXPECT_ERR_DEATH(encodeRunLength(std::vector<short>{1, 2}, 1, vRuns), "encodeRunLength - Invalid min-repeat-value");
}

TEST(WavePool, RunLengthFormRoundTripsToTheSixteenBitValue)
{
    CWavePool pool(5000);
    pool.setRate(22050);
    pool.addSignal(1000, 2999, &signalSin, 440.0, 0.7, 0.3, 0, 0, 0, 0, 0, 0);
    pool.m_vValues[4000] = 2.0f; // clamps
    const QByteArray ba = store([&](CArchive& ar) { pool.serializeRLE(ar, 20); });
    // The 2000 tone samples take two bytes each as literals; the 200 bytes on top are room for the
    // counts and the run headers.
    EXPECT_LT(ba.size(), 2 * 2000 + 200); // the silent stretches are single runs
    EXPECT_TRUE(writeFuzzSeed("wavepool", "rle.bin", hex("01") + ba));
    CWavePool back(1);
    // The bound equals the stored sample count, which is still accepted.
    ASSERT_EQ(load(ba, [&](CArchive& ar) { back.serializeRLE(ar, 0, 5000); }), QDataStream::Ok);
    EXPECT_EQ(back.getRate(), 22050);
    ASSERT_EQ(back.getSize(), 5000);
    // The form is exact only down to the 16-bit code, so the expected value takes the same way
    // through the code and back. Sample 4000 returns as 32767 / 32768 instead of 2.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(back.m_vValues[size_t(i)],
                  CWavePool::codeToSample(CWavePool::sampleToCode(pool.m_vValues[size_t(i)])))
            << i;

    CWavePool empty(0);
    // The zeros are the pool's sample count, then the element count and the number of runs of the
    // coded sequence. The length is thus stored twice, and a reader has to check that both agree.
    EXPECT_EQ(store([&](CArchive& ar) { empty.serializeRLE(ar, 20); }), hex("10270000"
                                                                            "00000000"
                                                                            "00000000"
                                                                            "00000000"));
}

// Damaged records read as failures without allocating what they claim.
TEST(WavePool, DamagedRecordsAreReadFailures)
{
    // The flag selects the reading method, since the bytes do not say which form they hold.
    // Run-length records are read with a bound of 1000 samples, so a count of 1001 is refused even
    // where its runs add up.
    const struct
    {
        const char* pName;
        const char* pHex;
        bool bRLE;
    } CASES[] = {
        {"plain count beyond the data",
         "22560000"
         "ffffff7f"
         "0100",
         false},
        {"plain negative count",
         "22560000"
         "feffffff",
         false},
        {"rle run count beyond the data",
         "22560000"
         "02000000"
         "02000000"
         "ffffff7f",
         true},
        {"rle run of length 0",
         "22560000"
         "02000000"
         "02000000"
         "01000000"
         "00000000"
         "01"
         "0100",
         true},
        {"rle runs beyond the count",
         "22560000"
         "02000000"
         "02000000"
         "01000000"
         "05000000"
         "01"
         "0100",
         true},
        {"rle runs short of the count",
         "22560000"
         "05000000"
         "05000000"
         "01000000"
         "02000000"
         "01"
         "0100",
         true},
        {"rle count differs from samples",
         "22560000"
         "ffffff7f"
         "02000000"
         "01000000"
         "02000000"
         "01"
         "0100",
         true},
        // one repeated run of 2^31 - 1 codes: refused before 4 GB are allocated
        {"rle coded count beyond the samples",
         "22560000"
         "02000000"
         "ffffff7f"
         "01000000"
         "ffffff7f"
         "01"
         "0100",
         true},
        {"rle of 2^31 - 1 samples, seven bytes",
         "22560000"
         "ffffff7f"
         "ffffff7f"
         "01000000"
         "ffffff7f"
         "01"
         "0100",
         true},
        {"rle beyond the reader's bound",
         "22560000"
         "e9030000"
         "e9030000"
         "01000000"
         "e9030000"
         "01"
         "0100",
         true},
        {"rle literal beyond the data",
         "22560000"
         "40000000"
         "40000000"
         "01000000"
         "40000000"
         "00"
         "0100",
         true},
        // every user of the buffer divides by its rate
        {"plain rate 0",
         "00000000"
         "01000000"
         "0100",
         false},
        {"plain negative rate",
         "deaaffff"
         "01000000"
         "0100",
         false},
        {"rle rate 0",
         "00000000"
         "01000000"
         "01000000"
         "01000000"
         "01000000"
         "01"
         "0100",
         true},
        {"rle negative rate",
         "ffffffff"
         "01000000"
         "01000000"
         "01000000"
         "01000000"
         "01"
         "0100",
         true},
    };
    for (const auto& c : CASES) {
        // The pool starts with ten samples, so a size of 0 afterwards proves that the failed read
        // cleared it.
        CWavePool pool(10);
        const QDataStream::Status status = load(hex(c.pHex), [&](CArchive& ar) {
            if (c.bRLE)
                pool.serializeRLE(ar, 20, 1000);
            else
                pool.serialize(ar);
        });
        EXPECT_NE(status, QDataStream::Ok) << c.pName;
        EXPECT_EQ(pool.getSize(), 0) << c.pName;
        // The rate stays positive even where the record held 0 or a negative one, so a division by
        // it still works after a failure.
        EXPECT_GT(pool.getRate(), 0) << c.pName;
    }
}

TEST(WavePool, Editing)
{
    // Both ends of an area belong to it: 2..4 means three samples, which delArea removes and
    // cutToArea keeps.
    CWavePool pool = ramp(10);
    pool.delArea(2, 4);
    EXPECT_EQ(pool.m_vValues, (std::vector<float>{0, 1, 5, 6, 7, 8, 9}));
    pool = ramp(10);
    pool.cutToArea(2, 4);
    EXPECT_EQ(pool.m_vValues, (std::vector<float>{2, 3, 4}));
    // The arguments are a position and a count: two zeros go in before the old sample 1.
    pool.insertSamples(1, 2);
    EXPECT_EQ(pool.m_vValues, (std::vector<float>{2, 0, 0, 3, 4}));
    pool.scaleValues(3, 4, 2.0);
    EXPECT_EQ(pool.m_vValues, (std::vector<float>{2, 0, 0, 6, 8}));
    pool.scaleValues(4, 3, 5.0); // empty range
    pool.resetValues(0, 0);
    EXPECT_EQ(pool.m_vValues, (std::vector<float>{0, 0, 0, 6, 8}));
    pool.scaleValues(0.5);
    EXPECT_EQ(pool.m_vValues, (std::vector<float>{0, 0, 0, 3, 4}));
    // Without a range all the values become 0, but the five samples stay.
    pool.resetValues();
    EXPECT_EQ(pool.m_vValues, (std::vector<float>(5, 0.0f)));
}

TEST(WavePool, AddSignal)
{
    CWavePool pool(100);
    pool.setRate(1000);
    // Half of the rate is 500 Hz, so a tone of 600 Hz cannot be represented and nothing is added.
    pool.addSignal(&signalSin, 600.0, 1.0, 0, 0, 0, 0, 0, 0, 0); // above half the rate
    EXPECT_EQ(pool.m_vValues, std::vector<float>(100, 0.0f));
    // Frequency 0 gives a constant level equal to the amplitude, not the sine of 0. The range
    // includes both 10 and 19.
    pool.addSignal(10, 19, &signalSin, 0.0, 0.25, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(pool.m_vValues[9], 0.0f);
    EXPECT_EQ(pool.m_vValues[10], 0.25f);
    EXPECT_EQ(pool.m_vValues[19], 0.25f);
    EXPECT_EQ(pool.m_vValues[20], 0.0f);

    // Time starts at the range; AM and FM follow their formulas.
    CWavePool mod(200);
    mod.setRate(1000);
    mod.addSignal(50, 199, &signalSin, 40.0, 0.5, 0.2, 0.1, 3.0, 0.4, 5.0, 2.0, 0.7);
    for (int i = 50; i < 200; ++i) {
        // Time counts from sample 50, the start of the range, not from the start of the buffer.
        const double t = (i - 50) / 1000.0;
        const double a = 0.5 + 0.1 * std::sin(2 * M_PI * 3.0 * t - 0.4);
        // The phase swing is 5.0 / 2.0 = 2.5, so the frequency moves between 35 and 45 Hz around
        // 40. Subtracting cos(0.7) makes this part 0 at t = 0, so the tone starts at its own phase
        // of 0.2.
        const double p = 0.2 + 2.5 * (std::cos(2 * M_PI * 2.0 * t - 0.7) - std::cos(0.7));
        ASSERT_NEAR(mod.m_vValues[size_t(i)], a * std::sin(2 * M_PI * 40.0 * t - p), 1e-6) << i;
    }

    CWavePool noise(1000);
    noise.addNoise(0.1);
    for (float f : noise.m_vValues)
        ASSERT_TRUE(f >= -0.1f && f < 0.1f);
    // Evenly spread noise within 0.1 of zero has an RMS of about 0.058. The limit of 0.04 leaves
    // room for chance and still fails for a nearly silent buffer.
    EXPECT_GT(noise.getRMS(), 0.04);
}

TEST(WavePool, FittingMeanAndLevel)
{
    CWavePool pool(4);
    pool.m_vValues = {1.0f, -2.0f, 0.5f, 1.5f};
    // With true the call only reports that samples lie outside -1..1 and changes none of them;
    // with false it also corrects them.
    EXPECT_TRUE(pool.cutToFit(true));
    EXPECT_EQ(pool.m_vValues[1], -2.0f);
    EXPECT_FALSE(pool.cutToFit(0, 0, false)); // exactly 1 is inside
    EXPECT_FALSE(pool.cutToFit(2, 1, false)); // empty range
    EXPECT_TRUE(pool.scaleToFit(0, 1, true));
    EXPECT_EQ(pool.m_vValues[1], -2.0f);
    // The peak in 0..1 is 2, so these two samples are halved. The 1.5 at index 3 is outside the
    // range and stays until cutToFit clips it to 1.
    EXPECT_TRUE(pool.scaleToFit(0, 1, false));
    EXPECT_EQ(pool.m_vValues, (std::vector<float>{0.5f, -1.0f, 0.5f, 1.5f}));
    EXPECT_FALSE(pool.scaleToFit(0, 2, false));
    EXPECT_TRUE(pool.cutToFit(false));
    EXPECT_EQ(pool.m_vValues[3], 1.0f);

    CWavePool left(3), right(3);
    left.m_vValues = {0.5f, 2.0f, 0.0f};
    right.m_vValues = {-4.0f, 1.0f, 0.0f};
    CWavePool* pair[2] = {&left, &right};
    EXPECT_TRUE(scaleToFitStereo(pair, true));
    EXPECT_EQ(left.m_vValues[1], 2.0f);
    // Both channels share one factor, taken from the larger peak: the -4 on the right divides the
    // left side by 4 too, which keeps the balance between them.
    EXPECT_TRUE(scaleToFitStereo(pair));
    EXPECT_EQ(left.m_vValues, (std::vector<float>{0.125f, 0.5f, 0.0f}));
    EXPECT_EQ(right.m_vValues, (std::vector<float>{-1.0f, 0.25f, 0.0f}));
    EXPECT_FALSE(scaleToFitStereo(pair, 2, 2));

    // The RMS is measured around the mean, so a constant level counts as silence. For 1, 0, 1, 0
    // the mean is 0.5 and every sample is 0.5 away from it.
    CWavePool flat(4);
    flat.m_vValues = {0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(flat.getRMS(), 0.0);
    flat.m_vValues = {1.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_DOUBLE_EQ(flat.getRMS(), 0.5);
    // The result is the mean that was found; with true it is only reported, with false it is also
    // subtracted.
    EXPECT_DOUBLE_EQ(flat.makeMean0(true), 0.5);
    EXPECT_EQ(flat.m_vValues[0], 1.0f);
    EXPECT_DOUBLE_EQ(flat.makeMean0(false), 0.5);
    EXPECT_EQ(flat.m_vValues, (std::vector<float>{0.5f, -0.5f, 0.5f, -0.5f}));
    // A range whose end lies before its start has no samples to average and gives 0.
    EXPECT_EQ(flat.getRMS(2, 1), 0.0);
    EXPECT_EQ(flat.makeMean0(2, 1, false), 0.0);
}

TEST(WavePool, StereoToMono)
{
    CWavePool left(1), right(1);
    left.m_vValues[0] = 0.6f;
    right.m_vValues[0] = 0.2f;
    // Mode 0 is the mean of both channels, (0.6 + 0.2) / 2 = 0.4; mode 1 takes the left sample and
    // mode 2 the right one.
    EXPECT_FLOAT_EQ(getWavePoolStToMoSample(&left, &right, 0, 0), 0.4f);
    EXPECT_FLOAT_EQ(getWavePoolStToMoSample(&left, &right, 1, 0), 0.6f);
    EXPECT_FLOAT_EQ(getWavePoolStToMoSample(&left, &right, 2, 0), 0.2f);
    EXPECT_FLOAT_EQ(getWavePoolStToMoSample(&left, &right, 3, 0), 0.2f);
    // The text contains an umlaut, so the literal has to be decoded as UTF-8 to compare equal.
    EXPECT_EQ(CWavePool::getWavePoolStToMoText(1), QString::fromUtf8("linken Kanal übernehmen"));
}

TEST(WavePoolDeathTest, InvalidModesAndSizesAreFatal)
{
    CWavePool left(2), right(3);
    CWavePool* pair[2] = {&left, &right};
    EXPECT_ERR_DEATH(getWavePoolStToMoSample(&left, &right, 4, 0), "getWavePoolStToMoSample - Invalid stereo mode");
    EXPECT_ERR_DEATH(CWavePool::getWavePoolStToMoText(-1), "CWavePool::getWavePoolStToMoText - Invalid stereo mode");
    // The common factor is found over both channels, which therefore need the same length; 2 and 3
    // samples do not match.
    EXPECT_ERR_DEATH(scaleToFitStereo(pair), "scaleToFitStereo - Invalid pool sizes");
}
