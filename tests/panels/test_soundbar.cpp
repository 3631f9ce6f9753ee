// The sound tool bar: the state table over the four sound states, refused
// requests, setters that never emit, the tempo mapping and its controls,
// the tool-tip re-dispatch of the transport buttons, and its overflow menu
// while the user works in it.
#include "FakePanelHub.h"
#include "FoldingWidgetAction.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "LevelWidget.h"
#include "ModalDriver.h"
#include "RecogSettManager.h"
#include "SmallWidgets.h"
#include "SoundBar.h"
#include "VolumeSlider.h"

#include <QComboBox>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct BarFixture
{
    BarFixture()
        : bar(&manager, &hub)
    {}
    CRecogSettManager manager;
    CFakePanelHub hub;
    SoundBar bar;
};

QStringList keys(QAction* pAct)
{
    QStringList l;
    for (const QKeySequence& k : pAct->shortcuts())
        l << k.toString();
    return l;
}

} // namespace

TEST(SoundBar, StateTable)
{
    BarFixture f;
    struct Row
    {
        CKernel::SoundState state;
        bool rewEn, playEn, playChk, mouseEn, mouseChk, recEn, recChk;
        QStringList recKeys;
    };
    const Row rows[] = {
        {CKernel::SOUND_OFF, true, true, false, true, false, true, false, {"Return"}},
        {CKernel::SOUND_PLAY, true, true, true, true, false, false, false, {"Return"}},
        {CKernel::SOUND_MOUSE, true, true, false, true, true, false, false, {"Return"}},
        {CKernel::SOUND_RECORD, false, false, false, false, false, true, true, {"Return", "Space"}},
        {CKernel::SOUND_OFF, true, true, false, true, false, true, false, {"Return"}},
    };
    for (const Row& r : rows) {
        f.bar.setSoundState(r.state);
        EXPECT_EQ(f.bar.m_pActRewind->isEnabled(), r.rewEn) << r.state;
        EXPECT_EQ(f.bar.m_pActPlay->isEnabled(), r.playEn) << r.state;
        EXPECT_EQ(f.bar.m_pActPlay->isChecked(), r.playChk) << r.state;
        EXPECT_EQ(f.bar.m_pActMouse->isEnabled(), r.mouseEn) << r.state;
        EXPECT_EQ(f.bar.m_pActMouse->isChecked(), r.mouseChk) << r.state;
        EXPECT_EQ(f.bar.m_pActRecord->isEnabled(), r.recEn) << r.state;
        EXPECT_EQ(f.bar.m_pActRecord->isChecked(), r.recChk) << r.state;
        EXPECT_EQ(keys(f.bar.m_pActRecord), r.recKeys) << r.state;
        // The recognition controls only while the sound is off; the level
        // meter and the volumes always.
        EXPECT_EQ(f.bar.m_pActRecog->isEnabled(), r.state == CKernel::SOUND_OFF);
        EXPECT_EQ(f.bar.m_pCbRecogProfile->isEnabled(), r.state == CKernel::SOUND_OFF);
        EXPECT_EQ(f.bar.m_pActTempo->isEnabled(), r.state != CKernel::SOUND_RECORD);
        EXPECT_TRUE(f.bar.m_pLevel->isEnabled() && f.bar.m_pSlWave->isEnabled() && f.bar.m_pSlMidi->isEnabled());
    }
    EXPECT_EQ(keys(f.bar.m_pActPlay), QStringList{"Space"});
    EXPECT_TRUE(f.bar.m_pActPlay->toolTip().endsWith("; Doppelklick]")) << f.bar.m_pActPlay->toolTip().toStdString();
    EXPECT_TRUE(f.bar.m_pActRewind->toolTip().contains("\n2. Klick -> Stückanfang"));
}

