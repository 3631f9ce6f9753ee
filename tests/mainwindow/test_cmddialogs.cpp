// The command dialogs: recording length, voice choice, transposition,
// tuning and language, with a picture of each.

#include "GuiFixture.h"

#include "DialogAnswers.h"
#include "DocDurationDlg.h"
#include "GuiTest.h"
#include "LanguageDlg.h"
#include "SpecImportParamsDlg.h"
#include "TranspGuiGroup.h"
#include "TransposeDlg.h"
#include "TuningDlg.h"
#include "VoiceChoiceDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include <QSpinBox>
#include <cmath>

// The expected values fix the rounding rule: 90 s is 1.5 minutes and becomes 2, while 20 s would
// round to 0 and is raised to 1, so a recording is not reported as 0 minutes long.
TEST(CmdDialogs, DocDurationMinutes)
{
    EXPECT_EQ(1, MainWindow::docDurMinutes(60.0));
    EXPECT_EQ(2, MainWindow::docDurMinutes(90.0));
    EXPECT_EQ(1, MainWindow::docDurMinutes(20.0));
    EXPECT_EQ(25, MainWindow::docDurMinutes(1500.0));
    // Shown as 20; Ok asks the shortening question.
    int nMin = 25;
    // The dialog works on nMin through the pointer, so nMin has to outlive it. Opening with 25
    // puts 20 into the box but leaves nMin alone; the value is written back when the question is
    // answered with Ok.
    DocDurationDlg dlg(nullptr, &nMin);
    EXPECT_EQ(20, dlg.findChild<QSpinBox*>("sbDur")->value());
    saveScreenshot(&dlg, "DocDurationDlg");
    {
        // The answer has to be in place before accept(), because the question is modal and
        // accept() does not return until it is closed. The inner block ends this answer's life
        // before the next one is set up.
        CDialogAnswers a({CModalDriver::clickButton(QMessageBox::Cancel)});
        dlg.accept();
        EXPECT_EQ(25, nMin); // kept open, unchanged
    }
    CDialogAnswers a({CModalDriver::clickButton(QMessageBox::Ok)});
    dlg.accept();
    EXPECT_EQ(20, nMin);
}

TEST(CmdDialogs, TuningTable)
{
    // Cents are 1200 * log2(f / 440), rounded: 442 Hz gives 7.85 and so 8, 432 Hz gives -31.77 and
    // so -32. An octave is 1200 cents, which doubles or halves 440.
    EXPECT_EQ(8, TuningDlg::frqToCent(442.0));
    EXPECT_EQ(-32, TuningDlg::frqToCent(432.0));
    EXPECT_DOUBLE_EQ(220.0, TuningDlg::centToFrq(-1200));
    EXPECT_DOUBLE_EQ(880.0, TuningDlg::centToFrq(1200));
    double f = 440.0;
    TuningDlg dlg(nullptr, &f);
    dlg.findChild<QSpinBox*>("sbCent")->setValue(8);
    // The two results differ on purpose: f gets the unrounded 442.038 Hz that belongs to 8 cents,
    // while the frequency box holds the rounded 442.0.
    EXPECT_NEAR(440.0 * std::pow(2.0, 8.0 / 1200.0), f, 1e-9);
    EXPECT_DOUBLE_EQ(442.0, dlg.findChild<QDoubleSpinBox*>("dsbFrq")->value());
    saveScreenshot(&dlg, "TuningDlg");
    // Cents that pass and come back (digits typed, then refused) give back
    // the frequency from before, not the one of its rounded cents.
    double g = 442.0;
    TuningDlg back(nullptr, &g);
    auto* pCent = back.findChild<QSpinBox*>("sbCent");
    // 442 Hz is really 7.85 cents, so the 8 shown here is already rounded. Recomputing from it on
    // the way back would give 442.038 instead of 442.
    ASSERT_EQ(8, pCent->value());
    pCent->setValue(12);
    EXPECT_NEAR(440.0 * std::pow(2.0, 12.0 / 1200.0), g, 1e-9);
    pCent->setValue(8);
    EXPECT_DOUBLE_EQ(442.0, g);
}

TEST(CmdDialogs, LanguageTable)
{
    const std::vector<QString> codes{"de", "en"}, names{"Deutsch", "English"};
    for (const auto& c :
         std::vector<std::pair<QString, QString>>{{"en", "English"}, {"xx", "[Automatisch]"}, {"", "[Automatisch]"}}) {
        // The dialog takes a pointer to the code, so each row works on its own copy. An unknown
        // code and an empty one both select the automatic entry.
        QString s = c.first;
        LanguageDlg dlg(nullptr, codes, names, &s);
        EXPECT_EQ(c.second, dlg.findChild<QComboBox*>("cbLang")->currentText());
        if (c.first == "en")
            saveScreenshot(&dlg, "LanguageDlg");
    }
}

