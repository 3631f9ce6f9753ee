// The device, volume, input and profile pages and the latency sliders.
#include "WizardFixture.h"

#include "FakeAssistant.h"
#include "GuiTest.h"
#include "HelpService.h"
#include "HelpViewer.h"
#include "Kernel.h"
#include "LevelWidget.h"
#include "ModalDriver.h"
#include "VolumeSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>

namespace {

// Reads one role of each entry in list order, so a test can compare a whole combo box in one
// check. An entry without data for the role gives an empty string.
QStringList items(QComboBox* p, int nRole)
{
    QStringList v;
    for (int i = 0; i < p->count(); ++i)
        v << (nRole == Qt::DisplayRole ? p->itemText(i) : p->itemData(i, nRole).toString());
    return v;
}

} // namespace

// The three device combos are filled from the same case, so one expected list serves them all: the
// default first, then the devices in the system's order, then the configured name if no device
// matches it exactly.
TEST_F(WizardTest, DeviceCombosListTheDefaultTheDevicesAndAMissingConfiguredOne)
{
    struct Case
    {
        const char* szName;
        std::vector<QString> vList;
        QString sConfigured;
        QStringList texts;
        // The expected index is 0 for an empty configured name, otherwise the place of that name
        // in texts, whether the device is present or was only appended as missing.
        int nSelected;
    };
    const QString sDef = "[Standardgerät]";
    const Case cases[] = {
        {"no devices, default", {}, "", {sDef}, 0},
        {"devices, default", {"A", "B"}, "", {sDef, "A", "B"}, 0},
        {"devices, one chosen", {"A", "B"}, "B", {sDef, "A", "B"}, 2},
        {"configured device gone", {"A"}, "Gone", {sDef, "A", "Gone"}, 2},
        {"no devices, configured gone", {}, "Gone", {sDef, "Gone"}, 1},
        {"case matters", {"usb"}, "USB", {sDef, "usb", "USB"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        m_vWaveOut = m_vWaveIn = c.vList;
        m_vMidi = c.vList;
        CSoundWizardConfig cfg = m_pWiz->getConfig();
        cfg.m_sWaveOutDev = cfg.m_sWaveInDev = cfg.m_sMidiOutDev = c.sConfigured;
        // The configuration and the device lists are in place before open(), so this checks how a
        // new dialog is filled, not how an open one is updated.
        m_pWiz->setConfig(cfg);
        open(false, false);
        for (QComboBox* p : {f()->cbWaveOutDev, f()->cbMidiOutDev, f()->cbWaveInDev}) {
            SCOPED_TRACE(p->objectName().toStdString());
            EXPECT_EQ(items(p, Qt::DisplayRole), c.texts);
            QStringList data = c.texts;
            // An entry's user data is the name that goes into the configuration. It equals the
            // shown text except at index 0, where the translated default text stands for an empty
            // name: with A and B the data are "", "A", "B".
            data[0] = "";
            EXPECT_EQ(items(p, Qt::UserRole), data);
            EXPECT_EQ(p->currentIndex(), c.nSelected);
        }
        // The dialog goes before the next case changes the lists and the configuration, so no case
        // sees entries left from the one before.
        m_pDlg.reset();
    }
}

TEST_F(WizardTest, ChoosingADeviceStoresItsNameAndTheDefaultStoresNone)
{
    m_vWaveIn = {"Mic A", "Mic B"};
    open(false, false);
    // Index 0 is the default entry, so index 2 is the second device, "Mic B".
    f()->cbWaveInDev->setCurrentIndex(2);
    EXPECT_EQ(m_pWiz->getConfig().m_sWaveInDev, "Mic B");
    EXPECT_EQ(m_mic.m_sDevice, "Mic B"); // the input restarted on it
    f()->cbMidiOutDev->setCurrentIndex(2);
    EXPECT_EQ(m_pWiz->getConfig().m_sMidiOutDev, "Midi Through:0");
    // Going back to the default has to store an empty name, not the bracketed text that the combo
    // shows.
    f()->cbMidiOutDev->setCurrentIndex(0);
    EXPECT_EQ(m_pWiz->getConfig().m_sMidiOutDev, "");
    EXPECT_EQ(f()->cbMidiOutDev->currentIndex(), 0);
}

// A device plugged in shows up at the next timer tick, but not while an
// action runs.
TEST_F(WizardTest, DeviceListsFollowTheSystemWhenIdle)
{
    SoundWizardDlg* pDlg = open(false);
    m_vWaveOut.push_back("USB Headset");
    // Calling the slot by name runs a tick at once, so the test needs no waiting for the real
    // timer.
    QMetaObject::invokeMethod(pDlg, "_on_timer");
    EXPECT_EQ(f()->cbWaveOutDev->count(), 3);

    goTo(f()->pageMidiOut);
    f()->buMidiOutTest->click();
    ASSERT_GE(m_pWiz->getCurrAction(), 0);
    // The MIDI test counts as a running action, so this device must stay out of the list on the
    // next tick: the count remains 3. The tick after stop() picks it up and gives 4.
    m_vWaveOut.push_back("HDMI");
    QMetaObject::invokeMethod(pDlg, "_on_timer");
    EXPECT_EQ(f()->cbWaveOutDev->count(), 3);
    m_pWiz->stop();
    QMetaObject::invokeMethod(pDlg, "_on_timer");
    EXPECT_EQ(f()->cbWaveOutDev->count(), 4);
}

TEST_F(WizardTest, VolumeSlidersFollowOneValue)
{
    open(false, false);
    // Every slider in this group shows and sets m_nMidiOutVol, and those in the wave group
    // m_nWaveOutVol. Moving one must carry the others of its group along, on whatever page they
    // are.
    VolumeSlider* midi[] = {f()->volMidiOutVol, f()->volMidiOutCalibrVol, f()->volWaveOutCalibrMidi,
                            f()->volWaveInCalibr0Midi, f()->volWaveInCalibr1Midi};
    VolumeSlider* wave[] = {f()->volWaveOutVol, f()->volWaveOutCalibrWave, f()->volWaveInCalibr1Wave};
    for (VolumeSlider* p : midi) {
        EXPECT_EQ(p->maximum(), 200);
        EXPECT_EQ(p->numAreas(), 4);
    }
    // Each move uses a number no earlier move has used, so a slider that fails to follow is
    // noticed. The MIDI sliders get 41 to 45, the wave sliders 46 to 48.
    int nValue = 40;
    for (VolumeSlider* pMoved : midi) {
        SCOPED_TRACE(pMoved->objectName().toStdString());
        pMoved->setValue(++nValue);
        EXPECT_EQ(m_pWiz->getConfig().m_nMidiOutVol, nValue);
        for (VolumeSlider* p : midi)
            EXPECT_EQ(p->value(), nValue) << p->objectName().toStdString();
    }
    // The last MIDI value, 45, is kept to show at the end that moving the wave sliders left the
    // MIDI volume alone.
    const int nMidi = nValue;
    for (VolumeSlider* pMoved : wave) {
        SCOPED_TRACE(pMoved->objectName().toStdString());
        pMoved->setValue(++nValue);
        EXPECT_EQ(m_pWiz->getConfig().m_nWaveOutVol, nValue);
        for (VolumeSlider* p : wave)
            EXPECT_EQ(p->value(), nValue) << p->objectName().toStdString();
    }
    EXPECT_EQ(m_pWiz->getConfig().m_nMidiOutVol, nMidi);
}

TEST_F(WizardTest, AmplificationIsOneValueOnBothInputPages)
{
    open(false, true);
    goTo(f()->pageWaveIn0);
    EXPECT_EQ(f()->slWaveIn0Amplif->minimum(), 5);
    EXPECT_EQ(f()->slWaveIn0Amplif->maximum(), 100);
    EXPECT_FALSE(f()->chkWaveIn0Amplif->isChecked());
    // isHidden() tells whether the slider itself was hidden. isVisible() would also be false for a
    // slider whose page is not the current one, so it could not check both pages at once.
    EXPECT_TRUE(f()->slWaveIn0Amplif->isHidden());
    f()->chkWaveIn0Amplif->click();
    // Ticking the box takes the factor from 1.0 to the slider's minimum of 5, and the box and
    // slider of the other page follow without being touched.
    EXPECT_EQ(m_pWiz->getConfig().m_dWaveInAmplif, 5.0);
    EXPECT_TRUE(f()->chkWaveIn1Amplif->isChecked());
    EXPECT_FALSE(f()->slWaveIn0Amplif->isHidden());
    EXPECT_FALSE(f()->slWaveIn1Amplif->isHidden());
    EXPECT_EQ(f()->slWaveIn1Amplif->value(), 5);
    f()->slWaveIn1Amplif->setValue(40);
    EXPECT_EQ(m_pWiz->getConfig().m_dWaveInAmplif, 40.0);
    EXPECT_EQ(f()->slWaveIn0Amplif->value(), 40);
    f()->chkWaveIn1Amplif->click();
    // Unticking on either page returns the factor to 1.0, which means no amplification, and does
    // not keep the 40 set before.
    EXPECT_EQ(m_pWiz->getConfig().m_dWaveInAmplif, 1.0);
    EXPECT_TRUE(f()->slWaveIn0Amplif->isHidden());
    EXPECT_TRUE(f()->slWaveIn1Amplif->isHidden());
}

TEST_F(WizardTest, LevelAndThreshold)
{
    open(false, false);
    EXPECT_FALSE(f()->levWaveIn0Level->isThresholdVisible());
    EXPECT_DOUBLE_EQ(f()->levWaveIn1Level->threshold(), 0.3);
    // Both meters show the level of the input's first channel.
    QMetaObject::invokeMethod(m_pWiz.get(), "si_waveInLevel", Q_ARG(double, 0.125), Q_ARG(double, 0.0));
    // The meter shows the square root of the level times the square root of 2: 0.125 becomes about
    // 0.177, and its root is about 0.42.
    EXPECT_NEAR(f()->levWaveIn0Level->level(), std::sqrt(0.125 * std::sqrt(2.0)), 1e-9);
    EXPECT_NEAR(f()->levWaveIn1Level->level(), f()->levWaveIn0Level->level(), 1e-12);
    QMetaObject::invokeMethod(m_pWiz.get(), "si_waveInLevel", Q_ARG(double, 5.0), Q_ARG(double, 0.0));
    // By the same formula a level of 5.0 would give about 2.66, so the meter has to stop at its
    // full scale of 1.0.
    EXPECT_EQ(f()->levWaveIn0Level->level(), 1.0);
    // The marker drives the caller's threshold.
    f()->levWaveIn1Level->setThreshold(0.55);
    EXPECT_DOUBLE_EQ(m_dThreshold, 0.55);
}

TEST_F(WizardTest, ProfileListAndChoice)
{
    struct Case
    {
        bool bUserProfile;
        int nCount;
    };
    for (const Case c : {Case{false, 2}, Case{true, 4}}) {
        SCOPED_TRACE(c.nCount);
        // Each case has its own manager, so a profile added in one does not appear in the next.
        CRecogSettManager manager;
        CRecogSettings user;
        manager.getProfile(1, user);
        // The shift makes the user's profile differ from built-in profile 1, so the comparison
        // further down can tell which of them was chosen.
        user.m_nRecogPitchLow += 3;
        if (c.bUserProfile)
            manager.addProfile("Mein Schema", user);
        // The caller's settings equal profile 0 before the dialog is built, which is why it opens
        // with index 0 selected.
        manager.getProfile(0, m_recog);
        SoundWizardDlg dlg(nullptr, m_pWiz.get(), &manager, false, &m_dThreshold, &m_recog, &m_bCalibrate);
        QComboBox* p = dlg.form()->cbRecogSett;
        EXPECT_EQ(p->count(), c.nCount);
        EXPECT_TRUE(p->font().italic());
        EXPECT_EQ(p->currentIndex(), 0);
        if (c.bUserProfile) {
            // The added profile stands at index 3, not 2, since one more entry comes between it
            // and the two built-in ones. That is also why one profile raises the count from 2 to
            // 4.
            EXPECT_EQ(p->itemText(3), "Mein Schema");
            p->setCurrentIndex(3);
            EXPECT_TRUE(m_recog == user);
        }
        p->setCurrentIndex(1);
        CRecogSettings instr;
        manager.getProfile(1, instr);
        EXPECT_TRUE(m_recog == instr);
    }
    // A caller's profile that equals none leaves the list without selection.
    m_recogManager.getProfile(0, m_recog);
    m_recog.m_nRecogPitchLow += 1;
    // The copy shows that merely opening the dialog does not replace settings that match no
    // profile.
    const CRecogSettings odd = m_recog;
    open(false, false);
    EXPECT_EQ(f()->cbRecogSett->currentIndex(), -1);
    EXPECT_TRUE(m_recog == odd);
}

TEST_F(WizardTest, MissingTestSoundShowsTheFullPathAndTriesAgain)
{
    open(false);
    goTo(f()->pageWaveOut);
    const QString sPath = QDir(QCoreApplication::applicationDirPath() + "/..").absolutePath();
    // The second round proves that a failed load leaves nothing behind: the button works again and
    // the same message returns.
    for (int i = 0; i < 2; ++i) {
        // The driver has to exist before the click, because the click does not return until the
        // modal message box is closed.
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
        f()->buWaveOutTest->click();
        ASSERT_TRUE(drv.handled());
        EXPECT_EQ(drv.windowTitle(), "Test Wave-Ausgabe");
        EXPECT_TRUE(drv.text().startsWith("Fehler: Kann Datei '")) << drv.text().toStdString();
        EXPECT_TRUE(drv.text().endsWith("sounds/forelle22050.bin' nicht laden.")) << drv.text().toStdString();
        // Takes the text between the first two apostrophes, which is the file name in the message.
        EXPECT_TRUE(QDir::isAbsolutePath(drv.text().section('\'', 1, 1))) << drv.text().toStdString();
        EXPECT_FALSE(f()->buWaveOutTest->isChecked());
        EXPECT_EQ(m_pWiz->getCurrAction(), -1);
    }
}

TEST_F(WizardTest, LatencySlidersSetTenMillisecondsAStep)
{
    open(false, false);
    struct Case
    {
        QSlider* pSlider;
        QLabel* pLabel;
        // The member pointer lets one loop read back whichever latency field the slider in that
        // row writes.
        int CSoundWizardConfig::*pLat;
    };
    const Case cases[] = {{f()->slMidiOutCalibrLat, f()->lbMidiOutCalibrLat, &CSoundWizardConfig::m_nMidiOutLatMs},
                          {f()->slWaveOutCalibrLat, f()->lbWaveOutCalibrLat, &CSoundWizardConfig::m_nWaveOutLatMs},
                          {f()->slWaveInCalibrLat, f()->lbWaveInCalibrLat, &CSoundWizardConfig::m_nWaveInLatMs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pSlider->objectName().toStdString());
        EXPECT_EQ(c.pSlider->minimum(), 0);
        EXPECT_EQ(c.pSlider->maximum(), 70);
        EXPECT_EQ(c.pLabel->alignment(), Qt::AlignCenter);
        // setValue() signals only a real change, so 0 comes after 7, where it is sure to be one.
        // Slider value 7 must store 70 and show "70 ms".
        const std::pair<int, const char*> values[] = {{7, "70 ms"}, {0, "0 ms"}, {70, "700 ms"}};
        for (const auto& v : values) {
            c.pSlider->setValue(v.first);
            EXPECT_EQ(m_pWiz->getConfig().*c.pLat, v.first * 10);
            EXPECT_EQ(c.pLabel->text(), QString("<font size=4>%1</font>").arg(v.second));
        }
    }
    // The engine's value shows rounded down to the slider's steps.
    CSoundWizardConfig cfg = m_pWiz->getConfig();
    // 85 / 10 gives slider step 8, while the label still shows 85 ms, so moving the slider to
    // match must not turn the value into 80.
    cfg.m_nWaveInLatMs = 85;
    m_pWiz->setConfig(cfg);
    EXPECT_EQ(f()->slWaveInCalibrLat->value(), 8);
    EXPECT_EQ(f()->lbWaveInCalibrLat->text(), "<font size=4>85 ms</font>");
}

TEST_F(WizardTest, HintsNameTheLinuxSettings)
{
    open(false, false);
    for (QLabel* p : {f()->lbWaveOutHintVol, f()->lbMidiOutHintDev, f()->lbMidiOutHintVol, f()->lbWaveIn0HintLevel,
                      f()->lbWaveIn1HintLevel}) {
        EXPECT_FALSE(p->text().contains("XXX")) << p->objectName().toStdString();
    }
    EXPECT_TRUE(f()->lbMidiOutHintDev->text().contains("pavucontrol"));
    EXPECT_TRUE(f()->lbWaveIn0HintLevel->text().contains("pavucontrol"));
    // The microphone hints open the help of the kernel, in a stand-in viewer.
    CFakeAssistant assist;
    QTemporaryDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // The variable is set before the kernel is created and put back after the inner block has
    // destroyed it, so the kernel lives entirely with the temporary data folder.
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    {
        CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR));
        kernel.getHelp()->viewer()->setDir(assist.dir.path());
        // Emitting the label's signal stands for a click on its link.
        emit f()->lbWaveIn1HintMicro->linkActivated("_LINK_");
        EXPECT_EQ(kernel.getHelp()->lastTarget(), "microphoneHints");
    }
    qputenv("XDG_DATA_HOME", oldData);
}
