/*
 * Builds the sound tool bar and translates its buttons into requests. A transport button doesn't
 * change the sound state itself: it emits a request, and the bar shows the new state when
 * setSoundState is called. That method derives the enabled states, the check marks and the record
 * shortcuts from the one stored state, so it can be called at any time, also to undo the check
 * mark of a refused click. Tool tip events of the transport buttons and the level meter pass
 * through an event filter that moves them up.
 */
#include "SoundBar.h"

#include "FoldingWidgetAction.h"
#include "GuiHub.h"
#include "LazyIcon.h"
#include "LevelWidget.h"
#include "SmallWidgets.h"
#include "WidgetTools.h"

#include <QHelpEvent>
#include <QLabel>

namespace {

// The key names come from tr, so a translation may name the keys in its own language; the sequence
// is parsed from that text.
QKeySequence key(const QString& sKey)
{
    return QKeySequence(sKey);
}

} // namespace

void SoundBar::setTips(std::initializer_list<QWidget*> widgets, const QString& sTool, const QString& sStatus)
{
    for (QWidget* w : widgets) {
        w->setToolTip(sTool);
        w->setStatusTip(sStatus);
    }
}

SoundBar::SoundBar(CRecogSettManager* pRecogSettManag, CGuiHub* pHub, QWidget* pParent)
    : QToolBar(pParent)
    , m_pRecogSettManag(pRecogSettManag)
    , m_pHub(pHub)
{
    setStatusTip(tr("Sound-Leiste"));
    m_iconTempo = lazyIcon(":/gui/icons/soundTempo.png");
    m_iconTempoDown = lazyIcon(":/gui/icons/soundTempoDown.png");
    m_iconTempoUp = lazyIcon(":/gui/icons/soundTempoUp.png");

    // The actions have to exist before they are added below and before the first setSoundState,
    // which uses them without a check.
    createActions();

    m_pLevel = new LevelWidget(this);
    m_pLevel->setToolTip(tr("Aufnahmepegel und Einstellung des Schwellwerts"));
    m_pLevel->setStatusTip(tr("Stellen Sie den Schwellwert so ein, dass der rote Balken bei vorhandenem Signal "
                              "(Gesang) über die Schwelle reicht, und ohne Signal darunter."));
    connect(m_pLevel, &LevelWidget::si_thrChanged, this, &SoundBar::si_waveInThrChanged);

    createTempoPopup();
    createRecogControls();

    createVolumes();

    setIconSize(QSize(32, 32));
    addAction(m_pActRewind);
    addAction(m_pActPlay);
    addAction(m_pActMouse);
    // Beside the play button, where the bar is never folded away, even in a
    // narrow window; while it shows, controls at the bar's end may fold.
    m_pActMidiComing = addWidget(m_pLbMidiComing);
    // A widget in a tool bar is shown and hidden through the action that addWidget returns; the
    // widget's own setVisible wouldn't do it. That is why the action is kept.
    m_pActMidiComing->setVisible(false);
    addSeparator();
    addAction(m_pActRecord);
    addWidget(m_pLevel);
    addSeparator();
    addAction(m_pActTempo);
    addSeparator();
    addWidget(new SpacerWidget(10, 0));
    addAction(m_pActRecog);
    addWidget(new SpacerWidget(2, 0));
    addAction(m_pFaRecogProfile);
    addWidget(new SpacerWidget(10, 0));
    addSeparator();
    addWidget(new SpacerWidget(10, 0));
    // Each label and its slider are one item, so that a narrow window folds
    // them away together, into the overflow menu.
    addAction(m_pFaWave);
    addWidget(new SpacerWidget(10, 0));
    addAction(m_pFaMidi);
    addWidget(new SpacerWidget(2, 0));
    // widgetForAction finds a button only once its action is in the bar, so the filters are
    // installed after the adding.
    for (QAction* pAct : {m_pActRewind, m_pActPlay, m_pActMouse, m_pActRecord})
        widgetForAction(pAct)->installEventFilter(this);
    m_pLevel->installEventFilter(this);

    adaptTempoElems();
    adaptRecogElems();
    // The first state goes through the normal setters, so that the controls and the stored state
    // agree from the start.
    setSoundState(CKernel::SOUND_OFF);
    m_pLevel->setLevel(0.0);
    setWaveInThr(0.0);
    setWaveOutVol(100);
    setMidiOutVol(100);
}

