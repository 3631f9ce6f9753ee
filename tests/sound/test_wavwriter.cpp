// WAV export: header bytes at their offsets, sample conversion with
// clamping, the argument errors, and write failures that must not pass as
// success.
#include "WaveFileIO.h"
#include "WavePool.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A file that cannot be opened comes back as an empty array, so a test that asserts the size first
// stops there instead of indexing bytes that do not exist.
QByteArray readAll(const QString& sFile)
{
    QFile file(sFile);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Puts four bytes together with the lowest first, as WAV stores its numbers: 44 AC 00 00 (hex)
// gives 68 + 172 * 256 = 44100. The offset is not checked, so nOffset + 4 must lie within the
// array.
unsigned int u32(const QByteArray& b, int nOffset)
{
    // Read as unsigned char because plain char may be signed: a byte of 0x80 or more would then
    // turn negative and set all the higher bits of the result.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.constData()) + nOffset;
    return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
}

unsigned int u16(const QByteArray& b, int nOffset)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.constData()) + nOffset;
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

short s16(const QByteArray& b, int nOffset)
{
    // The cast brings the sign back: the bytes 00 80 (hex) read as 32768 and become -32768.
    return short(u16(b, nOffset));
}

CWavePool makePool(int nRate, std::vector<float> vValues)
{
    // The pool starts empty and takes its length from the vector moved in, so the values reach the
    // writer exactly as the test lists them, even those beyond full scale.
    CWavePool pool(0);
    pool.setRate(nRate);
    pool.m_vValues = std::move(vValues);
    return pool;
}

} // namespace

TEST(WavWriter, MonoHeaderOfOneSecondAtItsOffsets)
{
    QTemporaryDir dir;
    const QString sFile = dir.filePath("take.wav");
    // One second at 22050 samples of two bytes each makes 44100 data bytes after the 44 header
    // bytes.
    CWavePool pool(22050);
    pool.setRate(22050);
    QString sErr;
    ASSERT_TRUE(CWaveFileIO::writeWavePoolToWavFile(&pool, nullptr, sFile, true, sErr)) << sErr.toStdString();
    const QByteArray b = readAll(sFile);
    ASSERT_EQ(b.size(), 44 + 44100);
    EXPECT_EQ(b.mid(0, 4), QByteArray("RIFF"));
    // The RIFF size leaves out the first eight bytes of the file, so it is the data size plus 36.
    EXPECT_EQ(u32(b, 4), 36u + 44100u);
    EXPECT_EQ(b.mid(8, 4), QByteArray("WAVE"));
    EXPECT_EQ(b.mid(12, 4), QByteArray("fmt "));
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1u); // PCM
    EXPECT_EQ(u16(b, 22), 1u); // channels
    EXPECT_EQ(u32(b, 24), 22050u);
    // Bytes per second are rate times frame size, 22050 * 2. They equal the data size at offset 40
    // only because the take lasts exactly one second.
    EXPECT_EQ(u32(b, 28), 44100u);
    EXPECT_EQ(u16(b, 32), 2u);
    EXPECT_EQ(u16(b, 34), 16u);
    EXPECT_EQ(b.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(u32(b, 40), 44100u);
}

TEST(WavWriter, StereoEightBitFramesInterleaveLeftThenRight)
{
    QTemporaryDir dir;
    const QString sFile = dir.filePath("st.wav");
    CWavePool left = makePool(8000, {1.0f, -1.0f, 0.0f});
    CWavePool right = makePool(44100, {0.0f, 0.5f, -0.5f}); // only the left rate counts
    QString sErr;
    ASSERT_TRUE(CWaveFileIO::writeWavePoolToWavFile(&left, &right, sFile, false, sErr));
    const QByteArray b = readAll(sFile);
    // Three frames of two channels at one byte each give six data bytes; the byte rate below
    // follows likewise as 8000 * 2 * 1 = 16000.
    ASSERT_EQ(b.size(), 44 + 6);
    EXPECT_EQ(u32(b, 4), 36u + 6u);
    EXPECT_EQ(u16(b, 22), 2u);
    EXPECT_EQ(u32(b, 24), 8000u);
    EXPECT_EQ(u32(b, 28), 16000u);
    EXPECT_EQ(u16(b, 32), 2u);
    EXPECT_EQ(u16(b, 34), 8u);
    EXPECT_EQ(u32(b, 40), 6u);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.constData()) + 44;
    // Eight-bit samples are unsigned with silence at 128. The pairs are (1.0, 0.0), (-1.0, 0.5)
    // and (0.0, -0.5), so a swapped channel order or one channel written after the other would
    // show up here.
    const unsigned char expected[6] = {255, 128, 0, 192, 128, 64};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p[i], expected[i]) << "byte " << i;
}

