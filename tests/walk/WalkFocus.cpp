#include "WalkFocus.h"

#include "E2eChild.h"
#include "E2eScript.h"
#include "WalkDesktop.h"
#include "WalkGuard.h"

#include "ActionWidget.h"
#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "OvertoneControl.h"
#include "OvertoneWidget.h"
#include "PitchWidget.h"
#include "SoundBar.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QKeySequence>
#include <QMenuBar>
#include <QSpinBox>

#include <algorithm>
#include <memory>
#include <vector>

namespace e2e {

namespace {

QString keyName(int nKey)
{
    switch (nKey) {
    case Qt::Key_Return:
        return QStringLiteral("Return");
    case Qt::Key_Space:
        return QStringLiteral("Space");
    case Qt::Key_Escape:
        return QStringLiteral("Escape");
    case Qt::Key_Tab:
        return QStringLiteral("Tab");
    case Qt::Key_Backtab:
        return QStringLiteral("Shift+Tab");
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    default:
        if (nKey >= Qt::Key_0 && nKey <= Qt::Key_9)
            return QString(QChar('0' + (nKey - Qt::Key_0)));
        return QKeySequence(nKey).toString();
    }
}

bool isPlainCombo(const QWidget* p)
{
    const auto* pCombo = qobject_cast<const QComboBox*>(p);
    return pCombo && !pCombo->isEditable();
}

// Controls that take the focus by Tab or their mnemonic only: a click on
// them leaves it where it was.
bool keepsFocusOnClick(const QWidget* p)
{
    return qobject_cast<const QAbstractButton*>(p) || qobject_cast<const QAbstractSlider*>(p) || isPlainCombo(p);
}

// Whether the sound went into a state while it lives: the record or play
// command triggered, or the kernel began to record or play. Made and read
// on the GUI thread.
class CSoundSeen
{
public:
    CSoundSeen()
    {
        m_conns << QObject::connect(g_pGui->m_pSoundBar->m_pActRecord, &QAction::triggered,
                                    [this](bool bOn) { m_bRecord = m_bRecord || bOn; });
        m_conns << QObject::connect(g_pGui->m_pSoundBar->m_pActPlay, &QAction::triggered,
                                    [this](bool bOn) { m_bPlay = m_bPlay || bOn; });
        m_conns << QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [this](CKernel::SoundState s) {
            m_bRecord = m_bRecord || s == CKernel::SOUND_RECORD;
            m_bPlay = m_bPlay || s == CKernel::SOUND_PLAY;
        });
    }
    ~CSoundSeen()
    {
        for (const QMetaObject::Connection& c : m_conns)
            QObject::disconnect(c);
    }
    CSoundSeen(const CSoundSeen&) = delete;
    CSoundSeen& operator=(const CSoundSeen&) = delete;
    bool recorded() const { return m_bRecord || g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }
    bool played() const { return m_bPlay || g_pKernel->getSoundState() == CKernel::SOUND_PLAY; }

private:
    QList<QMetaObject::Connection> m_conns;
    bool m_bRecord = false, m_bPlay = false;
};

// The widget under the pointer, for the walk's output.
QString underPointer()
{
    return describe(QApplication::widgetAt(QCursor::pos()));
}

} // namespace

bool isClickable(const QWidget* p)
{
    return p->isEnabled() && (p->focusPolicy() & Qt::ClickFocus) && !p->focusProxy() && !p->visibleRegion().isEmpty();
}

QPoint shownPoint(const QWidget* p, double fx, double fy)
{
    const QPoint pt = at(p, 0.2 + 0.6 * fx, 0.2 + 0.6 * fy);
    const QRegion shown = p->visibleRegion();
    return shown.contains(pt) ? pt : shown.begin()->center();
}

QPointer<QWidget> pickControl(CWalk& w, const QList<QPointer<QWidget>>& candidates, double fPick, bool bEdit)
{
    return pickWidget(
        w,
        [&]() {
            QList<QWidget*> shown, edits;
            for (const QPointer<QWidget>& p : candidates)
                if (p && p->isVisible()) {
                    shown << p;
                    if (isEditControl(p))
                        edits << p;
                }
            return bEdit && !edits.isEmpty() ? edits : shown;
        },
        fPick);
}

