// CMidiSamplePlayer: the messages that lead from one channel state to the
// next, and the complete state, against a recording output.
#include "MidiOut.h"
#include "MidiRecorder.h"
#include "MidiSamplePlayer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

typedef std::vector<MidiMsg> Msgs;

// Sets only the notes, each written as key, velocity and stroke id, and the program. The rest
// keeps its defaults, such as volume 80.
CMidiSample makeState(std::vector<CMidiSampleNote> notes, int nProgram = 0)
{
    CMidiSample s;
    s.m_notes = std::move(notes);
    s.m_nProgram = static_cast<uint8_t>(nProgram);
    return s;
}

// A player connected to a recorded output. The output is opened and its opening messages are
// dropped before the player gets it, so play() returns only what a change of state sends.
class MidiPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_rec.attach(m_out);
        ASSERT_TRUE(m_out.open());
        m_rec.take();
        m_player.setMidiOut(&m_out);
    }
    Msgs play(int nChannel, const CMidiSample& s)
    {
        m_player.setCurrSample(nChannel, s);
        return m_rec.take();
    }
    CMidiOut m_out;
    CMidiRecorder m_rec;
    CMidiSamplePlayer m_player;
};

// The state is remembered per channel: the same sample sends its notes once on channel 2 and
// nothing the second time.
TEST_F(MidiPlayerTest, EqualStateSendsNothing)
{
    EXPECT_TRUE(play(0, CMidiSample()).empty()); // the player starts from the default state
    const CMidiSample s = makeState({{60, 80, 1}, {64, 70, 2}});
    EXPECT_EQ(play(2, s), (Msgs{{0x92, 60, 80}, {0x92, 64, 70}}));
    EXPECT_TRUE(play(2, s).empty());
}

TEST_F(MidiPlayerTest, NotesChangeByKeyOffsFirstOnsLast)
{
    // The keys are deliberately out of order. The note-offs below still come as 60, 64, 67, so
    // they follow the key and not the list.
    play(0, makeState({{67, 80, 1}, {60, 80, 2}, {64, 80, 3}}));

    // 60 struck anew (id), 64 louder, 67 released, 72 added, volume changed.
    CMidiSample next = makeState({{60, 80, 9}, {64, 100, 3}, {72, 50, 4}});
    // Only this state has volume 90. The next one is back at the default, which is why its
    // expected messages include volume 80.
    next.m_nVolume = 90;
    EXPECT_EQ(play(0, next), (Msgs{{0x80, 60, 0},
                                   {0x80, 64, 0},
                                   {0x80, 67, 0},
                                   {0xB0, 7, 90},
                                   {0x90, 60, 80},
                                   {0x90, 64, 100},
                                   {0x90, 72, 50}}));

    // A velocity-0 entry does not sound: its key is released.
    EXPECT_EQ(play(0, makeState({{60, 0, 9}, {64, 100, 3}, {72, 50, 4}})), (Msgs{{0x80, 60, 0}, {0xB0, 7, 80}}));
    // Only the id of one note differs: that key alone is struck again.
    EXPECT_EQ(play(0, makeState({{64, 100, 5}, {72, 50, 4}})), (Msgs{{0x80, 64, 0}, {0x90, 64, 100}}));
}

TEST_F(MidiPlayerTest, ProgramChangeReleasesOldNotesFirst)
{
    play(0, makeState({{64, 80, 1}, {60, 80, 2}}));
    // Key 60 keeps its velocity and id, so without the new program it would send nothing. With it,
    // the key is released and struck again.
    CMidiSample next = makeState({{60, 80, 2}, {67, 90, 3}}, 40);
    next.m_nVolume = 100;
    next.m_nPan = 30;
    // The old notes in list order, the changed controllers, the program, then
    // every new note (60 too: the old instrument's 60 has ended).
    EXPECT_EQ(
        play(0, next),
        (Msgs{
            {0x80, 64, 0}, {0x80, 60, 0}, {0xB0, 7, 100}, {0xB0, 10, 30}, {0xC0, 40}, {0x90, 60, 80}, {0x90, 67, 90}}));
}

