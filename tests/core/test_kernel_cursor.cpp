// Cursors, area, volumes and keyboards: limits, and signals only on change.

#include "ConfigSound.h"
#include "KernelTestTools.h"
#include "SongDoc.h"

#include <QSignalSpy>

// Moves the kernel's cursor, area, volumes and keyboard keys and compares the stored state with
// the signals that went out. QSignalSpy counts the signals, while the sound object of the fixture
// logs the calls it gets and can refuse a state. Limits come from the document's duration.
// Playing, recording and the practice mode change what the same call may do, so several tests
// switch the state halfway.
TEST_F(KernelTest, PlayCursorIsLimitedAndRepeatsEmitNothing)
{
    QSignalSpy spy(&k(), &CKernel::si_playCursorUpdate);
    const double dDur = doc().m_dDocDur[doc().m_nPractMode];
    k().setPlayCursor(-3.0);
    EXPECT_EQ(k().getPlayCursor(), 0.0);
    EXPECT_EQ(spy.count(), 0); // 0 was the cursor already
    k().setPlayCursor(dDur + 50.0);
    EXPECT_EQ(k().getPlayCursor(), dDur);
    // Both targets are cut to dDur, so the second call finds the cursor already there and neither
    // emits nor calls the sound.
    k().setPlayCursor(dDur + 60.0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toDouble(), dDur);
    EXPECT_EQ(m_pSound->m_calls.count("adaptSoundToPlayCursor"), 1);
}

TEST_F(KernelTest, PlayCursorStaysInTheLoopOnlyWhilePlaying)
{
    doc().setDocDuration(0, 60.0);
    k().setArea(10.0, 20.0);
    CSoundSettings s = doc().m_soundSett;
    doc().m_soundSett.m_bLoop = true;
    ASSERT_TRUE(k().setSoundState(CKernel::SOUND_PLAY));
    // The area ends at 20, so 25 is pulled back to it while loop and playing are both on. Without
    // the loop only the duration of 60 limits.
    k().setPlayCursor(25.0);
    EXPECT_EQ(k().getPlayCursor(), 20.0);
    doc().m_soundSett.m_bLoop = false;
    k().setPlayCursor(25.0);
    EXPECT_EQ(k().getPlayCursor(), 25.0);
}

TEST_F(KernelTest, AreaIsLimitedAndAlwaysAnnounced)
{
    doc().setDocDuration(0, 60.0);
    QSignalSpy spyMod(&k(), &CKernel::si_docModified);
    QSignalSpy spyArea(&k(), &CKernel::si_areaUpdate);
    // Equal start and end mean no area, yet the signal still goes out.
    k().setArea(5.0, 5.0);
    EXPECT_FALSE(k().areaExists());
    ASSERT_EQ(spyArea.count(), 1);
    EXPECT_EQ(spyArea[0][0].toDouble(), 5.0);
    EXPECT_EQ(spyArea[0][1].toDouble(), 5.0);
    k().setArea(-2.0, 1000.0);
    EXPECT_TRUE(k().areaExists());
    EXPECT_EQ(spyArea[1][0].toDouble(), 0.0);
    EXPECT_EQ(spyArea[1][1].toDouble(), 60.0);
    EXPECT_EQ(spyMod.count(), 2);

    // Recording locks the area: the call changes nothing and sends nothing.
    ASSERT_TRUE(k().setSoundState(CKernel::SOUND_RECORD));
    k().setArea(1.0, 2.0);
    EXPECT_EQ(spyArea.count(), 2);
    EXPECT_EQ(doc().m_dAreaStart[0], 0.0);
}

TEST_F(KernelTest, VolumesAndThresholdEmitOnlyOnChange)
{
    QSignalSpy spy(&k(), &CKernel::si_configSoundUpdate);
    k().setWaveOutVol(k().getConfigSound()->m_nWaveOutVol);
    k().setMidiOutVol(k().getConfigSound()->m_nMidiOutVol);
    k().setWaveInThreshold(k().getConfigSound()->m_dWaveInThreshold);
    EXPECT_EQ(spy.count(), 0);
    k().setWaveOutVol(50);
    k().setMidiOutVol(40);
    k().setWaveInThreshold(0.5);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(k().getConfigSound()->m_nWaveOutVol, 50);
    // 0.177 is about 0.5 to the power 2.5 and 0.354 about 0.5 to the power 1.5, so the wave curve
    // falls faster.
    EXPECT_NEAR(CKernel::waveVolPercentToF(50), 0.177, 0.001);
    EXPECT_NEAR(CKernel::midiVolPercentToF(50), 0.354, 0.001);
    EXPECT_EQ(CKernel::waveVolPercentToF(100), 1.0);
    // The sound side's curve: a stray negative percent is silence, not NaN.
    EXPECT_EQ(CKernel::waveVolPercentToF(-5), 0.0);
    EXPECT_EQ(CKernel::midiVolPercentToF(-5), 0.0);
    EXPECT_EQ(CKernel::getDefInstrInd(0), 0);
    EXPECT_EQ(CKernel::getDefInstrInd(73), 1);
    // -1 marks a number that has no index.
    EXPECT_EQ(CKernel::getDefInstrInd(1), -1);
}

TEST_F(KernelTest, KeyboardMarksInFreePractice)
{
    QSignalSpy spy(&k(), &CKernel::si_clavMarkPitchUpdate);
    k().clavKeyPressed(0, 60);
    k().clavKeyPressed(0, 64);
    EXPECT_EQ(doc().m_vClavMarkPitches, (std::vector<int>{60, 64}));
    k().clavKeyReleased(0, 60);
    k().clavKeyReleased(0, 64);
    EXPECT_EQ(doc().m_vClavMarkPitches, (std::vector<int>{60, 64})); // the last chord stays marked
    // With all keys up, pressing a key that is still marked clears the marks.
    k().clavKeyPressed(0, 60);
    EXPECT_TRUE(doc().m_vClavMarkPitches.empty());
    k().clavKeyReleased(0, 60);
    k().clavKeyPressed(0, 62);
    EXPECT_EQ(doc().m_vClavMarkPitches, (std::vector<int>{62}));
    // The four are the presses of 60, 64, 60 and 62; releases emit nothing.
    EXPECT_EQ(spy.count(), 4);

    doc().m_nPractMode = 1;
    k().clavKeyReleased(0, 62);
    k().clavKeyPressed(0, 65);
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(doc().m_vClavMarkPitches, (std::vector<int>{62}));
}

TEST_F(KernelTest, FailedSoundStateKeepsTheLayersText)
{
    m_pSound->m_failState = CKernel::SOUND_RECORD;
    EXPECT_FALSE(k().setSoundState(CKernel::SOUND_RECORD));
    EXPECT_EQ(k().getLastError(), "no device");
    EXPECT_EQ(k().getSoundState(), CKernel::SOUND_OFF);
}
