// Renders the program's sounds through the software synthesizer and stores
// each as one wave-pool record (little-endian, mono, 22050 Hz):
//   forelle22050.bin                    the set-up's wave-output test melody
//   SoundWizardWaveOutCalibr22050.bin   the wave-output calibration sound
// Usage: make_sounds <output folder>. Run by scripts/make-sounds.sh.
#include "Archive.h"
#include "FluidNoteRender.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const int RATE = 22050;

bool store(CWavePool& pool, const QString& sFile)
{
    QFile f(sFile);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream s(&f);
    CArchive ar(&s, true, true);
    pool.serialize(ar);
    return s.status() == QDataStream::Ok;
}

// Peak at dPeak, so both sounds are equally loud and never clip.
void normalise(CWavePool& pool, double dPeak)
{
    float fMax = 0.0f;
    for (float f : pool.m_vValues)
        fMax = std::max(fMax, std::fabs(f));
    if (fMax > 0.0f)
        pool.scaleValues(dPeak / fMax);
}

// A melody of our own in G major, 4/4 at 120 quarters a minute, on the flute.
std::vector<CRenderNote> melody()
{
    const double q = 0.5;  // s per quarter
    const int keys[][2] = {// key, eighths
                           {67, 2}, {71, 1}, {74, 1}, {74, 2}, {71, 2}, {72, 2}, {69, 1}, {72, 1}, {76, 2},
                           {74, 2}, {71, 1}, {69, 1}, {67, 1}, {71, 1}, {69, 2}, {66, 2}, {67, 6}};
    std::vector<CRenderNote> v;
    double t = 0.1;
    for (const auto& k : keys) {
        const double d = k[1] * q / 2.0;
        v.push_back({k[0], t, d * 0.92, 88});
        t += d;
    }
    return v;
}

// The MIDI calibration figure loops 60, 62, 64, 62 at 0, 1, 2 and 3 s; the
// file's marimba strikes a third above on the same beats, so a right
// latency is heard as four clean two-note chords. The figure is rendered
// twice and the second loop kept, so the ring of the last note runs into
// the file's start as it does when the loop wraps.
std::vector<CRenderNote> calibrFigure()
{
    const int keys[] = {64, 65, 67, 65};
    std::vector<CRenderNote> v;
    for (int nLoop = 0; nLoop < 2; ++nLoop)
        for (int i = 0; i < 4; ++i)
            v.push_back({keys[i], 4.0 * nLoop + i, 0.6, 110});
    return v;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QString sErr;

    CWavePool mel(0);
    if (!renderNotes(melody(), 73, RATE, 9.6, mel, sErr)) {
        std::fprintf(stderr, "%s\n", qPrintable(sErr));
        return 1;
    }
    normalise(mel, 0.6);

    CWavePool twice(0);
    if (!renderNotes(calibrFigure(), 12, RATE, 8.0, twice, sErr)) {
        std::fprintf(stderr, "%s\n", qPrintable(sErr));
        return 1;
    }
    CWavePool calibr(0);
    calibr.setRate(RATE);
    calibr.m_vValues.assign(twice.m_vValues.begin() + 4 * RATE, twice.m_vValues.begin() + 8 * RATE);
    normalise(calibr, 0.6);

    if (!store(mel, dir.filePath("forelle22050.bin")) ||
        !store(calibr, dir.filePath("SoundWizardWaveOutCalibr22050.bin"))) {
        std::fprintf(stderr, "cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
