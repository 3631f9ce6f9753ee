// The accompaniment without gaps: ten seconds of organ chords from the
// software synthesizer on a private PulseAudio server, heard by an
// independent tap on the null sink's monitor, hold no stretch of silence
// longer than 5 ms. The playing half runs in a child process that sees only
// the private server (tests/common/SynthGaps.h; scripts/measure-gaps.sh
// measures the same for a minute, with busy loops beside it on request).
#include "SynthGaps.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(SynthGapsChild, Play)
{
    if (!qEnvironmentVariableIsSet(synthgaps::CHILD_ENV))
        GTEST_SKIP() << "runs as the child of SynthGaps.PlaybackWithoutGaps";
    EXPECT_EQ(synthgaps::childMain(), 0);
}

TEST(SynthGaps, PlaybackWithoutGaps)
{
    if (qEnvironmentVariableIsSet(synthgaps::CHILD_ENV))
        GTEST_SKIP() << "the child plays only";
    synthgaps::CGapFigures fig;
    QString sErr;
    const bool bOk = synthgaps::measureGaps(QCoreApplication::applicationFilePath(),
                                            {"--gtest_filter=SynthGapsChild.Play"}, 10.0, false, fig, sErr);
    if (!bOk && sErr.startsWith("pulseaudio"))
        GTEST_SKIP() << "no PulseAudio server could start: " << sErr.toStdString();
    ASSERT_TRUE(bOk) << sErr.toStdString();
    std::printf("%.1f s of music: %d gaps, the longest %.1f ms\n", fig.dMusicSecs, fig.nGaps, fig.dLongestMs);
    EXPECT_LE(fig.dLongestMs, 5.0) << fig.nGaps << " gaps";
}
