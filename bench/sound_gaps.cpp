// sound_gaps: gaps in the accompaniment as the null sink's monitor of a
// private PulseAudio server hears them (tests/common/SynthGaps.h), during
// playback alone and during playback while the microphone records.
//
// Each line also gives what the playing child's stream went through (its
// underflows, and the longest wait for the server's next request) and the
// longest wait of the server's main thread for a processor: a gap follows a
// wait longer than the buffer.
//
// Usage: sound_gaps [seconds] [play|record|both] [buffer frames]
// (defaults 60, both, and the stream's own buffer).
// Run by scripts/measure-gaps.sh, which puts busy loops beside it on request.
#include "PluginLib.h"
#include "SynthGaps.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setPluginDirPath(QStringLiteral(SORVANTA_MODULE_DIR));
    const int nChild = synthgaps::childMain();
    if (nChild >= 0)
        return nChild;
    const double dSecs = argc > 1 ? std::atof(argv[1]) : 60.0;
    const QString sWhat = argc > 2 ? argv[2] : "both";
    const int nFrames = argc > 3 ? std::atoi(argv[3]) : 0;
    int nRes = 0;
    for (bool bRecord : {false, true}) {
        if ((bRecord && sWhat == "play") || (!bRecord && sWhat == "record"))
            continue;
        synthgaps::CGapFigures fig;
        QString sErr;
        if (!synthgaps::measureGaps(QCoreApplication::applicationFilePath(), {}, dSecs, bRecord, fig, sErr, nFrames)) {
            std::printf("%s: %s\n%s", bRecord ? "record" : "play", qPrintable(sErr), qPrintable(fig.sChildOut));
            nRes = 1;
            continue;
        }
        std::printf("%s", qPrintable(fig.sChildOut));
        const bool bGoal = fig.dLongestMs <= synthgaps::GOAL_LONGEST_GAP_MS;
        std::printf("%-6s buffer %5d frames, %5.1f s of music: %3d gaps, longest %6.1f ms (%s the goal of %.0f ms), "
                    "%7.1f ms in all, %d of %d chords heard; the server's main thread waited up to %.0f ms to run\n",
                    bRecord ? "record" : "play", nFrames > 0 ? nFrames : CFluidPulseOut::getBufferFrames(),
                    fig.dMusicSecs, fig.nGaps, fig.dLongestMs, bGoal ? "within" : "MISSES",
                    synthgaps::GOAL_LONGEST_GAP_MS, fig.dTotalMs, int(fig.vChords.size()), synthgaps::chordCount(dSecs),
                    fig.dServerQueuedMs);
    }
    return nRes;
}
