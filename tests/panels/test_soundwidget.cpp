// The sound panel: what shows over practice mode, voices and chord depth,
// the metronome's intervals in 3/4, that a refresh never commits, the
// instrument menus and "Weitere..." followed by Cancel, the metronome
// dialog, and records whose voice vectors do not fit the panel's 16 rows.
#include "FakePanelHub.h"
#include "GuiTest.h"
#include "ModalDriver.h"
#include "PanelTestKernel.h"
#include "SmallWidgets.h"
#include "SoundWidget.h"
#include "VolumeSlider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Builds a kernel, a hub and a panel for one test. The constructor links the kernel's settings
// signal to a lambda that counts it and then refreshes the panel, so a test changes a control and
// reads both the stored record and the number of commits.
struct PanelFixture
{
    explicit PanelFixture(bool bTemplate = true)
    {
        if (bTemplate)
            kernel.setTemplate({"Sopran", "Alt", "Bass"}, {0, 73, 32}, {1, 1, 1});
        // Created in the body, not in the initialiser list, because the panel reads the document
        // while it is being constructed and the template has to be in place by then.
        panel.reset(new SoundWidget(&hub));
        QObject::connect(kernel.k(), &CKernel::si_docSoundSettUpdate, [this]() {
            // Counts before refreshing: a refresh that committed again would re-enter this lambda
            // and push the count above the expected number.
            commits++;
            panel->on_soundSettUpdate();
        });
    }
    // Gives the live record, not a copy. Writing through it raises no signal, so a test must call
    // on_update() or on_soundSettUpdate() before the panel shows the new values.
    CSoundSettings& sett() { return kernel.doc().m_soundSett; }

    CPanelTestKernel kernel;
    CFakePanelHub hub;
    // Declared after the hub and the kernel so that it is destroyed before them; the panel reports
    // its own destruction to the hub.
    std::unique_ptr<SoundWidget> panel;
    int commits = 0;
};

// Asks for the widget's own hidden flag. The panels here are never put on screen, so isVisible()
// would be false for them throughout.
bool shown(QWidget* w)
{
    return !w->isHidden();
}

} // namespace

