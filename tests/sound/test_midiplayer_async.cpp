// CAsyncMidiSamplePlayer: the player thread with a recording output and a
// fake owner. Timing is checked with tolerant bounds only.
#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "FakeMidiOwner.h"
#include "GuiTestSeams.h"
#include "MidiRecorder.h"
#include "TempoMap.h"
#include "WaitTools.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

typedef std::vector<MidiMsg> Msgs;

bool contains(const Msgs& v, const MidiMsg& m)
{
    return std::find(v.begin(), v.end(), m) != v.end();
}

CMidiSample noteState(int nKey, int nVel = 80, int nId = 1)
{
    CMidiSample s;
    s.m_notes.push_back(CMidiSampleNote(static_cast<uint8_t>(nKey), static_cast<uint8_t>(nVel), nId));
    return s;
}

// The messages of a fresh start: device volume and expression, then the
// complete default state of the 16 channels.
const size_t START_MSGS = 32 + 16 * 15;

class AsyncPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_player.setOutputSink(&m_rec, &CMidiRecorder::sinkFunc);
        m_player.setModificationCallback(&m_owner, &CFakeMidiOwner::callback);
        QObject::connect(&m_player, &CAsyncMidiSamplePlayer::si_playPos, &m_ctx,
                         [this](double d) { m_vPos.push_back(d); });
        QObject::connect(&m_player, &CAsyncMidiSamplePlayer::si_finished, &m_ctx, [this] { ++m_nFinished; });
    }
    void TearDown() override { m_player.stopPlayer(); }

    void startAuto(double dStartPos, double dTempo, double dLoopStart, double dLoopEnd,
                   const std::vector<int>& channels, const std::vector<const CMidiSampleMap*>& maps, double dStartTick,
                   double dLatency = 0.0, double dInterval = 0.01)
    {
        m_player.startPlayAuto(dStartPos, dTempo, dLoopStart, dLoopEnd, &m_tempo, channels, maps, dStartTick, 0.0,
                               dLatency, 0, dInterval);
    }

    CTempoMap m_tempo; // 2 s per whole note
    CMidiRecorder m_rec;
    CFakeMidiOwner m_owner;
    QObject m_ctx;
    std::vector<double> m_vPos;
    int m_nFinished = 0;
    CAsyncMidiSamplePlayer m_player; // last: its thread ends before the fakes go
};

TEST_F(AsyncPlayerTest, SendsQueuedStatesThroughTheOwnersCallback)
{
    ASSERT_TRUE(m_player.startPlayer());
    EXPECT_TRUE(m_player.getLastError().isEmpty());
    EXPECT_EQ(m_rec.take().size(), START_MSGS);

    m_owner.setDecorVolume(100);
    m_player.insertSample(2, noteState(60), 0.0, 7, 1.5);
    ASSERT_TRUE(waitUntil([this] { return m_rec.peek().size() >= 2; }));
    const std::vector<CFakeMidiCall> calls = m_owner.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].m_nChannel, 2);
    EXPECT_EQ(calls[0].m_nKind, 7);
    EXPECT_EQ(calls[0].m_dRhythmT, 1.5);
    EXPECT_EQ(calls[0].m_sample, noteState(60));
    // The decorated state is what reaches the device.
    EXPECT_EQ(m_rec.take(), (Msgs{{0xB2, 7, 100}, {0x92, 60, 80}}));

    m_player.insertSilence(2, -1.0, 0, -1.0);
    ASSERT_TRUE(waitUntil([this] { return !m_rec.peek().empty(); }));
    pump(30);
    EXPECT_EQ(m_rec.take(), (Msgs{{0x82, 60, 0}})); // decorated volume unchanged
}

