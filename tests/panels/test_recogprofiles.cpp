// The recognition pop-up and its profiles: the item lists, the tie-break
// among equal profiles, the slider and spin box pairs, adding with the
// overwrite question, deleting user profiles only, the default, and the
// pitch-range dialog's cancel.
#include "FakePanelHub.h"
#include "GuiTestSeams.h"
#include "ModalDriver.h"
#include "PitchAreaWidget.h"
#include "ProfileAddDlg.h"
#include "RecogSettManager.h"
#include "RecogSettWidget.h"
#include "SoundBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// The bar with a hub that commits every edit at once and brings the
// document's settings back, as the coordinator and the kernel do.
struct RecogFixture
{
    // Leaves the bar showing profile 0 with no commit expected by the tests yet. The connection is
    // made before the first setRecogSettings, so later edits all pass through the lambda below.
    RecogFixture()
        : bar(&manager, &hub)
    {
        manager.setSettingsKey("kernel/recogProfiles", 1);
        // Runs inside the widget call that caused the edit: the settings are logged, become
        // docSett and go back to the bar. Tests can therefore read commits, docSett and current()
        // right after a setValue or click, without an event loop.
        QObject::connect(&bar, &SoundBar::si_recogSettChanged, [this](const CRecogSettings& s) {
            commits.push_back(s);
            docSett = s;
            bar.setRecogSettings(docSett, true);
        });
        manager.getProfile(0, docSett);
        bar.setRecogSettings(docSett, true);
    }
    // Gives the profile index stored as item data, not the row, since the separator shifts user
    // profiles by one: row 4 carries profile 3. With no item selected the result is -1.
    int current() const
    {
        return bar.m_pCbRecogProfile->currentIndex() < 0 ? -1 : bar.m_pCbRecogProfile->currentData().toInt();
    }
    // Takes a profile index and lets findData turn it into a row, so choose(2) selects row 3. The
    // index change acts like a user's choice and leads to a commit.
    void choose(int i) { bar.m_pCbRecogProfile->setCurrentIndex(bar.m_pCbRecogProfile->findData(i)); }
    RecogSettWidget* w() { return bar.m_pRecogSett; }
    // Answers the scheme-name dialog with sName (null: cancel), then any
    // question box with the button.
    void addAs(const QString& sName, QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        CModalDriver drvName([&](QWidget* dlg) {
            vProposed.push_back(dlg->findChild<QLineEdit*>("edName")->text());
            auto* pBox = dlg->findChild<QDialogButtonBox*>("buBox");
            if (sName.isNull()) {
                pBox->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            dlg->findChild<QLineEdit*>("edName")->setText(sName);
            // The question may open while the Ok click below is still running, so its driver has
            // to be in place first. It is kept in questions rather than on the stack, so a test
            // can read its title and text later, or see that it was not handled.
            CModalDriver* pQuestion = new CModalDriver(CModalDriver::clickButton(answer));
            questions.emplace_back(pQuestion);
            pBox->button(QDialogButtonBox::Ok)->click();
        });
        // Blocks until the name dialog has closed, so drvName is still alive when its lambda runs,
        // and vProposed is filled on return.
        w()->m_pBuProfileAdd->click();
    }

    // Members are built in this order and destroyed in reverse: store comes first so that it
    // encloses the life of all the others, and bar follows the manager and the hub whose addresses
    // it takes.
    CTestSettings store;
    CRecogSettManager manager;
    CFakePanelHub hub;
    SoundBar bar;
    CRecogSettings docSett;
    std::vector<CRecogSettings> commits;
    std::vector<QString> vProposed;
    std::vector<std::unique_ptr<CModalDriver>> questions;
};

// Works on a by-value copy, so passing f.docSett leaves it unchanged and yields a profile that
// differs in the smoothing window alone.
CRecogSettings smooth(CRecogSettings s, double d)
{
    s.m_dSmoothWin = d;
    return s;
}

} // namespace

