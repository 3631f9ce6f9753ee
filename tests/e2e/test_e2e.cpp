// The whole program, used as a singer would: the first start, then a
// two-voice MIDI file imported through the file menu and its dialogs, the
// upper voice chosen in the voice dialog, and a take sung in tune, with some
// tones detuned, or an octave lower; the program rates the take.

#include "E2eChild.h"
#include "E2eDialogs.h"
#include "E2eParent.h"
#include "E2eTake.h"

#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"

#include <QComboBox>

using namespace e2e;

namespace {

// ---------------------------------------------------------------- child

const QString TWO_VOICES = QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-2-tracks-type-1.mid");

// The voice whose sounding notes lie highest on average.
int upperVoice(const CSongDoc& doc)
{
    int nBest = -1;
    double dBest = -1.0;
    for (size_t v = 0; v < doc.m_vVoiceMaps.size(); ++v) {
        const CMidiSampleMap& map = doc.m_vVoiceMaps[v];
        double dSum = 0.0;
        int n = 0;
        for (int i = 0; i < map.getNumEntries(); ++i)
            for (const CMidiSampleNote& nt : map.getEntrySample(i).m_notes)
                if (nt.m_nVel > 0) {
                    dSum += nt.m_nKey;
                    ++n;
                }
        if (n > 0 && dSum / n > dBest) {
            dBest = dSum / n;
            nBest = int(v);
        }
    }
    return nBest;
}

// Extras -> voice choice: picks voice nVoice in the dialog's list and
// presses Ok.
void chooseVoiceThroughMenu(int nVoice)
{
    CDialogScript script;
    QStringList names;
    script.then([nVoice, &names](QWidget* w) {
        QComboBox* pCb = w->findChild<QComboBox*>("cbVoice");
        if (pCb) {
            for (int i = 0; i < pCb->count(); ++i)
                names << pCb->itemText(i);
            pCb->setFocus();
            // As the keyboard does: from the first entry down to the wanted one.
            QTest::keyClick(pCb, Qt::Key_Home);
            for (int i = 0; i < nVoice; ++i)
                QTest::keyClick(pCb, Qt::Key_Down);
        }
        pressOk()(w);
    });
    check(triggerMenu(window(), "Extras", "Stimme wählen..."), "the voice command is in the extras menu");
    check(script.finished(), "the voice dialog is answered: " + script.report());
    note("voices offered: " + names.join(", "));
}

// The file menu's import with its hints, file dialog and parameter dialog
// (defaults), then the upper voice through the voice dialog; one take.
void importSingGrade()
{
    checkFirstStart();
    CSongDoc& doc = *g_pKernel->getDoc();
    {
        CDialogScript script;
        script.then(pressOk()).then(chooseFile(TWO_VOICES)).then(pressOk()).then(pressOk());
        check(triggerMenu(window(), "Datei", "Übevorlage importieren..."), "the import command is in the file menu");
        check(script.finished(), "the import's hint, file dialog, parameters and success hint are answered: " +
                                     script.report());
    }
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
    const CChildRun r = run(GetParam());
    expectPassed(r);
    // The set-up of the first start's wizard is stored when the program ends.
    EXPECT_TRUE(r.m_bConfigStored) << "\"kernel/config\" is not in the settings store";
}

INSTANTIATE_TEST_SUITE_P(Takes, EndToEnd, ::testing::Values("intune", "detuned", "octave"));

} // namespace
