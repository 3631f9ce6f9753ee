#pragma once
// CWaveFileIO: writes one or two sample buffers as a RIFF/WAVE file with
// linear PCM (16 or 8 bits, mono or stereo, little-endian). The kernel
// exports the current recording with it. Reading WAV files is not offered
// here. Static operations only; callable from any thread.

#include <QCoreApplication>
#include <QString>

class CWavePool;

class CWaveFileIO
{
    Q_DECLARE_TR_FUNCTIONS(CWaveFileIO)

public:
    // Writes pLeft (and pRight, frame by frame after the left sample; null:
    // mono) at pLeft's sample rate. A 16-bit sample is RND(x * 32768), an
    // 8-bit one RND(x * 128) + 128, each limited to its range. True only
    // when every byte reached the file; on failure sErr holds a translated
    // text and no partial file is left behind.
    static bool writeWavePoolToWavFile(CWavePool* pLeft, CWavePool* pRight, const QString& sFile, bool b16Bit,
                                       QString& sErr);

    // Not available on this platform: both pointers null, false and a text.
    static bool createWavePoolFromWavFile(const QString& sFile, bool bFlag, CWavePool*& pLeft, CWavePool*& pRight,
                                          QString& sErr);

    static short sampleTo16(float x);        // -32768..32767
    static unsigned char sampleTo8(float x); // 0..255
};
