// The boxes of the instrument and metronome dialogs in the English program:
// a MIDI output that cannot be opened is told in English, box title and
// the output's reason alike, and the dialog then opens without sound.
#include "EnglishCatalogues.h"
#include "MidiInstrDlg.h"
#include "MidiMetrDlg.h"
#include "MidiOut.h"
#include "ModalDriver.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

TEST(EnglishSoundBoxes, MidiOutputThatCannotOpenIsToldInEnglish)
{
    CEnglishCatalogues english(QStringLiteral(SORVANTA_MODULE_DIR "/translations"));
    ASSERT_TRUE(english.loaded());
    CModalDriver::takeSeenTexts();
    struct Case
    {
        const char* szDialog;
        std::function<void(CMidiOut*)> run;
    };
    const Case cases[] = {
        {"instrument",
         [](CMidiOut* pOut) {
             MidiInstrDlg dlg;
             dlg.setMidiOut(pOut, 0);
             dlg.exec();
         }},
        {"metronome",
         [](CMidiOut* pOut) {
             MidiMetrDlg dlg;
             dlg.setMidiOut(pOut, 9);
             dlg.exec();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szDialog);
        CMidiOut out;
        out.setDeviceName(QStringLiteral("Gone Keyboard:Gone Keyboard MIDI 1 20:0"));
        // The box comes first, from exec, before the dialog's own loop;
        // the dialog is closed once it opens.
        std::unique_ptr<CModalDriver> pDlgDrv;
        CModalDriver box([&](QWidget* w) {
            CModalDriver::clickButton(QMessageBox::Ok)(w);
            pDlgDrv.reset(new CModalDriver(CModalDriver::dismiss()));
        });
        c.run(&out);
        ASSERT_TRUE(box.handled());
        ASSERT_TRUE(pDlgDrv && pDlgDrv->handled());
        EXPECT_EQ("Error opening the MIDI output device", box.windowTitle().toStdString());
        EXPECT_TRUE(box.text().contains("Gone Keyboard")) << qPrintable(box.text());
    }
    const QStringList faults = english.faults(CModalDriver::takeSeenTexts());
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join('\n'));
}
