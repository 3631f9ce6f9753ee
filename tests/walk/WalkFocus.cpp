#include "WalkFocus.h"

#include "E2eChild.h"
#include "E2eScript.h"

#include "ActionWidget.h"
#include "Gui.h"
#include "Kernel.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "OvertoneControl.h"
#include "OvertoneWidget.h"
#include "PitchWidget.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SoundBar.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>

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
    default:
        return QString(QChar('0' + (nKey - Qt::Key_0)));
    }
}

// What the walk may click: a widget that takes the focus on a click, not
// the inner line edit of a spin box or a list (the outer one stands for
// it), with a point of it that shows. GUI thread.
bool isClickable(const QWidget* p)
{
    return p->isEnabled() && (p->focusPolicy() & Qt::ClickFocus) && !p->focusProxy() && !p->visibleRegion().isEmpty();
}

// The widget's point at fx, fy of its middle, where it shows.
QPoint shownPoint(const QWidget* p, double fx, double fy)
{
    const QPoint pt = at(p, 0.2 + 0.6 * fx, 0.2 + 0.6 * fy);
    const QRegion shown = p->visibleRegion();
    return shown.contains(pt) ? pt : shown.begin()->center();
}

// One of the candidates that still show, an edit control when bEdit and
// one shows. From the script thread.
QPointer<QWidget> pickControl(const QList<QPointer<QWidget>>& candidates, double fPick, bool bEdit)
{
    return onGui([&]() -> QWidget* {
        QList<QWidget*> shown, edits;
        for (const QPointer<QWidget>& p : candidates)
            if (p && p->isVisible()) {
                shown << p;
                if (isEditControl(p))
                    edits << p;
            }
        const QList<QWidget*>& from = bEdit && !edits.isEmpty() ? edits : shown;
        return from.isEmpty() ? nullptr : from.value(std::min(int(fPick * from.size()), int(from.size()) - 1));
    });
}

bool isPlainCombo(const QWidget* p)
{
    const auto* pCombo = qobject_cast<const QComboBox*>(p);
    return pCombo && !pCombo->isEditable();
}

// The take's sung samples as the microphone gave them (the analysed
// values, not what the rating derives from them).
std::vector<float> takeSamples()
{
    std::vector<float> v;
    const CSongRecording* pRec = g_pKernel->getDoc() ? g_pKernel->getDoc()->getRec() : nullptr;
    if (!pRec)
        return v;
    v.reserve(pRec->m_vSongSamples.size() * 3);
    for (const CSongSample& s : pRec->m_vSongSamples) {
        v.push_back(s.m_fLevel);
        v.push_back(s.m_fStrength);
        v.push_back(s.m_fPitch);
    }
    return v;
}

// Whether Return reached the Record key while it lives: the record command
// triggered, or the kernel began to record. Made and read on the GUI thread.
class CRecordSeen
{
public:
    CRecordSeen()
    {
        m_conns << QObject::connect(g_pGui->m_pSoundBar->m_pActRecord, &QAction::triggered,
                                    [this](bool bOn) { m_bSeen = m_bSeen || bOn; });
        m_conns << QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate,
                                    [this](CKernel::SoundState s) { m_bSeen = m_bSeen || s == CKernel::SOUND_RECORD; });
    }
    ~CRecordSeen()
    {
        for (const QMetaObject::Connection& c : m_conns)
            QObject::disconnect(c);
    }
    CRecordSeen(const CRecordSeen&) = delete;
    CRecordSeen& operator=(const CRecordSeen&) = delete;
    bool seen() const { return m_bSeen || g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }

private:
    QList<QMetaObject::Connection> m_conns;
    bool m_bSeen = false;
};

// Closes the popup that a click or right-click opened, with Escape through
// the window as a user does; what stays open, closeLeftovers closes.
void escapePopup(CWalk& w)
{
    if (!onGui([]() { return QApplication::activePopupWidget() != nullptr; }))
        return;
    w.say("  Escape closes " + onGui([]() { return describe(QApplication::activePopupWidget()); }));
    input([]() { key(Qt::Key_Escape); });
    waitGui([]() { return !QApplication::activePopupWidget(); }, 2000);
    closeLeftovers(w);
}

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

// The widget under the pointer, for the walk's output.
QString underPointer()
{
    return describe(QApplication::widgetAt(QCursor::pos()));
}

} // namespace

