// The wheel over a list or spin box of the window and its docks that has
// no focus: the box keeps its value, the document its notation and
// settings, and the wheel does what the surface under it does. The staff
// head scrolls in pitch, a dock's panel scrolls; elsewhere nothing happens.
#include "ActionWidget.h"
#include "Gui.h"
#include "GuiFixture.h"
#include "GuiTest.h"
#include "ModalDriver.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "PitchWidget.h"
#include "SongRecording.h"
#include "SoundBar.h"
#include "SoundBarPopup.h"
#include "SpontaneousWheel.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>

#include <algorithm>
#include <cstdio>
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

// The wheel over a slider of the window, its docks and its pop-ups that has
// no focus changes no rating, recognition or notation setting and no take's
// rating: a slider whose value would (the tolerance, the recognition's
// windows) is passed by as a box is, and the panel under it scrolls. Other
// sliders (volumes, zooms) keep the wheel.
TEST_F(GuiTest, TheWheelOverAnUnfocusedSliderChangesNoRating)
{
    build();
    importTemplate(k(), 1, 1, {0.0, 2.0, 4.0});
    // A take a third of a semitone sharp: the tolerance rates it.
    CSongRecording* pRec = doc().getRec();
    for (size_t i = 0; i < 500 && i < pRec->m_vSongSamples.size(); ++i) {
        CSongSample& s = pRec->m_vSongSamples[i];
        s.m_fPitch = 60.35f;
        s.m_fLevel = s.m_fStrength = 0.5f;
        s.m_bAboveThr = true;
    }
    k().calcSongSampleAll(-1, -1);
    k().calcSpToneRating(-1);
    k().adaptDocRating();
    for (QDockWidget* d : {m_pGui->m_pDockPitch, m_pGui->m_pDockDisplay, m_pGui->m_pDockSound})
        d->show();
    ASSERT_TRUE(showWidget(w(), QSize(1366, 768)));
    w()->initAfterShow();
    ASSERT_TRUE(waitBarsAtRest());
    QSlider* pTol = m_pGui->m_pPitchWidget->getControl()->tolSlider();
    // The pitch meter's strip shows while the mouse is over the meter.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(m_pGui->m_pPitchWidget, &enter);
    QCoreApplication::processEvents();
    ASSERT_TRUE(pTol->isVisible());

    std::vector<QAbstractSlider*> passed; // the sliders that kept their value
    int nSliders = 0;
    const auto checkSliders = [&](QWidget* pTop) {
        for (QAbstractSlider* pSl : pTop->findChildren<QAbstractSlider*>()) {
            // The window's, a floating dock's, or the pop-up's.
            const bool bHere = pSl->window() == pTop || (pTop == w() && qobject_cast<QDockWidget*>(pSl->window()));
            if (qobject_cast<QScrollBar*>(pSl) || !pSl->isVisible() || !pSl->isEnabled() || !bHere)
                continue;
            ++nSliders;
            SCOPED_TRACE(qPrintable(pSl->parentWidget()->metaObject()->className() + QStringLiteral(" ") +
                                    pSl->toolTip().section('\n', 0, 0)));
            if (pSl->hasFocus())
                pSl->clearFocus();
            if (pTop == w())
                m_pGui->m_pActionWidget->setFocus();
            ASSERT_FALSE(pSl->hasFocus());
            const CRatingSettings rating = doc().m_ratingSett;
            const CRecogSettings recog = doc().m_recogSett;
            const CNoteSettings note = doc().m_noteSett;
            const double dRated = pRec->m_rating.m_dTotRating;
            const int nValue = pSl->value();
            QAbstractScrollArea* pArea = ancestor<QAbstractScrollArea>(pSl);
            QScrollBar* pBar = pArea ? pArea->verticalScrollBar() : nullptr;
            if (pBar)
                pBar->setValue(pBar->maximum() / 2);
            const int nBar = pBar ? pBar->value() : 0;

            spontaneousWheel(pSl, -120);
            QCoreApplication::processEvents();
            EXPECT_TRUE(rating == doc().m_ratingSett);
            EXPECT_TRUE(recog == doc().m_recogSett);
            EXPECT_TRUE(note == doc().m_noteSett);
            EXPECT_EQ(dRated, pRec->m_rating.m_dTotRating);
            if (pSl->value() != nValue) {
                pSl->setValue(nValue);
                continue;
            }
            passed.push_back(pSl);
            if (pBar && pBar->maximum() > 0) {
                EXPECT_NE(nBar, pBar->value()) << "the panel scrolls";
            }
        }
    };
    checkSliders(w());
    for (bool bRecog : {false, true}) {
        SCOPED_TRACE(bRecog ? "the recognition's pop-up" : "the tempo's pop-up");
        EXPECT_TRUE(inSoundBarPopup(m_pGui->m_pSoundBar, bRecog ? isRecogPopup : isTempoPopup, [&](QWidget* pMenu) {
            checkSliders(pMenu);
            pMenu->close();
        }));
    }
    int nRecog = 0;
    for (QAbstractSlider* p : passed)
        nRecog += p->parentWidget()->inherits("RecogSettWidget") ? 1 : 0;
    EXPECT_NE(passed.end(), std::find(passed.begin(), passed.end(), pTol)) << "the tolerance";
    EXPECT_EQ(2, nRecog) << "the recognition's semitones and smoothing";
    std::printf("%d sliders, %zu pass the wheel by\n", nSliders, passed.size());
}