TEST(RecogProfiles, ItemLists)
{
    RecogFixture f;
    QComboBox* cb = f.bar.m_pCbRecogProfile;
    ASSERT_EQ(cb->count(), 2);
    EXPECT_EQ(cb->itemText(0), "Gesang");
    EXPECT_EQ(cb->itemText(1), "Instrument");
    EXPECT_EQ(f.current(), 0);
    EXPECT_TRUE(cb->font().italic());

    f.manager.addProfile("Mein", smooth(f.docSett, 0.05));
    f.manager.addProfile("Zwei", smooth(f.docSett, 0.06));
    // Profiles added straight to the manager show up with this refresh: two built-in rows, the
    // separator and two user rows make 5.
    f.bar.setRecogSettings(f.docSett, true);
    ASSERT_EQ(cb->count(), 5);
    EXPECT_FALSE(cb->itemData(2).isValid()); // the separator
    EXPECT_EQ(cb->itemText(3), "Mein");
    EXPECT_EQ(cb->itemData(4).toInt(), 3);
    EXPECT_FALSE(f.w()->m_pBuProfileRemove->isEnabled()); // a built-in profile

    f.choose(2);
    ASSERT_EQ(f.commits.size(), 1u);
    EXPECT_DOUBLE_EQ(f.commits[0].m_dSmoothWin, 0.05);
    EXPECT_EQ(f.current(), 2);
    EXPECT_EQ(f.bar.recogProfileName(), "Mein");
    EXPECT_TRUE(f.w()->m_pBuProfileRemove->isEnabled());

    // Settings edited to equal no profile: no item, the name kept.
    f.w()->m_pSlSmooth->setValue(25 + 3);
    // The slider value 28 means 0.28, which matches neither the built-in profiles nor the 0.05 and
    // 0.06 added above.
    EXPECT_EQ(f.current(), -1);
    EXPECT_EQ(f.bar.recogProfileName(), "Mein");
    EXPECT_FALSE(f.w()->m_pBuProfileRemove->isEnabled());
}

TEST(RecogProfiles, IdenticalProfilesKeepTheChosenOne)
{
    RecogFixture f;
    f.manager.addProfile("Erste", smooth(f.docSett, 0.07));
    f.manager.addProfile("Zweite", smooth(f.docSett, 0.07));
    f.bar.setRecogSettings(f.docSett, true);
    // Profiles 2 and 3 both hold 0.07, so the values alone can't tell them apart. The commit
    // refreshes the bar at once, and a search for the first match would fall back to 2.
    f.choose(3);
    EXPECT_EQ(f.current(), 3); // not the first equal one
    EXPECT_EQ(f.bar.recogProfileName(), "Zweite");
    f.bar.setRecogSettings(f.docSett, true); // another refresh keeps it
    EXPECT_EQ(f.current(), 3);
}

TEST(RecogProfiles, SlidersAndSpinBoxes)
{
    RecogFixture f;
    // The slider counts in hundredths, so 25 stands for 0.25; the spin box must follow without a
    // call of its own.
    f.w()->m_pSlSmooth->setValue(25);
    EXPECT_DOUBLE_EQ(f.docSett.m_dSmoothWin, 0.25);
    EXPECT_DOUBLE_EQ(f.w()->m_pSbSmooth->value(), 0.25);
    f.w()->m_pSbDiscrPitch->setValue(0.07);
    EXPECT_EQ(f.w()->m_pSlDiscrPitch->value(), 7);
    // Slider and spin box give the same value, so the same profile matches.
    f.w()->m_pSlDiscrPitch->setValue(8);
    const double dFromSlider = f.docSett.m_dDiscrPitchWin;
    // The spin box already shows 0.08 from the slider, and setting an unchanged value would signal
    // nothing. The detour over 0.09 makes the next line a real edit.
    f.w()->m_pSbDiscrPitch->setValue(0.09);
    f.w()->m_pSbDiscrPitch->setValue(0.08);
    // Compared exactly, not with the tolerance of EXPECT_DOUBLE_EQ, so a last-bit difference
    // between the two paths fails here.
    EXPECT_EQ(f.docSett.m_dDiscrPitchWin, dFromSlider);
    f.w()->m_pChkPitchCorr->setChecked(!f.docSett.m_bOutlierCorr);
    EXPECT_EQ(f.docSett.m_bOutlierCorr, f.w()->m_pChkPitchCorr->isChecked());
    // Free practice hides the soft tolerance but keeps its value.
    f.bar.setRecogSettings(f.docSett, false);
    // Asks isHidden because the bar is never shown here: isVisible would be false for the box in
    // either mode.
    EXPECT_TRUE(f.w()->m_pChkSoftTol->isHidden());
    // Forces a commit while the tolerance box is hidden; that commit must still carry the true
    // that came with profile 0.
    f.w()->m_pChkPitchCorr->setChecked(!f.docSett.m_bOutlierCorr);
    EXPECT_EQ(f.commits.back().m_bSoftTol, true);
}