CKeys drawKeys(CWalk& w)
{
    CKeys keys;
    keys.m_n = 1 + w.below(4);
    for (int& nKey : keys.m_keys) {
        const double f = w.frac();
        const int nDigit = w.below(10);
        nKey = f < 0.45 ? Qt::Key_0 + nDigit : f < 0.75 ? Qt::Key_Return : f < 0.85 ? Qt::Key_Space : Qt::Key_Escape;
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

void typeKeys(CWalk& w, const CKeys& keys, QPointer<QWidget> pPlaced)
{
    for (int i = 0; i < keys.m_n; ++i) {
        const int nKey = keys.m_keys[i];
        w.say(QString("  key %1 to %2").arg(keyName(nKey), onGui([]() { return keyTargetName(); })));
        if (nKey == Qt::Key_Return && pPlaced)
            checkedReturn(w, pPlaced);
        else
            input([nKey]() { key(nKey); });
        if (nKey == Qt::Key_Escape)
            pPlaced = nullptr;
        closeLeftovers(w);
    }
}

void checkedReturn(CWalk& w, const QPointer<QWidget>& pPlaced)
{
    struct CBefore
    {
        bool bChecked = false; // nothing sounds, nothing is open: Return may record
        std::vector<float> take;
        QString sFocus;
        QString sControl;
    };
    auto pSeen = std::make_shared<std::unique_ptr<CRecordSeen>>();
    const CBefore before = onGui([pPlaced, pSeen]() {
        CBefore b;
        b.bChecked = pPlaced && g_pKernel->getSoundState() == CKernel::SOUND_OFF &&
                     !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
        b.take = takeSamples();
        b.sFocus = keyTargetName();
        b.sControl = describe(pPlaced);
        *pSeen = std::make_unique<CRecordSeen>();
        return b;
    });
    input([]() { key(Qt::Key_Return); });
    const bool bRecorded = onGui([pSeen]() {
        const bool b = (*pSeen)->seen();
        pSeen->reset();
        return b;
    });
    if (!before.bChecked)
        return;
    if (bRecorded)
        w.fail(QString("Return recorded: the walk had put the focus in %1 (by its click, and nothing since took it "
                       "away), but the key went to %2")
                   .arg(before.sControl, before.sFocus));
    if (onGui([]() { return takeSamples(); }) != before.take)
        w.fail(QString("Return changed the take: the walk had put the focus in %1, the key went to %2")
                   .arg(before.sControl, before.sFocus));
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

QList<QPointer<QWidget>> hoverStrip(CWalk& w, int nPanel, double fx, double fy, QString& sWhy)
{
    const CStripPanel& panel = STRIP_PANELS[nPanel];
    input([&panel]() {
        QDockWidget* pDock = panel.dock();
        if (pDock && !pDock->isVisible())
            pDock->toggleViewAction()->trigger();
    });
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
    const QPointer<QWidget> pCtl = pickControl(candidates, fPick, bEdit);
    const bool bClick = bClickFirst && onGui([pCtl]() { return pCtl && !isPlainCombo(pCtl); });
    w.say(QString("right-click on %1%2%3, Escape on its menu, keys %4")
              .arg(onGui([pCtl]() { return describe(pCtl); }),
                   nWhere >= 0 ? QString(" in the strip of ") + stripPanelName(nWhere) : QString(),
                   bClick ? " after a click into it" : "", keysName(keys)));
    if (!pCtl) {
        w.nothing(sWhy.isEmpty() ? QStringLiteral("no control shows") : sWhy);
        return;
    }
    bool bPlaced = false;
    if (bClick) {
        input([=]() {
            if (pCtl && pCtl->isVisible())
                click(pCtl, shownPoint(pCtl, fx, fy), Qt::LeftButton);
        });
        closeLeftovers(w);
        bPlaced = onGui([pCtl]() { return isEditControl(pCtl) && hasFocusIn(pCtl); });
    }
    input([=]() {
        if (pCtl && pCtl->isVisible())
            click(pCtl, shownPoint(pCtl, fx, fy), Qt::RightButton);
    });
    // While its menu is open, the control keeps the focus that the press
    // gave it.
    const bool bMenu = onGui([]() { return QApplication::activePopupWidget() != nullptr; });
    bPlaced = bPlaced || onGui([pCtl]() { return isEditControl(pCtl) && hasFocusIn(pCtl); });
    escapePopup(w);
    if (!bMenu)
        w.nothing("no context menu");
    typeKeys(w, keys, bPlaced ? pCtl : nullptr);
}

// The mouse over a panel shows its strip; a click into one of the strip's
// controls, maybe digits typed; the mouse away to the view, where the
// strip may hide; then keys.
void actStripLeave(CWalk& w)
{
    const int nPanel = w.below(N_STRIP_PANELS);
    const double fx = w.frac(), fy = w.frac(), fPick = w.frac(), fxCtl = w.frac(), fyCtl = w.frac();
    const double fxOut = w.frac(), fyOut = w.frac();
    const bool bEdit = w.chance(0.7);
    const CKeys digits = drawDigits(w);
    const CKeys keys = drawKeys(w);
    const CStripPanel& panel = STRIP_PANELS[nPanel];
    w.say(QString("%1's strip: mouse in at %2,%3, a click into a control, digits \"%4\", the mouse out to the view, "
                  "keys %5")
              .arg(panel.szName)
              .arg(fx, 0, 'f', 2)
              .arg(fy, 0, 'f', 2)
              .arg(keysName(digits), keysName(keys)));
    QString sWhy;
    const QList<QPointer<QWidget>> controls = hoverStrip(w, nPanel, fx, fy, sWhy);
    const QPointer<QWidget> pCtl = pickControl(controls, fPick, bEdit);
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
    const bool bPlaced = onGui([pCtl]() { return isEditControl(pCtl) && hasFocusIn(pCtl); });
    typeKeys(w, digits, bPlaced ? pCtl : nullptr);
    input([fxOut, fyOut]() {
        QWidget* pView = g_pGui->m_pActionWidget;
        moveMouse(pView, at(pView, fxOut, fyOut));
    });
    // The strip hides at once or with its panel's next frame; it may also
    // stay while a control of it has the focus.
    waitGui([&panel]() { return stripControls(panel).isEmpty(); }, 500);
    w.say("  " + onGui([&panel]() {
              return QString("the strip %1, the focus at %2")
                  .arg(stripControls(panel).isEmpty() ? "hid" : "stays", keyTargetName());
          }));
    typeKeys(w, keys, bPlaced ? pCtl : nullptr);
}

} // namespace e2e