// Strictly first in, first out: a later entry waits for an earlier one that
// is not yet due.
TEST_F(AsyncPlayerTest, EntryNotYetDueHoldsBackLaterOnes)
{
    ASSERT_TRUE(m_player.startPlayer());
    const double dNow = getTickSecs();
    m_player.insertSample(0, noteState(60), dNow + 0.3, 0, -1.0);
    m_player.insertSample(1, noteState(62), 0.0, 0, -1.0);
    ASSERT_TRUE(waitUntil([this] { return m_owner.calls().size() == 2; }));
    const std::vector<CFakeMidiCall> calls = m_owner.calls();
    EXPECT_EQ(calls[0].m_nChannel, 0);
    EXPECT_EQ(calls[1].m_nChannel, 1);
    EXPECT_GE(calls[0].m_dTick, dNow + 0.3);
    EXPECT_GE(calls[1].m_dTick, dNow + 0.3);
    EXPECT_LT(calls[1].m_dTick, dNow + 0.3 + 0.5);
}

TEST_F(AsyncPlayerTest, LoopFoldsThePosition)
{
    ASSERT_TRUE(m_player.startPlayer());
    CMidiSampleMap map;
    map.addSample(1.0, noteState(60));  // 2 s
    map.addSample(1.25, noteState(62)); // 2.5 s
    map.addSample(1.5, noteState(64));  // 3 s
    map.addSample(2.5, noteState(65));  // 5 s
    m_rec.take();

    // Position 4.5 s in a loop from 2 to 4 s is 2.5 s. A loaded machine may
    // start the thread late: the position follows the clock from the start
    // tick, so it is checked against the time of the first call.
    const double dStartTick = getTickSecs() - 4.5;
    startAuto(0.0, 1.0, 2.0, 4.0, {4}, {&map}, dStartTick);
    const double dCalled = getTickSecs();
    ASSERT_TRUE(waitUntil([this] { return !m_vPos.empty(); }));
    m_player.stopPlayAuto();
    const std::vector<CFakeMidiCall> calls = m_owner.callsOn(4);
    ASSERT_GE(calls.size(), 2u);
    // Seconds between two places of the loop, the shorter way round.
    auto apart = [](double a, double b) {
        const double d = std::fmod(b - a + 4.0, 2.0);
        return std::min(d, 2.0 - d);
    };
    // The first state is the one in force when play was asked for; the
    // first notice tells where play stood when that state went out.
    auto folded = [&](double dTick) { return 2.0 + std::fmod(dTick - dStartTick - 2.0, 2.0); };
    const double dFirst = calls[0].m_dRhythmT * 2.0;
    EXPECT_LT(apart(dFirst, folded(dCalled)), 0.2) << dFirst << " asked at " << dCalled - dStartTick;
    EXPECT_EQ(calls[0].m_sample, noteState(dFirst < 2.5 ? 60 : dFirst < 3.0 ? 62 : 64)) << dFirst;
    EXPECT_LT(apart(folded(calls[0].m_dTick), m_vPos[0]), 0.2) << m_vPos[0];
    // Every position stays inside the loop.
    for (const CFakeMidiCall& c : calls)
        if (c.m_dRhythmT >= 0.0) {
            EXPECT_GE(c.m_dRhythmT, 1.0);
            EXPECT_LT(c.m_dRhythmT, 2.0);
        }
}

TEST_F(AsyncPlayerTest, FutureStartTickHoldsTheStartPosition)
{
    ASSERT_TRUE(m_player.startPlayer());
    CMidiSampleMap map;
    map.addSample(0.6, noteState(60));
    const double dStartTick = getTickSecs() + 0.4;
    // Each notice with the time it arrived: those before the start tick
    // hold the start position (a loaded machine may deliver none of them).
    std::vector<std::pair<double, double>> vArrived;
    QObject::connect(&m_player, &CAsyncMidiSamplePlayer::si_playPos, &m_ctx,
                     [&vArrived](double d) { vArrived.emplace_back(getTickSecs(), d); });
    startAuto(1.0, 1.5, 0.0, -1.0, {0}, {&map}, dStartTick);
    ASSERT_TRUE(waitUntil([this] { return !m_vPos.empty() && m_vPos.back() > 1.3; }));
    m_player.stopPlayAuto();
    for (const auto& [dTick, dPos] : vArrived)
        if (dTick < dStartTick) {
            EXPECT_EQ(dPos, 1.0) << "arrived " << dStartTick - dTick << " s before the start";
        }
    for (const CFakeMidiCall& c : m_owner.callsOn(0)) {
        if (c.m_dTick < dStartTick - 0.02) {
            EXPECT_EQ(c.m_dRhythmT, 0.5);
        }
        if (c.m_dRhythmT >= 0.6) {
            EXPECT_EQ(c.m_sample, noteState(60));
        }
    }
}