void escapePopup(CWalk& w)
{
    if (!onGui([]() { return QApplication::activePopupWidget() != nullptr; }))
        return;
    w.say("  Escape closes " + onGui([]() { return describe(QApplication::activePopupWidget()); }));
    input([]() { key(Qt::Key_Escape); });
    waitGui([]() { return !QApplication::activePopupWidget(); }, 2000);
    closeLeftovers(w);
}
namespace {

// The panels whose control strip shows while the mouse is over them.
struct CStripPanel
{
    const char* szName;
    QWidget* (*panel)();
    QWidget* (*strip)();
    QDockWidget* (*dock)(); // null: a part of the window
};

const CStripPanel STRIP_PANELS[N_STRIP_PANELS] = {
    {"the staff head", []() -> QWidget* { return g_pGui->m_pNoteWidget; },
     []() -> QWidget* { return g_pGui->m_pNoteWidget->getControl(); }, []() -> QDockWidget* { return nullptr; }},
    {"the pitch meter", []() -> QWidget* { return g_pGui->m_pPitchWidget; },
     []() -> QWidget* { return g_pGui->m_pPitchWidget->getControl(); },
     []() -> QDockWidget* { return g_pGui->m_pDockPitch; }},
    {"the overtone panel", []() -> QWidget* { return g_pGui->m_pOvertoneWidget; },
     []() -> QWidget* { return g_pGui->m_pOvertoneWidget->getControl(); },
     []() -> QDockWidget* { return g_pGui->m_pDockOvertone; }},
};

QList<QWidget*> stripControls(const CStripPanel& panel)
{
    QList<QWidget*> l;
    QWidget* pStrip = panel.strip();
    if (!pStrip || !pStrip->isVisible())
        return l;
    for (QWidget* p : pStrip->findChildren<QWidget*>())
        if (p->isVisible() && isClickable(p))
            l << p;
    return l;
}

} // namespace

CKeys drawKeys(CWalk& w)
{
    CKeys keys;
    keys.m_n = 1 + w.below(4);
    for (int& nKey : keys.m_keys) {
        const double f = w.frac();
        const int nDigit = w.below(10);
        nKey = f < 0.45 ? Qt::Key_0 + nDigit : f < 0.7 ? Qt::Key_Return : f < 0.85 ? Qt::Key_Space : Qt::Key_Escape;
    }
    return keys;
}

CKeys drawDigits(CWalk& w)
{
    CKeys digits;
    digits.m_n = w.below(3);
    for (int& nKey : digits.m_keys)
        nKey = Qt::Key_0 + w.below(10);
    return digits;
}

QString keysName(const CKeys& keys)
{
    QStringList l;
    for (int i = 0; i < keys.m_n; ++i)
        l << keyName(keys.m_keys[i]);
    return l.join(' ');
}

void walkKey(CWalk& w, int nKey, Qt::KeyboardModifiers mods)
{
    w.say(QString("  key %1 to %2").arg(keyName(int(mods) | nKey), onGui([]() { return keyTargetName(); })));
    if ((nKey == Qt::Key_Return || nKey == Qt::Key_Space) && mods == Qt::NoModifier) {
        checkedKey(w, nKey);
        return;
    }
    const QPointer<QWidget> pPlaced = w.placed();
    // Escape in the control (no popup, menu bar or dialog takes it) sends
    // the focus home.
    const bool bInPlaced = onGui([pPlaced]() {
        return pPlaced && hasFocusIn(pPlaced) && !QApplication::activePopupWidget() &&
               !QApplication::activeModalWidget();
    });
    if (onGui([]() { return focusEditsNotation(); }))
        w.mayEditNotation();
    input([nKey, mods]() { key(nKey, mods); });
    if (nKey == Qt::Key_Escape && bInPlaced)
        w.unplace("Escape in it");
    if (nKey == Qt::Key_Tab || nKey == Qt::Key_Backtab)
        followFocus(w, "Tab");
    else if (mods & Qt::AltModifier)
        followFocus(w, "a mnemonic");
}

