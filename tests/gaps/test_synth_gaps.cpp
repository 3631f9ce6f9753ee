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

// A chord of the music as it sounds: kind k (-1: none, only the bass) from
// dFrom to dTo s at dGain, then fading by dFadeDbPerSec (0: it stops).
struct CSounding
{
    int nKind;
    double dFrom, dTo;
    double dGain = 1.0;
    double dFadeDbPerSec = 0.0;
};

// The music as an organ of the bass and chords with every overtone up to
// the 24th at 1/n of its key's level, the bass held throughout.
static std::vector<float> synthMusic(const std::vector<CSounding>& vChords)
{
    using namespace synthgaps;
    double dEnd = 0.0;
    for (const CSounding& c : vChords)
        dEnd = std::max(dEnd, c.dTo);
    std::vector<float> v(size_t(dEnd * TAP_RATE), 0.0f);
    auto addKey = [&](int nKey, const CSounding& c) {
        for (size_t i = size_t(c.dFrom * TAP_RATE); i < v.size(); ++i) {
            const double t = double(i) / TAP_RATE;
            const double dFade = t < c.dTo ? 0.0 : c.dFadeDbPerSec > 0.0 ? c.dFadeDbPerSec * (t - c.dTo) : 1000.0;
            if (dFade > 100.0)
                break;
            const double dAmp = 0.05 * c.dGain * std::pow(10.0, -dFade / 20.0);
            for (int n = 1; n <= MARKER_OVERTONES; ++n)
                v[i] += float(dAmp / n * std::sin(2.0 * M_PI * n * keyHz(nKey) * t));
        }
    };
    addKey(BASS, {-1, 0.0, dEnd});
    for (const CSounding& c : vChords)
        if (c.nKind >= 0)
            for (int nKey : CHORDS[c.nKind])
                addKey(nKey, c);
    return v;
}

// Chord k of each position sounding (-1: silence over the bass), each
// stopping when the next begins.
static std::vector<float> synthMusic(const std::vector<int>& vSounding)
{
    std::vector<CSounding> v;
    for (size_t c = 0; c < vSounding.size(); ++c)
        v.push_back({vSounding[c], double(c) * synthgaps::CHORD_SECS, double(c + 1) * synthgaps::CHORD_SECS});
    return synthMusic(v);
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

// As the synthesizer plays them: each chord fades after its end, and the
// markers of two chords sound 10 dB below the others'. A chord that a busy
// machine started late, under the previous chord's fading sound, is heard
// as long as it sounds for a few windows; one that never sounded, or sounded
// only together with the previous one, is not.
TEST(SynthGaps, FindChordsHearsAShortenedChordUnderTheFadingOne)
{
    const double F = 35.0;
    const double Q = 0.3; // -10 dB
    const struct
    {
        const char* pName;
        std::vector<CSounding> vSounding;
        std::vector<int> vHeard;
    } cases[] = {
        {"on time",
         {{0, 0.0, 0.5, 1, F}, {1, 0.5, 1.0, 1, F}, {2, 1.0, 1.5, Q, F}, {3, 1.5, 2.0, Q, F}, {0, 2.0, 2.5, 1, F}},
         {0, 1, 2, 3, 0}},
        {"started 250 ms late",
         {{0, 0.0, 0.5, 1, F}, {1, 0.5, 1.25, 1, F}, {2, 1.25, 1.5, Q, F}, {3, 1.5, 2.0, Q, F}, {0, 2.0, 2.5, 1, F}},
         {0, 1, 2, 3, 0}},
        {"never sounded",
         {{0, 0.0, 0.5, 1, F}, {1, 0.5, 1.5, 1, F}, {3, 1.5, 2.0, Q, F}, {0, 2.0, 2.5, 1, F}},
         {0, 1, 3, 0}},
        {"only beside the one before",
         {{0, 0.0, 0.5, 1, F}, {1, 0.5, 1.5, 1, F}, {2, 1.0, 1.5, Q, F}, {3, 1.5, 2.0, Q, F}, {0, 2.0, 2.5, 1, F}},
         {0, 1, 3, 0}},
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
