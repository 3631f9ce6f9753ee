// Every control of the window within the user's reach, in German and
// English, in the default window, on a laptop's 1366 x 768 screen and at
// the window's least width: the docked sound and display panels with every
// section expanded show each control inside the dock or within reach of a
// scroll bar, and no scroll bar lies over one; a tool-bar label folds into
// the overflow together with its control; the overflow's open popup closes
// when the window changes its size and on Escape; the sound bar's overflow
// menu holds every control that the bar folded, and closes on a resize
// too. Pictures of the panels with --screenshots.

#include "LanguageGuiTest.h"

#include "ConfigSound.h"
#include "DisplayWidget.h"
#include "GlobalConst.h"
#include "Gui.h"
#include "GuiTest.h"
#include "Kernel.h"
#include "LevelWidget.h"
#include "ModalDriver.h"
#include "SoundBar.h"
#include "SoundWidget.h"
#include "VolumeSlider.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWidgetAction>

#include <algorithm>
#include <vector>

namespace {

// What the user clicks or types into.
bool isControl(const QWidget* p)
{
    return qobject_cast<const QAbstractButton*>(p) || qobject_cast<const QAbstractSlider*>(p) ||
           qobject_cast<const QComboBox*>(p) || qobject_cast<const QLineEdit*>(p) ||
           qobject_cast<const QAbstractSpinBox*>(p);
}

// The controls in a tool-bar item: the item itself, or what it holds.
std::vector<QWidget*> controlsIn(QWidget* pItem)
{
    std::vector<QWidget*> v;
    if (isControl(pItem) || qobject_cast<LevelWidget*>(pItem))
        v.push_back(pItem);
    for (QWidget* p : pItem->findChildren<QWidget*>())
        if ((isControl(p) || qobject_cast<LevelWidget*>(p)) && p->isVisibleTo(pItem))
            v.push_back(p);
    return v;
}

QString name(const QWidget* p)
{
    QString s = p->metaObject()->className();
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(p); pButton && !pButton->text().isEmpty())
        s += " \"" + pButton->text() + "\"";
    else if (!p->toolTip().isEmpty())
        s += " (" + p->toolTip().section('\n', 0, 0) + ")";
    return s;
}

// Whether a span [nPos, nPos + nLen) of the scrolled content (at the
// scroll bar's present value) can be brought whole into a view nView long
// by the scroll bar, or lies there already when the bar is hidden.
bool inReach(int nPos, int nLen, int nView, const QScrollBar* pBar)
{
    const bool bBar = pBar->isVisible();
    const int nValue = bBar ? pBar->value() : 0;
    const int nMin = bBar ? pBar->minimum() : 0, nMax = bBar ? pBar->maximum() : 0;
    const int nContent = nPos + nValue; // where it lies in the content
    return nLen <= nView && nContent >= nMin && nContent + nLen - nView <= nMax;
}

// The dock's controls that the user cannot reach: out of the viewport
// with no scroll bar to bring them in, or under a scroll bar.
QStringList outOfReach(QDockWidget* pDock)
{
    QStringList v;
    auto* pScroll = qobject_cast<QScrollArea*>(pDock->widget());
    if (!pScroll)
        return {"the dock does not scroll"};
    QWidget* pView = pScroll->viewport();
    int nControls = 0;
    for (QWidget* p : pScroll->widget()->findChildren<QWidget*>()) {
        if (!p->isVisible() || !isControl(p))
            continue;
        ++nControls;
        const QRect rc(p->mapTo(pView, QPoint(0, 0)), p->size());
        if (!inReach(rc.left(), rc.width(), pView->width(), pScroll->horizontalScrollBar()))
            v << QStringLiteral("%1 at x %2..%3 of a viewport %4 wide")
                     .arg(name(p))
                     .arg(rc.left())
                     .arg(rc.right())
                     .arg(pView->width());
        if (!inReach(rc.top(), rc.height(), pView->height(), pScroll->verticalScrollBar()))
            v << QStringLiteral("%1 at y %2..%3 of a viewport %4 high")
                     .arg(name(p))
                     .arg(rc.top())
                     .arg(rc.bottom())
                     .arg(pView->height());
        const QRect rcWin(p->mapTo(pDock, QPoint(0, 0)), p->size());
        const QRect rcViewWin(pView->mapTo(pDock, QPoint(0, 0)), pView->size());
        for (QScrollBar* pBar : {pScroll->verticalScrollBar(), pScroll->horizontalScrollBar()}) {
            const QRect rcBar(pBar->mapTo(pDock, QPoint(0, 0)), pBar->size());
            if (pBar->isVisible() && rcBar.intersects(rcWin.intersected(rcViewWin)))
                v << name(p) + " lies under the scroll bar";
        }
    }
    if (nControls < 5)
        v << QStringLiteral("only %1 controls shown").arg(nControls);
    return v;
}

