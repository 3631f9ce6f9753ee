// The window's small texts in German and English: every list of the window
// and of the notation and transposition dialogs opens a popup that shows its
// entries whole, each menu gives every entry a letter of its own, and the
// octave tool bar's label goes into the overflow with its list. Pictures of
// the popups with --screenshots.

#include "LanguageGuiTest.h"

#include "DialogAnswers.h"
#include "GradeWidget.h"
#include "Gui.h"
#include "GuiTest.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "ScrollZoomWidget.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>

#include <memory>

namespace {

// Whether the list's open popup shows every entry whole: the popup is drawn
// as it opens and again 400 pixels wider; a row that its width cuts ("…")
// differs between the two, a whole one does not (the right edge, where the
// highlight and the separators end, left out).
bool popupShowsEntriesWhole(QComboBox* pCombo, const QString& sShot = QString())
{
    pCombo->showPopup();
    QAbstractItemView* pView = pCombo->view();
    QWidget* pPopup = pView->window();
    if (!sShot.isEmpty())
        saveScreenshot(pPopup, sShot);
    const QImage narrow = pView->viewport()->grab().toImage();
    pPopup->resize(pPopup->width() + 400, pPopup->height());
    const QImage wide = pView->viewport()->grab().toImage();
    pCombo->hidePopup();
    const QRect r(0, 0, narrow.width() - 12, narrow.height());
    return narrow.copy(r) == wide.copy(r);
}

// The lists among the widget's children that have entries, each named by
// its object name or by its first entry.
std::vector<QComboBox*> lists(const QWidget* pRoot)
{
    std::vector<QComboBox*> v;
    for (QComboBox* pCombo : pRoot->findChildren<QComboBox*>())
        if (pCombo->count() > 0)
            v.push_back(pCombo);
    return v;
}

QString listName(const QComboBox* pCombo)
{
    return pCombo->objectName().isEmpty() ? pCombo->itemText(0) : pCombo->objectName();
}

// Entries of one menu that share their letter with an earlier one, as
// "letter: first entry / entry"; entries without a letter too, where each
// needs one.
QStringList letterClashes(const QList<QAction*>& actions, bool bEachHasOne)
{
    QStringList clashes;
    QMap<QString, QString> taken;
    for (const QAction* pAct : actions) {
        if (pAct->isSeparator() || pAct->text().isEmpty())
            continue;
        const QString sKey = QKeySequence::mnemonic(pAct->text()).toString().toLower();
        if (sKey.isEmpty()) {
            if (bEachHasOne)
                clashes << QStringLiteral("no letter: ") + pAct->text();
        } else if (taken.contains(sKey))
            clashes << sKey + ": " + taken[sKey] + " / " + pAct->text();
        else
            taken[sKey] = pAct->text();
    }
    return clashes;
}

class WindowTextsTest : public MusicFontLanguageTest
{
protected:
    QString shot(const QString& sName, const QSize& size) const
    {
        return QStringLiteral("popup_%1_%2x%3_%4").arg(sName).arg(size.width()).arg(size.height()).arg(GetParam());
    }
};

} // namespace

