// Confirming what stands is no edit: Return in the staff head's time
// signature and the notation dialog closed with OK, both unchanged, leave
// the project unmodified (no "*", no save question).
#include "GuiFixture.h"
#include "ModalDriver.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

TEST_F(GuiTest, ConfirmingTheNotationUnchangedLeavesTheProjectUnmodified)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 2.0});
    NoteControlWidget* c = m_pGui->m_pNoteWidget->getControl();
    const CNoteSettings before = doc().m_noteSett;
    QSignalSpy modified(&k(), &CKernel::si_docModified);
    QTest::keyClick(c->timeNumSpin(), Qt::Key_Return);
    EXPECT_EQ(0, modified.count()) << "Return in the time signature";
    {
        CModalDriver drv(CModalDriver::accept());
        c->moreButton()->click();
        EXPECT_TRUE(drv.handled());
    }
    EXPECT_EQ(0, modified.count()) << "OK in the notation dialog";
    EXPECT_TRUE(before == doc().m_noteSett);
}