// Stopping silences the voices' channels and drops notices not yet due.
TEST_F(AsyncPlayerTest, StopPlayAutoSilencesAndDropsPendingNotices)
{
    ASSERT_TRUE(m_player.startPlayer());
    CMidiSampleMap voice, metronome;
    CMidiSample s = noteState(67, 90);
    s.m_nProgram = 40;
    s.m_nPan = 20;
    voice.addSample(0.0, s);
    metronome.addSample(0.0, noteState(37, 100));
    m_owner.setDecorVolume(110);
    const double dStart = getTickSecs();
    startAuto(0.0, 1.0, 0.0, -1.0, {3, 9}, {&voice, &metronome}, dStart, 0.4);
    ASSERT_TRUE(waitUntil([this] {
        return contains(m_rec.peek(), {0x93, 67, 90}) && contains(m_rec.peek(), {0x99, 37, 100});
    }));
    m_rec.take();
    // Stopped before any notice was due (0.4 s), none ever comes. (A loaded
    // machine may get here later: the notices due by then may still be on
    // their way.)
    m_player.stopPlayAuto();
    const bool bEarly = getTickSecs() - dStart < 0.4;
    ASSERT_TRUE(waitUntil([this] { return m_rec.peek().size() >= 4; }));
    pump(700); // room for a wrong notice or message
    if (bEarly) {
        EXPECT_TRUE(m_vPos.empty());
    }
    EXPECT_EQ(m_nFinished, 0);

    for (int nChannel : {3, 9}) {
        const std::vector<CFakeMidiCall> calls = m_owner.callsOn(nChannel);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().m_sample, CMidiSample()) << nChannel;
        EXPECT_EQ(calls.back().m_dRhythmT, -1.0);
    }
    const Msgs vStop = m_rec.take();
    EXPECT_EQ(vStop, (Msgs{{0x83, 67, 0}, {0xB3, 10, 64}, {0xC3, 0}, {0x89, 37, 0}}));
}

TEST_F(AsyncPlayerTest, EndOfTheVoicesIsNotifiedOnce)
{
    ASSERT_TRUE(m_player.startPlayer());
    CMidiSampleMap shortVoice, longVoice;
    shortVoice.addSample(0.25, noteState(60)); // ends at 0.5 s
    longVoice.addSample(0.45, noteState(64));  // ends at 0.9 s
    const double dStart = getTickSecs();
    startAuto(0.5, 1.0, 0.0, -1.0, {0, 1}, {&shortVoice, &longVoice}, dStart);
    pump(250);
    if (getTickSecs() - dStart < 0.4) {
        EXPECT_EQ(m_nFinished, 0); // the long voice ends 0.4 s after the start
    }
    ASSERT_TRUE(waitUntil([this] { return m_nFinished > 0; }));
    const size_t nPos = m_vPos.size();
    // Positions go on after the end.
    ASSERT_TRUE(waitUntil([&] { return m_vPos.size() > nPos; }));
    pump(200);
    EXPECT_EQ(m_nFinished, 1);
    m_player.stopPlayAuto();
    EXPECT_EQ(m_owner.callsOn(1).back().m_sample, CMidiSample());
}

