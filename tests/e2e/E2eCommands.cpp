/*
 * Drives the import, voice and quit commands and finds the voice that lies highest. The three
 * commands each set up a CDialogScript before triggerMenu clicks the entry, since the dialogs open
 * inside that click and the script's timer has to answer them there. Afterwards the script's tally
 * goes to check, and the return value adds what the document or window shows.
 */
#include "E2eCommands.h"
#include "HangLimit.h"

#include "E2eChild.h"
#include "E2eDialogs.h"

#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"

#include <QComboBox>

namespace e2e {

bool importThroughMenu(const QString& sFile)
{
    CSongDoc& doc = *g_pKernel->getDoc();
    CDialogScript script;
    script.then(pressOk()).then(chooseFile(sFile)).then(pressOk()).then(pressOk());
    const bool bMenu = triggerMenu(window(), "Datei", "Übevorlage importieren...");
    check(bMenu, "the import command is in the file menu");
    check(script.finished(),
          "the import's hint, file dialog, parameters and success hint are answered: " + script.report());
    // The document's state goes into the result alone and not into check, so a caller has to look
    // at the return value to notice that no template was loaded.
    return bMenu && script.finished() && doc.m_nPractMode == 1 && !doc.m_vSpTonePitch.empty();
}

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
        // The strict comparison keeps the lower index on a tie, and n > 0 keeps a voice without
        // notes out of the division. Keys 60 and 64 average 62, so a voice with the single key 67
        // wins over them.
        if (n > 0 && dSum / n > dBest) {
            dBest = dSum / n;
            nBest = int(v);
        }
    }
    return nBest;
}

bool chooseVoiceThroughMenu(int nVoice)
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
            // For nVoice 2, Home selects entry 0 and two Down presses reach entry 2.
            for (int i = 0; i < nVoice; ++i)
                QTest::keyClick(pCb, Qt::Key_Down);
        }
        pressOk()(w);
    });
    const bool bMenu = triggerMenu(window(), "Extras", "Stimme wählen...");
    check(bMenu, "the voice command is in the extras menu");
    check(script.finished(), "the voice dialog is answered: " + script.report());
    note("voices offered: " + names.join(", "));
    return bMenu && script.finished() && g_pKernel->getDoc()->m_nPractVoice == nVoice;
}

bool quitThroughMenu()
{
    CDialogScript script; // no answers: any question is unexpected
    const bool bMenu = triggerMenu(window(), "Datei", "Beenden");
    check(bMenu, "the quit command is in the file menu");
    // A window that is gone counts as closed just like a hidden one, so the null test has to come
    // first.
    const bool bClosed = waitFor([]() { return !window() || !window()->isVisible(); }, HANG_LIMIT_MS);
    check(bClosed && script.unexpected() == 0, "the program closes without asking anything: " + script.report());
    return bMenu && bClosed && script.unexpected() == 0;
}

} // namespace e2e