TEST(SoundBar, RequestsAndRefusals)
{
    BarFixture f;
    std::vector<CKernel::SoundState> spy;
    // A hub that carries the request out sets the state during the emission.
    bool bCarryOut = true;
    QObject::connect(&f.bar, &SoundBar::si_stateRequest, [&](CKernel::SoundState s) {
        spy.push_back(s);
        if (bCarryOut)
            f.bar.setSoundState(s);
    });
    f.bar.m_pActPlay->trigger();
    EXPECT_EQ(spy.back(), CKernel::SOUND_PLAY);
    EXPECT_TRUE(f.bar.m_pActPlay->isChecked());
    f.bar.m_pActMouse->trigger(); // mouse mode while playing asks for 2 directly
    EXPECT_EQ(spy.back(), CKernel::SOUND_MOUSE);
    f.bar.m_pActMouse->trigger(); // and again: off
    EXPECT_EQ(spy.back(), CKernel::SOUND_OFF);

    // A refused record request leaves the old check marks.
    bCarryOut = false;
    f.bar.setSoundState(CKernel::SOUND_OFF);
    f.bar.m_pActRecord->trigger();
    EXPECT_EQ(spy.back(), CKernel::SOUND_RECORD);
    EXPECT_FALSE(f.bar.m_pActRecord->isChecked());
    EXPECT_EQ(f.bar.soundState(), CKernel::SOUND_OFF);

    QSignalSpy rewind(&f.bar, &SoundBar::si_rewind);
    f.bar.m_pActRewind->trigger();
    EXPECT_EQ(rewind.count(), 1);
}

TEST(SoundBar, SettersNeverEmit)
{
    BarFixture f;
    QSignalSpy thr(&f.bar, &SoundBar::si_waveInThrChanged), wave(&f.bar, &SoundBar::si_waveOutVolChanged),
        midi(&f.bar, &SoundBar::si_midiOutVolChanged), tempo(&f.bar, &SoundBar::si_tempoChanged);
    int nRecog = 0;
    QObject::connect(&f.bar, &SoundBar::si_recogSettChanged, [&]() { nRecog++; });
    f.bar.setWaveInThr(0.35);
    f.bar.setWaveOutVol(150);
    f.bar.setMidiOutVol(250); // clamped by the slider
    f.bar.setTempo(0.5);
    f.bar.setRecTempo(1.2);
    CRecogSettings s;
    s.m_dSmoothWin = 0.1;
    f.bar.setRecogSettings(s, true);
    f.bar.setWaveInLevel(0.7);
    EXPECT_EQ(thr.count() + wave.count() + midi.count() + tempo.count() + nRecog, 0);
    EXPECT_DOUBLE_EQ(f.bar.m_pLevel->threshold(), 0.35);
    EXPECT_EQ(f.bar.m_pSlWave->value(), 150);
    EXPECT_EQ(f.bar.m_pSlMidi->value(), 200);
    // The user's moves do emit.
    f.bar.m_pLevel->setThreshold(0.4);
    f.bar.m_pSlWave->setValue(90);
    f.bar.m_pSlMidi->setValue(80);
    ASSERT_EQ(thr.count(), 1);
    EXPECT_DOUBLE_EQ(thr[0][0].toDouble(), 0.4);
    EXPECT_EQ(wave.count(), 1);
    EXPECT_EQ(midi[0][0].toInt(), 80);
}

TEST(SoundBar, Tempo)
{
    BarFixture f;
    struct Case
    {
        double t, r;
        int slider;
        QString label;
        bool resetRecVisible, resetRecEn, resetOrEn, setRecEn;
    };
    const Case cases[] = {
        {1.5, -1, 58, "150 %", false, true, true, true},  {1.5, 1.5, 58, "150 %", true, false, true, false},
        {1.0, 1.5, 0, "100 %", true, true, false, true},  {10.0, -1, 300, "1000 %", false, true, true, true},
        {0.1, -1, -300, "10 %", false, true, true, true},
    };
    for (const Case& c : cases) {
        f.bar.setRecTempo(c.r);
        f.bar.setTempo(c.t);
        EXPECT_EQ(f.bar.m_pSlTempo->value(), c.slider) << c.t;
        EXPECT_EQ(f.bar.m_pLbTempoValue->text(), c.label);
        EXPECT_EQ(f.bar.m_pBuTempoResetRec->isHidden() == false, c.resetRecVisible) << c.t << " " << c.r;
        EXPECT_EQ(f.bar.m_pLbRecTempo->isHidden() == false, c.r > 0);
        EXPECT_EQ(f.bar.m_pFrRecTempo->isHidden() == false, c.r > 0);
        EXPECT_EQ(f.bar.m_pBuTempoResetRec->isEnabled(), c.resetRecEn) << c.t << " " << c.r;
        EXPECT_EQ(f.bar.m_pBuTempoResetOr->isEnabled(), c.resetOrEn);
        EXPECT_EQ(f.bar.m_pBuRecTempoSet->isEnabled(), c.setRecEn) << c.t << " " << c.r;
    }
    EXPECT_EQ(f.bar.m_pLbRecTempo->text(), "Aufnahmetempo: 150 %");

    QSignalSpy spy(&f.bar, &SoundBar::si_tempoChanged);
    f.bar.setRecTempo(-1);
    f.bar.m_pSlTempo->setValue(100);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy[0][0].toDouble(), 2.0);
    EXPECT_EQ(f.bar.m_pLbTempoValue->text(), "200 %");
    QMetaObject::invokeMethod(&f.bar, "on_tempoResetRec"); // no recording tempo: nothing
    EXPECT_EQ(spy.count(), 1);
    f.bar.m_pBuTempoResetOr->click();
    EXPECT_DOUBLE_EQ(spy.last()[0].toDouble(), 1.0);
    f.bar.setRecTempo(0.8);
    f.bar.m_pBuTempoResetRec->click();
    EXPECT_DOUBLE_EQ(spy.last()[0].toDouble(), 0.8);
    QSignalSpy rec(&f.bar, &SoundBar::si_recTempoRequest);
    f.bar.setTempo(1.25);
    f.bar.m_pBuRecTempoSet->click();
    ASSERT_EQ(rec.count(), 1);
    EXPECT_DOUBLE_EQ(rec[0][0].toDouble(), 1.25);

    f.bar.setSoundState(CKernel::SOUND_RECORD);
    EXPECT_FALSE(f.bar.m_pSlTempo->isEnabled());
    EXPECT_FALSE(f.bar.m_pBuTempoResetOr->isEnabled());
    f.bar.setSoundState(CKernel::SOUND_PLAY);
    EXPECT_TRUE(f.bar.m_pSlTempo->isEnabled());
    EXPECT_FALSE(f.bar.m_pBuRecTempoSet->isEnabled()); // only while off
}

