// Realistic states of the panels, written as PNGs for a look by eye when
// screenshots are on (scripts/screenshots.sh).
#include "CompletenessWidget.h"
#include "DisplayWidget.h"
#include "FakePanelHub.h"
#include "GradeWidget.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "NoteControlWidget.h"
#include "NoteSettingsDlg.h"
#include "NoteWidget.h"
#include "ui_NoteSettingsDlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Puts panels into chosen states and hands the pictures to saveScreenshot under fixed names. State
// goes into the fake hub's document, or straight into the widget, before anything is rendered, and
// the larger panels are drawn through renderWidget at a given size. Hardly anything is asserted,
// since the pictures are meant to be judged by eye.
TEST(Screenshots, GradeAndCompletion)
{
    QWidget box;
    auto* pLayout = new QVBoxLayout(&box);
    const std::pair<CRecordRating::RatingMode, double> grades[] = {
        {CRecordRating::RATING_STARS, 3.26}, {CRecordRating::RATING_STARS, -1},  {CRecordRating::RATING_GRADE, 1.0},
        {CRecordRating::RATING_GRADE, 2.5},  {CRecordRating::RATING_GRADE, 5.0}, {CRecordRating::RATING_GRADE, -1}};
    for (const auto& g : grades) {
        auto* pRow = new QHBoxLayout;
        auto* pCompl = new CompletenessWidget;
        // The star rows get a total of 0 and the grade rows 100, so one picture shows the
        // completion widget both ways at the same 0.375.
        pCompl->setTotalCount(g.first == CRecordRating::RATING_STARS ? 0 : 100);
        pCompl->setCompl(0.375);
        auto* pGrade = new GradeWidget;
        pGrade->setMode(g.first);
        pGrade->setGradeValue(g.second);
        pRow->addWidget(pCompl);
        pRow->addWidget(pGrade);
        pRow->addStretch();
        pLayout->addLayout(pRow);
    }
    // The box is never shown, so it is given the size its layout asks for before being saved.
    box.resize(box.sizeHint());
    saveScreenshot(&box, "grade_and_completion");
    EXPECT_GT(box.width(), 0);
}

TEST(Screenshots, StaffHeadInThreeKeys)
{
    struct Case
    {
        const char* szName;
        int nFifths;
        bool bMinor;
        int nTransp;
        int nPitch;
        int nRating;
        bool bExpand;
    };
    const Case cases[] = {
        {"staff_head_c_major", 0, false, 0, 72, 0, false},
        {"staff_head_fis_major", 6, false, 0, 73, 1, true},
        {"staff_head_b_flat_transposed", -2, false, 2, 63, -1, false},
    };
    for (const Case& c : cases) {
        // A fresh hub for each case keeps settings from leaking into the next picture.
        CFakePanelHub hub;
        hub.doc.m_nPractMode = CSongDoc::MODE_SPEC;
        hub.doc.m_displaySett[1].discrPitchRating = CDisplaySettings::RATING_TWO_COLORS;
        // Positive fifths are sharps and negative ones flats: 6 is F sharp major, -2 is B flat
        // major.
        hub.doc.m_noteSett.m_key = CMusicKey(c.nFifths, c.bMinor);
        hub.doc.m_noteSett.m_nTransp = c.nTransp;
        hub.m_nPitch = c.nPitch;
        hub.m_nRating = c.nRating;
        hub.sample.m_bValid = true;
        // The sung pitch lies 0.3 above the target note, for example 72.3 against 72, so the two
        // can be told apart in the picture.
        hub.sample.m_fSmPitch = float(c.nPitch + 0.3);
        NoteWidget w(&hub);
        // The hub is filled before the widget exists; these two slots are then called by hand, as
        // nothing here signals a change.
        w.on_update();
        w.on_scrollZoomUpdate();
        w.getControl()->setExpand(c.bExpand);
        const QSize size(w.sizeHint().width(), 420);
        saveScreenshot(renderWidget(&w, size), c.szName);
    }
}

TEST(Screenshots, DisplayDock)
{
    CTestSettings store;
    CFakePanelHub hub;
    hub.doc.m_nPractMode = CSongDoc::MODE_SPEC;
    // The document takes the settings of profile 6, and the next line stores the same settings as
    // a user scheme, so both are equal to what the dock shows.
    hub.manager.getProfile(6, hub.doc.m_displaySett[1]);
    hub.manager.addProfile("Mein Schema", hub.doc.m_displaySett[1]);
    hub.doc.m_bHasLyrics = true;
    hub.doc.m_vVoiceNames = {"Sopran", "Alt"};
    // Needs one entry per voice before the first can be filled; the second voice stays without
    // lyrics.
    hub.doc.m_vVoiceLyrics.resize(2);
    hub.doc.m_vVoiceLyrics[0].append(0.0, "Ky-");
    hub.doc.m_nPractVoice = 0;
    for (bool& b : hub.doc.m_guiValues.m_bDisplayExpanded)
        b = true;
    // One section stays folded, so the picture shows both states.
    hub.doc.m_guiValues.m_bDisplayExpanded[1] = false;
    DisplayWidget dock(&hub);
    dock.resize(229, 735);
    saveScreenshot(renderWidget(&dock, QSize(240, dock.sizeHint().height())), "display_dock");
}

TEST(Screenshots, NotationDialog)
{
    CTestSettings store;
    CFakePanelHub hub;
    CNoteSettings sett;
    // Three flats, that is E flat major.
    sett.m_key = CMusicKey(-3, false);
    sett.m_nTransp = 2;
    NoteSettingsDlg dlg(nullptr, &sett, &hub);
    const char* pages[] = {"alter", "transp", "quant"};
    for (const char* szPage : pages) {
        // Each entry is both the page's object name and the end of the picture's name, as in
        // notation_dialog_quant. Renaming a page in the form means changing the list above as
        // well.
        dlg.ui()->tabMain->setCurrentWidget(dlg.ui()->tabMain->findChild<QWidget*>(szPage));
        saveScreenshot(renderWidget(&dlg), QString("notation_dialog_") + szPage);
    }
}
