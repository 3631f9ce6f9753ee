// "Weitere..." in the instrument menus of the two playable keyboards of the
// real main window (the keyboard strip and the overtone panel's ruler): the
// button opens the menu, the entry opens the instrument dialog on the
// keyboard's instrument, OK applies the program chosen there and Cancel
// applies nothing.

#include "GuiFixture.h"

#include "ClavMenus.h"
#include "ClavSettings.h"
#include "ClavWidget.h"
#include "ModalDriver.h"
#include "OvertoneClavScale.h"
#include "OvertoneWidget.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>

#include <memory>

namespace {

struct CInstrChoice
{
    bool bDialogSeen = false;
    QString sDialogClass;
    int nOffered = -1;
};

// Clicks the keyboard's instrument button, picks "Weitere..." in its menu
// and answers the dialog: nProgram typed in, then OK or Cancel. The clock
// moves on first, past the lock that ignores a click right after a menu
// closed.
CInstrChoice chooseMore(CFakeClock& clock, CClavMenus* pMenus, int nProgram, bool bOk)
{
    clock.advance(1.0);
    CInstrChoice res;
    std::unique_ptr<CModalDriver> pDlgDriver;
    CModalDriver menuDriver([&](QWidget* pMenu) {
        // Armed only now, so that it waits for the dialog, not the menu.
        pDlgDriver.reset(new CModalDriver([&](QWidget* pDlg) {
            res.bDialogSeen = true;
            res.sDialogClass = QString::fromLatin1(pDlg->metaObject()->className());
            QSpinBox* pNumber = pDlg->findChild<QSpinBox*>("spInstr");
            QDialogButtonBox* pButtons = pDlg->findChild<QDialogButtonBox*>("buttonBox");
            if (!pNumber || !pButtons)
                return;
            res.nOffered = pNumber->value();
            pNumber->setValue(nProgram);
            pButtons->button(bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        }));
        CModalDriver::triggerMenuText(QStringLiteral("Weitere..."))(pMenu);
    });
    pMenus->instrButton()->click();
    EXPECT_TRUE(menuDriver.handled() && !menuDriver.failed());
    EXPECT_TRUE(pDlgDriver && pDlgDriver->handled() && !pDlgDriver->failed());
    return res;
}

} // namespace

TEST_F(GuiTest, MoreInstrumentsOpensTheDialogOnBothKeyboards)
{
    build();
    ASSERT_TRUE(m_pGui->m_pClavWidget && m_pGui->m_pOvertoneWidget);
    CFakeClock clock;
    struct
    {
        int nClavID;
        CClavMenus* pMenus;
        int nProgram; // not a default instrument
    } keyboards[] = {{0, m_pGui->m_pClavWidget->getMenus(), 40},
                     {1, m_pGui->m_pOvertoneWidget->getClavScale()->getMenus(), 52}};
    for (const auto& kb : keyboards) {
        SCOPED_TRACE(kb.nClavID);
        const CClavSettings& s = doc().m_clavSett[kb.nClavID];
        const int nInstrBefore = s.m_nInstr;

        const int nAltBefore = s.m_nAltInstr;

        // Cancel: the dialog was there, nothing changes.
        CInstrChoice c = chooseMore(clock, kb.pMenus, kb.nProgram, false);
        EXPECT_TRUE(c.bDialogSeen);
        EXPECT_EQ(c.sDialogClass, QStringLiteral("MidiInstrDlg"));
        EXPECT_EQ(c.nOffered, nInstrBefore);
        EXPECT_EQ(s.m_nInstr, nInstrBefore);
        EXPECT_EQ(s.m_nAltInstr, nAltBefore);

        // OK: a program that is not a default one becomes instrument and
        // alternative, and the menu checks it.
        c = chooseMore(clock, kb.pMenus, kb.nProgram, true);
        EXPECT_TRUE(c.bDialogSeen);
        EXPECT_EQ(c.nOffered, nInstrBefore);
        EXPECT_EQ(s.m_nInstr, kb.nProgram);
        EXPECT_EQ(s.m_nAltInstr, kb.nProgram);
        EXPECT_TRUE(kb.pMenus->altInstrAction()->isChecked());

        // The dialog then opens on the instrument in use.
        c = chooseMore(clock, kb.pMenus, 41, false);
        EXPECT_EQ(c.nOffered, kb.nProgram);
        EXPECT_EQ(s.m_nInstr, kb.nProgram);
    }
    // Each keyboard kept its own choice.
    EXPECT_EQ(doc().m_clavSett[0].m_nInstr, 40);
    EXPECT_EQ(doc().m_clavSett[1].m_nInstr, 52);
}