void followFocus(CWalk& w, const QString& sHow)
{
    // The focus may arrive a moment later (a strip that shows first).
    pause(150);
    // A menu or a dialog holds the keys for a while; the focus did not move.
    if (onGui([]() {
            return QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
                   qobject_cast<QMenuBar*>(QApplication::focusWidget());
        }))
        return;
    QPointer<QWidget> pFocus = onGui([]() -> QWidget* {
        QWidget* p = QApplication::focusWidget();
        // The spin box or list around an inner line edit stands for it.
        for (QWidget* pOuter = p; pOuter && !pOuter->isWindow(); pOuter = pOuter->parentWidget())
            if (qobject_cast<QAbstractSpinBox*>(pOuter) || qobject_cast<QComboBox*>(pOuter))
                return pOuter;
        return p;
    });
    if (pFocus == w.placed())
        return;
    if (onGui([pFocus]() { return pFocus && (isEditControl(pFocus) || isPlainCombo(pFocus)); }))
        w.place(pFocus, sHow);
    else
        w.unplace(sHow + " to " + onGui([pFocus]() { return describe(pFocus); }));
}

void typeKeys(CWalk& w, const CKeys& keys)
{
    for (int i = 0; i < keys.m_n; ++i) {
        walkKey(w, keys.m_keys[i]);
        closeLeftovers(w);
    }
}

namespace {

// Hidden only because the hover strip around it hides, while its panel
// shows: a strip that hides only interrupts the focus in a control of it.
bool hiddenByStrip(const QWidget* p)
{
    for (const CStripPanel& panel : STRIP_PANELS) {
        const QWidget* pStrip = panel.strip();
        if (pStrip && pStrip->isAncestorOf(p) && pStrip->isHidden() && p->isVisibleTo(pStrip) &&
            panel.panel()->isVisible())
            return true;
    }
    return false;
}

} // namespace

bool placedHolds(CWalk& w)
{
    const QPointer<QWidget> p = w.placed();
    if (!p)
        return false;
    const QString sWhy = onGui([p]() {
        if (!p)
            return QStringLiteral("it is gone");
        if ((!p->isVisible() && !hiddenByStrip(p)) || !p->window()->isVisible())
            return QStringLiteral("it hid");
        if (!p->isEnabled())
            return QStringLiteral("it was disabled");
        return QString();
    });
    if (sWhy.isEmpty())
        return true;
    w.unplace(sWhy);
    return false;
}

// How long a key waits for the walk's control to have the keys again: well
// within the 90 s after which the walk's watchdog calls an action stuck.
constexpr int KEYS_BACK_MS = 60000;

namespace {

// As a user, the walk types once its control has the keys again (the
// window manager activates a window in its own time), within a time that
// the action's watchdog leaves; a control that never gets them back fails
// here: the keys would go elsewhere or nowhere.
void waitKeysBack(CWalk& w, int nKey, const QPointer<QWidget>& pPlaced)
{
    if (waitGui(
            [pPlaced]() {
                return !pPlaced || QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
                       userWindow() != pPlaced->window() || hasFocusIn(pPlaced);
            },
            KEYS_BACK_MS))
        return;
    w.fail(QString("%1: the walk had put the focus in %2, and nothing since took it away, but it did not come "
                   "back within %3 s; the key goes to %4 (active %5, the control's window keeps %6 for its focus)")
               .arg(keyName(nKey), onGui([pPlaced]() { return describe(pPlaced); }))
               .arg(KEYS_BACK_MS / 1000)
               .arg(onGui([]() { return keyTargetName(); }),
                    onGui([]() { return describe(QApplication::activeWindow()); }),
                    onGui([pPlaced]() { return pPlaced ? describe(pPlaced->window()->focusWidget()) : QString(); })));
}

} // namespace

bool keysAreHome()
{
    if (QApplication::activeWindow() != window() || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget())
        return false;
    const QWidget* p = QApplication::focusWidget();
    return !p ||
           !(isEditControl(p) || qobject_cast<const QAbstractButton*>(p) || qobject_cast<const QAbstractSlider*>(p) ||
             qobject_cast<const QComboBox*>(p) || qobject_cast<const QMenuBar*>(p) || p->inherits("QAbstractItemView"));
}

bool bringKeysHome(CWalk& w)
{
    if (placedHolds(w))
        walkKey(w, Qt::Key_Escape);
    if (onGui([]() { return QApplication::activeWindow() != window(); }))
        clickTitle(w, window());
    if (!onGui([]() { return keysAreHome(); }) && onGui([]() { return QApplication::activeWindow() == window(); })) {
        w.say("  Escape: the focus rests on " + onGui([]() { return keyTargetName(); }));
        input([]() { key(Qt::Key_Escape); });
    }
    if (onGui([]() { return keysAreHome(); }))
        return true;
    w.nothing("the keys do not come home (" + onGui([]() { return keyTargetName(); }) + ")");
    return false;
}