TEST(CmdDialogs, VoiceChoiceRestoresTheLevel)
{
    // A level of -2 is a real choice for the first voice. It has to survive the detour over the
    // second voice, which forces the level to 1.
    int nVoice = 0, nLevel = -2;
    VoiceChoiceDlg dlg(nullptr, {"Sopran", "Alt"}, {3, 1}, true, &nVoice, &nLevel);
    auto* cbVoice = dlg.findChild<QComboBox*>("cbVoice");
    auto* cbLevel = dlg.findChild<QComboBox*>("cbLevel");
    EXPECT_EQ(-2, cbLevel->currentData().toInt());
    saveScreenshot(&dlg, "VoiceChoiceDlg");
    cbVoice->setCurrentIndex(1);
    EXPECT_EQ(1, nLevel);
    // isVisibleTo() tells whether the box would show if the dialog did. isVisible() would be false
    // for a child of any dialog that is not on screen and would prove nothing.
    EXPECT_FALSE(cbLevel->isVisibleTo(&dlg));
    cbVoice->setCurrentIndex(0);
    // The level from before the switch comes back, not the 1 that the other voice had put into
    // nLevel.
    EXPECT_EQ(-2, nLevel);
    EXPECT_TRUE(dlg.findChild<QLabel*>("lbWarning")->isVisibleTo(&dlg));
    // Only the flag differs from the first dialog, so the warning label's visibility is tied to it
    // alone.
    VoiceChoiceDlg quiet(nullptr, {"Sopran", "Alt"}, {3, 1}, false, &nVoice, &nLevel);
    EXPECT_FALSE(quiet.findChild<QLabel*>("lbWarning")->isVisibleTo(&quiet));
}

TEST(CmdDialogs, TransposeToGMajorAndTheNonOctaveQuestion)
{
    CTransposeDlgConf conf;
    TransposeDlg dlg(nullptr, CMusicKey(), true, false, &conf);
    auto* cbKey1 = dlg.findChild<QComboBox*>("cbKey1");
    // The key is looked up by its item data, not by its text or position, so the test does not
    // depend on the order or wording of the list.
    const int i = cbKey1->findData(1); // one sharp
    ASSERT_GE(i, 0);
    cbKey1->setCurrentIndex(i);
    // From C the nearest G lies 5 semitones below, not 7 above, hence -5.
    EXPECT_EQ(-5, dlg.transpGroup()->transp());
    saveScreenshot(&dlg, "TransposeDlg");
    dlg.findChild<QRadioButton*>("rbOnlyPractVoice")->setChecked(true);
    // -5 is not a multiple of 12, so with this option chosen Ok raises a question. Its answer has
    // to be queued before the click, which blocks while the box is open.
    CDialogAnswers a({CModalDriver::clickButton(QMessageBox::Cancel)});
    dlg.findChild<QDialogButtonBox*>("buBox")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(QStringList{"Transponieren"}, a.titles());
    // The configuration holds the -5 although the question was answered with Cancel.
    EXPECT_EQ(-5, conf.m_nTransp);
    EXPECT_FALSE(dlg.findChild<QPushButton*>("buReset")->isEnabled());
}

TEST(CmdDialogs, ImportParameterScreenshots)
{
    CTestSettings sett;
    int nVoice = 0, nLevel = 1;
    CSpecImportParamsDlgConf conf;
    // The stored value has to be there before the dialog is built, since the constructor is what
    // fills conf from it. The explicit length 19 is needed because the literal contains zero
    // bytes, and without it QByteArray would stop at the first one.
    QSettings().setValue(
        SpecImportParamsDlg::settingsKey(),
        QByteArray("\x01\x00\x00\x00\x02\x00\x00\x00\x01\x01\x00\x00\x00\x01\x01\x01\x01\x01\x01", 19));
    SpecImportParamsDlg dlg(nullptr, {"Sopran", "Alt", "Tenor", "Bass"}, {1, 3, 1, 1}, true, &nVoice, &nLevel, &conf);
    EXPECT_EQ(2, conf.m_nCountInBars);
    EXPECT_TRUE(conf.m_bShowOptions);
    dlg.findChild<QComboBox*>("cbVoice")->setCurrentIndex(1);
    saveScreenshot(&dlg, "SpecImportParamsDlg");
}