SoundBar::~SoundBar()
{
    // The hub may be null, in which case there is nobody to tell.
    if (m_pHub)
        m_pHub->widgetDestroyed(this);
}

void SoundBar::createActions()
{
    // One row describes one action; ppAct points to the member that receives it. An empty key
    // means no shortcut, and an empty second icon means that the action has no separate picture
    // for its checked state.
    struct CDef
    {
        QAction** ppAct;
        QString sText;
        QString sIconOff, sIconOn;
        QString sKey;
        QString sExtra;
        QString sStatus;
        bool bCheckable;
    };
    const CDef defs[] = {
        {&m_pActRewind, tr("&Zurück"), ":/gui/icons/soundRewind.png", QString(), tr("Home"), QString(),
         tr("Zurück: 1. Klick -> letzter Vorspielanfang, 2. Klick -> Stückanfang"), false},
        {&m_pActPlay, tr("&Vorspielen"), ":/gui/icons/soundPlay.png", ":/gui/icons/soundPlayStop.png", tr("Space"),
         tr("Doppelklick"), tr("Vorspielen. Tempo regeln rechts beim Metronom."), true},
        {&m_pActMouse, tr("&Mausmodus"), ":/gui/icons/soundMouse.png", ":/gui/icons/soundMouseStop.png", tr("Tab"),
         tr("mittlere Maustaste"),
         tr("Mausmodus: Streichen Sie in beliebiger Weise über das Hauptfenster, um den zugehörigen Inhalt zu "
            "hören."),
         true},
        {&m_pActRecord, tr("&Aufnahme"), ":/gui/icons/soundRecord.png", ":/gui/icons/soundRecordStop.png", tr("Return"),
         QString(), tr("Aufnahme. Beachten Sie dabei die Einstellung des nebenstehenden Schwellwerts."), true},
        {&m_pActTempo, tr("&Tempo"), ":/gui/icons/soundTempo.png", QString(), QString(), QString(),
         tr("Tempo einstellen"), false},
        {&m_pActRecog, tr("&Optimierung Erkennung"), ":/gui/icons/soundRecog.png", QString(), QString(), QString(),
         tr("Tonerkennung optimieren"), false},
    };
    for (const CDef& d : defs) {
        QAction* pAct = new QAction(lazyIcon(d.sIconOff, d.sIconOn), d.sText, this);
        pAct->setCheckable(d.bCheckable);
        // A held key starts or stops once (see CHeldKeyRule).
        pAct->setAutoRepeat(false);
        pAct->setStatusTip(d.sStatus);
        if (!d.sKey.isEmpty())
            pAct->setShortcut(key(d.sKey));
        // Comes after setShortcut, since the tool tip is to name the keys the action has by then.
        appendShortcutsToTooltip(pAct, d.sExtra);
        *d.ppAct = pAct;
    }
    // Added after the loop, because the loop writes the tool tip that this text extends.
    m_pActRewind->setToolTip(m_pActRewind->toolTip() +
                             tr("\n1. Klick -> letzter Vorspielanfang\n2. Klick -> Stückanfang"));
    // The slot hangs on triggered and not on toggled: setChecked emits no triggered, so
    // setSoundState can set the check marks without causing a new request.
    for (QAction* pAct : {m_pActRewind, m_pActPlay, m_pActMouse, m_pActRecord})
        connect(pAct, &QAction::triggered, this, &SoundBar::on_soundButton);
    connect(m_pActTempo, &QAction::triggered, this, &SoundBar::on_tempoButton);
    connect(m_pActRecog, &QAction::triggered, this, &SoundBar::on_recogButton);
}