TEST(RecogProfiles, AddingWithTheOverwriteQuestion)
{
    RecogFixture f;
    f.manager.addProfile("Mein", smooth(f.docSett, 0.05));
    f.bar.setRecogSettings(f.docSett, true);
    f.choose(2);
    // Moves the settings to 0.12, away from the stored 0.05. No item matches any more, but the
    // kept name "Mein" is what the name dialog proposes next.
    f.w()->m_pSlSmooth->setValue(12);
    const size_t nCommits = f.commits.size();

    f.addAs(QString()); // cancelled
    EXPECT_EQ(f.vProposed.back(), "Mein");
    EXPECT_EQ(f.manager.getNumProfiles(), 3);

    f.addAs("Mein", QMessageBox::Cancel);
    // The cancelled name dialog returned before making a question driver, so this second attempt
    // accounts for the only one.
    ASSERT_EQ(f.questions.size(), 1u);
    EXPECT_EQ(f.questions[0]->windowTitle(), "Schema überschreiben");
    EXPECT_EQ(f.questions[0]->text(), "Schema 'Mein' überschreiben?");
    CRecogSettings stored;
    f.manager.getProfile(2, stored);
    EXPECT_DOUBLE_EQ(stored.m_dSmoothWin, 0.05);
    // The refused overwrite leaves 0.05 stored against the 0.12 in use, so there is still no
    // match.
    EXPECT_EQ(f.current(), -1);

    f.addAs("Mein", QMessageBox::Ok);
    f.manager.getProfile(2, stored);
    EXPECT_DOUBLE_EQ(stored.m_dSmoothWin, 0.12);
    // Overwriting keeps the profile at index 2, and as its stored value now equals the current
    // settings, it is selected again.
    EXPECT_EQ(f.current(), 2);

    // A built-in name makes a user profile of that name, without a question.
    f.w()->m_pSlSmooth->setValue(13);
    f.addAs("Gesang");
    // A driver was armed as in each confirmed attempt, but no question box came up for it to
    // answer.
    EXPECT_EQ(f.questions.back()->handled(), false);
    EXPECT_EQ(f.manager.getNumProfiles(), 4);
    EXPECT_EQ(f.current(), 3);
    EXPECT_EQ(f.bar.recogProfileName(), "Gesang");
    EXPECT_EQ(f.commits.size(), nCommits + 1); // the slider only; adding commits nothing

    // Stored program-wide.
    CRecogSettManager reread;
    // A second manager has to use the same key and number as the fixture's. Its count of 4 is made
    // of the two built-in profiles and the user profiles "Mein" and "Gesang".
    reread.setSettingsKey("kernel/recogProfiles", 1);
    reread.load();
    EXPECT_EQ(reread.getNumProfiles(), 4);
}