void placedKey(CWalk& w, int nKey)
{
    if (placedHolds(w))
        waitKeysBack(w, nKey, w.placed());
    walkKey(w, nKey);
}

void checkedKey(CWalk& w, int nKey)
{
    const bool bReturn = nKey == Qt::Key_Return;
    const bool bHolds = placedHolds(w);
    const QPointer<QWidget> pPlaced = w.placed();
    if (bHolds)
        waitKeysBack(w, nKey, pPlaced);
    struct CBefore
    {
        bool bChecked = false; // nothing sounds, nothing is open: the key may record or play
        bool bNotation = false;
        std::vector<float> take;
        QString sFocus;
        QString sControl;
    };
    auto pSeen = std::make_shared<std::unique_ptr<CSoundSeen>>();
    const CBefore before = onGui([bHolds, pPlaced, pSeen]() {
        CBefore b;
        // The window is active again: the interruption is over. Where the
        // user brought another window of ours to the front, its keys are
        // home's.
        b.bChecked = bHolds && pPlaced && g_pKernel->getSoundState() == CKernel::SOUND_OFF &&
                     QApplication::activeWindow() && !QApplication::activePopupWidget() &&
                     !QApplication::activeModalWidget() && (!userWindow() || userWindow() == pPlaced->window());
        b.bNotation = focusEditsNotation();
        b.take = takeSamples();
        b.sFocus = keyTargetName();
        b.sControl = describe(pPlaced);
        *pSeen = std::make_unique<CSoundSeen>();
        return b;
    });
    if (before.bNotation)
        w.mayEditNotation();
    input([nKey]() { key(nKey); });
    const std::pair<bool, bool> seen = onGui([pSeen]() {
        const std::pair<bool, bool> r((*pSeen)->recorded(), (*pSeen)->played());
        pSeen->reset();
        return r;
    });
    if (!before.bChecked)
        return;
    w.countChecked(bReturn ? CWalk::CHECKED_RETURN : CWalk::CHECKED_SPACE);
    const QString sWhere = QString("the walk had put the focus in %1, and nothing since took it away; the key went "
                                   "to %2")
                               .arg(before.sControl, before.sFocus);
    if (seen.first)
        w.fail(QString("%1 recorded: %2").arg(keyName(nKey), sWhere));
    if (seen.second)
        w.fail(QString("%1 played: %2").arg(keyName(nKey), sWhere));
    if (onGui([]() { return takeSamples(); }) != before.take)
        w.fail(QString("%1 changed the take: %2").arg(keyName(nKey), sWhere));
}

void noteClick(CWalk& w, const QPointer<QWidget>& p, Qt::MouseButton button)
{
    // A click on a control of the staff head may edit the notation itself
    // (a spin box's arrow, a list's entry).
    if (onGui([p]() { return p && staffHeadStrip() && staffHeadStrip()->isAncestorOf(p); }))
        w.mayEditNotation();
    enum { KEEP, PLACE, HOME };
    const int nFate = onGui([p, button]() {
        if (!p)
            return int(KEEP);
        if (isEditControl(p))
            return hasFocusIn(p) ? int(PLACE) : int(HOME);
        return button == Qt::LeftButton && keepsFocusOnClick(p) ? int(KEEP) : int(HOME);
    });
    const QString sWhat = onGui([p]() { return describe(p); });
    if (nFate == PLACE)
        w.place(p, button == Qt::LeftButton ? "a click into it" : "a right-click into it");
    else if (nFate == HOME)
        w.unplace("a click on " + sWhat);
}

QString valueOf(const QWidget* p)
{
    if (const auto* pSpin = qobject_cast<const QAbstractSpinBox*>(p))
        return pSpin->text();
    if (const auto* pCombo = qobject_cast<const QComboBox*>(p))
        return pCombo->currentText();
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(p))
        return pButton->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    return QString();
}

bool focusEditsNotation()
{
    QWidget* pFocus = QApplication::focusWidget();
    QWidget* pStrip = staffHeadStrip();
    return QApplication::activeModalWidget() || (pFocus && pStrip && pStrip->isAncestorOf(pFocus));
}

bool typedNumberWaits()
{
    const QWidget* pStrip = staffHeadStrip();
    if (!pStrip)
        return false;
    for (const QSpinBox* p : pStrip->findChildren<QSpinBox*>()) {
        bool bOk = false;
        const int n = p->cleanText().toInt(&bOk);
        if (!bOk || n != p->value())
            return true;
    }
    return false;
}

