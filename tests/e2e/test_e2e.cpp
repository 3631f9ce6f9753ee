// The whole program, used as a singer would: the first start, then a
// two-voice MIDI file imported through the file menu and its dialogs, the
// upper voice chosen in the voice dialog, and a take sung in tune, with some
// tones detuned, or an octave lower; the program rates the take. The
// detuned take once more with the window's thread held up as the recording
// starts, as a loaded machine holds it (0.4 s seen under the sanitizers):
// the singer, who learns of the start only after that, still sings in time
// with the accompaniment, and the take is rated as sung.

#include "E2eChild.h"
#include "E2eCommands.h"
#include "E2eParent.h"
#include "E2eTake.h"

#include "Kernel.h"
#include "SongDoc.h"

#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>

using namespace e2e;

namespace {

// ---------------------------------------------------------------- child

const QString TWO_VOICES = QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-2-tracks-type-1.mid");
// Well beyond the hold-ups seen, well within the count-in before the first tone.
const int HOLD_MS = 1000;

// The file menu's import with its hints, file dialog and parameter dialog
// (defaults), then the upper voice through the voice dialog; one take.
void importSingGrade()
{
    checkFirstStart();
    CSongDoc& doc = *g_pKernel->getDoc();
    importThroughMenu(TWO_VOICES);
    check(doc.m_nPractMode == 1 && !doc.m_vSpTonePitch.empty() && doc.m_vVoiceNames.size() == 2,
          "the two-voice MIDI file is the template");
    if (doc.m_vSpTonePitch.empty())
        return;
    const int nUpper = upperVoice(doc);
    note(QString("practised voice %1 of %2 after the import; the upper voice is %3")
             .arg(doc.m_nPractVoice)
             .arg(doc.m_vVoiceNames.size())
             .arg(nUpper));
    chooseVoiceThroughMenu(nUpper);
    check(doc.m_nPractVoice == nUpper, QString("the upper voice %1 is practised").arg(nUpper));
    note(QString("template of %1 tones").arg(doc.m_vSpTonePitch.size()));
    const QString sName = scenarioName();
    const bool bHeld = sName == "held";
    const QString sKind = bHeld ? QStringLiteral("detuned") : sName;
    // The speakers, recorded from their monitor while the take is sung.
    const QString sRaw = workDir() + "/speakers.raw";
    QProcess parec;
    parec.setStandardOutputFile(sRaw);
    parec.start("parec", {"--device=sv_null.monitor", "--format=s16le", QString("--rate=%1").arg(RATE), "--channels=1",
                          "--latency-msec=20"});
    check(parec.waitForStarted(5000), "parec records the speakers");
    const CTakeCheck take = recordTake(sKind, bHeld ? HOLD_MS : 0);
    parec.terminate();
    parec.waitForFinished(3000);
    screenshot("record_" + sName);

    // The accompaniment sounds from the speakers during the take: the
    // loudest half second of the monitor is well above silence.
    QFile file(sRaw);
    const QByteArray raw = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const qint16* p = reinterpret_cast<const qint16*>(raw.constData());
    const int n = raw.size() / 2, nWin = RATE / 2;
    double dLoudest = 0.0;
    for (int i0 = 0; i0 + nWin <= n; i0 += nWin / 2) {
        double d = 0.0;
        for (int i = i0; i < i0 + nWin; ++i)
            d += double(p[i]) * p[i];
        dLoudest = std::max(dLoudest, std::sqrt(d / nWin));
    }
    note(QString("the speakers gave %1 s of sound, loudest half second at RMS %2")
             .arg(n / double(RATE), 0, 'f', 1)
             .arg(dLoudest, 0, 'f', 0));
    check(!take.m_bRecorded || dLoudest > 300.0, "the accompaniment sounds from the speakers during the take");
}

const bool s_bIntune = addScenario("intune", importSingGrade);
const bool s_bDetuned = addScenario("detuned", importSingGrade);
const bool s_bOctave = addScenario("octave", importSingGrade);
const bool s_bHeld = addScenario("held", importSingGrade);

// ---------------------------------------------------------------- parent

class EndToEnd : public CE2eTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(EndToEnd, ImportSingGrade)
{
    const CChildRun r = run(GetParam());
    expectPassed(r);
    // The set-up of the first start's wizard is stored when the program ends.
    EXPECT_TRUE(r.m_bConfigStored) << "\"kernel/config\" is not in the settings store";
}

INSTANTIATE_TEST_SUITE_P(Takes, EndToEnd, ::testing::Values("intune", "detuned", "octave", "held"));

} // namespace
