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
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The music as an organ of the bass and chords with every overtone up to
// the 24th at 1/n of its key's level, chord k of each position sounding
// (-1: silence over the bass).
static std::vector<float> synthMusic(const std::vector<int>& vSounding)
{
    using namespace synthgaps;
    const size_t nChord = size_t(CHORD_SECS * TAP_RATE);
    std::vector<float> v(nChord * vSounding.size(), 0.0f);
    auto addKey = [&](int nKey, size_t nFrom) {
        for (int n = 1; n <= MARKER_OVERTONES; ++n)
            for (size_t i = nFrom; i < nFrom + nChord; ++i)
                v[i] += float(0.05 / n * std::sin(2.0 * M_PI * n * keyHz(nKey) * double(i) / TAP_RATE));
    };
    for (size_t c = 0; c < vSounding.size(); ++c) {
        addKey(BASS, c * nChord);
        if (vSounding[c] >= 0)
            for (int nKey : CHORDS[vSounding[c]])
                addKey(nKey, c * nChord);
    }
    return v;
}

// A failed run's tap, kept for a closer look in the working folder (the
// temporary one goes with the test process): where it lies.
static std::string keepTap(const synthgaps::CGapFigures& fig)
{
    if (fig.vTap.empty())
        return std::string();
    QFile f(QDir::current().absoluteFilePath(QString("synth_gaps-tap-%1.f32").arg(QCoreApplication::applicationPid())));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "\n(the tap could not be kept)";
    f.write(reinterpret_cast<const char*>(fig.vTap.data()), qint64(fig.vTap.size() * sizeof(float)));
    return QString("\nthe tap (float32 mono at %1 Hz) is kept in %2")
        .arg(synthgaps::TAP_RATE)
        .arg(f.fileName())
        .toStdString();
}

// Every chord is told by its marker alone: neither the bass nor another
// chord, with all its overtones, comes near it, in the music as it is set.
TEST(SynthGaps, EachChordsMarkerStandsClearOfTheRestOfTheMusic)
{
    using namespace synthgaps;
    for (int k = 0; k < NUM_CHORD_KINDS; ++k) {
        EXPECT_NE(std::find(std::begin(CHORDS[k]), std::end(CHORDS[k]), MARKERS[k]), std::end(CHORDS[k])) << k;
        EXPECT_GE(markerClearance(k), MARKER_CLEAR_HZ) << "chord " << k;
    }
}

// The chords of a tap are those that sounded, in order: a chord held over
// the next one's time, or silence instead of one, loses that one.
TEST(SynthGaps, FindChordsHearsWhatSounded)
{
    const struct
    {
        const char* pName;
        std::vector<int> vSounding, vHeard;
    } cases[] = {
        {"all", {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},
        {"a chord held over", {0, 1, 2, 3, 0, 0, 2, 3, 0, 1}, {0, 1, 2, 3, 0, 2, 3, 0, 1}},
        {"silence for a chord", {0, 1, 2, 3, 0, 1, -1, 3, 0, 1}, {0, 1, 2, 3, 0, 1, 3, 0, 1}},
        {"a stray chord", {0, 1, 3, 2, 3, 0}, {0, 1, 3, 2, 3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(synthgaps::findChords(synthMusic(c.vSounding)), c.vHeard) << c.pName;
}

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
    std::vector<int> vPlayed;
    for (int k = 0; k < synthgaps::chordCount(dSecs); ++k)
        vPlayed.push_back(k % synthgaps::NUM_CHORD_KINDS);
    synthgaps::CGapFigures fig;
    QString sErr;
    const bool bOk = synthgaps::measureGaps(QCoreApplication::applicationFilePath(),
                                            {"--gtest_filter=SynthGapsChild.Play"}, dSecs, false, fig, sErr);
    if (!bOk && sErr.startsWith("no PulseAudio server"))
        GTEST_SKIP() << sErr.toStdString();
    ASSERT_TRUE(bOk) << sErr.toStdString() << "\n" << synthgaps::describeHearing(fig, vPlayed) << keepTap(fig);
    std::printf("%.1f s of music: %d gaps, the longest %.1f ms (the goal of scripts/measure-gaps.sh: %.0f ms)\n",
                fig.dMusicSecs, fig.nGaps, fig.dLongestMs, synthgaps::GOAL_LONGEST_GAP_MS);
    for (const QString& sLine : fig.sChildOut.split('\n'))
        if (sLine.contains("stream:") || sLine.contains("player:"))
            std::printf("%s\n", qPrintable(sLine.trimmed()));
    EXPECT_EQ(fig.vChords, vPlayed) << "the chords heard differ from those played:\n"
                                    << synthgaps::describeHearing(fig, vPlayed) << keepTap(fig);
}
