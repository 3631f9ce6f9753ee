// Running the sound set-up from the real coordinator, with the real kernel
// and sound manager on the sound tests' stand-in devices: what the user
// accepted is applied (the document takes the profile only at the first
// start), and a cancelled set-up applies nothing at all, not even to the
// settings store. The wizard's dialog is stood in for by the runner that
// the program's main installs for it (the dialog itself: tests/wizard and
// the end-to-end start).

#include "GuiFixture.h"

#include "ConfigSound.h"
#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "RecogSettManager.h"
#include "RecogSettings.h"
#include "SoundDeviceSeams.h"
#include "SoundManagerLayer.h"

#include <QMap>
#include <QSettings>
#include <QVariant>

namespace {

bool dropMidi(void*, const std::vector<unsigned char>&)
{
    return true;
}

QMap<QString, QVariant> storeContents()
{
    QSettings s;
    QMap<QString, QVariant> m;
    for (const QString& sKey : s.allKeys())
        m[sKey] = s.value(sKey);
    return m;
}

struct CSetupCase
{
    bool bFirstStart;
    bool bAccept;
};

class SoundSetupTest : public GuiTest, public ::testing::WithParamInterface<CSetupCase>
{
protected:
    void installSoundLayer() override
    {
        m_seams.inputFactory = m_mic.makeFactory();
        m_seams.outputFactory = makeFakeSinkFactory(std::make_shared<CFakeSinkState>());
        m_seams.fnMidiSink = &dropMidi;
        CKernel::setSoundLayerFactory([this]() { return new CSoundManagerLayer(&m_seams); });
    }
    void TearDown() override
    {
        CGui::setSoundWizardRunner(nullptr);
        GuiTest::TearDown();
    }

    CFakeInputDevice m_mic;
    CSoundDeviceSeams m_seams;
};

} // namespace

TEST_P(SoundSetupTest, AcceptedChoicesAreAppliedAndACancelAppliesNothing)
{
    const CSetupCase c = GetParam();
    build();
    const double dThreshold = k().getConfigSound()->m_dWaveInThreshold;
    const bool bConfigured = k().getConfigSound()->m_bConfigured;
    CRecogSettings oldProfile;
    k().getRecogSettManag()->getDefaultProfile(oldProfile);
    const CRecogSettings oldDocSett = doc().m_recogSett;
    const QMap<QString, QVariant> oldStore = storeContents();

    // What the user chooses in the wizard.
    const double dNewThreshold = dThreshold == 0.375 ? 0.25 : 0.375;
    CRecogSettings newProfile = oldProfile;
    newProfile.m_nDisplPitchLow = oldProfile.m_nDisplPitchLow + 5;
    newProfile.m_dSmoothWin = oldProfile.m_dSmoothWin + 0.05;
    ASSERT_FALSE(newProfile == oldProfile);
    ASSERT_FALSE(newProfile == oldDocSett);
    int nRuns = 0;
    CGui::setSoundWizardRunner([&](QWidget* pParent, CSoundWizard* pWizard, CRecogSettManager* pManager,
                                   bool bFirstStart, double* pdThreshold, CRecogSettings* pProfile,
                                   bool* pbCalibrate) {
        ++nRuns;
        EXPECT_EQ(w(), pParent);
        EXPECT_TRUE(pWizard);
        EXPECT_EQ(k().getRecogSettManag(), pManager);
        EXPECT_EQ(c.bFirstStart, bFirstStart);
        EXPECT_EQ(dThreshold, *pdThreshold);
        EXPECT_TRUE(*pProfile == oldProfile);
        *pdThreshold = dNewThreshold;
        *pProfile = newProfile;
        *pbCalibrate = false;
        return c.bAccept ? 1 : 0;
    });

    EXPECT_EQ(c.bAccept, m_pGui->showSoundWizard(c.bFirstStart));
    EXPECT_EQ(1, nRuns);

    CRecogSettings defProfile;
    k().getRecogSettManag()->getDefaultProfile(defProfile);
    if (!c.bAccept) {
        EXPECT_EQ(dThreshold, k().getConfigSound()->m_dWaveInThreshold);
        EXPECT_EQ(bConfigured, k().getConfigSound()->m_bConfigured);
        EXPECT_TRUE(defProfile == oldProfile);
        EXPECT_TRUE(doc().m_recogSett == oldDocSett);
        EXPECT_EQ(oldStore, storeContents()) << "a cancelled set-up stores nothing";
        return;
    }
    EXPECT_EQ(dNewThreshold, k().getConfigSound()->m_dWaveInThreshold);
    EXPECT_TRUE(k().getConfigSound()->m_bConfigured);
    EXPECT_TRUE(defProfile == newProfile);
    // The profile is stored at once, not only when the program ends.
    CRecogSettManager stored;
    stored.setSettingsKey(k().getRecogSettManag()->m_sSettingsKey, k().getRecogSettManag()->m_nFormatVersion);
    stored.load();
    CRecogSettings storedProfile;
    stored.getDefaultProfile(storedProfile);
    EXPECT_TRUE(storedProfile == newProfile);
    // Only the first start's set-up gives the open document the profile.
    EXPECT_TRUE(doc().m_recogSett == (c.bFirstStart ? newProfile : oldDocSett));
}

INSTANTIATE_TEST_SUITE_P(Runs, SoundSetupTest,
                         ::testing::Values(CSetupCase{true, true}, CSetupCase{false, true},
                                           CSetupCase{true, false}, CSetupCase{false, false}),
                         [](const ::testing::TestParamInfo<CSetupCase>& i) {
                             return std::string(i.param.bFirstStart ? "FirstStart" : "FromTheMenu") +
                                    (i.param.bAccept ? "Finished" : "Cancelled");
                         });