TEST(WavWriter, SamplesAreRoundedAndClampedToFullScale)
{
    struct Case
    {
        float x;
        short n16;
        int n8;
    };
    // The expected numbers follow from x * 32768 and 128 + x * 128, rounded and then clamped. 1.0
    // would give 32768 and 256, one too many for either format, and ends at 32767 and 255. 0.99
    // gives 32440.32 and 254.72, so 32440 and 255. 1.5 / 32768 must become 2, where cutting off
    // the fraction would give 1.
    const Case cases[] = {
        {1.0f, 32767, 255}, {-1.0f, -32768, 0},  {0.0f, 0, 128},         {2.5f, 32767, 255},       {-7.0f, -32768, 0},
        {0.5f, 16384, 192}, {-0.5f, -16384, 64}, {1.5f / 32768, 2, 128}, {-1.5f / 32768, -2, 128}, {0.99f, 32440, 255},
    };
    std::vector<float> vValues;
    for (const Case& c : cases)
        vValues.push_back(c.x);
    CWavePool pool = makePool(22050, vValues);
    QTemporaryDir dir;
    QString sErr;
    // The same pool is written in both formats: true selects 16 bits, false 8 bits.
    ASSERT_TRUE(CWaveFileIO::writeWavePoolToWavFile(&pool, nullptr, dir.filePath("a.wav"), true, sErr));
    ASSERT_TRUE(CWaveFileIO::writeWavePoolToWavFile(&pool, nullptr, dir.filePath("b.wav"), false, sErr));
    const QByteArray b16 = readAll(dir.filePath("a.wav"));
    const QByteArray b8 = readAll(dir.filePath("b.wav"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(s16(b16, 44 + 2 * int(i)), cases[i].n16) << "sample " << cases[i].x;
        // The step is one byte per sample here against two above. Without the unsigned cast 255
        // could read as -1, and the int makes a failure print a number rather than a character.
        EXPECT_EQ(int(static_cast<unsigned char>(b8[44 + int(i)])), cases[i].n8) << "sample " << cases[i].x;
    }
}

// No samples is valid input, not an error: the sizes are then 36 and 0.
TEST(WavWriter, EmptyBufferGivesAHeaderOnly)
{
    QTemporaryDir dir;
    CWavePool pool(0);
    pool.setRate(22050);
    QString sErr;
    ASSERT_TRUE(CWaveFileIO::writeWavePoolToWavFile(&pool, nullptr, dir.filePath("e.wav"), true, sErr));
    const QByteArray b = readAll(dir.filePath("e.wav"));
    ASSERT_EQ(b.size(), 44);
    EXPECT_EQ(u32(b, 4), 36u);
    EXPECT_EQ(u32(b, 40), 0u);
}

TEST(WavWriter, ArgumentErrorsLeaveNoFile)
{
    QTemporaryDir dir;
    CWavePool a = makePool(22050, {0.1f, 0.2f});
    CWavePool b = makePool(22050, {0.1f});
    QString sErr;
    // A null second pool just means mono, but a null first pool is refused even when the second
    // one is there.
    EXPECT_FALSE(CWaveFileIO::writeWavePoolToWavFile(nullptr, &b, dir.filePath("n.wav"), true, sErr));
    EXPECT_EQ(sErr, QString("Fehler: Kein Wave-Pool 0 angegeben."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("n.wav")));
    // Two samples against one: channels of different length are refused before a file appears.
    EXPECT_FALSE(CWaveFileIO::writeWavePoolToWavFile(&a, &b, dir.filePath("d.wav"), true, sErr));
    EXPECT_EQ(sErr, QString("Fehler: Größe von Wave-Pool 0 und 1 sind unterschiedlich."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("d.wav")));
    // The pool is valid here, so only the missing folder can make the call fail.
    const QString sBad = dir.filePath("no/such/folder/x.wav");
    EXPECT_FALSE(CWaveFileIO::writeWavePoolToWavFile(&a, nullptr, sBad, true, sErr));
    EXPECT_EQ(sErr, QString("Fehler: Die Datei '%1' konnte nicht geöffnet werden.").arg(sBad));
}

TEST(WavWriter, ExistingFileIsReplaced)
{
    QTemporaryDir dir;
    const QString sFile = dir.filePath("r.wav");
    {
        QFile file(sFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
    }
    CWavePool pool = makePool(22050, {0.25f});
    QString sErr;
    ASSERT_TRUE(CWaveFileIO::writeWavePoolToWavFile(&pool, nullptr, sFile, true, sErr));
    // One 16-bit sample after the header makes 46 bytes; a file that was overwritten but not
    // truncated would still have 5000.
    EXPECT_EQ(readAll(sFile).size(), 46);
}

TEST(WavWriter, FullDeviceIsAFailureNotASuccess)
{
    // The device can be opened, but writes to it fail for lack of space. That is why the message
    // below is the one for an incomplete write and not the one for a failed open.
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    // Both a header-only file (lost at the final flush) and a long one (lost
    // while the samples stream out) must fail.
    for (int n : {0, 200000}) {
        CWavePool pool(n);
        pool.setRate(22050);
        QString sErr;
        EXPECT_FALSE(CWaveFileIO::writeWavePoolToWavFile(&pool, nullptr, "/dev/full", true, sErr)) << n;
        EXPECT_EQ(sErr, QString("Fehler: Die Datei '/dev/full' konnte nicht vollständig geschrieben werden."));
    }
    // A device is never removed as a partial file.
    EXPECT_TRUE(QFileInfo::exists("/dev/full"));
}

TEST(WavWriter, ReadingIsNotAvailable)
{
    CWavePool dummy;
    // Both pointers start non-null, so the checks below prove that the failed call itself resets
    // them.
    CWavePool* pLeft = &dummy;
    CWavePool* pRight = &dummy;
    QString sErr;
    EXPECT_FALSE(CWaveFileIO::createWavePoolFromWavFile("x.wav", false, pLeft, pRight, sErr));
    EXPECT_EQ(pLeft, nullptr);
    EXPECT_EQ(pRight, nullptr);
    EXPECT_EQ(sErr, QString("Fehler: WAV-Import wird nur auf Win-Plattform unterstützt."));
}
