// The accompaniment as the speakers get it: ten seconds of organ chords
// from the software synthesizer on a private PulseAudio server, heard by an
// independent tap on the null sink's monitor. Every chord arrives, in the
// order it was played, and the stream runs to the music's end. The playing
// half runs in a child process that sees only the private server
// (tests/common/SynthGaps.h). How long the gaps are depends on what else the
// machine does: scripts/measure-gaps.sh measures them against their goal,
// on a quiet machine and with busy loops beside it.
#include "SynthGaps.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(SynthGapsChild, Play)
{
    if (!qEnvironmentVariableIsSet(synthgaps::CHILD_ENV))
        GTEST_SKIP() << "runs as the child of SynthGaps.PlaybackKeepsEveryChordInOrder";
    EXPECT_EQ(synthgaps::childMain(), 0);
}

TEST(SynthGaps, PlaybackKeepsEveryChordInOrder)
{
    if (qEnvironmentVariableIsSet(synthgaps::CHILD_ENV))
        GTEST_SKIP() << "the child plays only";
    const double dSecs = 10.0;
    synthgaps::CGapFigures fig;
    QString sErr;
    const bool bOk = synthgaps::measureGaps(QCoreApplication::applicationFilePath(),
                                            {"--gtest_filter=SynthGapsChild.Play"}, dSecs, false, fig, sErr);
    if (!bOk && sErr.startsWith("no PulseAudio server"))
        GTEST_SKIP() << sErr.toStdString();
    ASSERT_TRUE(bOk) << sErr.toStdString();
    std::printf("%.1f s of music: %d gaps, the longest %.1f ms (the goal of scripts/measure-gaps.sh: %.0f ms)\n",
                fig.dMusicSecs, fig.nGaps, fig.dLongestMs, synthgaps::GOAL_LONGEST_GAP_MS);
    std::vector<int> vPlayed;
    for (int k = 0; k < synthgaps::chordCount(dSecs); ++k)
        vPlayed.push_back(k % synthgaps::NUM_CHORD_KINDS);
    EXPECT_EQ(fig.vChords, vPlayed) << "the chords heard differ from those played";
}
