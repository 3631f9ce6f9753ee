#include "WalkKeys.h"

#include "E2eChild.h"
#include "E2eScript.h"
#include "WalkDesktop.h"
#include "WalkFocus.h"
#include "WalkInterrupt.h"

#include "Kernel.h"
#include "MainWindow.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <memory>

namespace e2e {

namespace {

// What reached the program while a key was held: its presses (how many
// of them the X server's auto-repeat sent), its release, and every change
// of the sound's state. Made and read on the GUI thread.
class CHeldSeen : public QObject
{
public:
    explicit CHeldSeen(int nKey)
        : m_nKey(nKey)
    {
        qApp->installEventFilter(this);
        m_conn = QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [this](CKernel::SoundState s) {
            // A recording that reached the end of its area stopped by itself.
            if (s == CKernel::SOUND_OFF && !m_states.isEmpty() && m_states.last() == CKernel::SOUND_RECORD) {
                double dStart = 0.0, dEnd = 0.0;
                g_pKernel->getAreaOrAll(dStart, dEnd);
                m_bRecordReachedEnd = m_dLastCursor >= dEnd - REACHED_END_SECS;
            }
            m_states << int(s);
        });
        m_connCursor =
            QObject::connect(g_pKernel, &CKernel::si_playCursorUpdate, [this](double dPos) { m_dLastCursor = dPos; });
    }
    ~CHeldSeen() override
    {
        qApp->removeEventFilter(this);
        QObject::disconnect(m_conn);
        QObject::disconnect(m_connCursor);
    }
    CHeldSeen(const CHeldSeen&) = delete;
    CHeldSeen& operator=(const CHeldSeen&) = delete;
    int repeats() const { return m_nRepeats; }
    bool released() const { return m_bReleased; }
    QList<int> states() const { return m_states; }
    // The last stop of a recording came where the recording's area ends.
    bool recordReachedEnd() const { return m_bRecordReachedEnd; }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        // Each auto-repeat comes as a release and a press, both marked; a
        // press that a shortcut takes reaches no widget, but its release
        // reaches the window: the repeats are counted there.
        if (pEvent->type() != QEvent::KeyRelease || !pObj->isWindowType())
            return false;
        const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
        if (pKey->key() != m_nKey)
            return false;
        if (pKey->isAutoRepeat())
            ++m_nRepeats;
        else
            m_bReleased = true;
        return false;
    }

private:
    // The cursor's last step before the end: a few of its updates apart.
    static constexpr double REACHED_END_SECS = 0.25;

    int m_nKey;
    int m_nRepeats = 0;
    bool m_bReleased = false;
    QList<int> m_states;
    double m_dLastCursor = -1.0;
    bool m_bRecordReachedEnd = false;
    QMetaObject::Connection m_conn;
    QMetaObject::Connection m_connCursor;
};

QString statesText(const QList<int>& states)
{
    static const char* const names[] = {"stopped", "playing", "mouse", "recording"};
    QStringList l;
    for (int n : states)
        l << (n >= 0 && n < 4 ? names[n] : "?");
    return l.isEmpty() ? QStringLiteral("none") : l.join(", ");
}

// The keys at home and nothing sounding; false when the keys do not get
// home.
bool homeAndQuiet(CWalk& w)
{
    if (!bringKeysHome(w))
        return false;
    if (soundState() != CKernel::SOUND_OFF) {
        input([]() { key(Qt::Key_Escape); });
        waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 5000);
    }
    return soundState() == CKernel::SOUND_OFF;
}

// The walk's control, when it is a number box.
QPointer<QAbstractSpinBox> placedSpinBox(CWalk& w)
{
    const QPointer<QWidget> p = w.placed();
    return onGui([p]() { return QPointer<QAbstractSpinBox>(qobject_cast<QAbstractSpinBox*>(p.data())); });
}

// The value that a number box holds, whatever its text shows meanwhile (a
// number typed earlier and not yet confirmed), with its text. GUI thread.
QString heldValue(const QWidget* p)
{
    if (const auto* pInt = qobject_cast<const QSpinBox*>(p))
        return QString("%1 (text \"%2\")").arg(pInt->value()).arg(pInt->text());
    if (const auto* pDouble = qobject_cast<const QDoubleSpinBox*>(p))
        return QString("%1 (text \"%2\")").arg(pDouble->value()).arg(pDouble->text());
    return valueOf(p);
}