// The pairs of a tool-bar label and the control it names.
std::vector<std::pair<QLabel*, QWidget*>> labelledControls(QWidget* pWindow)
{
    std::vector<std::pair<QLabel*, QWidget*>> v;
    for (QToolBar* pBar : pWindow->findChildren<QToolBar*>())
        for (QLabel* pLb : pBar->findChildren<QLabel*>())
            if (pLb->buddy())
                v.emplace_back(pLb, pLb->buddy());
    return v;
}

QToolButton* extensionButton(QToolBar* pBar)
{
    // Qt's own name for the button that opens a tool bar's overflow.
    return pBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
}

class PanelsInReachTest : public MusicFontLanguageTest
{
protected:
    void SetUp() override
    {
        MusicFontLanguageTest::SetUp();
        QSettings().setValue(GLOB_SETT_KEY_DONT_SHOW, QStringList{"SpecImportInfoDlg", "SpecImportSuccessDlg"});
    }
    // The example project with its sung take and its accompaniment, in a
    // new window of that size (empty: the window's least size), with the
    // docks of those panels shown (one tab each), their sections closed,
    // before the project fills them.
    void openExample(const QSize& size, const std::vector<QAction* MainWindow::*>& docks = {})
    {
        m_pGui.reset();
        showWindow(size.isEmpty() ? QSize(1060, 600) : size);
        if (!docks.empty()) {
            for (QAction* MainWindow::*pAct : docks)
                (w()->*pAct)->setChecked(true);
            settle();
            for (QToolButton* p : sectionButtons())
                p->setChecked(false);
            settle();
        }
        const QString sFile = QStringLiteral(SORVANTA_MODULE_DIR "/example/") + GetParam() +
                              (isEnglish() ? "/Silent Night (sung).sorvt" : "/Stille Nacht (gesungen).sorvt");
        w()->openExternFile({sFile});
        settle();
        ASSERT_EQ(1, doc().m_nPractMode);
        ASSERT_TRUE(doc().getRec());
        if (size.isEmpty())
            toLeastWidth();
        w()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w()));
    }
    void toLeastWidth()
    {
        w()->resize(1, w()->height());
        settle();
    }
    std::vector<QToolButton*> sectionButtons() const
    {
        std::vector<QToolButton*> v;
        for (QWidget* pPanel :
             {static_cast<QWidget*>(m_pGui->m_pSoundWidget), static_cast<QWidget*>(m_pGui->m_pDisplayWidget)})
            for (QToolButton* p : pPanel->findChildren<QToolButton*>())
                if (p->isCheckable())
                    v.push_back(p);
        return v;
    }
};

} // namespace

// The sound panel docked alone, the display panel alone, and both (one tab
// each), before a project opens, then every section expanded: at the dock's
// width every control lies within reach, the scroll bar beside the rows.
TEST_P(PanelsInReachTest, DockedPanelsKeepEveryControlInReach)
{
    const std::vector<std::pair<const char*, std::vector<QAction* MainWindow::*>>> cases = {
        {"sound", {&MainWindow::m_pActShowSound}},
        {"display", {&MainWindow::m_pActShowDisplay}},
        {"both", {&MainWindow::m_pActShowSound, &MainWindow::m_pActShowDisplay}}};
    for (const QSize size : {QSize(1060, 600), QSize(1366, 768 - 60), QSize()})
        for (const auto& c : cases) {
            const QString sSize =
                size.isEmpty() ? QStringLiteral("least") : QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            SCOPED_TRACE(sSize.toStdString() + ", docked: " + c.first);
            openExample(size, c.second);
            ASSERT_FALSE(HasFatalFailure());
            for (QToolButton* p : sectionButtons())
                p->setChecked(true);
            settle();
            // Expanding made the docks want more room: the least window grows.
            if (size.isEmpty())
                toLeastWidth();
            ASSERT_TRUE(m_pGui->m_pSoundWidget->m_pBuAccInstr[1]->isVisibleTo(m_pGui->m_pSoundWidget))
                << "the accompaniment's voices";
            for (QDockWidget* pDock : {m_pGui->m_pDockSound, m_pGui->m_pDockDisplay}) {
                if (!pDock->isVisible() && c.second.size() == 1)
                    continue;
                SCOPED_TRACE(pDock->objectName().toStdString());
                pDock->raise();
                settle();
                ASSERT_TRUE(pDock->isVisible());
                EXPECT_FALSE(pDock->isFloating());
                EXPECT_LE(pDock->mapTo(w(), QPoint(pDock->width(), 0)).x(), w()->width())
                    << "the dock leaves the window";
                saveScreenshot(
                    w()->grab().toImage(),
                    QStringLiteral("reach_%1_%2_%3_%4").arg(pDock->objectName(), c.first, sSize, GetParam()));
                for (const QString& s : outOfReach(pDock))
                    ADD_FAILURE() << "out of reach: " << s.toStdString();
            }
        }
}

