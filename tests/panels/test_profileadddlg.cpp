// The scheme-name dialog: Ok only for a name, what reaches the caller's
// string on Ok and on Cancel, and help at the caller's anchor.
#include "DisplayWidget.h"
#include "FakePanelHub.h"
#include "GuiTestSeams.h"
#include "ModalDriver.h"
#include "PanelTestKernel.h"
#include "ProfileAddDlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Drives the scheme-name dialog through child widgets looked up by object name, and compares what
// it shows with what the caller's string holds afterwards. Two tests build the dialog directly on
// a local string; the others reach it through the static askName and through the display dock's
// add button. Those two calls block while the dialog runs, so a CModalDriver holding the clicks
// has to exist before the call that opens it.
QLineEdit* edit(QWidget* pDlg)
{
    return pDlg->findChild<QLineEdit*>("edName");
}
QPushButton* button(QWidget* pDlg, QDialogButtonBox::StandardButton b)
{
    return pDlg->findChild<QDialogButtonBox*>("buBox")->button(b);
}

} // namespace

TEST(ProfileAddDlg, OkOnlyForAName)
{
    QString sName;
    ProfileAddDlg dlg(nullptr, &sName, "anchor");
    EXPECT_EQ(dlg.windowTitle(), "Neues Schema");
    EXPECT_FALSE(button(&dlg, QDialogButtonBox::Ok)->isEnabled());
    edit(&dlg)->setText("x");
    EXPECT_TRUE(button(&dlg, QDialogButtonBox::Ok)->isEnabled());
    edit(&dlg)->setText("");
    EXPECT_FALSE(button(&dlg, QDialogButtonBox::Ok)->isEnabled());
}

TEST(ProfileAddDlg, WhatTheCallerGets)
{
    struct Case
    {
        // A null sTyped means the proposed text is left alone, while a non-null one replaces it,
        // so the first row tests a plain Ok on the proposal.
        QString sProposed;
        QString sTyped;
        bool bOk;
        QString sResult;
    };
    const Case cases[] = {
        {"Mein Schema", QString(), true, "Mein Schema"}, // confirmed at once
        {"Mein Schema", "Neu", false, "Mein Schema"},    // cancel after editing
        {"", "   ", true, "   "},                        // blanks are a name
        {"Alt", "Neu", true, "Neu"},
    };
    for (const Case& c : cases) {
        // Works on a copy because askName writes into the string it is handed. In the cancel row
        // the field holds "Neu" when the dialog closes, yet sName must still read "Mein Schema".
        QString sName = c.sProposed;
        CModalDriver drv([&](QWidget* w) {
            EXPECT_EQ(edit(w)->text(), c.sProposed);
            if (!c.sTyped.isNull())
                edit(w)->setText(c.sTyped);
            button(w, c.bOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        EXPECT_EQ(ProfileAddDlg::askName(nullptr, sName, "anchor"), c.bOk) << c.sTyped.toStdString();
        EXPECT_TRUE(drv.handled());
        EXPECT_EQ(sName, c.sResult);
    }
}

TEST(ProfileAddDlg, HelpKeepsTheDialogOpen)
{
    CPanelTestKernel kernel;
    QString sName = "Mein";
    ProfileAddDlg dlg(nullptr, &sName, "modeFree_recogOpt");
    dlg.show();
    button(&dlg, QDialogButtonBox::Help)->click();
    EXPECT_EQ(kernel.help()->lastTarget(), "modeFree_recogOpt");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(edit(&dlg)->text(), "Mein");
}

// The display dock asks for its scheme names with this dialog, at its help anchor.
TEST(ProfileAddDlg, DisplayDockAsksWithIt)
{
    CTestSettings store;
    CPanelTestKernel kernel;
    CFakePanelHub hub;
    hub.doc.m_nPractMode = CSongDoc::MODE_SPEC;
    DisplayWidget dock(&hub);
    CModalDriver drv([&](QWidget* w) {
        EXPECT_EQ(edit(w)->text(), "");
        // Help comes first on purpose: the typing and the Ok that follow can only succeed if the
        // help click left the dialog running.
        button(w, QDialogButtonBox::Help)->click();
        edit(w)->setText("Meine Anzeige");
        button(w, QDialogButtonBox::Ok)->click();
    });
    dock.findChild<QPushButton*>("buProfileAdd")->click();
    EXPECT_EQ(drv.className(), "ProfileAddDlg");
    EXPECT_EQ(drv.windowTitle(), "Neues Schema");
    EXPECT_EQ(kernel.help()->lastTarget(), "modeSpec_displayWidget");
    EXPECT_GE(hub.manager.findUserProfile("Meine Anzeige"), 10);
}