TEST(SoundWidget, VisibilityOverModeVoicesAndChordDepth)
{
    struct Case
    {
        const char* szName;
        bool bTemplate;
        std::vector<int> depths;
        int nPract;
        bool spec, acc, metr;
        std::vector<bool> rows;
    };
    // The rows column lists the accompaniment rows expected to show. With depths 1, 2, 1 and
    // practice voice 1, the practised voice keeps its row because one note of its chords is left
    // over; at depth 1 a practised voice has nothing left to accompany and its row goes.
    const Case cases[] = {
        {"free practice", false, {}, 0, false, false, false, {}},
        {"one voice, depth 1", true, {1}, 0, true, false, true, {false}},
        {"one chord voice", true, {3}, 0, true, true, true, {true}},
        {"three voices", true, {1, 1, 1}, 0, true, true, true, {false, true, true}},
        {"three voices, practice voice chords", true, {1, 2, 1}, 1, true, true, true, {true, true, true}},
    };
    for (const Case& c : cases) {
        CPanelTestKernel kernel;
        if (c.bTemplate) {
            std::vector<QString> names;
            std::vector<int> programs;
            for (size_t i = 0; i < c.depths.size(); i++) {
                names.push_back(QString("V%1").arg(i));
                programs.push_back(int(i));
            }
            kernel.setTemplate(names, programs, c.depths, c.nPract);
        }
        // Index 0 is the practice voice's section, 1 the accompaniment, 2 the metronome. Only 1 is
        // set, before construction, so the constructor itself must apply it.
        kernel.doc().m_guiValues.m_bSoundExpanded[1] = true;
        CFakePanelHub hub;
        SoundWidget w(&hub);
        EXPECT_TRUE(shown(w.m_pWiRec)) << c.szName;
        EXPECT_EQ(shown(w.m_pWiSpec), c.spec) << c.szName;
        EXPECT_FALSE(shown(w.m_pWiSpecContent)) << c.szName; // collapsed
        EXPECT_EQ(shown(w.m_pWiAcc), c.acc) << c.szName;
        EXPECT_EQ(shown(w.m_pGap2), c.acc) << c.szName;
        EXPECT_EQ(shown(w.m_pWiAccContent), c.acc) << c.szName; // expanded from the view values
        EXPECT_EQ(shown(w.m_pWiMetr), c.metr) << c.szName;
        // Runs over the full set of rows, so those past the end of the expected list must be
        // hidden too.
        for (int i = 0; i < SoundWidget::NUM_VOICE_ROWS; i++) {
            const bool bRow = i < int(c.rows.size()) && c.rows[size_t(i)];
            EXPECT_EQ(shown(w.m_pChkAccVoice[i]), bRow) << c.szName << " row " << i;
        }
        if (c.depths.size() == 1 && c.depths[0] > 1) {
            EXPECT_EQ(w.m_pChkAccVoice[0]->text(), "[Restakkorde]");
            EXPECT_FALSE(w.m_pBuAccInstr[0]->isEnabled());
        }
        w.m_pBuMetrExpand->setChecked(true);
        // Expanding does not bring up the content where the whole section is hidden, as in free
        // practice; the flag is still handed back as expanded below.
        EXPECT_EQ(shown(w.m_pWiMetrContent), c.metr) << c.szName;
        CSongDocGuiValues values;
        w.getDocGuiValues(values, 1);
        EXPECT_FALSE(values.m_bSoundExpanded[0]);
        EXPECT_TRUE(values.m_bSoundExpanded[1]);
        EXPECT_TRUE(values.m_bSoundExpanded[2]);
    }
}

TEST(SoundWidget, FreePracticeRecordingSpringsBack)
{
    PanelFixture f(false);
    f.sett().m_bRecSound[1] = false;
    f.panel->on_update();
    f.panel->m_pChkRec->setChecked(false);
    // The box must have been checked before this, although entry 1 is off: a check box signals
    // only a real change, so otherwise nothing would be committed.
    EXPECT_EQ(f.commits, 1);
    EXPECT_TRUE(f.sett().m_bRecSound[0]);
    EXPECT_TRUE(f.panel->m_pChkRec->isChecked());
    f.panel->m_pVolRec->setValue(150);
    EXPECT_EQ(f.sett().m_nRecVol, 150);
}