// From the default width down to the least, a tool-bar label ("Octave:",
// "Wave:", "Midi:") is always where its control is: both in the bar, the
// label just before it, or both folded into the bar's overflow.
TEST_P(PanelsInReachTest, ToolBarLabelsFoldWithTheirControls)
{
    openExample(QSize(1060, 600));
    ASSERT_FALSE(HasFatalFailure());
    const auto pairs = labelledControls(w());
    ASSERT_GE(pairs.size(), 3u);
    toLeastWidth();
    const int nLeast = w()->width();
    ASSERT_LT(nLeast, 1060);
    // Per pair: the widths it was folded at, and the first width where the
    // label and its control were apart.
    std::vector<int> folded(pairs.size(), 0);
    std::vector<QString> apart(pairs.size());
    for (int nW = 1060; nW >= nLeast - 3; nW -= 4) {
        w()->resize(std::max(nW, nLeast), 600);
        settle();
        for (size_t i = 0; i < pairs.size(); ++i) {
            QLabel* pLb = pairs[i].first;
            QWidget* pControl = pairs[i].second;
            folded[i] += pControl->isVisible() ? 0 : 1;
            const QRect rcLb(pLb->mapTo(w(), QPoint(0, 0)), pLb->size());
            const QRect rcControl(pControl->mapTo(w(), QPoint(0, 0)), pControl->size());
            const int nGap = rcControl.left() - rcLb.right();
            const bool bBeside =
                nGap >= 0 && nGap <= 12 && rcLb.top() < rcControl.bottom() && rcControl.top() < rcLb.bottom();
            if (!apart[i].isEmpty())
                continue;
            if (pLb->isVisible() != pControl->isVisible())
                apart[i] = QStringLiteral("the label %1, its control %2, %3 pixels wide")
                               .arg(pLb->isVisible() ? "shown" : "folded", pControl->isVisible() ? "shown" : "folded")
                               .arg(w()->width());
            else if (pLb->isVisible() && !bBeside)
                apart[i] = QStringLiteral("the label not just before its control, %1 pixels wide").arg(w()->width());
        }
        if (nW == 1060 || nW - 4 < nLeast - 3)
            saveScreenshot(w()->grab().toImage(),
                           QStringLiteral("reach_toolbars_%1_%2").arg(w()->width()).arg(GetParam()));
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        const std::string sLabel = pairs[i].first->text().toStdString();
        EXPECT_TRUE(apart[i].isEmpty()) << sLabel << ": " << apart[i].toStdString();
        // The least width folds each pair: it was seen in the overflow too.
        EXPECT_GT(folded[i], 0) << sLabel << " never folded";
    }
}