// The value alone, to compare.
double numberOf(const QWidget* p)
{
    if (const auto* pInt = qobject_cast<const QSpinBox*>(p))
        return pInt->value();
    if (const auto* pDouble = qobject_cast<const QDoubleSpinBox*>(p))
        return pDouble->value();
    return -1e300;
}

// Types s into the window that has the keys, a character at a time.
void typeText(const QString& s)
{
    input([s]() {
        for (const QChar c : s)
            QTest::keyClick(keyWindow(), c.toLatin1());
    });
}

} // namespace

// A key held down, as the X server sends it while its auto-repeat runs:
// Return or Space at home (from stopped: one recording or one play, as one
// press gives), or Return, Space or a letter in a box of the window (no
// recording, no play).
void actHeldKey(CWalk& w)
{
    static const char* const kinds[] = {"Return at home", "Space at home", "Return in a box", "Space in a box",
                                        "a letter in a box"};
    const int nKind = w.below(5);
    const int nMs = 1500 + w.below(1500);
    const int nWhere = w.below(N_STRIP_PANELS + 1) - 1;
    const double fPick = w.frac(), fx = w.frac(), fy = w.frac();
    const bool bHome = nKind < 2;
    const int nKey = nKind == 0 || nKind == 2 ? Qt::Key_Return : nKind == 4 ? Qt::Key_A : Qt::Key_Space;
    const QString sX = nKey == Qt::Key_Return ? "Return" : nKey == Qt::Key_Space ? "space" : "a";
    w.say(QString("held key: %1, %2 ms").arg(kinds[nKind]).arg(nMs));
    if (!homeAndQuiet(w))
        return;
    // Only this action's own click puts the key in a box: the keys came
    // home above, whatever box the walk's focus rested on before.
    if (!bHome && !placeFocus(w, nWhere, fPick, fx, fy, CKeys())) {
        w.nothing("no box has the focus");
        return;
    }
    const QPointer<QWidget> pPlaced = w.placed();
    if (onGui([]() { return focusEditsNotation(); }))
        w.mayEditNotation(); // Return confirms what the box holds
    const QString sTo = onGui([]() { return keyTargetName(); });
    auto pSeen = std::make_shared<std::unique_ptr<CHeldSeen>>();
    onGui([pSeen, nKey]() { *pSeen = std::make_unique<CHeldSeen>(nKey); });
    w.say(QString("  %1 held down through the X server to %2").arg(sX, sTo));
    runTool({"keydown", sX});
    pause(nMs);
    runTool({"keyup", sX});
    waitGui([pSeen]() { return (*pSeen)->released(); }, 5000);
    const int nRepeats = onGui([pSeen]() { return (*pSeen)->repeats(); });
    const QList<int> states = onGui([pSeen]() { return (*pSeen)->states(); });
    const bool bRecordReachedEnd = onGui([pSeen]() { return (*pSeen)->recordReachedEnd(); });
    onGui([pSeen]() { pSeen->reset(); });
    w.say(QString("  %1 auto-repeats arrived; the sound: %2%3")
              .arg(nRepeats)
              .arg(statesText(states), bRecordReachedEnd ? " (the recording reached its area's end)" : ""));
    if (nRepeats == 0)
        w.nothing("the X server sent no auto-repeat");
    const QString sWhat = QString("a held %1 (%2 auto-repeats in %3 s) %4")
                              .arg(kinds[nKind])
                              .arg(nRepeats)
                              .arg(nMs / 1000.0, 0, 'f', 1)
                              .arg(bHome ? QString() : "in " + onGui([pPlaced]() { return describe(pPlaced); }));
    if (bHome) {
        const int nWanted = nKey == Qt::Key_Return ? CKernel::SOUND_RECORD : CKernel::SOUND_PLAY;
        // One press from stopped: into that state once, and it stays (a
        // short piece or area may end its play or recording by itself).
        int nStarts = 0;
        bool bStopped = false;
        for (int n : states) {
            nStarts += n == nWanted ? 1 : 0;
            bStopped = bStopped || (nStarts > 0 && n == CKernel::SOUND_OFF);
        }
        if (nStarts != 1 || (bStopped && nWanted == CKernel::SOUND_RECORD && !bRecordReachedEnd))
            w.fail(QString("%1 changed the sound to: %2; one press %3 once")
                       .arg(sWhat, statesText(states), nWanted == CKernel::SOUND_RECORD ? "records" : "plays"));
    } else if (states.contains(CKernel::SOUND_RECORD) || states.contains(CKernel::SOUND_PLAY)) {
        w.fail(QString("%1 changed the sound to: %2; the key belongs to the box").arg(sWhat, statesText(states)));
    }
    homeAndQuiet(w);
}