// A new device name, a close request and a restart each open the output anew
// and send the complete channel states.
TEST_F(AsyncPlayerTest, ReopeningResendsTheCompleteStates)
{
    ASSERT_TRUE(m_player.startPlayer());
    m_player.insertSample(5, noteState(72), 0.0, 0, -1.0);
    // The owner hears of a state before it is sent: wait for the message itself.
    ASSERT_TRUE(waitUntil([this] { return m_owner.calls().size() == 1 && contains(m_rec.peek(), {0x95, 72, 80}); }));
    m_rec.take();

    m_player.setDeviceName("Another Port");
    ASSERT_TRUE(waitUntil([this] { return m_rec.peek().size() >= START_MSGS + 1; }));
    pump(30);
    Msgs v = m_rec.take();
    EXPECT_EQ(v.size(), START_MSGS + 1);
    EXPECT_TRUE(contains(v, {0x95, 72, 80}));

    m_player.close();
    pump(60);
    EXPECT_TRUE(m_rec.take().empty()); // closed, nothing due
    m_player.insertSample(5, noteState(74), 0.0, 0, -1.0);
    ASSERT_TRUE(waitUntil([this] { return m_owner.calls().size() == 2 && contains(m_rec.peek(), {0x95, 74, 80}); }));
    pump(30);
    v = m_rec.take();
    ASSERT_EQ(v.size(), START_MSGS + 1 + 2);
    EXPECT_EQ(v[START_MSGS + 1], (MidiMsg{0x85, 72, 0}));
    EXPECT_EQ(v[START_MSGS + 2], (MidiMsg{0x95, 74, 80}));

    // A restart begins again from the default states.
    ASSERT_TRUE(m_player.startPlayer());
    v = m_rec.take();
    EXPECT_EQ(v.size(), START_MSGS);
    EXPECT_FALSE(contains(v, {0x95, 74, 80}));
}

// A thread that wakes late (a stall of the machine longer than a note) still
// plays every state that play passed meanwhile, each at the time it was due
// (once that time is reached), in order: no note is lost. The program clock
// stands still between jumps, so each jump is one late cycle.
TEST_F(AsyncPlayerTest, LateCycleStillPlaysThePassedNotesWhenTheyWereDue)
{
    CFakeClock clock(100.0);
    ASSERT_TRUE(m_player.startPlayer());
    CMidiSampleMap map;
    map.addSample(0.5, noteState(60));  // 1.00 s
    map.addSample(0.51, CMidiSample()); // 1.02 s
    map.addSample(0.75, noteState(62)); // 1.50 s
    map.addSample(0.76, CMidiSample()); // 1.52 s
    m_rec.take();
    // States go out 0.3 s late.
    m_player.startPlayAuto(0.0, 1.0, 0.0, -1.0, &m_tempo, {0}, std::vector<const CMidiSampleMap*>{&map}, 100.0, 0.3,
                           0.0, 0, 0.01);
    ASSERT_TRUE(waitUntil([this] { return !m_vPos.empty(); }));
    pump(30);
    EXPECT_TRUE(m_rec.take().empty()); // all silent so far

    // One late cycle at 101.4 s: the first note (1.00-1.02 s) is passed and
    // due since 101.30 s; the second (1.50 s) is not passed yet.
    clock.set(101.4);
    ASSERT_TRUE(waitUntil([this] { return m_rec.peek().size() >= 2; }));
    pump(30);
    EXPECT_EQ(m_rec.take(), (Msgs{{0x90, 60, 80}, {0x80, 60, 0}}));

    // A stall over the second note: both its states are passed and held back
    // until they are due (1.50 + 0.3 s and 1.52 + 0.3 s).
    clock.set(101.7);
    pump(60);
    EXPECT_TRUE(m_rec.take().empty());
    clock.set(101.81);
    ASSERT_TRUE(waitUntil([this] { return !m_rec.peek().empty(); }));
    pump(30);
    EXPECT_EQ(m_rec.take(), (Msgs{{0x90, 62, 80}}));
    clock.set(101.83);
    ASSERT_TRUE(waitUntil([this] { return !m_rec.peek().empty(); }));
    pump(30);
    EXPECT_EQ(m_rec.take(), (Msgs{{0x80, 62, 0}}));

    // Each passed state is handed over with its own rhythm time, all in order.
    std::vector<double> vRhythmT;
    for (const CFakeMidiCall& c : m_owner.callsOn(0))
        vRhythmT.push_back(c.m_dRhythmT);
    EXPECT_TRUE(std::is_sorted(vRhythmT.begin(), vRhythmT.end()));
    for (double d : {0.5, 0.51, 0.75, 0.76})
        EXPECT_EQ(std::count(vRhythmT.begin(), vRhythmT.end(), d), 1) << d;
    m_player.stopPlayAuto();
    m_player.stopPlayer();
}

