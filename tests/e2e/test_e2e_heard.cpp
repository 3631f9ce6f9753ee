// A take as a singer makes it after the first start, without calibrating:
// the voice starts when the first note of the accompaniment comes out of the
// speakers. The curve has to land on the target tones, so that a take in
// tune is rated in tune. How far a take lands depends on how fast the
// machine answers the singer's ear, so the case is not part of the suite:
// scripts/measure-latency.sh runs it with the figures of the heard takes.

#include "E2eChild.h"
#include "E2eCommands.h"
#include "E2eEar.h"
#include "E2eParent.h"
#include "E2eTake.h"

#include "ConfigSound.h"
#include "Kernel.h"
#include "SongDoc.h"

#include <cmath>

using namespace e2e;

namespace {

const QString TWO_VOICES = QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-2-tracks-type-1.mid");

// Takes land within 50 ms of their tones (most within 20 ms) on a machine
// with a load of 50 on 8 processors; an input latency 0.1 s too long put them
// 90 to 110 ms ahead, the singer entering on a count-in click 0.4 s.
const double MAX_OFFSET_SECS = 0.075;

void takeOnHeardNote()
{
    checkFirstStart();
    check(!g_pKernel->getConfigSound()->m_bCalibrated, "the set-up is not calibrated");
    CSongDoc& doc = *g_pKernel->getDoc();
    importThroughMenu(TWO_VOICES);
    check(doc.m_nPractMode == 1 && !doc.m_vSpTonePitch.empty(), "the two-voice MIDI file is the template");
    if (doc.m_vSpTonePitch.empty())
        return;
    chooseVoiceThroughMenu(upperVoice(doc));
    CSpeakerEar ear;
    QString sErr;
    check(ear.start(sErr), "the singer's ear hears the speakers " + sErr);
    const CHeardTake take = recordHeardTake(ear);
    ear.stop();
    screenshot("record_heard");
    check(take.m_bRecorded, "the take is recorded");
    check(take.m_nVoiced > take.m_nMelody * 7 / 10 && take.m_nWithin >= take.m_nVoiced * 9 / 10,
          "the curve follows the melody");
    check(std::fabs(take.m_dOffset) <= MAX_OFFSET_SECS,
          QString("the curve lies on the target tones (%1 ms off)").arg(take.m_dOffset * 1000.0, 0, 'f', 0));
}

const bool s_bHeard = addScenario("heard", takeOnHeardNote);

TEST_F(CE2eTest, DISABLED_TakeStartedOnTheFirstHeardNote)
{
    expectPassed(run("heard"));
}

} // namespace
