// The focus table's menu rows: the menu bar's keyboard mode (Alt alone) and
// the menus that a click opens, ended by Escape, by a click elsewhere or by
// another program, from the keys at home and from a docked and a floating
// panel's box. After each the keys are where the user left them: a digit
// goes into the box, where Return and Space do nothing, or at home Space
// plays and Return records. Only an Escape that no menu took is the user's
// way home. They record, so they come after the rows that keep the take.

#include "E2eFocus.h"

#include "MainWindow.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "WidgetTools.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace e2e::focus {

namespace {

// Alt pressed and released alone, as the keyboard gives it through the X
// server (Qt's menu bar looks for the Alt modifier on the key's press).
void altAlone()
{
    const CUserActs acts;
    xdotool({"key", "alt"});
    settle();
}

// Alt alone gives the window's menu bar the keys; a floating panel has no
// menu bar, and Alt does nothing there.
void checkBarTakesAlt(const CControl* pC, const QString& sRow)
{
    if (pC && pC->bFloating)
        return;
    const bool bBar =
        waitFor([]() { return qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr; }, HANG_LIMIT_MS);
    check(bBar, QString("%1: Alt alone gives the menu bar the keys (they are on %2)")
                    .arg(sRow, nameOf(QApplication::focusWidget())));
}

// A way through a menu: what the user does once the keys are placed, and
// whether the keys end home (the user's own Escape sent them there) with
// the focus in a box of the window or of a floating panel before.
struct CMenuWay
{
    const char* szName;
    bool bHomeFromWindow;
    bool bHomeFromFloating;
    std::function<void(const CControl*, const QString&, COtherProgram&)> fn;
};

std::vector<CMenuWay> menuWays()
{
    return {
        {"Alt alone, Escape", false, true,
         [](const CControl* pC, const QString& sRow, COtherProgram&) {
             altAlone();
             checkBarTakesAlt(pC, sRow);
             key(Qt::Key_Escape);
         }},
        {"Alt alone, Escape twice", true, true,
         [](const CControl* pC, const QString& sRow, COtherProgram&) {
             altAlone();
             checkBarTakesAlt(pC, sRow);
             key(Qt::Key_Escape);
             key(Qt::Key_Escape);
         }},
        // The overflow lies under the menu bar's keys: Escape ends the
        // keyboard mode first.
        {"the tool bars' overflow opened by a click, Alt alone, Escape", false, false,
         [](const CControl*, const QString& sRow, COtherProgram&) {
             const QSize normal = narrowUntilTheOctaveBarOverflows();
             QToolButton* pExt = toolBarExtension(window()->m_pTbOct);
             check(pExt && pExt->isVisible(), sRow + ": the octave's tool bar has an overflow button");
             if (pExt && pExt->isVisible()) {
                 click(pExt);
                 settle(300);
                 check(isToolBarOverflowOpen(window()->m_pTbOct), sRow + ": a click opens the overflow");
                 altAlone();
                 checkBarTakesAlt(nullptr, sRow);
                 key(Qt::Key_Escape);
             }
             widen(normal);
         }},
        // The status bar takes no focus: the click alone ends the mode.
        {"Alt alone, a click on the status bar", false, false,
         [](const CControl* pC, const QString& sRow, COtherProgram&) {
             altAlone();
             checkBarTakesAlt(pC, sRow);
             QStatusBar* pStatus = window()->statusBar();
             click(pStatus, Qt::LeftButton, QPoint(40, pStatus->height() / 2));
         }},
        {"a menu opened by a click, Escape twice", true, false,
         [](const CControl*, const QString& sRow, COtherProgram&) {
             clickMenuTitle(1);
             check(QApplication::activePopupWidget() != nullptr, sRow + ": a click on the menu bar opens a menu");
             key(Qt::Key_Escape);
             key(Qt::Key_Escape);
         }},
        {"a menu opened by a click, another program clicked, the title", false, false,
         [](const CControl* pC, const QString& sRow, COtherProgram& other) {
             clickMenuTitle(1);
             check(QApplication::activePopupWidget() != nullptr, sRow + ": a click on the menu bar opens a menu");
             if (!other.click(sRow))
                 return;
             check(clickTitle(pC ? pC->box()->window() : window()),
                   sRow + ": a click on the title activates the window again");
         }},
    };
}

// Home in the active window: the practice view, or a floating panel's
// picture with none of its boxes focused.
bool keysAtHome()
{
    QWidget* pActive = QApplication::activeWindow();
    QWidget* pFocus = QApplication::focusWidget();
    return pActive && (pActive == window() ? pFocus == home() : !qobject_cast<QAbstractSpinBox*>(pFocus));
}

void checkMenuRow(const CControl* pC, const CMenuWay& way, COtherProgram& other, CSoundWatch& watch)
{
    const QString sRow =
        QString("%1 | %2").arg(way.szName, pC ? QString("%1 (%2)").arg(pC->sName, pC->bFloating ? "floating" : "docked")
                                              : QStringLiteral("home"));
    if (pC) {
        if (!startTyping(*pC)) {
            check(false, sRow + ": the control takes the focus by a click (focus on " +
                             nameOf(QApplication::focusWidget()) + ")");
            return;
        }
    } else {
        click(home());
    }
    const std::vector<CSongSample> take = doc().getRec()->m_vSongSamples;
    watch.reset();
    way.fn(pC, sRow, other);
    if (pC)
        backByTitle(*pC);
    if (!pC || (pC->bFloating ? way.bHomeFromFloating : way.bHomeFromWindow)) {
        waitFor([]() { return keysAtHome(); }, HANG_LIMIT_MS);
        check(keysAtHome(), QString("%1: the keys are home (focus on %2, active %3)")
                                .arg(sRow, nameOf(QApplication::focusWidget()), nameOf(QApplication::activeWindow())));
        expectCommand(watch, Qt::Key_Space, "plays", sRow);
        expectCommand(watch, Qt::Key_Return, "records", sRow);
        return;
    }
    QSpinBox* pBox = pC->box();
    waitFor([pBox]() { return QApplication::focusWidget() == pBox; }, HANG_LIMIT_MS);
    check(QApplication::focusWidget() == pBox,
          QString("%1: the keys are back in the box (they are on %2, active %3)")
              .arg(sRow, nameOf(QApplication::focusWidget()), nameOf(QApplication::activeWindow())));
    key(Qt::Key_2);
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    check(pBox->value() == 12,
          sRow + QString(": the digits and Return confirm 12 (the box holds %1)").arg(pBox->text()));
    check(!watch.m_bRecorded && !watch.m_bPlayed && g_pKernel->getSoundState() == CKernel::SOUND_OFF,
          sRow + ": Return and Space neither record nor play");
    check(doc().getRec()->m_vSongSamples == take, sRow + ": the take's samples are unchanged");
    g_pKernel->setSoundState(CKernel::SOUND_OFF);
    key(Qt::Key_Escape); // home again
}

} // namespace

void checkMenuKeys(COtherProgram& other, const std::vector<CControl>& controls, CSoundWatch& watch)
{
    // Home, and the table's boxes of a panel (docked and floating).
    std::vector<const CControl*> starts{nullptr};
    for (const CControl& c : controls)
        if (c.pDock)
            starts.push_back(&c);
    for (const CMenuWay& way : menuWays())
        for (const CControl* pC : starts)
            checkMenuRow(pC, way, other, watch);
    if (!controls.empty() && controls.back().pDock)
        placeDock(controls.back().pDock, false);
}

} // namespace e2e::focus