QWidget* staffHeadStrip()
{
    return g_pGui->m_pNoteWidget ? g_pGui->m_pNoteWidget->getControl() : nullptr;
}

QList<QPointer<QWidget>> hoverStrip(CWalk& w, int nPanel, double fx, double fy, QString& sWhy)
{
    const CStripPanel& panel = STRIP_PANELS[nPanel];
    const QPointer<QDockWidget> pDock = onGui([&panel]() { return QPointer<QDockWidget>(panel.dock()); });
    if (pDock && !onGui([pDock]() { return pDock->isVisible(); })) {
        w.say(QString("  %1 shown by its menu command").arg(panel.szName));
        menuCommand(w, onGui([pDock]() { return QPointer<QAction>(panelCommand(pDock)); }));
    }
    if (!waitGui([&panel]() { return panel.panel()->isVisible() && !panel.panel()->visibleRegion().isEmpty(); },
                 2000)) {
        sWhy = QString("%1 is hidden").arg(panel.szName);
        return {};
    }
    input([&panel, fx, fy]() {
        QWidget* p = panel.panel();
        moveMouse(p, at(p, fx, fy));
    });
    QList<QPointer<QWidget>> controls;
    waitGui(
        [&panel, &controls]() {
            controls.clear();
            for (QWidget* p : stripControls(panel))
                controls << p;
            return !controls.isEmpty();
        },
        2000);
    if (controls.isEmpty()) {
        // Shown with every control disabled (while a recording runs), or
        // not shown: the pointer is elsewhere (another window covers the
        // panel, or it lies off the screen).
        const bool bDisabled = onGui([&panel]() {
            for (QWidget* p : panel.strip()->findChildren<QWidget*>())
                if (p->isVisible() && !p->isEnabled() && (p->focusPolicy() & Qt::ClickFocus))
                    return true;
            return false;
        });
        sWhy = bDisabled ? "the strip's controls are disabled" : "the strip did not show";
        w.say(QString("  %1; the pointer is over %2").arg(sWhy, onGui([]() { return underPointer(); })));
    }
    return controls;
}

const char* stripPanelName(int nPanel)
{
    return STRIP_PANELS[nPanel].szName;
}

// A right-click on a control of the window or a floating panel, or of a
// panel's strip with the mouse over the panel first, sometimes after a
// click into it; its context menu closed with Escape; then keys.
void actContextMenu(CWalk& w)
{
    const int nWhere = w.below(N_STRIP_PANELS + 2) - 2; // below 0: anywhere
    const double fPick = w.frac(), fx = w.frac(), fy = w.frac(), fxIn = w.frac(), fyIn = w.frac();
    const bool bEdit = w.chance(0.7), bClickFirst = w.chance(0.5);
    const CKeys keys = drawKeys(w);
    QList<QPointer<QWidget>> candidates;
    QString sWhy;
    if (nWhere >= 0)
        candidates = hoverStrip(w, nWhere, fxIn, fyIn, sWhy);
    else
        candidates = onGui([]() {
            QList<QPointer<QWidget>> l;
            for (QWidget* p : shownWidgets())
                if (isClickable(p))
                    l << p;
            return l;
        });
    const QPointer<QWidget> pCtl = pickControl(w, candidates, fPick, bEdit);
    const bool bClick = bClickFirst && onGui([pCtl]() { return pCtl && !isPlainCombo(pCtl); });
    w.say(QString("right-click on %1%2%3, Escape on its menu, keys %4")
              .arg(onGui([pCtl]() { return describe(pCtl); }),
                   nWhere >= 0 ? QString(" in the strip of ") + stripPanelName(nWhere) : QString(),
                   bClick ? " after a click into it" : "", keysName(keys)));
    if (!pCtl) {
        w.nothing(sWhy.isEmpty() ? QStringLiteral("no control shows") : sWhy);
        return;
    }
    if (bClick) {
        input([=]() {
            if (pCtl && pCtl->isVisible())
                click(pCtl, shownPoint(pCtl, fx, fy), Qt::LeftButton);
        });
        closeLeftovers(w);
        noteClick(w, pCtl, Qt::LeftButton);
    }
    input([=]() {
        if (pCtl && pCtl->isVisible())
            click(pCtl, shownPoint(pCtl, fx, fy), Qt::RightButton);
    });
    // While its menu is open, the control keeps the focus that the press
    // gave it.
    const bool bMenu = onGui([]() { return QApplication::activePopupWidget() != nullptr; });
    noteClick(w, pCtl, Qt::RightButton);
    escapePopup(w);
    if (!bMenu)
        w.nothing("no context menu");
    typeKeys(w, keys);
}