// At the least width the tool bars fold controls into their overflow. Its
// popup, opened by the extension button, closes when the window changes its
// size and on Escape, as other popups do.
TEST_P(PanelsInReachTest, OverflowClosesOnResizeAndEscape)
{
    openExample(QSize());
    ASSERT_FALSE(HasFatalFailure());
    // The main window's bars open their overflow in rows over the view; the
    // sound bar, below the view, opens a menu, which closes by itself.
    std::vector<QToolBar*> bars;
    for (QToolBar* pBar : w()->findChildren<QToolBar*>())
        if (QToolButton* pExt = extensionButton(pBar); pExt && pExt->isVisible() && pBar->parentWidget() == w())
            bars.push_back(pBar);
    ASSERT_GE(bars.size(), 2u);

    for (QToolBar* pBar : bars) {
        SCOPED_TRACE(pBar->objectName().isEmpty() ? "sound bar" : pBar->objectName().toStdString());
        QToolButton* pExt = extensionButton(pBar);
        const int nHeight = pBar->height();
        const QSize winSize = w()->size();
        // The controls that the bar folded, shown while its popup is open.
        std::vector<QWidget*> folded;
        for (QAction* pAct : pBar->actions())
            if (QWidget* p = pBar->widgetForAction(pAct); p && pAct->isVisible() && !p->isVisible())
                folded.push_back(p);
        ASSERT_FALSE(folded.empty());
        const auto shown = [&folded]() {
            return std::all_of(folded.begin(), folded.end(), [](QWidget* p) { return p->isVisible(); });
        };
        const auto closed = [&]() {
            return !pExt->isChecked() && pBar->height() == nHeight &&
                   std::none_of(folded.begin(), folded.end(), [](QWidget* p) { return p->isVisible(); });
        };
        // The window's bars move as they open and close.
        const auto open = [&]() {
            pExt->click();
            ASSERT_TRUE(QTest::qWaitFor(shown, 20000)) << "the open overflow shows what the bar folded";
            ASSERT_TRUE(pExt->isChecked());
        };
        const auto expectClosed = [&](const char* szAfter) {
            if (QTest::qWaitFor(closed, 20000))
                return;
            EXPECT_FALSE(pExt->isChecked()) << "still open after " << szAfter;
            EXPECT_EQ(nHeight, pBar->height()) << "still open after " << szAfter;
            for (QWidget* p : folded)
                EXPECT_FALSE(p->isVisible()) << name(p).toStdString() << " shown after " << szAfter;
        };

        open();
        ASSERT_FALSE(HasFatalFailure());
        saveScreenshot(w()->grab().toImage(),
                       QStringLiteral("reach_overflow_open_%1_%2").arg(pBar->objectName(), GetParam()));
        w()->resize(winSize.width(), winSize.height() + 40);
        settle();
        w()->resize(winSize);
        settle();
        expectClosed("a resize");
        if (pExt->isChecked()) { // closed by hand, to try Escape
            pExt->click();
            ASSERT_TRUE(QTest::qWaitFor(closed, 20000));
        }

        open();
        ASSERT_FALSE(HasFatalFailure());
        QTest::keyClick(w()->windowHandle(), Qt::Key_Escape);
        settle();
        expectClosed("Escape");
    }
}

// The sound bar's overflow opens as a menu under its "»". A resize of the
// window closes it as it closes the rows of the window's bars: the menu
// would stay where it opened, apart from the bar, over a window laid out
// anew.
TEST_P(PanelsInReachTest, SoundBarMenuClosesOnResize)
{
    openExample(QSize());
    ASSERT_FALSE(HasFatalFailure());
    QToolButton* pExt = extensionButton(m_pGui->m_pSoundBar);
    ASSERT_TRUE(pExt && pExt->isVisible() && pExt->menu());
    QMenu* pMenu = pExt->menu();
    const QSize winSize = w()->size();
    bool bResized = false, bClosed = false;
    CModalDriver drv([&](QWidget* pOpen) {
        EXPECT_EQ(pMenu, pOpen);
        w()->resize(winSize.width() + 40, winSize.height() + 40);
        bResized = QTest::qWaitFor([&] { return w()->size() != winSize; }, HANG_LIMIT_MS);
        bClosed = !pMenu->isVisible();
        saveScreenshot(w()->grab().toImage(), QStringLiteral("reach_soundbar_menu_resized_%1").arg(GetParam()));
    });
    pExt->click();
    settle();
    EXPECT_TRUE(drv.handled());
    EXPECT_TRUE(bResized) << "the window kept its size";
    EXPECT_TRUE(bClosed) << "the sound bar's menu stayed open over the resized window";
    EXPECT_FALSE(pMenu->isVisible());
}

