// pitch_wav: runs the pitch recogniser over a WAV file as the program's
// analysis thread would (100 steps a second, window 0.05 s, frame offset
// 0.01 s, A4 = 440 Hz, the default recognition range 36 .. 89) and prints one
// line per step: time in seconds (the middle of the analysed window), level
// (RMS) and pitch as a fractional MIDI number, 0 where the overtone strength
// stays below the default input threshold (level 0.2), as the program counts
// such a step as not sung. Meant for comparisons with other pitch trackers.
//
//   pitch_wav FILE.wav [--low N] [--high N] [--threshold LEVEL] [--tuning HZ]
//
// PCM (8, 16, 24, 32 bit) and float (32, 64 bit) WAV files; channels are
// averaged. The program records at 22050 Hz; other rates are analysed at
// their own rate (same durations, other FFT size).
#include "NumTools.h"
#include "PitchRecog.h"
#include "SineGen.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

quint32 le32(const char* p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16 |
           quint32(quint8(p[3])) << 24;
}

quint16 le16(const char* p)
{
    return quint16(quint8(p[0]) | quint8(p[1]) << 8);
}

// One sample of nBits at p, as -1 .. 1.
double decodeSample(const char* p, int nFormat, int nBits)
{
    if (nFormat == 3) {
        if (nBits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        double x;
        std::memcpy(&x, p, 8);
        return x;
    }
    switch (nBits) {
    case 8:
        return (quint8(p[0]) - 128) / 128.0;
    case 16:
        return qint16(le16(p)) / 32768.0;
    case 24:
        return (quint8(p[0]) | quint8(p[1]) << 8 | qint8(p[2]) * 65536) / 8388608.0;
    default:
        return qint32(le32(p)) / 2147483648.0;
    }
}

bool readWav(const QString& sPath, CWavePool& pool, std::string& sErr)
{
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly)) {
        sErr = "cannot open the file";
        return false;
    }
    const QByteArray ba = f.readAll();
    const char* d = ba.constData();
    const qint64 n = ba.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        sErr = "no RIFF/WAVE file";
        return false;
    }
    int nFormat = 0, nChannels = 0, nRate = 0, nBits = 0;
    qint64 nPos = 12, nData = -1, nDataSize = 0;
    while (nPos + 8 <= n) {
        const qint64 nSize = le32(d + nPos + 4);
        const qint64 nBody = nPos + 8;
        if (std::memcmp(d + nPos, "fmt ", 4) == 0 && nSize >= 16 && nBody + 16 <= n) {
            nFormat = le16(d + nBody);
            nChannels = le16(d + nBody + 2);
            nRate = int(le32(d + nBody + 4));
            nBits = le16(d + nBody + 14);
            if (nFormat == 0xFFFE && nSize >= 26 && nBody + 26 <= n)
                nFormat = le16(d + nBody + 24); // the sub-format of an extensible header
        } else if (std::memcmp(d + nPos, "data", 4) == 0) {
            nData = nBody;
            nDataSize = std::min(nSize, n - nBody);
        }
        nPos = nBody + nSize + (nSize & 1);
    }
    const bool bPcm = nFormat == 1 && (nBits == 8 || nBits == 16 || nBits == 24 || nBits == 32);
    const bool bFloat = nFormat == 3 && (nBits == 32 || nBits == 64);
    if (!(bPcm || bFloat) || nChannels < 1 || nRate < 1000 || nData < 0) {
        sErr = "unsupported format (PCM 8/16/24/32 bit or float 32/64 bit expected)";
        return false;
    }
    const int nFrameBytes = nChannels * nBits / 8;
    const qint64 nFrames = nDataSize / nFrameBytes;
    pool.setRate(nRate);
    pool.setSize(int(nFrames), true);
    for (qint64 i = 0; i < nFrames; ++i) {
        double x = 0.0;
        for (int c = 0; c < nChannels; ++c)
            x += decodeSample(d + nData + i * nFrameBytes + c * nBits / 8, nFormat, nBits);
        pool.m_vValues[size_t(i)] = float(x / nChannels);
    }
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: pitch_wav FILE.wav [--low N] [--high N] [--threshold LEVEL] [--tuning HZ]\n"
                         "prints: time(s) level pitch(MIDI, 0 = not recognised), 100 lines a second\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString sFile;
    int nLow = 36, nHigh = 89;
    double dThresholdLevel = 0.2, dTuning = 440.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool bHasValue = i + 1 < argc;
        if (a == "--low" && bHasValue)
            nLow = std::atoi(argv[++i]);
        else if (a == "--high" && bHasValue)
            nHigh = std::atoi(argv[++i]);
        else if (a == "--threshold" && bHasValue)
            dThresholdLevel = std::atof(argv[++i]);
        else if (a == "--tuning" && bHasValue)
            dTuning = std::atof(argv[++i]);
        else if (a.rfind("--", 0) == 0 || !sFile.isEmpty())
            return usage();
        else
            sFile = QString::fromLocal8Bit(argv[i]);
    }
    if (sFile.isEmpty() || nHigh < nLow || nLow < 0 || nHigh > 127 || dTuning <= 0.0)
        return usage();

    CWavePool pool(0);
    std::string sErr;
    if (!readWav(sFile, pool, sErr)) {
        std::fprintf(stderr, "pitch_wav: %s: %s\n", qPrintable(sFile), sErr.c_str());
        return 1;
    }
    CPitchRecog recog;
    recog.init(pool.getRate(), 0.0, 0.05, 0.01, dTuning, nLow, nHigh);
    const double dThreshold = levelValueToRms(dThresholdLevel);
    const double dStep = pool.getRate() / 100.0;
    std::printf("# %s: %d Hz, %.3f s; range %d .. %d, threshold level %.3f (strength %.5f)\n", qPrintable(sFile),
                pool.getRate(), pool.getSize() / double(pool.getRate()), nLow, nHigh, dThresholdLevel, dThreshold);
    std::printf("# time level pitch\n");
    double dLevel, dStrength, dPitch;
    for (int i = 0;; ++i) {
        const int nStart = RND(i * dStep);
        if (nStart + recog.getWaveSize() > pool.getSize())
            break;
        recog.analyze(&pool, nStart, dLevel, dStrength, dPitch, 0, nullptr);
        std::printf("%.4f %.6f %.3f\n", double(nStart) / pool.getRate() + recog.getAnalyzeOffset(), dLevel,
                    dStrength > dThreshold ? dPitch : 0.0);
    }
    return 0;
}