namespace {

// The sound bar's Record button clicked, a recording of nMs, and the button
// clicked again to stop it; false when the button does not show.
bool recordByClicks(CWalk& w, int nMs)
{
    const QPointer<QWidget> pButton = onGui([]() {
        QWidget* p = g_pGui->m_pSoundBar->widgetForAction(g_pGui->m_pSoundBar->m_pActRecord);
        return QPointer<QWidget>(p && p->isEnabled() && !p->visibleRegion().isEmpty() ? p : nullptr);
    });
    if (!pButton)
        return false;
    const auto clickButton = [&w, pButton]() {
        input([pButton]() {
            if (pButton && pButton->isVisible())
                click(pButton, shownPoint(pButton, 0.5, 0.5), Qt::LeftButton);
        });
        closeLeftovers(w);
        noteClick(w, pButton, Qt::LeftButton);
    };
    w.say("  a click on " + onGui([pButton]() { return describe(pButton); }));
    clickButton();
    pause(nMs);
    if (soundState() != CKernel::SOUND_RECORD) {
        w.say("  the click did not record");
        return true;
    }
    w.say("  recording; a click on it again");
    clickButton();
    waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 2000);
    return true;
}

} // namespace

// The mouse over a panel shows its strip; a click into one of the strip's
// controls, maybe digits typed; the mouse away to the view, where the
// strip may hide, or to the sound bar's Record button, which records a
// moment and stops by a second click; then keys.
void actStripLeave(CWalk& w)
{
    const int nPanel = w.below(N_STRIP_PANELS);
    const double fx = w.frac(), fy = w.frac(), fPick = w.frac(), fxCtl = w.frac(), fyCtl = w.frac();
    const double fxOut = w.frac(), fyOut = w.frac();
    const bool bEdit = w.chance(0.7);
    const bool bRecord = w.chance(0.3);
    const int nRecordMs = 1000 + w.below(1000);
    const CKeys digits = drawDigits(w);
    const CKeys keys = drawKeys(w);
    const CStripPanel& panel = STRIP_PANELS[nPanel];
    w.say(QString("%1's strip: mouse in at %2,%3, a click into a control, digits \"%4\", the mouse out to %5, "
                  "keys %6")
              .arg(panel.szName)
              .arg(fx, 0, 'f', 2)
              .arg(fy, 0, 'f', 2)
              .arg(keysName(digits),
                   bRecord ? QString("the Record button, %1 ms of recording, Record again").arg(nRecordMs)
                           : QString("the view"),
                   keysName(keys)));
    QString sWhy;
    const QList<QPointer<QWidget>> controls = hoverStrip(w, nPanel, fx, fy, sWhy);
    const QPointer<QWidget> pCtl = pickControl(w, controls, fPick, bEdit);
    if (!pCtl) {
        w.nothing(sWhy.isEmpty() ? QStringLiteral("the strip shows no control") : sWhy);
        return;
    }
    w.say("  a click into " + onGui([pCtl]() { return describe(pCtl); }));
    input([=]() {
        if (pCtl && pCtl->isVisible())
            click(pCtl, shownPoint(pCtl, fxCtl, fyCtl), Qt::LeftButton);
    });
    escapePopup(w); // a list that the click opened
    noteClick(w, pCtl, Qt::LeftButton);
    typeKeys(w, digits);
    if (!bRecord || !recordByClicks(w, nRecordMs)) {
        if (bRecord)
            w.say("  the Record button does not show: the mouse out to the view");
        input([fxOut, fyOut]() {
            QWidget* pView = g_pGui->m_pActionWidget;
            moveMouse(pView, at(pView, fxOut, fyOut));
        });
    }
    // The strip hides at once or with its panel's next frame; it may also
    // stay while a control of it has the focus.
    waitGui([&panel]() { return stripControls(panel).isEmpty(); }, 500);
    w.say("  " + onGui([&panel]() {
              return QString("the strip %1, the focus at %2")
                  .arg(stripControls(panel).isEmpty() ? "hid" : "stays", keyTargetName());
          }));
    typeKeys(w, keys);
}

} // namespace e2e