TEST(RecogProfiles, DeletingUserProfilesOnly)
{
    RecogFixture f;
    CRecogSettings gesang;
    f.manager.getProfile(0, gesang);
    // Shares its settings with built-in profile 0, so that after the deletion the current settings
    // still match something.
    f.manager.addProfile("Wie Gesang", gesang);
    f.bar.setRecogSettings(f.docSett, true);
    f.choose(2);
    EXPECT_EQ(f.current(), 2);
    EXPECT_TRUE(f.w()->m_pBuProfileRemove->isEnabled());
    {
        // Each question gets a driver in its own scope, so the one that cancels is gone before the
        // one that confirms is set up.
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::Cancel));
        f.w()->m_pBuProfileRemove->click();
        EXPECT_EQ(drv.text(), "Schema 'Wie Gesang' löschen?");
    }
    EXPECT_EQ(f.manager.getNumProfiles(), 3);
    {
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
        f.w()->m_pBuProfileRemove->click();
        EXPECT_EQ(drv.windowTitle(), "Schema löschen");
    }
    EXPECT_EQ(f.manager.getNumProfiles(), 2);
    EXPECT_EQ(f.current(), 0); // the built-in one with the same settings
    // Row 0 is selected through equal settings alone; the name of the deleted profile must not
    // linger.
    EXPECT_EQ(f.bar.recogProfileName(), "");
    EXPECT_FALSE(f.w()->m_pBuProfileRemove->isEnabled());
    // The delete slot never removes a built-in profile.
    QMetaObject::invokeMethod(&f.bar, "on_recogProfileRemove");
    // The direct call goes past the disabled button while built-in profile 0 is current. No driver
    // is set up, so the slot has to return without a question.
    EXPECT_EQ(f.manager.getNumProfiles(), 2);
}

TEST(RecogProfiles, DefaultWithAnySettings)
{
    RecogFixture f;
    f.w()->m_pSlSmooth->setValue(3);
    const size_t nCommits = f.commits.size();
    CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
    f.w()->m_pBuProfileDef->click();
    EXPECT_EQ(drv.windowTitle(), "Optimierung Erkennung");
    CRecogSettings def;
    f.manager.getDefaultProfile(def);
    EXPECT_DOUBLE_EQ(def.m_dSmoothWin, 0.03);
    // Making a default stores the settings as they are, 0.03 here, and changes nothing in the
    // document. They need not equal a listed profile, hence the -1 below.
    EXPECT_EQ(f.commits.size(), nCommits);
    EXPECT_EQ(f.current(), -1);
}

TEST(RecogProfiles, PitchRangeDialogCancelEmitsNothing)
{
    RecogFixture f;
    EXPECT_EQ(f.w()->m_pLbPitchArea->text(), "C2 - F6") << f.w()->m_pLbPitchArea->text().toStdString();
    const size_t nCommits = f.commits.size();
    // Both passes mark the same range, 48 to 72, and differ only in the closing button. One commit
    // more in total is thus the Ok pass, with Cancel adding none.
    for (bool bOk : {false, true}) {
        CModalDriver drv([&](QWidget* dlg) {
            dlg->findChild<PitchAreaWidget*>("wiPitchArea")->setMarkArea(48, 72);
            dlg->findChild<QDialogButtonBox*>("buBox")
                ->button(bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        f.w()->m_pBuPitchArea->click();
        EXPECT_TRUE(drv.handled());
    }
    ASSERT_EQ(f.commits.size(), nCommits + 1);
    EXPECT_EQ(f.commits.back().m_nRecogPitchLow, 48);
    EXPECT_EQ(f.commits.back().m_nRecogPitchHigh, 72);
    // Octaves are numbered so that 60 is C4: 48 lies one octave below and reads C3, 72 one above
    // and reads C5.
    EXPECT_EQ(f.w()->m_pLbPitchArea->text(), "C3 - C5");
}

TEST(RecogProfiles, EverythingDisabledUnlessTheSoundIsOff)
{
    RecogFixture f;
    // SOUND_OFF comes last, so the loop also shows that the controls come back after being
    // disabled.
    for (CKernel::SoundState s :
         {CKernel::SOUND_PLAY, CKernel::SOUND_MOUSE, CKernel::SOUND_RECORD, CKernel::SOUND_OFF}) {
        f.bar.setSoundState(s);
        const bool bOff = s == CKernel::SOUND_OFF;
        EXPECT_EQ(f.bar.m_pActRecog->isEnabled(), bOff);
        EXPECT_EQ(f.w()->isEnabled(), bOff);
        EXPECT_EQ(f.bar.m_pCbRecogProfile->isEnabled(), bOff);
    }
}