// A tool-tip event on a watched button is handled once, higher up, by the
// button itself; it must not come back through the filter.
TEST(SoundBar, ToolTipIsRedispatchedOnce)
{
    BarFixture f;
    struct CCounter : QObject
    {
        int n = 0;
        QPoint lastGlobal;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::ToolTip) {
                n++;
                lastGlobal = static_cast<QHelpEvent*>(e)->globalPos();
            }
            return false;
        }
    } counter;
    QWidget* pButton = f.bar.widgetForAction(f.bar.m_pActPlay);
    ASSERT_NE(pButton, nullptr);
    pButton->installEventFilter(&counter); // runs before the bar's filter
    QHelpEvent ev(QEvent::ToolTip, QPoint(5, 5), QPoint(500, 700));
    EXPECT_TRUE(QCoreApplication::sendEvent(pButton, &ev));
    EXPECT_EQ(counter.n, 1); // the re-dispatch went past the filters
    QHelpEvent evLevel(QEvent::ToolTip, QPoint(5, 5), QPoint(500, 700));
    QCoreApplication::sendEvent(f.bar.m_pLevel, &evLevel);
}

TEST(SoundBar, TellsTheHubWhenItGoes)
{
    CRecogSettManager manager;
    CFakePanelHub hub;
    auto* pBar = new SoundBar(&manager, &hub);
    delete pBar;
    ASSERT_EQ(hub.m_vDestroyed.size(), 1u);
    EXPECT_EQ(hub.m_vDestroyed[0], pBar);
}