TEST(SoundWidget, MetronomeIntervalsInThreeFour)
{
    PanelFixture f;
    f.kernel.doc().m_noteSett.m_time = CMusicTime(3, 4);
    f.sett().m_nMetrIntervalP = 1;
    f.sett().m_nMetrIntervalQ = 4;
    f.panel->on_update();
    std::vector<std::vector<unsigned char>> m;
    // The row is the numerator minus 1, the column the power of two of the denominator: column 0
    // is 1, column 2 is 4, column 3 is 8.
    f.panel->getMetrMatrix(m);
    ASSERT_EQ(m.size(), 32u);
    std::vector<int> nums;
    for (int n = 1; n <= 32; n++)
        for (unsigned char b : m[size_t(n - 1)])
            if (b) {
                nums.push_back(n);
                // One fitting denominator is enough; without the break a numerator would be listed
                // once for each.
                break;
            }
    // An interval fits when the bar is a whole multiple of it. A 3/4 bar has 24 thirty-seconds, so
    // the numerators are the divisors of 24; 5 fits with no denominator.
    EXPECT_EQ(nums, (std::vector<int>{1, 2, 3, 4, 6, 8, 12, 24}));
    EXPECT_EQ(f.panel->m_pCbMetrNum->count(), 8);
    ASSERT_EQ(f.panel->m_pCbMetrDenom->count(), 4);
    EXPECT_EQ(f.panel->m_pCbMetrDenom->itemData(0).toInt(), 4);
    EXPECT_EQ(f.panel->m_pCbMetrDenom->itemData(3).toInt(), 32);
    // Rows of the matrix: 3/4 is one bar, 3/8 half of it, 1/1 does not fit.
    EXPECT_TRUE(m[2][2]);
    EXPECT_TRUE(m[2][3]);
    EXPECT_FALSE(m[0][0]);

    // Numerator 8 with denominator 4: the denominator becomes 32.
    f.panel->m_pCbMetrNum->setCurrentIndex(f.panel->m_pCbMetrNum->findData(8));
    EXPECT_EQ(f.sett().m_nMetrIntervalP, 8);
    // 8/4, 8/8 and 8/16 do not divide the bar; 8/32 is a quarter note and goes into it three
    // times.
    EXPECT_EQ(f.sett().m_nMetrIntervalQ, 32);
    // Denominator 4 with numerator 2 (2/32 was fine): the numerator becomes 1.
    f.panel->m_pCbMetrNum->setCurrentIndex(f.panel->m_pCbMetrNum->findData(2));
    EXPECT_EQ(f.sett().m_nMetrIntervalQ, 32);
    f.panel->m_pCbMetrDenom->setCurrentIndex(f.panel->m_pCbMetrDenom->findData(4));
    // 2/4 goes into the bar one and a half times, so the control the user did not touch gives way,
    // to 1/4.
    EXPECT_EQ(f.sett().m_nMetrIntervalP, 1);
    EXPECT_EQ(f.sett().m_nMetrIntervalQ, 4);
    EXPECT_EQ(f.panel->m_pCbMetrNum->currentData().toInt(), 1);
}

// Filling the controls from the record changes their values, which Qt signals just like a user's
// move; the panel must not take that for input and write the record back.
TEST(SoundWidget, NoCommitDuringAnUpdate)
{
    PanelFixture f;
    CSoundSettings& s = f.sett();
    s.m_nSpecVol = 33;
    s.m_bAccSound = false;
    s.m_vAccVoiceVol = {10, 20, 30};
    s.m_vAccVoiceOn = {1, 0, 1};
    s.m_bMetrCountInOnly = false;
    s.m_nMetrIntervalP = 2;
    s.m_nMetrIntervalQ = 8;
    f.kernel.doc().m_guiValues.m_bSoundExpanded[0] = true;
    // Has to be a copy: s refers to the live record, and comparing that with itself would prove
    // nothing.
    const CSoundSettings before = s;
    f.panel->on_update();
    f.panel->on_soundSettUpdate();
    EXPECT_EQ(f.commits, 0);
    EXPECT_EQ(f.sett(), before);
    EXPECT_EQ(f.panel->m_pVolSpec->value(), 33);
    EXPECT_FALSE(f.panel->m_pVolAcc->isEnabled());
    EXPECT_EQ(f.panel->m_pVolAccVoice[2]->value(), 30);
    EXPECT_FALSE(f.panel->m_pVolAccVoice[1]->isEnabled());
    EXPECT_EQ(f.panel->m_pCbMetrActive->currentData().toInt(), 0);
    EXPECT_EQ(f.panel->m_pCbMetrDenom->currentData().toInt(), 8);
    EXPECT_TRUE(f.panel->m_pBuSpecExpand->isChecked());
    EXPECT_EQ(f.panel->m_pEdSpecInstr->text(), "Original (Konzertflügel)");

    // A user's change commits the whole record once.
    f.panel->m_pVolAccVoice[2]->setValue(44);
    EXPECT_EQ(f.commits, 1);
    // Voice 1 is switched off and its slider disabled, yet its stored 20 survives the commit.
    EXPECT_EQ(f.sett().m_vAccVoiceVol, (std::vector<int>{10, 20, 44}));
}

