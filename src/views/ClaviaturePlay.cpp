// Claviature: playing keys with the mouse (momentary, glissando, latched
// with the hold pedal), the pedal poll and the status text.
#include "Claviature.h"

#include "KeyTools.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "WidgetTools.h"

#include <QMouseEvent>
#include <QStatusBar>

#include <algorithm>

// ---- Play ----

void Claviature::setPlayMode(PlayMode mode)
{
    if (mode == m_playMode)
        return;
    m_playMode = mode;
    resetPlay();
}

// Clears the flags directly instead of through setPressed, so no si_keyReleased goes out for keys
// that were down.
void Claviature::resetPlay()
{
    m_bLeftDown = false;
    std::fill(m_pressed.begin(), m_pressed.end(), false);
    adaptPedalTimer();
    update();
}

// The test runs first, so the subtraction and the index are evaluated only for a pitch it accepts.
bool Claviature::isKeyPressed(int nPitch) const
{
    return isValidPitch(nPitch) && m_pressed[size_t(nPitch - m_nMinPitch)];
}

// Relies on the stored pedal flag; the mouse handlers call on_updatePedal first so that this
// answers for the current modifiers.
bool Claviature::isPedalPlay() const
{
    return m_playMode == PLAY_PEDAL && m_bPedalDown;
}

void Claviature::adaptPedalTimer()
{
    if (!m_pPedalTimer)
        return; // the range is set before the timer exists
    // The timer is wanted only while the pedal holds at least one pressed key. Whatever changes
    // the mode, the pedal flag or m_pressed has to lead here again.
    const bool bLatched = m_playMode == PLAY_PEDAL && m_bPedalDown &&
                          std::find(m_pressed.begin(), m_pressed.end(), true) != m_pressed.end();
    runTimer(m_pPedalTimer, bLatched);
}

// nKey is an index from 0, not a pitch, and must be in range: with m_nMinPitch 48, key 12 is
// signalled as pitch 60. The flag changes before the signal, so a slot that asks isKeyPressed gets
// the new state. Repainting is left to the caller.
void Claviature::setPressed(int nKey, bool bOn)
{
    m_pressed[size_t(nKey)] = bOn;
    adaptPedalTimer();
    if (bOn)
        emit si_keyPressed(m_nMinPitch + nKey);
    else
        emit si_keyReleased(m_nMinPitch + nKey);
}

void Claviature::toggleKey(int nKey)
{
    setPressed(nKey, !m_pressed[size_t(nKey)]);
}

int Claviature::keyAtMouse(const QMouseEvent* pEvent) const
{
    const int nPitch = getPitchFromPos(RND(pEvent->localPos().x()), RND(pEvent->localPos().y()));
    // INT_MIN stands for no key and becomes -1, so callers only test for >= 0.
    return nPitch == INT_MIN ? -1 : nPitch - m_nMinPitch;
}

void Claviature::mouseMoveEvent(QMouseEvent* pEvent)
{
    const int nKey = keyAtMouse(pEvent);
    setCursor(nKey >= 0 ? m_keyCursors[size_t(nKey)] : QCursor(Qt::ArrowCursor));
    // Moves within one key end here; otherwise each of them would toggle or strike the key again.
    if (nKey == m_nMouseKey)
        return;
    const int nPrev = m_nMouseKey;
    m_nMouseKey = nKey;
    adaptStatusInfo();
    if (!m_bLeftDown || m_playMode == PLAY_OFF)
        return;
    // Must precede isPedalPlay, which picks between latching and glissando. m_nMouseKey is already
    // the new key, so that is the one spared if the pedal has just gone up.
    on_updatePedal();
    if (isPedalPlay()) {
        // Latching: only the new key toggles; the previous one keeps its state.
        if (nKey >= 0)
            toggleKey(nKey);
    } else {
        // Glissando.
        if (nPrev >= 0)
            setPressed(nPrev, false);
        if (nKey >= 0)
            setPressed(nKey, true);
    }
    update();
}

