// Realistic states of the sound controls, written as PNGs for a look by eye
// when screenshots are on (scripts/screenshots.sh): the tool bar, its
// recognition and tempo pop-ups, the sound panel of a three-voice template,
// and the dialogs they open.
#include "FakePanelHub.h"
#include "GuiTest.h"
#include "LevelWidget.h"
#include "MidiInstrDlg.h"
#include "MidiMetrDlg.h"
#include "ModalDriver.h"
#include "PanelTestKernel.h"
#include "ProfileAddDlg.h"
#include "RecogPitchAreaDlg.h"
#include "RecogSettManager.h"
#include "RecogSettWidget.h"
#include "SoundBar.h"
#include "SoundWidget.h"

#include "SmallWidgets.h"
#include "VolumeSlider.h"
#include <QCheckBox>
#include <QLayout>
#include <QMainWindow>
#include <QTreeWidget>
#include <QWidgetAction>
#include <gtest/gtest.h>

TEST(Screenshots, SoundBar)
{
    CTestSettings store;
    CRecogSettManager manager;
    CRecogSettings s;
    manager.getProfile(0, s);
    manager.addProfile("Mein Sopran", s);
    CFakePanelHub hub;
    QMainWindow win;
    auto* pBar = new SoundBar(&manager, &hub);
    win.addToolBar(Qt::BottomToolBarArea, pBar);
    win.setCentralWidget(new QWidget);
    pBar->setRecogSettings(s, true);
    pBar->setWaveInThr(0.2);
    pBar->setWaveInLevel(0.45);
    pBar->setWaveOutVol(100);
    pBar->setMidiOutVol(140);
    pBar->setTempo(0.8);
    pBar->setRecTempo(1.0);
    pBar->setSoundState(CKernel::SOUND_PLAY);
    const QImage img = renderWidget(&win, QSize(1150, 120));
    saveScreenshot(img, "sound_bar_playing");
    pBar->setSoundState(CKernel::SOUND_RECORD);
    saveScreenshot(renderWidget(&win, QSize(1150, 120)), "sound_bar_recording");

    // The pop-ups' contents as they appear in their menus.
    QWidget* pTempo = pBar->m_pWaTempo->defaultWidget();
    pBar->setSoundState(CKernel::SOUND_OFF);
    saveScreenshot(renderWidget(pTempo, pTempo->sizeHint()), "sound_bar_tempo_popup");
    RecogSettWidget* pRecog = pBar->m_pRecogSett;
    saveScreenshot(renderWidget(pRecog, pRecog->sizeHint()), "sound_bar_recog_popup");
    EXPECT_GT(img.width(), 0);
}

TEST(Screenshots, SoundPanelThreeVoices)
{
    CPanelTestKernel kernel;
    kernel.setTemplate({"Sopran", "Alt", "Klavier"}, {52, 53, 0}, {1, 1, 3}, 0);
    CSoundSettings& s = kernel.doc().m_soundSett;
    s.m_vAccVoiceVol = {100, 80, 120};
    s.m_vAccVoiceOn = {1, 1, 0};
    s.m_vAccVoiceInstrOwn = {0, 1, 0};
    s.m_vAccVoiceInstr = {0, 73, 0};
    s.m_bSpecInstrOwn = true;
    s.m_nSpecInstr = 73;
    for (bool& b : kernel.doc().m_guiValues.m_bSoundExpanded)
        b = true;
    CFakePanelHub hub;
    SoundWidget w(&hub);
    // The 14 hidden voice rows take no room, already before the first show.
    EXPECT_LT(w.m_pWiAccContent->sizeHint().height(), 4 * w.m_pChkAccVoice[1]->sizeHint().height());
    saveScreenshot(renderWidget(&w, QSize(300, w.sizeHint().height())), "sound_panel_three_voices");
    kernel.doc().m_nPractMode = CSongDoc::MODE_FREE;
    w.on_update();
    saveScreenshot(renderWidget(&w, QSize(300, 120)), "sound_panel_free");
}

TEST(Screenshots, SoundDialogs)
{
    QString sName = "Mein Sopran";
    ProfileAddDlg add(nullptr, &sName, "x");
    saveScreenshot(renderWidget(&add, add.sizeHint()), "profile_add_dlg");
    int nLow = 48, nHigh = 84;
    RecogPitchAreaDlg range(nullptr, &nLow, &nHigh);
    saveScreenshot(renderWidget(&range, range.sizeHint()), "recog_pitch_area_dlg");
    // The MIDI dialogs as they run (exec sets their controls), with a
    // program and a metronome row that is not the default.
    MidiInstrDlg instr;
    instr.setInstr(73);
    CModalDriver drvInstr([](QWidget* w) {
        auto* pTree = w->findChild<QTreeWidget*>("treeInstr");
        pTree->topLevelItem(9)->setExpanded(true);
        saveScreenshot(renderWidget(w), "midi_instr_dlg");
        static_cast<QDialog*>(w)->reject();
    });
    instr.exec();
    MidiMetrDlg metr;
    CMidiMetrConfig conf;
    conf.m_nKey[1][1] = 42;
    conf.m_nVel[1][1] = 50;
    metr.setConfig(conf);
    CModalDriver drvMetr([](QWidget* w) {
        saveScreenshot(renderWidget(w), "midi_metr_dlg");
        static_cast<QDialog*>(w)->reject();
    });
    metr.exec();
    EXPECT_TRUE(drvInstr.handled() && drvMetr.handled());
}