// Digits typed into a box after a click into it, then Escape: the box shows
// the value from before the typing, and the focus goes home.
void actBoxEscape(CWalk& w)
{
    const int nWhere = w.below(N_STRIP_PANELS + 1) - 1;
    const double fPick = w.frac(), fx = w.frac(), fy = w.frac();
    CKeys digits = drawDigits(w);
    digits.m_n = 1 + digits.m_n;
    const bool bSelect = w.chance(0.6);
    w.say(QString("box Escape: a click into a box, %1digits %2, Escape")
              .arg(bSelect ? "Ctrl+A, " : "", keysName(digits)));
    if (soundState() != CKernel::SOUND_OFF)
        homeAndQuiet(w);
    const bool bClicked = placeFocus(w, nWhere, fPick, fx, fy, CKeys());
    const QPointer<QWidget> pBox = placedSpinBox(w).data();
    if (!bClicked || !placedHolds(w) || !pBox) {
        w.nothing("no number box has the focus");
        return;
    }
    const QString sBefore = onGui([pBox]() { return heldValue(pBox); });
    const double dBefore = onGui([pBox]() { return numberOf(pBox); });
    const QString sBox = onGui([pBox]() { return describe(pBox); });
    if (bSelect)
        input([]() { key(Qt::Key_A, Qt::ControlModifier); });
    for (int i = 0; i < digits.m_n; ++i) {
        const int nKey = digits.m_keys[i];
        input([nKey]() { key(nKey); });
    }
    const QString sTyped = onGui([pBox]() { return valueOf(pBox); });
    w.say(QString("  typed: %1; key Escape to %2").arg(sTyped, onGui([]() { return keyTargetName(); })));
    input([]() { key(Qt::Key_Escape); });
    w.unplace("Escape in it");
    closeLeftovers(w);
    const QString sAfter = onGui([pBox]() { return pBox ? heldValue(pBox) : QString("(gone)"); });
    if (!pBox || onGui([pBox]() { return numberOf(pBox); }) != dBefore)
        w.fail(QString("Escape after typing %1 into %2 (it read %3): the box shows %4, before the typing %5")
                   .arg(keysName(digits), sBox, sTyped, sAfter, sBefore));
}

