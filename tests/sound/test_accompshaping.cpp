// The shaping of channel states before the MIDI player sends them.
#include "AccompShaping.h"
#include "MidiSample.h"
#include "SoundRealtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The notes keep the order of the given keys, which the checks by index rely on, and all share one
// velocity and the id 1.
CMidiSample state(std::initializer_list<int> keys, int nVel = 80, int nVolume = 100)
{
    CMidiSample s;
    s.m_nVolume = uint8_t(nVolume);
    for (int k : keys)
        s.m_notes.push_back(CMidiSampleNote(uint8_t(k), uint8_t(nVel), 1));
    return s;
}

// A key that is absent gives 0, so an expected velocity of 0 means that the note was taken out of
// the state or is silent.
int velOf(const CMidiSample& s, int nKey)
{
    for (const CMidiSampleNote& n : s.m_notes)
        if (n.m_nKey == nKey)
            return n.m_nVel;
    return 0;
}

// Two voices: the practised one on channel 0 (one tone 62 from 0 to 1), an
// accompaniment on channel 1; metronome off unless a test switches it on.
CSoundRealtime twoVoices()
{
    CSoundRealtime rt;
    rt.m_vVoiceChannel = {0, 1};
    rt.m_vVoiceDepth = {1, 1};
    // An index into the voice vectors, not a channel; voice 0 happens to sit on channel 0 here.
    rt.m_nPracticeVoice = 0;
    rt.m_vToneStart = {0.0};
    rt.m_vToneEnd = {1.0};
    rt.m_vTonePitch = {62};
    rt.m_soundSett.initAccVecs(2);
    rt.m_soundSett.m_bMetrSound = false;
    return rt;
}

// The state comes by value, so the shaping changes a copy and a test can shape the same input
// again under other settings. The tests use nKind 0 for score states, 1 for keyboards, 2 and 3 for
// the dialogs' test sounds; a dRhythmT of -1 stands for no rhythm time.
CMidiSample shaped(const CSoundRealtime& rt, int nChannel, int nKind, double dRhythmT, CMidiSample s)
{
    shapeMidiSample(rt, nChannel, nKind, dRhythmT, s);
    return s;
}

// The expected gain for a volume in percent: 100 gives 1, 50 about 0.354, 70 about 0.586 and 120
// about 1.315. Gains of several settings multiply.
double f15(int p)
{
    return std::pow(p / 100.0, 1.5);
}

} // namespace

TEST(AccompShaping, PractisedVoiceFollowsTargetSwitchVolumeAndRecordingMute)
{
    CSoundRealtime rt = twoVoices();
    // Taken before any switch changes, as the reference for the whole-state comparison below.
    const CMidiSample acc = shaped(rt, 1, 0, 0.5, state({50}));
    CMidiSample s = shaped(rt, 0, 0, 0.5, state({62}, 80, 127));
    EXPECT_EQ(s.m_notes.size(), 1u);
    // No target volume is set here, so the 120 must be the default. 127 * 1.315 is about 167,
    // which the volume cannot hold: it stops at 127, and the velocity rises from 80 to 105.
    EXPECT_EQ(s.m_nVolume, std::min(127L, std::lround(127 * f15(120)))); // 127: above 1 into velocity
    EXPECT_EQ(velOf(s, 62), std::lround(80 * f15(120)));

    rt.m_soundSett.m_bSpecSound = false;
    EXPECT_TRUE(shaped(rt, 0, 0, 0.5, state({62})).m_notes.empty());
    EXPECT_EQ(shaped(rt, 1, 0, 0.5, state({50})), acc) << "the other voices sound as before";

    rt.m_soundSett.m_bSpecSound = true;
    // This switch mutes only together with m_bRec, hence one check with each value of m_bRec.
    rt.m_soundSett.m_bSpecOffRec = true;
    EXPECT_FALSE(shaped(rt, 0, 0, 0.5, state({62})).m_notes.empty()) << "playing";
    rt.m_bRec = true;
    EXPECT_TRUE(shaped(rt, 0, 0, 0.5, state({62})).m_notes.empty()) << "recording";

    // m_bSpecOffRec is still on, so recording has to end before the voice can sound again.
    rt.m_bRec = false;
    rt.m_soundSett.m_bSpecInstrOwn = true;
    rt.m_soundSett.m_nSpecInstr = 73;
    EXPECT_EQ(shaped(rt, 0, 0, 0.5, state({62})).m_nProgram, 73);
}