TEST(SoundWidget, InstrumentMenus)
{
    PanelFixture f;
    // Held by reference across refreshes, so the checks below see the state that each refresh
    // leaves in the menu.
    SoundWidget::CInstrMenu& menu = f.panel->m_menuAccInstr[1];
    EXPECT_EQ(menu.pOr->text(), "&Original (Querflöte)");
    EXPECT_TRUE(menu.pOr->isChecked());
    EXPECT_EQ(menu.vList[0]->text(), "Konzertflügel");
    menu.vList[0]->trigger();
    // Choosing an instrument sets the program and the flag that puts it in place of the original.
    EXPECT_TRUE(f.sett().m_vAccVoiceInstrOwn[1]);
    EXPECT_EQ(f.sett().m_vAccVoiceInstr[1], 0);
    EXPECT_TRUE(menu.vList[0]->isChecked());
    EXPECT_FALSE(menu.pUser->isVisible());
    // A stored own program that is no default instrument is listed, checked
    // only while it is in use.
    f.sett().m_vAccVoiceInstr[1] = 40;
    // Clearing the flag returns to the original instrument but leaves 40 stored, which lets the
    // user entry offer it again.
    f.sett().m_vAccVoiceInstrOwn[1] = 0;
    f.panel->on_soundSettUpdate();
    EXPECT_TRUE(menu.pUser->isVisible());
    EXPECT_FALSE(menu.pUser->isChecked());
    menu.pUser->trigger();
    EXPECT_TRUE(f.sett().m_vAccVoiceInstrOwn[1]);
    EXPECT_EQ(f.sett().m_vAccVoiceInstr[1], 40);
    EXPECT_TRUE(menu.pUser->isChecked());
    menu.pOr->trigger();
    EXPECT_FALSE(f.sett().m_vAccVoiceInstrOwn[1]);
}

TEST(SoundWidget, ChooseThenCancelRestoresTheFlags)
{
    PanelFixture f;
    const CSoundSettings before = f.sett();
    std::vector<CSoundSettings> seen;
    // Connected after the fixture's own lambda, so each snapshot is taken once the panel has
    // refreshed.
    QObject::connect(f.kernel.k(), &CKernel::si_docSoundSettUpdate, [&]() { seen.push_back(f.sett()); });
    // Has to exist before the menu entry is triggered: the dialog is modal, and the driver
    // operates it while trigger() has not yet returned.
    CModalDriver drv([&](QWidget* w) {
        auto* pTree = w->findChild<QTreeWidget*>("treeInstr");
        pTree->setCurrentItem(pTree->topLevelItem(5)->child(0)); // program 40
        w->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    });
    f.panel->m_menuSpecInstr.pChoose->trigger();
    EXPECT_TRUE(drv.handled());
    // Three commits at least: own flag on, program 40 tried, old record restored. An assertion,
    // since the entries are indexed next.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(seen[0].m_bSpecInstrOwn); // the program in use, own at once
    EXPECT_EQ(seen[0].m_nSpecInstr, 0);
    EXPECT_EQ(seen[1].m_nSpecInstr, 40); // heard while choosing
    EXPECT_EQ(f.sett(), before);         // cancel: as before, flag off again
    EXPECT_TRUE(f.panel->m_menuSpecInstr.pOr->isChecked());
    EXPECT_EQ(f.panel->m_pEdSpecInstr->text(), "Original (Konzertflügel)");
}

