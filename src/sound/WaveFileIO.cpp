/*
 * Turns float samples into PCM bytes behind a 44-byte header. The writer checks its arguments,
 * opens the file, derives the header from the sample count and rate, and converts the frames chunk
 * by chunk through sampleTo16 or sampleTo8. Write errors gather in the stream status and are
 * judged once at the end, together with the flush and the close.
 */
#include "WaveFileIO.h"

#include "Archive.h"
#include "NumTools.h"
#include "WavePool.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Frames converted per write: bounded memory for any length.
const int FRAMES_PER_CHUNK = 8192;

} // namespace

short CWaveFileIO::sampleTo16(float x)
{
    // 0.5 gives 16384 and -1.0 gives -32768, but 1.0 would give 32768, one more than a short
    // holds, and is limited to 32767.
    double d = double(x) * 32768.0;
    if (!(d >= -32768.0)) // NaN too
        d = -32768.0;
    else if (d > 32767.0)
        d = 32767.0;
    return short(RND(d));
}

unsigned char CWaveFileIO::sampleTo8(float x)
{
    double d = double(x) * 128.0;
    if (!(d >= -128.0))
        d = -128.0;
    else if (d > 127.0)
        d = 127.0;
    // 8-bit samples are stored unsigned around 128: 0.0 becomes 128, -1.0 becomes 0, and 1.0 is
    // limited to 127 and becomes 255.
    return static_cast<unsigned char>(RND(d) + 128);
}

bool CWaveFileIO::writeWavePoolToWavFile(CWavePool* pLeft, CWavePool* pRight, const QString& sFile, bool b16Bit,
                                         QString& sErr)
{
    if (!pLeft) {
        sErr = tr("Fehler: Kein Wave-Pool 0 angegeben.");
        return false;
    }
    // Both argument checks come before the open, because opening for writing empties an existing
    // file.
    if (pRight && pRight->getSize() != pLeft->getSize()) {
        sErr = tr("Fehler: Größe von Wave-Pool 0 und 1 sind unterschiedlich.");
        return false;
    }
    QFile file(sFile);
    if (!file.open(QIODevice::WriteOnly)) {
        sErr = tr("Fehler: Die Datei '%1' konnte nicht geöffnet werden.").arg(sFile);
        return false;
    }

    const unsigned int c = pRight ? 2 : 1;
    const unsigned int b = b16Bit ? 2 : 1;
    const unsigned int n = unsigned(pLeft->getSize());
    const unsigned int r = unsigned(pLeft->getRate());
    // The size counts what follows the first 8 bytes, that is 36 header bytes plus the data: 1000
    // stereo frames of 16 bits give 4000 + 36 = 4036.
    unsigned int nRiffSize = 36 + n * c * b;
    unsigned int nFmtSize = 16;
    unsigned short nFormat = 1; // PCM
    unsigned short nChannels = static_cast<unsigned short>(c);
    unsigned int nRate = r;
    unsigned int nBytesPerSec = r * c * b;
    unsigned short nBlockAlign = static_cast<unsigned short>(c * b);
    unsigned short nBits = b16Bit ? 16 : 8;
    unsigned int nDataSize = n * c * b;

    QDataStream stream(&file);
    CArchive ar(&stream, true, true);
    serCharsO(ar, "RIFF", 4);
    serUINT(ar, nRiffSize);
    serCharsO(ar, "WAVE", 4);
    serCharsO(ar, "fmt ", 4);
    serUINT(ar, nFmtSize);
    serWORD(ar, nFormat);
    serWORD(ar, nChannels);
    serUINT(ar, nRate);
    serUINT(ar, nBytesPerSec);
    serWORD(ar, nBlockAlign);
    serWORD(ar, nBits);
    serCharsO(ar, "data", 4);
    serUINT(ar, nDataSize);

    // The samples go out in chunks of little-endian bytes.
    std::vector<char> vChunk(size_t(FRAMES_PER_CHUNK) * c * b);
    const float* pL = pLeft->m_vValues.data();
    const float* pR = pRight ? pRight->m_vValues.data() : nullptr;
    for (unsigned int nFrame0 = 0; nFrame0 < n && stream.status() == QDataStream::Ok; nFrame0 += FRAMES_PER_CHUNK) {
        const unsigned int nFrames = std::min<unsigned int>(FRAMES_PER_CHUNK, n - nFrame0);
        char* p = vChunk.data();
        for (unsigned int i = nFrame0; i < nFrame0 + nFrames; ++i) {
            for (unsigned int k = 0; k < c; ++k) {
                // pR may be null, but it is read just for k == 1, which needs c == 2 and so a
                // right pool.
                const float x = k == 0 ? pL[i] : pR[i];
                if (b16Bit) {
                    // The unsigned copy lets the bytes be cut from the bit pattern: -2 is 0xFFFE
                    // and goes out as FE, FF.
                    const unsigned short v = static_cast<unsigned short>(sampleTo16(x));
                    *p++ = char(v & 0xFF);
                    *p++ = char(v >> 8);
                } else {
                    *p++ = char(sampleTo8(x));
                }
            }
        }
        const int nBytes = int(nFrames * c * b);
        // A short write is noted in the stream status, which ends the loop and makes the check
        // below fail.
        if (stream.writeRawData(vChunk.data(), nBytes) != nBytes)
            stream.setStatus(QDataStream::WriteFailed);
    }

    // Success only when the stream, the final flush and the close all went well.
    bool bOk = stream.status() == QDataStream::Ok;
    // flush() stands first so that it runs even after an earlier error.
    bOk = file.flush() && bOk;
    file.close();
    bOk = bOk && file.error() == QFileDevice::NoError;
    if (!bOk) {
        // Only an ordinary file is removed, never a device or a folder.
        if (QFileInfo(sFile).isFile())
            QFile::remove(sFile);
        sErr = tr("Fehler: Die Datei '%1' konnte nicht vollständig geschrieben werden.").arg(sFile);
        return false;
    }
    return true;
}

bool CWaveFileIO::createWavePoolFromWavFile(const QString& sFile, bool bFlag, CWavePool*& pLeft, CWavePool*& pRight,
                                            QString& sErr)
{
    Q_UNUSED(sFile);
    Q_UNUSED(bFlag);
    pLeft = nullptr;
    pRight = nullptr;
    sErr = tr("Fehler: WAV-Import wird nur auf Win-Plattform unterstützt.");
    return false;
}