TEST(AccompShaping, AccompanimentVolumesSwitchesAndPrograms)
{
    CSoundRealtime rt = twoVoices();
    rt.m_soundSett.m_nAccVol = 70;
    rt.m_soundSett.m_vAccVoiceVol[1] = 50;
    rt.m_config.m_nMidiOutVol = 80;
    CMidiSample s = shaped(rt, 1, 0, 0.5, state({50}, 80, 127));
    // The three percentages multiply to 0.28, and 0.28 to the power 1.5 is about 0.148, so 127
    // becomes 19. The expression stays at 127: the volume alone carries the reduction.
    EXPECT_EQ(s.m_nVolume, std::lround(127 * f15(70) * f15(50) * f15(80)));
    EXPECT_EQ(s.m_nExpr, 127);
    rt.m_soundSett.m_vAccVoiceInstrOwn[1] = 1;
    rt.m_soundSett.m_vAccVoiceInstr[1] = 40;
    EXPECT_EQ(shaped(rt, 1, 0, 0.5, state({50})).m_nProgram, 40);
    rt.m_soundSett.m_vAccVoiceOn[1] = 0;
    EXPECT_TRUE(shaped(rt, 1, 0, 0.5, state({50})).m_notes.empty());
    // Switched on again so that the empty state below can come only from the switch for the whole
    // accompaniment.
    rt.m_soundSett.m_vAccVoiceOn[1] = 1;
    rt.m_soundSett.m_bAccSound = false;
    EXPECT_TRUE(shaped(rt, 1, 0, 0.5, state({50})).m_notes.empty());
}

// A practised chord voice: target 120 %, accompaniment 70 % (voice 100 %).
TEST(AccompShaping, PractisedChordSplitsSungToneFromItsAccompaniment)
{
    CSoundRealtime rt = twoVoices();
    rt.m_vVoiceDepth[0] = 3;
    rt.m_soundSett.m_nSpecVol = 120;
    rt.m_soundSett.m_nAccVol = 70;
    const CMidiSample in = state({55, 62, 67}, 100, 64);
    CMidiSample s = shaped(rt, 0, 0, 0.5, in);
    const double d = 64 / 127.0, e = f15(120), h = f15(70);
    EXPECT_EQ(s.m_nVolume, std::min(127L, std::lround(127 * e * d)));
    // All notes of a channel share its volume, so the two shares can differ only in velocity. The
    // volume carries the target's share (64 * 1.315, about 84), and l is that gain as it came out
    // after rounding. With l near 1.31 the other notes get 100 * 0.586 / l, about 45.
    const double l = s.getVolExprF() / d;
    EXPECT_EQ(velOf(s, 62), 100) << "the sung note keeps the target share";
    EXPECT_EQ(velOf(s, 55), std::lround(100 * h / l));
    EXPECT_EQ(velOf(s, 67), std::lround(100 * h / l));
    EXPECT_LT(velOf(s, 55), 100);

    rt.m_soundSett.m_bAccSound = false;
    s = shaped(rt, 0, 0, 0.5, in);
    // Key 62 stays because it is the pitch of the tone that runs from 0 to 1, and the state is
    // shaped at 0.5.
    ASSERT_EQ(s.m_notes.size(), 1u);
    EXPECT_EQ(s.m_notes[0].m_nKey, 62);

    // Target off: the sung note goes, the others sound at the accompaniment share.
    rt.m_soundSett.m_bAccSound = true;
    rt.m_soundSett.m_bSpecSound = false;
    s = shaped(rt, 0, 0, 0.5, in);
    EXPECT_EQ(velOf(s, 62), 0);
    // Without the sung note the volume no longer has to carry the target's share, so the velocity
    // stays as it came in.
    EXPECT_EQ(velOf(s, 55), 100);
}