namespace {

// The texts that a box may refuse, and the ways to confirm them.
const char* const REFUSED[] = {"12,5", "12.5", "99999", "-99999", "abc"};
enum Confirm { BY_RETURN, BY_LEAVING, BY_OK, N_CONFIRM };
const char* const CONFIRM_NAMES[] = {"Return", "leaving the box (Tab)", "OK"};

// Whether the box can take sText as the user means it: letters never, a
// number (the comma and the point both as its decimal mark) within its
// range and with no more decimals than it shows. GUI thread.
bool takes(const QAbstractSpinBox* p, const QString& sText)
{
    static const QRegularExpression number(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    const QRegularExpressionMatch m = number.match(sText);
    if (!m.hasMatch())
        return false;
    const double d = QString(sText).replace(',', '.').toDouble();
    const int nDecimals = m.captured(1).isEmpty() ? 0 : m.captured(1).size() - 1;
    if (const auto* pInt = qobject_cast<const QSpinBox*>(p))
        return nDecimals == 0 && d >= pInt->minimum() && d <= pInt->maximum();
    if (const auto* pDouble = qobject_cast<const QDoubleSpinBox*>(p))
        return nDecimals <= pDouble->decimals() && d >= pDouble->minimum() && d <= pDouble->maximum();
    return false;
}

// The number boxes of a dialog that a click reaches.
QList<QWidget*> dialogBoxes(const QWidget* pDlg)
{
    QList<QWidget*> l;
    if (pDlg)
        for (QAbstractSpinBox* p : pDlg->findChildren<QAbstractSpinBox*>())
            if (p->isVisible() && p->isEnabled() && !p->isReadOnly())
                l << p;
    return l;
}

// Its OK button.
QPushButton* okButton(const QWidget* pDlg)
{
    for (QDialogButtonBox* pBox : pDlg->findChildren<QDialogButtonBox*>())
        if (QPushButton* p = pBox->button(QDialogButtonBox::Ok))
            return p;
    return nullptr;
}

// The refused text typed over the box's whole number and confirmed; the
// box must then show what it showed before. Returns what it shows; sTyped
// gets the text that the confirming key met.
QString typeRefused(CWalk& w, const QPointer<QAbstractSpinBox>& pBox, const QString& sText, int nConfirm,
                    QString& sTyped)
{
    w.say(QString("  Ctrl+A, \"%1\", %2, to %3").arg(sText, CONFIRM_NAMES[nConfirm], onGui([]() {
                                                         return keyTargetName();
                                                     })));
    input([]() { key(Qt::Key_A, Qt::ControlModifier); });
    typeText(sText);
    sTyped = onGui([pBox]() { return pBox ? pBox->text() : QString(); });
    if (nConfirm == BY_RETURN) {
        input([]() { key(Qt::Key_Return); });
    } else if (nConfirm == BY_LEAVING) {
        walkKey(w, Qt::Key_Tab);
    } else {
        const QPointer<QPushButton> pOk =
            onGui([pBox]() { return QPointer<QPushButton>(pBox ? okButton(pBox->window()) : nullptr); });
        input([pOk]() {
            if (pOk)
                click(pOk, at(pOk, 0.5, 0.5), Qt::LeftButton);
        });
    }
    return onGui([pBox]() { return pBox ? valueOf(pBox) : QStringLiteral("(closed)"); });
}

// The number that confirming the box gives now: what its text shows where
// the box can take it (a number typed earlier and left waiting, as a menu
// that interrupted the typing leaves it), else the value it holds. GUI
// thread.
double confirmedNumber(const QAbstractSpinBox* p)
{
    const auto* pInt = qobject_cast<const QSpinBox*>(p);
    const auto* pDouble = qobject_cast<const QDoubleSpinBox*>(p);
    const QString s = pInt ? pInt->cleanText() : pDouble ? pDouble->cleanText() : p->text();
    return takes(p, s) ? QString(s).replace(',', '.').toDouble() : numberOf(p);
}

} // namespace

// A number that its box refuses, typed into a box of the window's strips or
// of a dialog, confirmed by Return, by leaving the box, or by OK (in a
// dialog): the box shows its value from before; in a dialog, the setting
// is the one from before when the dialog opens again.
void actRefusedNumber(CWalk& w)
{
    const bool bDialog = w.chance(0.5);
    const int nWhere = w.below(N_STRIP_PANELS + 1) - 1;
    const double fPick = w.frac(), fx = w.frac(), fy = w.frac(), fCommand = w.frac(), fBox = w.frac();
    const QString sText = QString::fromLatin1(w.pickOf(REFUSED));
    const int nConfirm = w.below(bDialog ? N_CONFIRM : BY_OK);
    w.say(QString("refused number: \"%1\" into a box %2, confirmed by %3")
              .arg(sText, bDialog ? "of a dialog" : "of the window", CONFIRM_NAMES[nConfirm]));
    if (!bDialog) {
        if (soundState() != CKernel::SOUND_OFF)
            homeAndQuiet(w);
        const bool bClicked = placeFocus(w, nWhere, fPick, fx, fy, CKeys());
        const QPointer<QAbstractSpinBox> pBox = placedSpinBox(w);
        if (!bClicked || !placedHolds(w) || !pBox) {
            w.nothing("no number box has the focus");
            return;
        }
        const QString sBefore = onGui([pBox]() { return heldValue(pBox); });
        const QString sShownBefore = onGui([pBox]() { return pBox->text(); });
        const double dHeld = onGui([pBox]() { return numberOf(pBox); });
        const double dWaiting = onGui([pBox]() { return confirmedNumber(pBox); });
        const bool bTakes = onGui([pBox, sText]() { return takes(pBox, sText); });
        if (bTakes || onGui([]() { return focusEditsNotation(); }))
            w.mayEditNotation();
        QString sTyped;
        typeRefused(w, pBox, sText, nConfirm, sTyped);
        // Refused as it was typed (letters), the text stays as it was, and a
        // number that waited in it unconfirmed (a menu interrupted its
        // typing) is what the confirming key takes; refused where it is
        // confirmed, the box keeps the value it held.
        const double dBefore = sTyped == sShownBefore ? dWaiting : dHeld;
        if (dBefore != dHeld)
            w.say(QString("  the box kept its text \"%1\", which waited unconfirmed: the key takes %2, not the held %3")
                      .arg(sTyped)
                      .arg(dBefore)
                      .arg(dHeld));
        closeLeftovers(w);
        const QString sAfter = onGui([pBox]() { return pBox ? heldValue(pBox) : QString("(gone)"); });
        w.say(QString("  the box: before %1, the key met \"%2\", after %3").arg(sBefore, sTyped, sAfter));
        if (!bTakes && (!pBox || onGui([pBox]() { return numberOf(pBox); }) != dBefore))
            w.fail(QString("\"%1\" typed into %2 and confirmed by %3 (it met the text \"%4\"): the box shows %5, "
                           "before %6, so it should hold %7")
                       .arg(sText, onGui([pBox]() { return describe(pBox); }), CONFIRM_NAMES[nConfirm], sTyped, sAfter,
                            sBefore)
                       .arg(dBefore));
        return;
    }
    // Dialogs without a number box are left out once met: the walk comes
    // to the ones with boxes sooner.
    static QStringList s_noBoxes;
    const QStringList noBoxes = s_noBoxes;
    const QString sCommand = w.pick(
        [noBoxes]() {
            QStringList l;
            for (QAction* a : dialogCommands())
                if (!noBoxes.contains(a->objectName() + " " + QString(a->text()).remove('&')))
                    l << a->objectName() + " " + QString(a->text()).remove('&');
            return l;
        },
        fCommand);
    auto open = [&w, sCommand]() -> QPointer<QWidget> {
        const QPointer<QAction> pAct = onGui([sCommand]() {
            for (QAction* a : dialogCommands())
                if (a->objectName() + " " + QString(a->text()).remove('&') == sCommand)
                    return QPointer<QAction>(a);
            return QPointer<QAction>();
        });
        if (!menuCommand(w, pAct))
            return nullptr;
        const QPointer<QWidget> pDlg = onGui([]() { return QPointer<QWidget>(QApplication::activeModalWidget()); });
        if (pDlg)
            waitGui([pDlg]() { return !pDlg || isOnScreen(pDlg); }, 3000);
        return pDlg;
    };
    QPointer<QWidget> pDlg = open();
    if (!pDlg) {
        w.nothing("no dialog opened");
        return;
    }
    const QString sBox = w.pick(
        [pDlg]() {
            QStringList l;
            for (QWidget* p : dialogBoxes(pDlg))
                l << widgetPath(p);
            return l;
        },
        fBox);
    auto boxNamed = [](const QPointer<QWidget>& pIn, const QString& sPath) {
        return onGui([pIn, sPath]() {
            for (QWidget* p : dialogBoxes(pIn))
                if (widgetPath(p) == sPath)
                    return QPointer<QAbstractSpinBox>(qobject_cast<QAbstractSpinBox*>(p));
            return QPointer<QAbstractSpinBox>();
        });
    };
    const QPointer<QAbstractSpinBox> pBox = boxNamed(pDlg, sBox);
    if (!pBox) {
        s_noBoxes << sCommand;
        w.nothing("the dialog has no number box");
        closeLeftovers(w);
        return;
    }
    const QString sName = onGui([pBox]() { return describe(pBox); });
    w.say("  a click into " + sName);
    input([pBox]() { click(pBox, at(pBox, 0.3, 0.5), Qt::LeftButton); });
    const QString sBefore = onGui([pBox]() { return valueOf(pBox); });
    const bool bTakes = onGui([pBox, sText]() { return takes(pBox, sText); });
    w.mayEditNotation();
    QString sTyped;
    const QString sAfter = typeRefused(w, pBox, sText, nConfirm, sTyped);
    if (bTakes) {
        closeLeftovers(w);
        return;
    }
    // What the box shows, while the dialog is open.
    if (pBox && sAfter != sBefore)
        w.fail(QString("\"%1\" typed into %2 and confirmed by %3: the box shows %4, before %5")
                   .arg(sText, sName, CONFIRM_NAMES[nConfirm], sAfter, sBefore));
    // The setting: the dialog closed (Escape) and opened again.
    closeLeftovers(w);
    waitClosed(pDlg, 3000);
    w.say("  the dialog again");
    pDlg = open();
    const QPointer<QAbstractSpinBox> pAgain = boxNamed(pDlg, sBox);
    const QString sKept = onGui([pAgain]() { return pAgain ? valueOf(pAgain) : QStringLiteral("(no such box)"); });
    closeLeftovers(w);
    if (sKept != sBefore)
        w.fail(QString("\"%1\" typed into %2 and confirmed by %3, the dialog closed: opened again, the box shows "
                       "%4, before %5")
                   .arg(sText, sName, CONFIRM_NAMES[nConfirm], sKept, sBefore));
}

} // namespace e2e