// The recognition pop-up announces its opening and closing, also when the
// time lock keeps it from showing right after the previous one closed.
TEST(SoundBar, RecognitionPopupOpenAndClose)
{
    CFakeClock clock;
    BarFixture f;
    std::vector<bool> seen;
    QObject::connect(&f.bar, &SoundBar::si_recogSettOpen, [&](bool b) { seen.push_back(b); });
    CModalDriver drv(CModalDriver::dismiss());
    QMetaObject::invokeMethod(&f.bar, "on_recogButton");
    EXPECT_TRUE(drv.handled());
    EXPECT_EQ(drv.className(), "QMenu");
    clock.advance(0.1);
    CModalDriver drv2(CModalDriver::dismiss());
    QMetaObject::invokeMethod(&f.bar, "on_recogButton"); // within 0.2 s: not shown
    EXPECT_FALSE(drv2.handled());
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

// The bar's items from left to right: actions by name, separators as "|",
// spacers as their width, a label and its control as one item (they fold
// together), the other widgets by name. The loading notice of
// the synthesizer stands beside the play button while it shows.
TEST(SoundBar, ItemsLeftToRight)
{
    BarFixture f;
    SoundBar& b = f.bar;
    const std::vector<std::pair<QObject*, QString>> names = {
        {b.m_pActRewind, "rewind"},    {b.m_pActPlay, "play"},           {b.m_pActMouse, "mouse"},
        {b.m_pActRecord, "record"},    {b.m_pActTempo, "tempo"},         {b.m_pActRecog, "recog"},
        {b.m_pLevel, "level"},         {b.m_pCbRecogProfile, "profile"}, {b.m_pLbWave, "Wave:"},
        {b.m_pSlWave, "wave"},         {b.m_pLbMidi, "Midi:"},           {b.m_pSlMidi, "midi"},
        {b.m_pLbMidiComing, "loading"}};
    auto nameOf = [&](QObject* p) {
        for (const auto& n : names)
            if (n.first == p)
                return n.second;
        return QStringLiteral("?");
    };
    QStringList items;
    for (QAction* pAct : b.actions()) {
        if (pAct->isSeparator())
            items << "|";
        else if (QWidget* pW = b.widgetForAction(pAct); pW && !qobject_cast<QAbstractButton*>(pW)) {
            if (auto* pSpacer = qobject_cast<SpacerWidget*>(pW))
                items << QString::number(pSpacer->minimumWidth());
            else if (auto* pLb = pW->findChild<QLabel*>(); pLb && pLb->buddy()) // a label and its control
                items << nameOf(pLb) + "+" + nameOf(pLb->buddy());
            else
                items << nameOf(pW);
        } else
            items << nameOf(pAct);
    }
    const QStringList expected{"rewind", "play",  "mouse", "loading",    "|",     "record",     "level",
                               "|",      "tempo", "|",     "10",         "recog", "2",          "profile",
                               "10",     "|",     "10",    "Wave:+wave", "10",    "Midi:+midi", "2"};
    EXPECT_EQ(expected, items);
}

// Too narrow for its items, the bar folds the profile list into the menu
// behind its "»", as a copy. A profile chosen there reaches the coordinator,
// which hands the new settings and the tempo back; the tempo button's new
// icon has the bar lay itself out again. The copy that the user holds stays
// while the menu is open, showing the choice; once the menu has closed, the
// bar lays itself out as it would have.
TEST(SoundBar, OverflowMenuKeepsTheCopyInUseUntilItCloses)
{
    BarFixture f;
    SoundBar& b = f.bar;
    QObject::connect(&b, &SoundBar::si_recogSettChanged, [&b](const CRecogSettings& s) {
        b.setRecogSettings(s, false);
        b.setTempo(b.tempo());
    });
    b.resize(420, 48);
    b.show();
    QCoreApplication::processEvents();
    ASSERT_FALSE(b.m_pCbRecogProfile->isVisible()) << "the bar did not fold the profile list";
    ASSERT_GE(b.m_pCbRecogProfile->count(), 2);
    QToolButton* pExt = b.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_TRUE(pExt && pExt->isVisible() && pExt->menu());
    QMenu* pMenu = pExt->menu();
    ASSERT_TRUE(pMenu->actions().contains(b.m_pFaRecogProfile));
    const int nBefore = b.m_pCbRecogProfile->currentIndex();

    bool bChecked = false;
    CModalDriver drv([&](QWidget* pOpen) {
        ASSERT_EQ(pMenu, pOpen);
        QPointer<QComboBox> pCopy;
        for (QComboBox* p : pMenu->findChildren<QComboBox*>())
            if (p->isVisibleTo(pMenu))
                pCopy = p;
        ASSERT_TRUE(pCopy) << "no copy of the profile list in the open menu";
        QTest::keyClick(pCopy, Qt::Key_Down); // the next profile
        ASSERT_NE(nBefore, b.m_pCbRecogProfile->currentIndex()) << "the choice did not reach the bar";
        for (int i = 0; i < 5; ++i) // the bar's queued layout requests
            QCoreApplication::processEvents();
        EXPECT_TRUE(pCopy && pCopy->isVisibleTo(pMenu)) << "the copy in use went while its menu was open";
        if (pCopy) {
            EXPECT_EQ(b.m_pCbRecogProfile->currentIndex(), pCopy->currentIndex());
        }
        EXPECT_TRUE(pMenu->isVisible());
        bChecked = true;
        pMenu->close();
    });
    pExt->click();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(drv.handled() && !drv.failed());
    EXPECT_TRUE(bChecked);
    // Laid out again after the menu closed: the list is still folded, and
    // the menu holds it for the next time.
    EXPECT_TRUE(b.layout()->isEnabled());
    EXPECT_FALSE(b.m_pCbRecogProfile->isVisible());
    EXPECT_TRUE(pMenu->actions().contains(b.m_pFaRecogProfile));
}
