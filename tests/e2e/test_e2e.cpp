// The whole program, used as a singer would: first start, then a two-voice
// MIDI file imported and sung in tune, with some tones detuned, or an octave
// lower; the program rates the take.

#include "E2eChild.h"
#include "E2eParent.h"
#include "E2eTake.h"

#include "Kernel.h"
#include "SongDoc.h"

using namespace e2e;

namespace {

// ---------------------------------------------------------------- child

// The command line's MIDI file is open as a template; record one take.
void importSingGrade()
{
    checkFirstStart();
    CSongDoc& doc = *g_pKernel->getDoc();
    check(doc.m_nPractMode == 1 && !doc.m_vSpTonePitch.empty(), "the MIDI file opens as a template");
    if (doc.m_vSpTonePitch.empty()) {
        if (activeMessageBox())
            note("message: " + answerMessageBox(QMessageBox::Ok, 100));
        return;
    }
    note(QString("template of %1 tones").arg(doc.m_vSpTonePitch.size()));
    const QString sKind = scenarioName();
    recordTake(sKind);
    screenshot("record_" + sKind);
}

const bool s_bIntune = addScenario("intune", importSingGrade);
const bool s_bDetuned = addScenario("detuned", importSingGrade);
const bool s_bOctave = addScenario("octave", importSingGrade);

// ---------------------------------------------------------------- parent

class EndToEnd : public CE2eTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(EndToEnd, ImportSingGrade)
{
    const CChildRun r = run(GetParam(), {QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-2-tracks-type-1.mid")});
    expectPassed(r);
    // The set-up of the first start's wizard is stored when the program ends.
    EXPECT_TRUE(r.m_bConfigStored) << "\"kernel/config\" is not in the settings store";
}

INSTANTIATE_TEST_SUITE_P(Takes, EndToEnd, ::testing::Values("intune", "detuned", "octave"));

} // namespace