void Claviature::mousePressEvent(QMouseEvent* pEvent)
{
    // A press need not follow a move (a window that opened under the
    // pointer), so the key under the mouse is taken from the press itself.
    const int nKey = keyAtMouse(pEvent);
    if (nKey != m_nMouseKey) {
        m_nMouseKey = nKey;
        adaptStatusInfo();
    }
    // Sent for every button and also in PLAY_OFF, hence before the filter below.
    if (m_nMouseKey >= 0)
        emit si_keyClicked(m_nMinPitch + m_nMouseKey, pEvent->button());
    if (pEvent->button() != Qt::LeftButton || m_playMode == PLAY_OFF)
        return;
    // Runs while m_bLeftDown is still false: if the pedal has gone up meanwhile, all latched keys
    // are released, including the one under the mouse, which is then pressed afresh.
    on_updatePedal();
    m_bLeftDown = true;
    if (m_nMouseKey >= 0) {
        if (isPedalPlay())
            toggleKey(m_nMouseKey);
        else
            setPressed(m_nMouseKey, true);
    }
    update();
}

void Claviature::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton || !m_bLeftDown)
        return;
    on_updatePedal(); // before the button counts as up: a held key stays
    m_bLeftDown = false;
    if (isPedalPlay())
        return; // latched keys stay
    if (m_nMouseKey >= 0)
        setPressed(m_nMouseKey, false);
    update();
}

void Claviature::leaveEvent(QEvent* pEvent)
{
    QWidget::leaveEvent(pEvent);
    m_nMouseKey = -1;
    adaptStatusInfo();
}

void Claviature::on_updatePedal()
{
    const bool bDown = (queryKeyboardModifiersX() & (Qt::ControlModifier | Qt::ShiftModifier)) != 0;
    const bool bWasDown = m_bPedalDown;
    m_bPedalDown = bDown;
    adaptPedalTimer();
    // Only the change from down to up in PLAY_PEDAL releases keys; the timer was adapted before,
    // for the other cases too.
    if (!bWasDown || bDown || m_playMode != PLAY_PEDAL)
        return;
    // A key still held by the mouse button outlives the pedal.
    const int nHeld = m_bLeftDown ? m_nMouseKey : -1;
    for (int i = 0; i < m_nNumKeys; ++i) {
        if (m_pressed[size_t(i)] && i != nHeld)
            setPressed(i, false);
    }
    update();
}

// ---- Status text ----

void Claviature::adaptStatusInfo()
{
    if (m_nStatusMode == 0 || !m_pStatusBar)
        return;
    QString sText;
    const int nPitch = m_nMouseKey >= 0 ? m_nMinPitch + m_nMouseKey : INT_MIN;
    const QString sGap = QStringLiteral("   ");
    if (nPitch != INT_MIN) {
        if (m_nStatusMode & STATUS_NAME) {
            // Custom names count only as a full set of 12, one for each tone of the octave.
            const QString sName = m_toneNames.size() == 12 ? m_toneNames[size_t(getOctaveTone(nPitch))]
                                                           : getToneNameShort(m_bInternatNames, nPitch);
            sText = tr("Taste: %1 (%2)").arg(sName).arg(getToneOctave(nPitch));
        }
        if ((m_nStatusMode & STATUS_MIDI) && nPitch >= 0 && nPitch <= 127) {
            if (!sText.isEmpty())
                sText += sGap;
            sText += tr("Midi-Nr: %1").arg(nPitch);
        }
        if ((m_nStatusMode & STATUS_PEDAL) && m_playMode == PLAY_PEDAL) {
            if (!sText.isEmpty())
                sText += sGap;
            sText += tr("Halte-Pedal: %1-Taste verwenden.").arg(getKeyModifierName(Qt::CTRL));
        }
    }
    // Off the keys the text stays empty, and clearing removes the message of the last key.
    if (sText.isEmpty())
        m_pStatusBar->clearMessage();
    else
        m_pStatusBar->showMessage(sText);
}
