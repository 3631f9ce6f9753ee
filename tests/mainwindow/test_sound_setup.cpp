// Running the sound set-up from the real coordinator, with the real kernel
// and sound manager on the sound tests' stand-in devices: what the user
// accepted is applied (the document takes the profile only at the first
// start), and a cancelled set-up applies nothing at all, not even to the
// settings store. The wizard's own dialog is finished or cancelled as it
// opens (its pages: tests/wizard and the end-to-end start).

#include "GuiFixture.h"

#include "ConfigSound.h"
#include "ModalDriver.h"
#include "RecogSettManager.h"
#include "RecogSettings.h"
#include "SoundWizardDlg.h"
#include "StandInSound.h"

namespace {

struct CSetupCase
{
    bool bFirstStart;
    bool bAccept;
};

class SoundSetupTest : public GuiTest, public ::testing::WithParamInterface<CSetupCase>
{
protected:
    void installSoundLayer() override { m_sound.install(); }

    CStandInSound m_sound;
};

} // namespace

TEST_P(SoundSetupTest, AcceptedChoicesAreAppliedAndACancelAppliesNothing)
{
    const CSetupCase c = GetParam();
    build();
    const double dThreshold = k().getConfigSound()->m_dWaveInThreshold;
    const bool bConfigured = k().getConfigSound()->m_bConfigured;
    const CRecogSettings oldDocSett = doc().m_recogSett;
    // The profile that the wizard starts from (and, finished, keeps)
    // differs from the open document's settings.
    CRecogSettings profile;
    k().getRecogSettManag()->getDefaultProfile(profile);
    profile.m_nDisplPitchLow = oldDocSett.m_nDisplPitchLow + 5;
    profile.m_dSmoothWin = oldDocSett.m_dSmoothWin + 0.05;
    ASSERT_FALSE(profile == oldDocSett);
    k().getRecogSettManag()->setDefaultProfile(profile);
    const QMap<QString, QVariant> oldStore = storeContents();

    CModalDriver drv([&](QWidget* p) {
        auto* pWizard = qobject_cast<SoundWizardDlg*>(p);
        ASSERT_TRUE(pWizard) << qPrintable(p->metaObject()->className());
        EXPECT_EQ(w(), pWizard->parentWidget());
        if (c.bAccept)
            pWizard->accept();
        else
            pWizard->QDialog::reject(); // past its own "really cancel?" question
    });
    EXPECT_EQ(c.bAccept, m_pGui->showSoundWizard(c.bFirstStart));
    EXPECT_TRUE(drv.handled());

    CRecogSettings defProfile;
    k().getRecogSettManag()->getDefaultProfile(defProfile);
    EXPECT_TRUE(defProfile == profile);
    if (!c.bAccept) {
        EXPECT_EQ(dThreshold, k().getConfigSound()->m_dWaveInThreshold);
        EXPECT_EQ(bConfigured, k().getConfigSound()->m_bConfigured);
        EXPECT_TRUE(doc().m_recogSett == oldDocSett);
        EXPECT_EQ(oldStore, storeContents()) << "a cancelled set-up stores nothing";
        return;
    }
    EXPECT_TRUE(k().getConfigSound()->m_bConfigured);
    // The profile is stored at once, not only when the program ends.
    CRecogSettManager stored;
    stored.setSettingsKey(k().getRecogSettManag()->m_sSettingsKey, k().getRecogSettManag()->m_nFormatVersion);
    stored.load();
    CRecogSettings storedProfile;
    stored.getDefaultProfile(storedProfile);
    EXPECT_TRUE(storedProfile == profile);
    // Only the first start's set-up gives the open document the profile.
    EXPECT_TRUE(doc().m_recogSett == (c.bFirstStart ? profile : oldDocSett));
}

INSTANTIATE_TEST_SUITE_P(Runs, SoundSetupTest,
                         ::testing::Values(CSetupCase{true, true}, CSetupCase{false, true}, CSetupCase{true, false},
                                           CSetupCase{false, false}),
                         [](const ::testing::TestParamInfo<CSetupCase>& i) {
                             return std::string(i.param.bFirstStart ? "FirstStart" : "FromTheMenu") +
                                    (i.param.bAccept ? "Finished" : "Cancelled");
                         });