TEST(SoundWidget, MetronomeDialogCommitsEveryChange)
{
    PanelFixture f;
    CModalDriver drv([&](QWidget* w) {
        // The two digits in a control's name are the indices into the key and velocity tables,
        // here m_nKey[1][1].
        w->findChild<QComboBox*>("cbPerc11")->setCurrentIndex(0 + 1); // key 35
        w->findChild<QSpinBox*>("sbPerc00")->setValue(99);
        w->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    f.panel->m_pBuMetrSound->click();
    // One commit for each of the two changes; OK adds none.
    EXPECT_EQ(f.commits, 2);
    EXPECT_EQ(f.sett().m_metrConfig.m_nKey[1][1], 35);
    EXPECT_EQ(f.sett().m_metrConfig.m_nVel[0][0], 99);
}

// A project whose per-voice vectors disagree with the voice count, or that
// has more voices than rows: only the rows all of them cover are shown and
// written; the rest keep their stored values.
TEST(SoundWidget, VoiceVectorsBeyondTheRows)
{
    // Case 0 has 20 voices for 16 rows. Case 1 has 5 voices but only 3 volumes and 4 instruments,
    // so the shortest vector sets the limit of 3 rows.
    for (int nCase = 0; nCase < 2; nCase++) {
        PanelFixture f;
        std::vector<QString> names;
        std::vector<int> programs, depths;
        const int nVoices = nCase == 0 ? 20 : 5;
        for (int i = 0; i < nVoices; i++) {
            names.push_back(QString("S%1").arg(i));
            programs.push_back(i);
            depths.push_back(1);
        }
        f.kernel.setTemplate(names, programs, depths);
        if (nCase == 1) {
            f.sett().m_vAccVoiceVol.resize(3); // shorter than the voices
            f.sett().m_vAccVoiceInstr.resize(4);
        }
        // Gives each voice a volume of its own, 50, 51, 52 and so on, so that a shifted or
        // overwritten entry shows up.
        for (size_t i = 0; i < f.sett().m_vAccVoiceVol.size(); i++)
            f.sett().m_vAccVoiceVol[i] = 50 + int(i);
        f.panel->on_update();
        const int nRows = nCase == 0 ? 16 : 3;
        EXPECT_EQ(f.panel->numVoiceRows(), nRows);
        EXPECT_TRUE(shown(f.panel->m_pChkAccVoice[nRows - 1]));
        // With all 16 rows in use there is no next row to look at, and the index would run past
        // the array.
        if (nRows < 16) {
            EXPECT_FALSE(shown(f.panel->m_pChkAccVoice[nRows]));
        }
        f.panel->m_pVolAcc->setValue(60);
        // The overall volume is used because its commit carries the whole record, the moment at
        // which entries beyond the rows could be cut off or reset.
        EXPECT_EQ(f.commits, 1);
        const std::vector<int>& vols = f.sett().m_vAccVoiceVol;
        for (size_t i = 0; i < vols.size(); i++)
            EXPECT_EQ(vols[i], 50 + int(i)) << i; // unchanged, rows and beyond
        f.panel->m_menuAccInstr[nRows - 1].vList[1]->trigger();
        // This voice started with program 15 or 2, so 73 can only come from the menu of the last
        // row.
        EXPECT_EQ(f.sett().m_vAccVoiceInstr[size_t(nRows - 1)], 73);
    }
}

TEST(SoundWidget, DialogsWithoutTestSoundWhileSounding)
{
    PanelFixture f;
    ASSERT_TRUE(f.kernel.k()->setSoundState(CKernel::SOUND_PLAY));
    // Starts as true so that the final check fails if the driver's function never ran.
    bool bTestVisible = true;
    CModalDriver drv([&](QWidget* w) {
        bTestVisible = !w->findChild<QPushButton*>("buPerc0")->isHidden();
        w->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    });
    f.panel->m_pBuMetrSound->click();
    EXPECT_TRUE(drv.handled());
    EXPECT_FALSE(bTestVisible);
}

TEST(SoundWidget, TellsTheHubWhenItGoes)
{
    PanelFixture f;
    // Kept only to compare addresses; it must not be dereferenced after the reset below.
    SoundWidget* p = f.panel.get();
    f.panel.reset();
    ASSERT_EQ(f.hub.m_vDestroyed.size(), 1u);
    EXPECT_EQ(f.hub.m_vDestroyed[0], p);
}