TEST(AccompShaping, OneToneRangeSilencesThePractisedVoiceOutsideIt)
{
    CSoundRealtime rt = twoVoices();
    rt.m_dOneToneStart = 0.25;
    rt.m_dOneToneEnd = 0.5;
    // The range is half open: its start 0.25 sounds, its end 0.5 is silent.
    const double times[] = {0.0, 0.249, 0.25, 0.4, 0.5, 0.7};
    const bool sounds[] = {false, false, true, true, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(!shaped(rt, 0, 0, times[i], state({62})).m_notes.empty(), sounds[i]) << times[i];
    EXPECT_FALSE(shaped(rt, 1, 0, 0.0, state({50})).m_notes.empty()) << "accompaniment unaffected";
}

// 4/4, interval 1/4, no bar offset: first-beat sound on the bar lines, the
// other sound between, a new id each beat.
TEST(AccompShaping, MetronomeBeatsOnTheMetronomeChannel)
{
    CSoundRealtime rt = twoVoices();
    CSoundSettings& ss = rt.m_soundSett;
    ss.m_bMetrSound = true;
    ss.m_bMetrCountInOnly = false;
    // The first index picks the first beat (0) or the other beats (1), the second one of two keys
    // struck together; -1 leaves a key out. A first beat thus has two notes, another beat one.
    ss.m_metrConfig.m_nKey[0][0] = 37;
    ss.m_metrConfig.m_nKey[0][1] = 81;
    ss.m_metrConfig.m_nKey[1][0] = 37;
    ss.m_metrConfig.m_nKey[1][1] = -1;
    const double times[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    const size_t nNotes[] = {2, 1, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        const CMidiSample s = shaped(rt, 9, 0, times[i], CMidiSample());
        ASSERT_EQ(s.m_notes.size(), nNotes[i]) << times[i];
        EXPECT_EQ(s.m_notes[0].m_nKey, 37);
        EXPECT_EQ(s.m_notes[0].m_nId, i);
        EXPECT_EQ(s.m_nVolume, 127);
        // About 126, so still below the velocity limit of 127.
        EXPECT_EQ(s.m_notes[0].m_nVel, std::lround(2.5 * 80.0 / 127.0 * 80.0));
    }
    // No metronome without a rhythm time.
    EXPECT_TRUE(shaped(rt, 9, 0, -1.0, CMidiSample()).m_notes.empty());

    // Count-in only: the first tone at 1.0 ends the beats at 0.999.
    ss.m_bMetrCountInOnly = true;
    rt.m_vToneStart = {1.0};
    rt.m_vToneEnd = {2.0};
    EXPECT_FALSE(shaped(rt, 9, 0, 0.75, CMidiSample()).m_notes.empty());
    EXPECT_TRUE(shaped(rt, 9, 0, 0.999, CMidiSample()).m_notes.empty());
    // Only the starts are cleared; m_vToneEnd keeps its entry.
    rt.m_vToneStart.clear();
    EXPECT_TRUE(shaped(rt, 9, 0, 0.0, CMidiSample()).m_notes.empty()) << "never without tones";
}

// A bar shorter than half a beat rounds to no beat per bar, and a damaged
// interval of 0 would divide by zero: one beat per bar, and no metronome.
TEST(AccompShaping, MetronomeSurvivesTinyBarsAndEmptyIntervals)
{
    CSoundRealtime rt = twoVoices();
    CSoundSettings& ss = rt.m_soundSett;
    ss.m_bMetrSound = true;
    ss.m_bMetrCountInOnly = false;
    ss.m_metrConfig.m_nKey[0][1] = 81;
    ss.m_metrConfig.m_nKey[1][1] = -1;
    // The bar holds 1/16 : 1/2 = 0.125 beats, which rounds to 0 and must be raised to 1. Two notes
    // mark a first beat, as the second key is off for the others.
    rt.m_noteSett.m_time = CMusicTime(1, 16);
    ss.m_nMetrIntervalP = 1;
    ss.m_nMetrIntervalQ = 2;
    for (double t : {0.0, 0.5, 1.0, 1.5})
        EXPECT_EQ(shaped(rt, 9, 0, t, CMidiSample()).m_notes.size(), 2u) << "every beat a first beat";
    ss.m_nMetrIntervalQ = 0;
    EXPECT_TRUE(shaped(rt, 9, 0, 0.0, CMidiSample()).m_notes.empty());
    // A negative interval has to be refused like an empty one.
    ss.m_nMetrIntervalP = -1;
    ss.m_nMetrIntervalQ = 4;
    EXPECT_TRUE(shaped(rt, 9, 0, 0.0, CMidiSample()).m_notes.empty());
}

TEST(AccompShaping, PercussionVoiceKeepsItsDrumsAndTheLouderOfTwoEqualKeys)
{
    CSoundRealtime rt = twoVoices();
    // The voice now shares channel 9 with the metronome, so both end up in one state.
    rt.m_vVoiceChannel[1] = 9;
    CSoundSettings& ss = rt.m_soundSett;
    ss.m_bMetrSound = true;
    ss.m_bMetrCountInOnly = false;
    ss.m_metrConfig.m_nKey[0][0] = 37;
    ss.m_metrConfig.m_nKey[0][1] = -1;
    CMidiSample drums = state({36, 37}, 120, 127);
    const CMidiSample s = shaped(rt, 9, 0, 0.0, drums);
    ASSERT_EQ(s.m_notes.size(), 2u);
    EXPECT_EQ(s.m_notes[0].m_nKey, 36);
    EXPECT_EQ(s.m_notes[1].m_nKey, 37);
    // Drum and metronome both strike key 37, with 120 and 126: one note remains, with 126.
    EXPECT_EQ(s.m_notes[1].m_nVel, std::max(120L, std::lround(2.5 * 80.0 / 127.0 * 80.0)));
    EXPECT_EQ(s.m_nVolume, 127);
}

TEST(AccompShaping, MutingSilencesScoreStatesButNotKeyboardsAndTuningReachesAll)
{
    CSoundRealtime rt = twoVoices();
    rt.m_bMuting = true;
    rt.m_dTuningShift = -0.3;
    CMidiSample s = shaped(rt, 1, 0, 0.5, state({50}));
    // Muting works through the volume; the note itself stays in the state.
    EXPECT_EQ(s.m_nVolume, 0);
    EXPECT_EQ(s.m_notes.size(), 1u);
    EXPECT_FLOAT_EQ(s.m_fTuning, -0.3f);
    // A keyboard state keeps its volume of 90 although m_bMuting is still set.
    s = shaped(rt, 3, 1, -1.0, state({60}, 80, 90));
    EXPECT_EQ(s.m_nVolume, 90);
    EXPECT_FLOAT_EQ(s.m_fTuning, -0.3f);
}

TEST(AccompShaping, DialogTestSoundsFollowTheMasterVolume)
{
    CSoundRealtime rt = twoVoices();
    rt.m_config.m_nMidiOutVol = 50;
    EXPECT_EQ(shaped(rt, 15, 2, -1.0, state({60}, 80, 127)).m_nVolume, std::lround(127 * f15(50)));
    // Kind 3 has a further gain of 2.5: 127 * 2.5 * 0.354 is about 112, against 45 for kind 2
    // above.
    EXPECT_EQ(shaped(rt, 9, 3, -1.0, state({37}, 80, 127)).m_nVolume, std::min(127L, std::lround(127 * 2.5 * f15(50))));
}

// Channel 9 is passed over even when no voice uses it: in the fourth case it is free, yet only 15
// is handed out. Once the free channels run out, the choice goes on from 0, shared with a voice.
TEST(AccompShaping, KeyboardsTakeTheLowestChannelsNoVoiceUses)
{
    struct Case
    {
        std::vector<int> voices;
        int c0, c1;
    } cases[] = {
        {{}, 0, 1},
        {{0, 1}, 2, 3},
        {{0, 2, 9}, 1, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}, 15, 0},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}, 0, 1},
    };
    for (const Case& c : cases) {
        // No valid channel, so an entry left unset fails the check.
        int n[2] = {-1, -1};
        chooseClavChannels(c.voices, n);
        EXPECT_EQ(n[0], c.c0);
        EXPECT_EQ(n[1], c.c1);
    }
}
