// The wheel guard: a box (or a slider marked as rating) without the focus
// lets the wheel pass to the panel that scrolls behind it; with the focus it
// takes the wheel as before; the wheel never moves the focus into a box;
// dialogs are left alone; other sliders keep the wheel.
#include "GuiTest.h"
#include "SpontaneousWheel.h"
#include "WheelGuard.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A window with a field that holds the focus and a scrolling panel of boxes
// taller than its view.
struct CPanelWindow
{
    QWidget win;
    QLineEdit* pField;
    QScrollArea* pScroll;
    QComboBox* pCombo;
    QSpinBox* pSpin;
    QDoubleSpinBox* pDouble;
    QSlider* pSlider; // one whose value rates: guarded
    QSlider* pFree;   // one that keeps the wheel (a volume)

    CPanelWindow()
    {
        auto* pLayout = new QVBoxLayout(&win);
        pField = new QLineEdit;
        pLayout->addWidget(pField);
        pScroll = new QScrollArea;
        pLayout->addWidget(pScroll);
        auto* pContent = new QWidget;
        auto* pRows = new QVBoxLayout(pContent);
        pCombo = new QComboBox;
        pCombo->addItems({"a", "b", "c", "d"});
        pCombo->setCurrentIndex(1);
        pSpin = new QSpinBox;
        pSpin->setRange(0, 20);
        pSpin->setValue(6);
        pDouble = new QDoubleSpinBox;
        pDouble->setRange(0, 1);
        pDouble->setSingleStep(0.05);
        pDouble->setValue(0.25);
        pSlider = new QSlider(Qt::Horizontal);
        pSlider->setRange(0, 100);
        pSlider->setValue(50);
        guardSliderWheel(pSlider);
        pFree = new QSlider(Qt::Horizontal);
        pFree->setRange(0, 100);
        pFree->setValue(50);
        for (QWidget* w : {static_cast<QWidget*>(pCombo), static_cast<QWidget*>(pSpin), static_cast<QWidget*>(pDouble),
                           static_cast<QWidget*>(pSlider), static_cast<QWidget*>(pFree)})
            pRows->addWidget(w);
        pContent->setMinimumHeight(900);
        pScroll->setWidget(pContent);
    }
};

QString boxValue(QWidget* w)
{
    if (auto* c = qobject_cast<QComboBox*>(w))
        return QString::number(c->currentIndex());
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        return s->text();
    if (auto* s = qobject_cast<QAbstractSlider*>(w))
        return QString::number(s->value());
    return {};
}

} // namespace

TEST(WheelGuard, AnUnfocusedBoxPassesTheWheelToThePanelAndAFocusedOneTakesIt)
{
    CPanelWindow p;
    CWheelGuard* pGuard = new CWheelGuard(&p.win);
    ASSERT_TRUE(showWidget(&p.win, QSize(300, 200)));
    p.win.activateWindow();
    QScrollBar* pBar = p.pScroll->verticalScrollBar();
    ASSERT_GT(pBar->maximum(), 0);
    for (QWidget* pBox : {static_cast<QWidget*>(p.pCombo), static_cast<QWidget*>(p.pSpin),
                          static_cast<QWidget*>(p.pDouble), static_cast<QWidget*>(p.pSlider)}) {
        const char* szName = pBox->metaObject()->className();
        EXPECT_TRUE(pGuard->isGuarded(pBox)) << szName;
        p.pScroll->ensureWidgetVisible(pBox);
        p.pField->setFocus();
        const QString sBefore = boxValue(pBox);
        const int nScroll = pBar->value();
        // Down one notch over the box: the panel moves unless it is at its
        // end already; then one notch up.
        spontaneousWheel(pBox, nScroll < pBar->maximum() ? -120 : 120);
        EXPECT_EQ(sBefore.toStdString(), boxValue(pBox).toStdString()) << szName;
        EXPECT_NE(nScroll, pBar->value()) << szName;
        EXPECT_FALSE(pBox->hasFocus()) << szName << ": the wheel gave it the focus";

        // With the focus the box takes the wheel, and the panel stays.
        p.pScroll->ensureWidgetVisible(pBox);
        pBox->setFocus();
        ASSERT_TRUE(pBox->hasFocus()) << szName;
        const int nScroll2 = pBar->value();
        EXPECT_TRUE(spontaneousWheel(pBox, 120)) << szName;
        EXPECT_NE(sBefore.toStdString(), boxValue(pBox).toStdString()) << szName;
        EXPECT_EQ(nScroll2, pBar->value()) << szName;
    }
    // A slider that was not marked keeps the wheel without the focus.
    p.pScroll->ensureWidgetVisible(p.pFree);
    p.pField->setFocus();
    EXPECT_TRUE(spontaneousWheel(p.pFree, 120));
    EXPECT_NE(50, p.pFree->value());
}

TEST(WheelGuard, GuardsTheWindowsPopupsButNotItsDialogs)
{
    QWidget win;
    CWheelGuard* pGuard = new CWheelGuard(&win);
    auto* pOwnBox = new QComboBox(&win);
    auto* pPopup = new QWidget(&win, Qt::Popup);
    auto* pPopupBox = new QSpinBox(pPopup);
    // A pop-up without a parent (the sound bar's settings) is the window's
    // while no modal dialog runs.
    QWidget alone(nullptr, Qt::Popup);
    auto* pAloneBox = new QSpinBox(&alone);
    auto* pDlg = new QDialog(&win);
    auto* pDlgBox = new QComboBox(pDlg);
    QWidget other;
    auto* pOtherBox = new QComboBox(&other);
    EXPECT_TRUE(pGuard->isGuarded(pOwnBox));
    EXPECT_TRUE(pGuard->isGuarded(pPopupBox));
    EXPECT_TRUE(pGuard->isGuarded(pAloneBox));
    EXPECT_FALSE(pGuard->isGuarded(pDlgBox));
    EXPECT_FALSE(pGuard->isGuarded(pOtherBox));
    // A box made after the guard loses the wheel's focus once polished.
    auto* pLate = new QComboBox(&win);
    pLate->ensurePolished();
    EXPECT_NE(Qt::WheelFocus, pLate->focusPolicy());
    EXPECT_NE(Qt::NoFocus, pLate->focusPolicy());
    pDlgBox->ensurePolished();
    EXPECT_EQ(QComboBox().focusPolicy(), pDlgBox->focusPolicy());
}
