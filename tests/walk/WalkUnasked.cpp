#include "WalkUnasked.h"

#include "E2eChild.h"
#include "E2eScript.h"
#include "WalkFocus.h"

#include "MainWindow.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace e2e {

namespace {

const int MAX_STEPS = 16; // more than the list's entries

// The label whose mnemonic leads to p, and that letter; null when none
// shows.
QChar mnemonicOf(const QWidget* p)
{
    for (QLabel* pLabel : window()->findChildren<QLabel*>())
        if (pLabel->buddy() == p && pLabel->isVisible()) {
            const QString s = pLabel->text();
            const int i = s.indexOf('&');
            if (i >= 0 && i + 1 < s.size() && s.at(i + 1).toUpper().unicode() >= 'A' &&
                s.at(i + 1).toUpper().unicode() <= 'Z')
                return s.at(i + 1).toUpper();
        }
    return QChar();
}

// The list's entry (with the popup open: the popup's current row).
int currentRow(const QComboBox* p)
{
    if (QApplication::activePopupWidget() && p->view()->isVisible())
        return p->view()->currentIndex().row();
    return p->currentIndex();
}

// Arrow keys until the list stands at nRow: as a user steps back, watching
// the list.
void stepTo(const QPointer<QComboBox>& pCb, int nRow)
{
    for (int i = 0; i < MAX_STEPS; ++i) {
        const int nNow = onGui([pCb]() { return pCb ? currentRow(pCb) : -1; });
        if (nNow < 0 || nNow == nRow)
            return;
        const int nKey = nNow < nRow ? Qt::Key_Down : Qt::Key_Up;
        input([nKey]() { key(nKey); });
    }
}

// The popup opened on the list (F4 with the focus, else a click); false
// when none opened.
bool openPopup(CWalk& w, const QPointer<QComboBox>& pCb, bool bKeys)
{
    input([pCb, bKeys]() {
        if (!pCb)
            return;
        if (bKeys)
            key(Qt::Key_F4);
        else
            click(pCb, at(pCb, 0.5, 0.5), Qt::LeftButton);
    });
    if (waitGui([]() { return QApplication::activePopupWidget() != nullptr; }, 2000))
        return true;
    w.nothing(QString("the list did not open (the focus at %1)").arg(onGui([]() { return keyTargetName(); })));
    return false;
}

} // namespace

// The octave list ("Octave:" in the tool bar) taken to its highest or
// lowest shift and back to where it stood: by its mnemonic and the arrows,
// by its mnemonic, F4 and the popup, or by the mouse and the popup. After
// the mnemonic, Return or Space follows, which the list keeps.
void actOctave(CWalk& w)
{
    const int nWay = w.below(3); // 0 arrows, 1 F4 and the popup, 2 the mouse
    const bool bUp = w.chance(0.5);
    const int nLast = w.chance(0.6) ? Qt::Key_Return : Qt::Key_Space;
    static const char* const ways[] = {"its mnemonic and the arrows", "its mnemonic, F4 and the popup",
                                       "a click and the popup"};
    w.say(QString("the octave list to its %1 end and back, by %2%3")
              .arg(bUp ? "upper" : "lower", ways[nWay],
                   nWay < 2 ? QString(", then ") + (nLast == Qt::Key_Return ? "Return" : "Space") : QString()));
    const QPointer<QComboBox> pCb = onGui([]() { return window()->m_pCbOct; });
    const int nStart = onGui([pCb]() { return pCb->currentIndex(); });
    const int nEnd = bUp ? 0 : onGui([pCb]() { return pCb->count() - 1; });
    if (nWay < 2) {
        const QChar c = onGui([pCb]() { return mnemonicOf(pCb); });
        if (c.isNull()) {
            w.nothing("its label does not show");
            return;
        }
        w.say(QString("  Alt+%1").arg(c));
        input([c]() { key(Qt::Key_A + (c.unicode() - 'A'), Qt::AltModifier); });
        followFocus(w, "a mnemonic");
        if (!onGui([pCb]() { return hasFocusIn(pCb); })) {
            w.nothing("its mnemonic did not reach it");
            return;
        }
    } else if (!onGui([pCb]() { return pCb->isVisible() && pCb->isEnabled(); })) {
        w.nothing("the list is hidden or disabled");
        return;
    }
    if (nWay == 0) {
        const int nKey = bUp ? Qt::Key_Up : Qt::Key_Down;
        for (int i = 0; i < MAX_STEPS; ++i)
            input([nKey]() { key(nKey); });
        stepTo(pCb, nStart);
    } else {
        const bool bKeys = nWay == 1;
        if (!openPopup(w, pCb, bKeys))
            return;
        stepTo(pCb, nEnd);
        input([]() { key(Qt::Key_Return); });
        if (!openPopup(w, pCb, bKeys))
            return;
        stepTo(pCb, nStart);
        input([]() { key(Qt::Key_Return); });
    }
    closeLeftovers(w);
    const int nNow = onGui([pCb]() { return pCb->currentIndex(); });
    if (nNow != nStart)
        w.say(QString("  the list stands at entry %1, not %2").arg(nNow).arg(nStart));
    if (nWay < 2)
        walkKey(w, nLast);
}

// The wheel over one of the staff head's boxes (a list or a spin box),
// shown by the mouse over the staff head: without the focus, it must not
// change the notation.
void actBoxWheel(CWalk& w)
{
    const double fPick = w.frac(), fx = w.frac(), fy = w.frac();
    const int nNotches = (w.chance(0.5) ? 1 : -1) * (1 + w.below(3));
    QString sWhy;
    const QList<QPointer<QWidget>> shown = hoverStrip(w, STRIP_STAFF_HEAD, 0.5, 0.9, sWhy);
    const QPointer<QWidget> pBox = pickWidget(
        w,
        [&]() {
            QList<QWidget*> boxes;
            for (QWidget* p : shown)
                if (p && p->isVisible() && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)))
                    boxes << p;
            return boxes;
        },
        fPick);
    w.say(QString("the wheel over the staff head's %1, %2 notches")
              .arg(onGui([pBox]() { return pBox ? describe(pBox) : QStringLiteral("box (none shows)"); }))
              .arg(nNotches));
    if (!pBox) {
        w.nothing(sWhy.isEmpty() ? QStringLiteral("no box shows") : sWhy);
        return;
    }
    // A box that has the focus edits with the wheel.
    if (onGui([pBox]() { return hasFocusIn(pBox); }))
        w.say("  it has the focus");
    if (onGui([]() { return focusEditsNotation(); }))
        w.mayEditNotation();
    const QString sBefore = onGui([pBox]() { return valueOf(pBox); });
    const QString sFate = inputFate([=]() {
        if (!pBox || !pBox->isVisible())
            return QStringLiteral("the box hid");
        return wheel(pBox, at(pBox, fx, fy), Qt::NoModifier, nNotches) ? QString()
                                                                       : QStringLiteral("no widget took it");
    });
    if (!sFate.isEmpty())
        w.nothing(sFate);
    else if (onGui([pBox]() { return valueOf(pBox); }) != sBefore)
        w.say("  the box shows " + onGui([pBox]() { return valueOf(pBox); }));
}

} // namespace e2e