// The sound bar sits in the central widget, below the view, where Qt folds
// its items into a menu. From the default width down to the least, every
// control of the bar is in the bar or in that menu, whose button is
// enabled; the menu's copy of a control shows the bar's state, and moving
// the menu's volume sliders reaches the kernel as the bar's own do.
TEST_P(PanelsInReachTest, SoundBarFoldsEveryControlIntoItsMenu)
{
    openExample(QSize(1060, 600));
    ASSERT_FALSE(HasFatalFailure());
    SoundBar* pBar = m_pGui->m_pSoundBar;
    ASSERT_TRUE(pBar);
    QToolButton* pExt = extensionButton(pBar);
    ASSERT_TRUE(pExt && pExt->menu());
    QMenu* pMenu = pExt->menu();
    toLeastWidth();
    const int nLeast = w()->width();
    // A control of the menu that stands for the bar's control: of its kind,
    // with its tips, shown when the menu is.
    const auto copyIn = [pMenu](QWidget* pControl) -> QWidget* {
        for (QWidget* p : pMenu->findChildren<QWidget*>())
            if (p->metaObject() == pControl->metaObject() && p->toolTip() == pControl->toolTip() &&
                p->isVisibleTo(pMenu))
                return p;
        return nullptr;
    };
    // The volumes of the configuration, which the coordinator hands to the bar.
    g_pKernel->setWaveOutVol(73);
    g_pKernel->setMidiOutVol(121);
    settle();
    ASSERT_EQ(73, pBar->m_pSlWave->value());
    int nFoldedControls = 0;
    // While the synthesizer loads its sounds, a note beside the play button
    // folds more of the bar.
    for (const bool bComing : {false, true})
        for (int nW = 1060; nW >= nLeast - 7; nW -= 8) {
            pBar->setMidiSoundComing(bComing);
            w()->resize(std::max(nW, nLeast), 600);
            settle();
            SCOPED_TRACE(QStringLiteral("%1 pixels wide%2")
                             .arg(w()->width())
                             .arg(bComing ? ", sounds loading" : "")
                             .toStdString());
            if (!bComing && (nW == 1060 || nW == 700)) {
                QImage img(pBar->size(), QImage::Format_ARGB32);
                pBar->render(&img);
                saveScreenshot(img, QStringLiteral("reach_soundbar_%1_%2").arg(nW).arg(GetParam()));
            }
            for (QAction* pAct : pBar->actions()) {
                QWidget* pItem = pBar->widgetForAction(pAct);
                if (!pAct->isVisible() || !pItem || pItem->isVisible())
                    continue;
                // A plain button's action goes into the menu as a menu entry.
                const bool bButton = qobject_cast<QToolButton*>(pItem);
                const std::vector<QWidget*> controls = bButton ? std::vector<QWidget*>{pItem} : controlsIn(pItem);
                if (controls.empty())
                    continue;
                const QString sWhat = name(controls.front());
                nFoldedControls += int(controls.size());
                EXPECT_TRUE(pExt->isVisible() && pExt->isEnabled()) << "the overflow button, " << sWhat.toStdString();
                EXPECT_TRUE(pMenu->actions().contains(pAct)) << sWhat.toStdString() << " not in the menu";
                if (bButton)
                    continue;
                for (QWidget* pControl : controls) {
                    QWidget* pCopy = copyIn(pControl);
                    if (!pCopy) {
                        ADD_FAILURE() << name(pControl).toStdString() << " has no copy in the menu";
                        continue;
                    }
                    EXPECT_EQ(pControl->isEnabled(), pCopy->isEnabled()) << name(pControl).toStdString();
                    if (auto* pSl = qobject_cast<QAbstractSlider*>(pControl)) {
                        EXPECT_EQ(pSl->value(), qobject_cast<QAbstractSlider*>(pCopy)->value());
                    } else if (auto* pCb = qobject_cast<QComboBox*>(pControl)) {
                        EXPECT_EQ(pCb->currentText(), qobject_cast<QComboBox*>(pCopy)->currentText());
                    } else if (auto* pLevel = qobject_cast<LevelWidget*>(pControl)) {
                        EXPECT_DOUBLE_EQ(pLevel->threshold(), qobject_cast<LevelWidget*>(pCopy)->threshold());
                    }
                }
            }
        }
    // The least width folds both volumes, and the profile list too while the
    // sounds load.
    EXPECT_GE(nFoldedControls, 3);
    ASSERT_EQ(nLeast, w()->width());
    ASSERT_FALSE(pBar->m_pSlWave->isVisible());
    ASSERT_FALSE(pBar->m_pSlMidi->isVisible());
    ASSERT_FALSE(pBar->m_pCbRecogProfile->isVisible());
    const int nProfile = pBar->m_pCbRecogProfile->currentIndex();
    int nChosen = -1;

    // In the open menu, a click on the right of each slider's groove raises
    // its volume by a page, in the bar and in the kernel's configuration;
    // the next profile chosen in the menu's list is the bar's.
    const CConfigSound* pConfig = g_pKernel->getConfigSound();
    CModalDriver drv([&](QWidget* pOpen) {
        EXPECT_EQ(pMenu, pOpen);
        // The window with the menu where it opened over it.
        const QRect rcMenu(pMenu->pos() - w()->mapToGlobal(QPoint(0, 0)), pMenu->size());
        QImage img(rcMenu.united(w()->rect()).size(), QImage::Format_ARGB32);
        img.fill(Qt::darkGray);
        {
            QPainter p(&img);
            const QPoint org = -rcMenu.united(w()->rect()).topLeft();
            p.drawPixmap(org, w()->grab());
            p.drawPixmap(org + rcMenu.topLeft(), pMenu->grab());
        }
        saveScreenshot(img, QStringLiteral("reach_soundbar_menu_%1").arg(GetParam()));
        for (VolumeSlider* pSlBar : {pBar->m_pSlWave, pBar->m_pSlMidi}) {
            auto* pSl = qobject_cast<VolumeSlider*>(copyIn(pSlBar));
            if (!pSl) {
                ADD_FAILURE() << name(pSlBar).toStdString() << " has no copy in the open menu";
                continue;
            }
            EXPECT_TRUE(pSl->isVisible());
            QTest::mouseClick(pSl, Qt::LeftButton, {}, QPoint(pSl->width() - 2, pSl->height() / 2));
        }
        if (auto* pCb = qobject_cast<QComboBox*>(copyIn(pBar->m_pCbRecogProfile))) {
            EXPECT_TRUE(pCb->isVisible() && pCb->isEnabled());
            QTest::keyClick(pCb, Qt::Key_Down);
            nChosen = pCb->currentIndex();
        } else {
            ADD_FAILURE() << "the profile list has no copy in the open menu";
        }
        pMenu->close();
    });
    pExt->click();
    settle();
    EXPECT_TRUE(drv.handled() && !drv.failed());
    const int nStep = pBar->m_pSlWave->pageStep();
    EXPECT_EQ(73 + nStep, pBar->m_pSlWave->value());
    EXPECT_EQ(121 + nStep, pBar->m_pSlMidi->value());
    EXPECT_EQ(73 + nStep, pConfig->m_nWaveOutVol);
    EXPECT_EQ(121 + nStep, pConfig->m_nMidiOutVol);
    EXPECT_NE(nProfile, nChosen);
    EXPECT_EQ(nChosen, pBar->m_pCbRecogProfile->currentIndex());
}