// The same when the late cycle wraps round a loop: the notes at the loop's
// end and at its start both sound, the ones before the wrap first.
TEST_F(AsyncPlayerTest, LateCycleAcrossTheLoopEndPlaysBothSides)
{
    CFakeClock clock(100.0);
    ASSERT_TRUE(m_player.startPlayer());
    CMidiSampleMap map;
    map.addSample(0.1, noteState(60));  // 0.20 s
    map.addSample(0.11, CMidiSample()); // 0.22 s
    map.addSample(0.9, noteState(67));  // 1.80 s
    map.addSample(0.91, CMidiSample()); // 1.82 s
    map.addSample(1.5, noteState(72));  // 3.00 s, outside the loop
    m_rec.take();
    // The loop [0, 2) s, from 1.5 s on.
    startAuto(1.5, 1.0, 0.0, 2.0, {0}, {&map}, 100.0);
    ASSERT_TRUE(waitUntil([this] { return !m_owner.calls().empty(); }));
    pump(30);
    m_rec.take();
    clock.set(100.9); // 2.4 s, folded to 0.4 s
    ASSERT_TRUE(waitUntil([this] { return m_rec.peek().size() >= 4; }));
    pump(30);
    EXPECT_EQ(m_rec.take(), (Msgs{{0x90, 67, 80}, {0x80, 67, 0}, {0x90, 60, 80}, {0x80, 60, 0}}));
    m_player.stopPlayAuto();
    m_player.stopPlayer();
}

TEST(AsyncPlayer, WithoutDeviceTheThreadRunsAndDropsStates)
{
    CFakeMidiOwner owner;
    CAsyncMidiSamplePlayer player;
    player.setModificationCallback(&owner, &CFakeMidiOwner::callback);
    CMidiSampleMap map;
    CTempoMap tempo;
    // Not running: everything is ignored.
    player.insertSample(0, noteState(60), 0.0, 0, -1.0);
    player.startPlayAuto(0.0, 1.0, 0.0, -1.0, &tempo, {0}, std::vector<const CMidiSampleMap*>{&map}, getTickSecs(), 0.0,
                         0.0, 0, 0.01);
    player.stopPlayAuto();
    player.close();

    player.setDeviceName("Vanished Synth:Port 1 24:0");
    EXPECT_FALSE(player.startPlayer());
    EXPECT_TRUE(player.isRunning());
    EXPECT_EQ(player.getLastError(), "Fehler beim Öffnen von Midi-Ausgabegerät "
                                     "'Vanished Synth:Port 1 24:0': Gerät nicht vorhanden.");
    player.insertSample(0, noteState(60), 0.0, 0, -1.0);
    player.startPlayAuto(0.0, 1.0, 0.0, -1.0, &tempo, {0}, std::vector<const CMidiSampleMap*>{&map}, getTickSecs(), 0.0,
                         0.0, 0, 0.01);
    pump(100);
    player.stopPlayAuto();
    EXPECT_TRUE(owner.calls().empty());
    // How soon it stops is a figure of bench_midiplayer.
    player.stopPlayer();
    EXPECT_FALSE(player.isRunning());
}

TEST(AsyncPlayerDeath, BadAutoPlayParametersAreFatal)
{
    CAsyncMidiSamplePlayer player;
    CTempoMap tempo;
    CMidiSampleMap map;
    const std::vector<const CMidiSampleMap*> maps = {&map};
    EXPECT_EXIT(player.startPlayAuto(0, 0.0, 0, -1, &tempo, {0}, maps, 0, 0, 0, 0, 0.01), ::testing::ExitedWithCode(1),
                "startPlayAuto - Invalid tempo factor");
    EXPECT_EXIT(player.startPlayAuto(0, 1.0, 0, -1, &tempo, {0, 1}, maps, 0, 0, 0, 0, 0.01),
                ::testing::ExitedWithCode(1), "startPlayAuto - Invalid vector sizes");
    EXPECT_EXIT(player.startPlayAuto(0, 1.0, 0, -1, &tempo, {}, std::vector<const CMidiSampleMap*>(), 0, 0, 0, 0, 0.01),
                ::testing::ExitedWithCode(1), "startPlayAuto - Invalid vector sizes");
}

} // namespace
