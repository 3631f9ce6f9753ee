// The wheel over a list or spin box of the window and its docks that has
// no focus: the box keeps its value, the document its notation and
// settings, and the wheel does what the surface under it does. The staff
// head scrolls in pitch, a dock's panel scrolls; elsewhere nothing happens.
#include "ActionWidget.h"
#include "Gui.h"
#include "GuiFixture.h"
#include "GuiTest.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "SpontaneousWheel.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QScrollBar>
#include <QSignalSpy>

#include <vector>

namespace {

QString boxValue(QWidget* w)
{
    if (auto* c = qobject_cast<QComboBox*>(w))
        return QString::number(c->currentIndex()) + c->currentText();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    return {};
}

template <class T>
T* ancestor(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* t = qobject_cast<T*>(p))
            return t;
    return nullptr;
}

} // namespace

TEST_F(GuiTest, TheWheelOverAnUnfocusedBoxScrollsWhatLiesUnderIt)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 2.0, 4.0});
    for (QDockWidget* d : {m_pGui->m_pDockPitch, m_pGui->m_pDockDisplay, m_pGui->m_pDockSound})
        d->show();
    ASSERT_TRUE(showWidget(w(), QSize(1366, 768)));
    w()->initAfterShow();
    ASSERT_TRUE(waitBarsAtRest());
    NoteWidget* pHead = m_pGui->m_pNoteWidget;
    pHead->getControl()->setExpand(true); // as while the mouse is over the staff head
    pHead->setAttribute(Qt::WA_UnderMouse, true);
    QCoreApplication::processEvents();

    std::vector<QWidget*> boxes;
    for (QWidget* b : w()->findChildren<QWidget*>())
        if ((qobject_cast<QComboBox*>(b) || qobject_cast<QAbstractSpinBox*>(b)) && b->isVisible() && b->isEnabled() &&
            b->window() == w())
            boxes.push_back(b);
    // The staff head's key and time signature at least, and the docks' lists.
    ASSERT_GE(boxes.size(), 6u);
    int nInHead = 0, nScrolled = 0;
    QSignalSpy modified(&k(), &CKernel::si_docModified);
    for (QWidget* pBox : boxes) {
        const QString sName = pBox->objectName().isEmpty() ? pBox->metaObject()->className() : pBox->objectName();
        SCOPED_TRACE(qPrintable(sName + " in " + pBox->parentWidget()->metaObject()->className()));
        m_pGui->m_pActionWidget->setFocus();
        ASSERT_FALSE(pBox->hasFocus());
        const CNoteSettings noteSett = doc().m_noteSett;
        const CRatingSettings ratingSett = doc().m_ratingSett;
        const auto store = storeContents();
        const QString sValue = boxValue(pBox);
        const double dPitch = m_pGui->m_pYScrZ->x1();
        QAbstractScrollArea* pArea = ancestor<QAbstractScrollArea>(pBox);
        QScrollBar* pBar = pArea ? pArea->verticalScrollBar() : nullptr;
        if (pBar)
            pBar->setValue(pBar->maximum() / 2);
        const int nBar = pBar ? pBar->value() : 0;

        spontaneousWheel(pBox, -120);
        QCoreApplication::processEvents();
        EXPECT_EQ(sValue.toStdString(), boxValue(pBox).toStdString());
        EXPECT_FALSE(pBox->hasFocus());
        EXPECT_TRUE(noteSett == doc().m_noteSett);
        EXPECT_TRUE(ratingSett == doc().m_ratingSett);
        EXPECT_EQ(0, modified.count());
        EXPECT_EQ(store, storeContents());
        if (ancestor<NoteWidget>(pBox) == pHead) {
            ++nInHead;
            EXPECT_NE(dPitch, m_pGui->m_pYScrZ->x1()) << "the staff head scrolls in pitch";
            m_pGui->m_pYScrZ->setX1(dPitch);
        } else if (pBar && pBar->maximum() > 0) {
            ++nScrolled;
            EXPECT_NE(nBar, pBar->value()) << "the panel scrolls";
        } else {
            EXPECT_DOUBLE_EQ(dPitch, m_pGui->m_pYScrZ->x1());
        }
    }
    EXPECT_GE(nInHead, 4); // clef, octave, time signature, key, major/minor
    pHead->setAttribute(Qt::WA_UnderMouse, false);
    std::printf("%zu boxes, %d over the staff head, %d in a scrolling panel\n", boxes.size(), nInHead, nScrolled);
}