TEST_F(MidiPlayerTest, ControllersGoInTheirOrder)
{
    // Each value differs from its default, so every controller is sent once. Tuning 0.5 appears as
    // fine 32 and coarse 65, bend 8193 as the bytes 1, 64. There are no notes, so the program
    // comes last.
    CMidiSample s;
    s.m_nVolume = 1;
    s.m_nExpr = 2;
    s.m_nPan = 3;
    s.m_fTuning = 0.5f;
    s.m_nBendRange = 12;
    s.m_nBend = 8193;
    s.m_nProgram = 5;
    EXPECT_EQ(play(15, s), (Msgs{{0xBF, 7, 1},
                                 {0xBF, 11, 2},
                                 {0xBF, 10, 3},
                                 {0xBF, 101, 0},
                                 {0xBF, 100, 1},
                                 {0xBF, 6, 32},
                                 {0xBF, 101, 0},
                                 {0xBF, 100, 2},
                                 {0xBF, 6, 65},
                                 {0xBF, 101, 0},
                                 {0xBF, 100, 0},
                                 {0xBF, 6, 12},
                                 {0xEF, 1, 64},
                                 {0xCF, 5}}));

    // A NaN tuning never equals: it is sent again every time.
    s.m_fTuning = std::numeric_limits<float>::quiet_NaN();
    // The other values are unchanged, so the six messages are those of the tuning alone.
    EXPECT_EQ(play(15, s).size(), 6u);
    EXPECT_EQ(play(15, s).size(), 6u);
}

// States set without an output are stored and can be read back. Once an output is set,
// sendCompleteSample() sends the whole state, defaults included, after cutting off the channel's
// sounding notes.
TEST_F(MidiPlayerTest, WithoutOutputStatesAreOnlyKept)
{
    CMidiSamplePlayer player;
    CMidiSample s = makeState({{60, 80, 1}}, 19);
    s.m_nBend = 0;
    player.setCurrSample(3, s);
    CMidiSample got;
    player.getCurrSample(3, got);
    EXPECT_EQ(got, s);
    player.sendCompleteSample(-1); // nothing to send to

    player.setMidiOut(&m_out);
    player.sendCompleteSample(3);
    EXPECT_EQ(m_rec.take(), (Msgs{{0xB3, 120, 0},
                                  {0xB3, 7, 80},
                                  {0xB3, 11, 127},
                                  {0xB3, 10, 64},
                                  {0xB3, 101, 0},
                                  {0xB3, 100, 1},
                                  {0xB3, 6, 64},
                                  {0xB3, 101, 0},
                                  {0xB3, 100, 2},
                                  {0xB3, 6, 64},
                                  {0xB3, 101, 0},
                                  {0xB3, 100, 0},
                                  {0xB3, 6, 2},
                                  {0xE3, 0, 0},
                                  {0xC3, 19},
                                  {0x93, 60, 80}}));

    player.sendCompleteSample(-1);
    const Msgs vAll = m_rec.take();
    // A channel without notes takes 15 messages: one for all sound off, 13 for the controllers and
    // bend, and one for the program. Channel 3 has a note as well, so the total is 15 * 15 + 16 =
    // 241.
    EXPECT_EQ(vAll.size(), 15u * 15 + 16);
    EXPECT_EQ(vAll.front(), (MidiMsg{0xB0, 120, 0}));
    EXPECT_EQ(vAll.back(), (MidiMsg{0xCF, 0}));
    // Channel 16 is ignored here, while setCurrSample() treats it as fatal.
    player.sendCompleteSample(16);
    EXPECT_TRUE(m_rec.take().empty());
}

TEST(MidiPlayerDeath, ChannelOutsideTheSixteenIsFatal)
{
    CMidiSamplePlayer player;
    CMidiSample s;
    // EXPECT_EXIT runs the call in a child process, so its exit does not end the test program.
    // Both the exit code 1 and the text on stderr must match.
    EXPECT_EXIT(player.setCurrSample(16, s), ::testing::ExitedWithCode(1),
                "CMidiSamplePlayer::setCurrSample - Invalid channel");
    EXPECT_EXIT(player.getCurrSample(-1, s), ::testing::ExitedWithCode(1),
                "CMidiSamplePlayer::getCurrSample - Invalid channel");
}

} // namespace