// A template's voice with a long name: its switch in the sound panel ends
// in "…" and shows the name whole in its tool tip, and the voice's volume
// and instrument button stay in the dock, which leaves the practice view
// most of the window, and the window keeps its size.
TEST_P(PanelsInReachTest, LongVoiceNamesLeaveTheirRowsInReach)
{
    openExample(QSize(1060, 600), {&MainWindow::m_pActShowSound});
    ASSERT_FALSE(HasFatalFailure());
    for (QToolButton* p : sectionButtons())
        p->setChecked(true);
    m_pGui->m_pDockSound->raise();
    settle();
    SoundWidget* pSound = m_pGui->m_pSoundWidget;
    ASSERT_GE(doc().m_vVoiceNames.size(), 2u);
    // As a score's part name can be.
    doc().m_vVoiceNames[1] = QStringLiteral("Pianoforte, die linke und die rechte Hand, mit Pedal (ad libitum)");
    pSound->on_update();
    for (QToolButton* p : sectionButtons())
        p->setChecked(true);
    settle();
    EXPECT_EQ(QSize(1060, 600), w()->size());
    EXPECT_LT(m_pGui->m_pDockSound->width(), w()->width() / 2) << "the practice view keeps most of the window";
    QCheckBox* pVoice = pSound->m_pChkAccVoice[1];
    ASSERT_TRUE(pVoice->isVisible());
    EXPECT_EQ(doc().m_vVoiceNames[1], pVoice->text());
    EXPECT_LT(pVoice->width(), pVoice->fontMetrics().horizontalAdvance(pVoice->text())) << "the name shows whole";
    // Cut, it shows whole in the switch's tool tip.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), pVoice->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(pVoice, &help);
    EXPECT_TRUE(QToolTip::text().contains(doc().m_vVoiceNames[1])) << QToolTip::text().toStdString();
    QToolTip::hideText();
    saveScreenshot(w()->grab().toImage(), QStringLiteral("reach_long_voice_%1").arg(GetParam()));
    for (const QString& s : outOfReach(m_pGui->m_pDockSound))
        ADD_FAILURE() << "out of reach: " << s.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelsInReachTest, ::testing::Values("de", "en"));