// Every list of the window, its panels docked, and of the notation and the
// transposition dialogs, with a template open (the widest texts: keys of
// six flats, transpositions named by intervals and by instruments' keys).
TEST_P(WindowTextsTest, EveryListsPopupShowsItsEntriesWhole)
{
    for (const QSize size : {QSize(1060, 600), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        m_pGui.reset();
        showWindow(size);
        importTemplate(k(), 2, 1);
        m_pGui->m_pDockOvertone->setFloating(false);
        for (QAction* pAct : {w()->m_pActShowPitch, w()->m_pActShowDisplay, w()->m_pActShowSound,
                              w()->m_pActShowMagnifier, w()->m_pActShowOvertone})
            pAct->setChecked(true);
        settle();

        const std::vector<QComboBox*> windowLists = lists(w());
        EXPECT_GE(windowLists.size(), 8u);
        for (QComboBox* pCombo : windowLists) {
            const bool bKey = pCombo == m_pGui->m_pNoteWidget->getControl()->keyCombo();
            EXPECT_TRUE(popupShowsEntriesWhole(pCombo, bKey ? shot("key", size) : QString()))
                << "window: " << listName(pCombo).toStdString();
        }

        // Each dialog's lists, every page of its tabs in turn.
        const auto checkDialog = [&](const char* szDlg) {
            return CDialogAnswers::then(
                [&, szDlg](QWidget* pDlg) {
                    const std::vector<QComboBox*> dlgLists = lists(pDlg);
                    EXPECT_GE(dlgLists.size(), 3u) << szDlg;
                    for (QComboBox* pCombo : dlgLists) {
                        if (auto* pTab = pDlg->findChild<QTabWidget*>())
                            for (int i = 0; i < pTab->count(); ++i)
                                if (pTab->widget(i)->isAncestorOf(pCombo))
                                    pTab->setCurrentIndex(i);
                        const QString sShot =
                            pCombo->count() > 12 && pCombo->itemText(1).contains('(')
                                ? shot(QStringLiteral("%1_%2").arg(szDlg).arg(pCombo->objectName()), size)
                                : QString();
                        EXPECT_TRUE(popupShowsEntriesWhole(pCombo, sShot))
                            << szDlg << ": " << listName(pCombo).toStdString();
                    }
                },
                CModalDriver::dismiss());
        };
        {
            CDialogAnswers answers({checkDialog("notation")});
            m_pGui->m_pNoteWidget->getControl()->moreButton()->click();
            EXPECT_EQ(0, answers.unexpected());
        }
        {
            ASSERT_TRUE(w()->m_pActTranspose->isEnabled());
            CDialogAnswers answers({checkDialog("transposition")});
            w()->m_pActTranspose->trigger();
            EXPECT_EQ(0, answers.unexpected());
        }
    }
}

// Voice names come from the imported score: a name of any length opens a
// list whose popup stays within the screen (300 characters once gave a
// popup of 5139 pixels on a screen of 800).
TEST_P(WindowTextsTest, AVoiceNameOfAnyLengthKeepsItsListWithinTheScreen)
{
    showWindow(QSize(1060, 600));
    importTemplate(k(), 2, 1);
    k().getDoc()->m_vVoiceNames[1] = QStringLiteral("Tenor ") + QString(300, QLatin1Char('W'));
    settle();
    ASSERT_TRUE(w()->m_pActVoiceChoice->isEnabled());
    bool bChecked = false;
    CDialogAnswers answers({CDialogAnswers::then(
        [&](QWidget* pDlg) {
            QComboBox* pVoices = nullptr;
            for (QComboBox* pCombo : lists(pDlg))
                if (pCombo->findText(k().getDoc()->m_vVoiceNames[1]) >= 0)
                    pVoices = pCombo;
            ASSERT_TRUE(pVoices);
            ASSERT_TRUE(pVoices->screen());
            const QRect avail = pVoices->screen()->availableGeometry();
            pVoices->showPopup();
            const QWidget* pPopup = pVoices->view()->window();
            saveScreenshot(const_cast<QWidget*>(pPopup), shot("longvoice", QSize(1060, 600)));
            EXPECT_LE(pPopup->width(), avail.width());
            EXPECT_GE(pPopup->x(), avail.left());
            EXPECT_LE(pPopup->geometry().right(), avail.right());
            pVoices->hidePopup();
            bChecked = true;
        },
        CModalDriver::dismiss())});
    w()->m_pActVoiceChoice->trigger();
    EXPECT_EQ(0, answers.unexpected());
    EXPECT_TRUE(bChecked);
}

// Alt and a letter chooses an entry only where no other entry of that menu
// has the letter: the menu bar, every menu and sub-menu, the context menus
// of the time bar and the grade display, and Qt's menu of tool bars and
// panels (whose panels, named by their titles, have no letters).
TEST_P(WindowTextsTest, EachMenuGivesEveryEntryALetterOfItsOwn)
{
    showWindow(QSize(1060, 600));
    importTemplate(k(), 2, 1);
    settle();

    std::vector<std::pair<QString, QList<QAction*>>> menus{{"menu bar", w()->menuBar()->actions()}};
    std::vector<QMenu*> open;
    for (QAction* pAct : w()->menuBar()->actions())
        if (pAct->menu())
            open.push_back(pAct->menu());
    while (!open.empty()) {
        QMenu* pMenu = open.back();
        open.pop_back();
        menus.emplace_back(pMenu->title(), pMenu->actions());
        for (QAction* pAct : pMenu->actions())
            if (pAct->menu())
                open.push_back(pAct->menu());
    }
    menus.emplace_back("time bar", m_pGui->xScrZ()->actions());
    menus.emplace_back("grade display", w()->findChild<GradeWidget*>()->actions());
    std::unique_ptr<QMenu> pBars(w()->createPopupMenu());
    ASSERT_TRUE(pBars);
    menus.emplace_back("tool bars and panels", pBars->actions());
    EXPECT_GE(menus.size(), 11u);

    for (const auto& menu : menus)
        for (const QString& s : letterClashes(menu.second, menu.first != "tool bars and panels"))
            ADD_FAILURE() << menu.first.toStdString() << ": " << s.toStdString();
}

// However narrow the window, the label "Octave:" is never left in the tool
// bar without its list: the tool bar moves them into the overflow together,
// or keeps both.
TEST_P(WindowTextsTest, OctaveLabelStaysWithItsList)
{
    showWindow(QSize(1366, 768));
    importTemplate(k(), 1, 1);
    settle();
    QToolBar* pBar = w()->findChild<QToolBar*>("toolBarOct");
    ASSERT_TRUE(pBar);
    QLabel* pLabel = nullptr;
    for (QLabel* pLb : pBar->findChildren<QLabel*>())
        if (pLb->buddy() == w()->m_pCbOct)
            pLabel = pLb;
    ASSERT_TRUE(pLabel);
    EXPECT_TRUE(pLabel->isVisible());
    EXPECT_TRUE(w()->m_pCbOct->isVisible());

    for (int nW = 1366; nW >= 400; nW -= 20) {
        w()->resize(nW, 768);
        settle();
        EXPECT_EQ(w()->m_pCbOct->isVisible(), pLabel->isVisible()) << nW << " pixels wide";
        if (nW == 706)
            saveScreenshot(w(), QStringLiteral("octave_toolbar_706x768_%1").arg(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTextsTest, ::testing::Values("de", "en"));