// ---- Setters ----

void SoundBar::setSoundState(CKernel::SoundState state)
{
    m_soundState = state;
    const bool bRec = state == CKernel::SOUND_RECORD;
    m_pActRewind->setEnabled(!bRec);
    m_pActPlay->setEnabled(!bRec);
    m_pActPlay->setChecked(state == CKernel::SOUND_PLAY);
    m_pActMouse->setEnabled(!bRec);
    m_pActMouse->setChecked(state == CKernel::SOUND_MOUSE);
    // Recording starts from silence only: the button is disabled during playing and mouse mode,
    // but stays enabled while recording so that it can stop it.
    m_pActRecord->setEnabled(state == CKernel::SOUND_OFF || bRec);
    m_pActRecord->setChecked(bRec);

    // While recording, Space stops the recording too. The play button also owns Space, but it was
    // disabled above, so the two don't compete for the key. The list is first cut back to its
    // first entry, otherwise repeated calls would pile up Space entries: Return becomes Return and
    // Space while recording and Return again afterwards.
    QList<QKeySequence> keys = m_pActRecord->shortcuts();
    while (keys.size() > 1)
        keys.removeLast();
    if (bRec)
        keys.append(key(tr("Space")));
    m_pActRecord->setShortcuts(keys);

    adaptTempoElems();
    adaptRecogElems();
}

void SoundBar::setWaveInLevel(double dLevel)
{
    m_pLevel->setLevel(dLevel);
}

void SoundBar::setWaveInThr(double dThr)
{
    // Blocked, so that a threshold set from outside isn't reported as a change by the user.
    const bool bBlocked = m_pLevel->blockSignals(true);
    m_pLevel->setThreshold(dThr);
    m_pLevel->blockSignals(bBlocked);
}

void SoundBar::setMidiSoundComing(bool bComing)
{
    m_pActMidiComing->setVisible(bComing);
}

// ---- Transport ----

void SoundBar::on_soundButton(bool bChecked)
{
    // The four buttons share this slot, so it works only when called by a signal; on a direct call
    // sender() is null and no request goes out. bChecked is the state after the click: clicking
    // the checked play button gives false and so asks for SOUND_OFF. If a receiver calls
    // setSoundState during the emit, m_soundState is already the new one when the last line runs,
    // and the reset keeps it.
    QObject* pSender = sender();
    if (pSender == m_pActRewind)
        emit si_rewind();
    else if (pSender == m_pActPlay)
        emit si_stateRequest(bChecked ? CKernel::SOUND_PLAY : CKernel::SOUND_OFF);
    else if (pSender == m_pActMouse)
        emit si_stateRequest(bChecked ? CKernel::SOUND_MOUSE : CKernel::SOUND_OFF);
    else if (pSender == m_pActRecord)
        emit si_stateRequest(bChecked ? CKernel::SOUND_RECORD : CKernel::SOUND_OFF);
    // A refused request leaves the old state: put the check marks back.
    setSoundState(m_soundState);
}

// ---- Tool tips ----

bool SoundBar::eventFilter(QObject* pObj, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip) {
        // Shown higher up, clear of the bar at the window's bottom. The new
        // event goes straight to the object's own handling: sent through the
        // event system it would pass this filter again, without end.
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        // Only the global position moves, 60 pixels up, so a tip due at y 1000 appears for y 940.
        // The local position stays, since the widget may use it to find what lies under the mouse.
        QHelpEvent higher(QEvent::ToolTip, pHelp->pos(), pHelp->globalPos() - QPoint(0, 60));
        pObj->event(&higher);
        // Ends the original event here, so that it doesn't show a second tip at the old place.
        return true;
    }
    return QToolBar::eventFilter(pObj, pEvent);
}
