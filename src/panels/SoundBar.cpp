#include "SoundBar.h"

#include "FoldingWidgetAction.h"
#include "GuiHub.h"
#include "KeyTools.h"
#include "LazyIcon.h"
#include "LevelWidget.h"
#include "NumTools.h"
#include "RecogSettWidget.h"
#include "SmallWidgets.h"
#include "VolumeSlider.h"
#include "WidgetTools.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>

namespace {

const double TEMPO_TOL = 1e-6;

bool sameTempo(double a, double b)
{
    return testDelta(a, b, TEMPO_TOL);
}

QKeySequence key(const QString& sKey)
{
    return QKeySequence(sKey);
}

void setTips(std::initializer_list<QWidget*> widgets, const QString& sTool, const QString& sStatus)
{
    for (QWidget* w : widgets) {
        w->setToolTip(sTool);
        w->setStatusTip(sStatus);
    }
}

} // namespace

SoundBar::SoundBar(CRecogSettManager* pRecogSettManag, CGuiHub* pHub, QWidget* pParent)
    : QToolBar(pParent)
    , m_pRecogSettManag(pRecogSettManag)
    , m_pHub(pHub)
{
    setStatusTip(tr("Sound-Leiste"));
    m_iconTempo = lazyIcon(":/gui/icons/soundTempo.png");
    m_iconTempoDown = lazyIcon(":/gui/icons/soundTempoDown.png");
    m_iconTempoUp = lazyIcon(":/gui/icons/soundTempoUp.png");

    createActions();

    m_pLevel = new LevelWidget(this);
    m_pLevel->setToolTip(tr("Aufnahmepegel und Einstellung des Schwellwerts"));
    m_pLevel->setStatusTip(tr("Stellen Sie den Schwellwert so ein, dass der rote Balken bei vorhandenem Signal "
                              "(Gesang) über die Schwelle reicht, und ohne Signal darunter."));
    connect(m_pLevel, &LevelWidget::si_thrChanged, this, &SoundBar::si_waveInThrChanged);

    createTempoPopup();

    m_pRecogSett = new RecogSettWidget;
    m_pWaRecog = new QWidgetAction(this);
    m_pWaRecog->setDefaultWidget(m_pRecogSett);
    connect(m_pRecogSett, &RecogSettWidget::si_settChanged, this, &SoundBar::si_recogSettChanged);
    connect(m_pRecogSett, &RecogSettWidget::si_profileAdd, this, &SoundBar::on_recogProfileAdd);
    connect(m_pRecogSett, &RecogSettWidget::si_profileRemove, this, &SoundBar::on_recogProfileRemove);
    connect(m_pRecogSett, &RecogSettWidget::si_profileDef, this, &SoundBar::on_recogProfileDef);

    m_pCbRecogProfile = makeProfileCombo();
    connect(m_pCbRecogProfile, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SoundBar::on_recogProfileChanged);
    const auto makeProfileCopy = [this]() {
        QComboBox* pCb = makeProfileCombo();
        // The same list; the user's choice in the menu is made in the bar.
        pCb->setModel(m_pCbRecogProfile->model());
        connect(pCb, QOverload<int>::of(&QComboBox::activated), m_pCbRecogProfile, &QComboBox::setCurrentIndex);
        return pCb;
    };
    const auto syncProfileCopy = [this](QWidget* pCopy) {
        auto* pCb = static_cast<QComboBox*>(pCopy);
        const bool bBlocked = pCb->blockSignals(true);
        pCb->setCurrentIndex(m_pCbRecogProfile->currentIndex());
        pCb->blockSignals(bBlocked);
        pCb->setEnabled(m_pCbRecogProfile->isEnabled());
    };
    m_pFaRecogProfile = new FoldingWidgetAction(m_pCbRecogProfile, makeProfileCopy, syncProfileCopy, this);

    createVolumes();

    setIconSize(QSize(32, 32));
    addAction(m_pActRewind);
    addAction(m_pActPlay);
    addAction(m_pActMouse);
    // Beside the play button, where the bar is never folded away, even in a
    // narrow window; while it shows, controls at the bar's end may fold.
    m_pActMidiComing = addWidget(m_pLbMidiComing);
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
    for (QAction* pAct : {m_pActRewind, m_pActPlay, m_pActMouse, m_pActRecord})
        widgetForAction(pAct)->installEventFilter(this);
    m_pLevel->installEventFilter(this);

    adaptTempoElems();
    adaptRecogElems();
    setSoundState(CKernel::SOUND_OFF);
    m_pLevel->setLevel(0.0);
    setWaveInThr(0.0);
    setWaveOutVol(100);
    setMidiOutVol(100);
}

SoundBar::~SoundBar()
{
    if (m_pHub)
        m_pHub->widgetDestroyed(this);
}

void SoundBar::createActions()
{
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
        pAct->setStatusTip(d.sStatus);
        if (!d.sKey.isEmpty())
            pAct->setShortcut(key(d.sKey));
        appendShortcutsToTooltip(pAct, d.sExtra);
        *d.ppAct = pAct;
    }
    m_pActRewind->setToolTip(m_pActRewind->toolTip() +
                             tr("\n1. Klick -> letzter Vorspielanfang\n2. Klick -> Stückanfang"));
    for (QAction* pAct : {m_pActRewind, m_pActPlay, m_pActMouse, m_pActRecord})
        connect(pAct, &QAction::triggered, this, &SoundBar::on_soundButton);
    connect(m_pActTempo, &QAction::triggered, this, &SoundBar::on_tempoButton);
    connect(m_pActRecog, &QAction::triggered, this, &SoundBar::on_recogButton);
}

void SoundBar::createTempoPopup()
{
    auto* pContent = new QWidget;
    auto* pLayout = new QHBoxLayout(pContent);
    pLayout->setContentsMargins(4, 4, 4, 4);

    m_pLbTempo = new QLabel(tr("Tempo:"));
    m_pSlTempo = new QSlider(Qt::Horizontal);
    m_pSlTempo->setRange(-3 * m_nTempoSteps, 3 * m_nTempoSteps);
    m_pSlTempo->setTickPosition(QSlider::TicksAbove);
    m_pSlTempo->setTickInterval(100);
    m_pSlTempo->setFixedWidth(401);
    m_pLbTempoValue = new QLabel(QStringLiteral("100 %"));
    m_pLbTempoValue->setAlignment(Qt::AlignCenter);
    m_pLbTempoValue->setFixedWidth(m_pLbTempoValue->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    setTips({m_pLbTempo, m_pSlTempo, m_pLbTempoValue}, tr("Tempo"), tr("Tempo"));
    m_pBuTempoResetRec = new QPushButton;
    m_pBuTempoResetRec->setIcon(lazyIcon(":/gui/icons/soundTempoResetRec.png"));
    m_pBuTempoResetOr = new QPushButton;
    m_pBuTempoResetOr->setIcon(lazyIcon(":/gui/icons/reset.png"));
    setToolAndStatusTip(m_pBuTempoResetOr, tr("Tempo zurück auf Original (100 %)"));
    m_pFrRecTempo = new QFrame;
    m_pFrRecTempo->setFrameShape(QFrame::VLine);
    m_pFrRecTempo->setFrameShadow(QFrame::Sunken);
    m_pLbRecTempo = new QLabel(tr("Aufnahmetempo: 100 %"));
    setToolAndStatusTip(m_pLbRecTempo, tr("Tempo während der Aufnahme (muss für das gesamte Stück gleich sein)"));
    m_pBuRecTempoSet = new QPushButton;
    m_pBuRecTempoSet->setIcon(lazyIcon(":/gui/icons/soundRecTempoSet.png"));

    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pLbTempo, m_pSlTempo, m_pLbTempoValue, m_pBuTempoResetRec, m_pBuTempoResetOr,
                                         m_pFrRecTempo, m_pLbRecTempo, m_pBuRecTempoSet})
        pLayout->addWidget(w);

    connect(m_pSlTempo, &QSlider::valueChanged, this, &SoundBar::on_tempoChanged);
    connect(m_pBuTempoResetRec, &QPushButton::clicked, this, &SoundBar::on_tempoResetRec);
    connect(m_pBuTempoResetOr, &QPushButton::clicked, this, &SoundBar::on_tempoResetOr);
    connect(m_pBuRecTempoSet, &QPushButton::clicked, this, &SoundBar::on_recTempoSet);

    m_pWaTempo = new QWidgetAction(this);
    m_pWaTempo->setDefaultWidget(pContent);
}

void SoundBar::createVolumes()
{
    m_pFaWave = foldingVolume(false);
    m_pFaMidi = foldingVolume(true);
    // Shown while the software synthesizer loads its sounds after the start.
    m_pLbMidiComing = new QLabel(tr("Klänge werden geladen …"), this);
    QFont font = m_pLbMidiComing->font();
    font.setItalic(true);
    m_pLbMidiComing->setFont(font);
    m_pLbMidiComing->setContentsMargins(8, 0, 8, 0);
    setTips({m_pLbMidiComing},
            tr("Der Software-Synthesizer lädt seine Klänge.\nDie Midi-Wiedergabe ist zu hören, sobald sie da sind."),
            tr("Der Software-Synthesizer lädt seine Klänge; die Midi-Wiedergabe ist zu hören, sobald sie da sind."));
    connect(m_pSlWave, &QSlider::valueChanged, this, &SoundBar::on_waveVolChanged);
    connect(m_pSlMidi, &QSlider::valueChanged, this, &SoundBar::on_midiVolChanged);
}

QComboBox* SoundBar::makeProfileCombo()
{
    auto* pCb = new QComboBoxX;
    QFont font = pCb->font();
    font.setItalic(true);
    pCb->setFont(font);
    pCb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pCb->setToolTip(tr("Optimierung Erkennung: Wählen Sie das passende Schema.\nSie können auch "
                       "eigene Schemas erstellen und diese dann\nauch in anderen Projekten verwenden."));
    pCb->setStatusTip(tr("Schema für Optimierung Erkennung"));
    return pCb;
}

QWidget* SoundBar::makeVolume(bool bMidi, QLabel*& pLb, VolumeSlider*& pSl)
{
    pLb = new QLabel(bMidi ? tr("M&idi:") : tr("&Wave:"));
    pSl = new VolumeSlider;
    pSl->setRange(0, 200);
    pSl->setNumAreas(4);
    pSl->setMaximumWidth(pSl->sizeHint().width());
    pLb->setBuddy(pSl);
    if (bMidi)
        setTips({pLb, pSl}, tr("Gesamtlautstärke Midi-Sound\n-> Abspielen Solltöne, Begleitung und Metronom"),
                tr("Gesamtlautstärke Midi-Sound (-> Abspiel Solltöne, Begleitung, Metronom)"));
    else
        setTips({pLb, pSl}, tr("Gesamtlautstärke Wave-Sound\n-> Abspielen der Aufnahme"),
                tr("Gesamtlautstärke Wave-Sound (-> Abspielen der Aufnahme)"));
    return labelledItem(pLb, pSl, 2);
}

FoldingWidgetAction* SoundBar::foldingVolume(bool bMidi)
{
    QLabel*& pLbBar = bMidi ? m_pLbMidi : m_pLbWave;
    VolumeSlider*& pSlBarRef = bMidi ? m_pSlMidi : m_pSlWave;
    QWidget* pPair = makeVolume(bMidi, pLbBar, pSlBarRef);
    VolumeSlider* pSlBar = pSlBarRef;
    const auto makeCopy = [this, bMidi, pSlBar]() {
        QLabel* pLb = nullptr;
        VolumeSlider* pSl = nullptr;
        QWidget* pCopy = makeVolume(bMidi, pLb, pSl);
        // Moved in the menu, the copy moves the bar's slider, which tells
        // the coordinator as when the user moves it.
        connect(pSl, &QSlider::valueChanged, pSlBar, &QSlider::setValue);
        return pCopy;
    };
    const auto sync = [pSlBar](QWidget* pCopy) {
        auto* pSl = pCopy->findChild<VolumeSlider*>();
        const bool bBlocked = pSl->blockSignals(true);
        pSl->setValue(pSlBar->value());
        pSl->blockSignals(bBlocked);
        pSl->setEnabled(pSlBar->isEnabled());
    };
    auto* pAct = new FoldingWidgetAction(pPair, makeCopy, sync, this);
    connect(pSlBar, &QSlider::valueChanged, pAct, &FoldingWidgetAction::syncCopies);
    return pAct;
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
    m_pActRecord->setEnabled(state == CKernel::SOUND_OFF || bRec);
    m_pActRecord->setChecked(bRec);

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
    const bool bBlocked = m_pLevel->blockSignals(true);
    m_pLevel->setThreshold(dThr);
    m_pLevel->blockSignals(bBlocked);
}

void SoundBar::setWaveOutVol(int nVol)
{
    const bool bBlocked = m_pSlWave->blockSignals(true);
    m_pSlWave->setValue(nVol);
    m_pSlWave->blockSignals(bBlocked);
    m_pFaWave->syncCopies();
}

void SoundBar::setMidiOutVol(int nVol)
{
    const bool bBlocked = m_pSlMidi->blockSignals(true);
    m_pSlMidi->setValue(nVol);
    m_pSlMidi->blockSignals(bBlocked);
    m_pFaMidi->syncCopies();
}

void SoundBar::setMidiSoundComing(bool bComing)
{
    m_pActMidiComing->setVisible(bComing);
}

void SoundBar::setTempo(double dTempo)
{
    m_dTempo = dTempo;
    adaptTempoElems();
}

void SoundBar::setRecTempo(double dRecTempo)
{
    m_dRecTempo = dRecTempo;
    adaptTempoElems();
}

// ---- Transport ----

void SoundBar::on_soundButton(bool bChecked)
{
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

// ---- Tempo ----

void SoundBar::on_tempoChanged(int nTempo)
{
    m_dTempo = std::pow(2.0, nTempo / double(m_nTempoSteps));
    adaptTempoElems();
    emit si_tempoChanged(m_dTempo);
}

void SoundBar::on_tempoResetRec()
{
    if (m_dRecTempo <= 0)
        return;
    m_dTempo = m_dRecTempo;
    adaptTempoElems();
    emit si_tempoChanged(m_dTempo);
}

void SoundBar::on_tempoResetOr()
{
    m_dTempo = 1.0;
    adaptTempoElems();
    emit si_tempoChanged(m_dTempo);
}

void SoundBar::on_recTempoSet()
{
    if (m_pMenuTempo)
        m_pMenuTempo->hide();
    emit si_recTempoRequest(m_dTempo);
}

void SoundBar::adaptTempoElems()
{
    const bool bRec = m_soundState == CKernel::SOUND_RECORD;
    const bool bOff = m_soundState == CKernel::SOUND_OFF;
    const bool bHasRec = m_dRecTempo > 0;
    const double dRef = bHasRec ? m_dRecTempo : 1.0;
    if (sameTempo(m_dTempo, dRef))
        m_pActTempo->setIcon(m_iconTempo);
    else
        m_pActTempo->setIcon(dRef > m_dTempo ? m_iconTempoDown : m_iconTempoUp);
    m_pActTempo->setEnabled(!bRec);

    const bool bBlocked = m_pSlTempo->blockSignals(true);
    m_pSlTempo->setValue(RND(std::log2(m_dTempo) * m_nTempoSteps));
    m_pSlTempo->blockSignals(bBlocked);
    m_pLbTempoValue->setText(QString::asprintf("%d %%", RND(m_dTempo * 100)));

    m_pBuTempoResetRec->setVisible(bHasRec);
    m_pLbTempo->setEnabled(!bRec);
    m_pSlTempo->setEnabled(!bRec);
    m_pLbTempoValue->setEnabled(!bRec);
    m_pBuTempoResetRec->setEnabled(!bRec && !sameTempo(m_dTempo, m_dRecTempo));
    m_pBuTempoResetOr->setEnabled(!bRec && !sameTempo(m_dTempo, 1.0));
    if (bHasRec) {
        const int nRec = RND(m_dRecTempo * 100);
        setToolAndStatusTip(m_pBuTempoResetRec, tr("Tempo zurück auf Aufnahmetempo (%1 %)").arg(nRec));
        m_pLbRecTempo->setText(tr("Aufnahmetempo: %1 %").arg(nRec));
    }
    m_pFrRecTempo->setVisible(bHasRec);
    m_pLbRecTempo->setVisible(bHasRec);
    m_pBuRecTempoSet->setVisible(bHasRec);
    m_pLbRecTempo->setEnabled(bOff);
    m_pBuRecTempoSet->setEnabled(bOff && !sameTempo(m_dTempo, m_dRecTempo));
    if (bHasRec)
        setToolAndStatusTip(m_pBuRecTempoSet,
                            tr("Aktuelles Tempo (%1 %) zum Aufnahmetempo machen").arg(RND(m_dTempo * 100)));
}

// ---- Pop-ups ----

void SoundBar::on_tempoButton()
{
    QMenu menu;
    m_pMenuTempo = &menu;
    menu.addAction(m_pWaTempo);
    // One rendering lays the content out before the menu measures itself.
    menu.grab();
    execWidgetMenuTimeLock(widgetForAction(m_pActTempo), &menu, false, 1);
    // The content survives in the widget action for the next time.
    menu.removeAction(m_pWaTempo);
    m_pMenuTempo = nullptr;
}

void SoundBar::on_recogButton()
{
    QMenu menu;
    menu.addAction(m_pWaRecog);
    menu.grab();
    emit si_recogSettOpen(true);
    execWidgetMenuTimeLock(widgetForAction(m_pActRecog), &menu, false, 1);
    emit si_recogSettOpen(false);
    menu.removeAction(m_pWaRecog);
}

// ---- Volumes ----

void SoundBar::on_waveVolChanged(int nVol)
{
    emit si_waveOutVolChanged(nVol);
}

void SoundBar::on_midiVolChanged(int nVol)
{
    emit si_midiOutVolChanged(nVol);
}

// ---- Tool tips ----

bool SoundBar::eventFilter(QObject* pObj, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip) {
        // Shown higher up, clear of the bar at the window's bottom. The new
        // event goes straight to the object's own handling: sent through the
        // event system it would pass this filter again, without end.
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        QHelpEvent higher(QEvent::ToolTip, pHelp->pos(), pHelp->globalPos() - QPoint(0, 60));
        pObj->event(&higher);
        return true;
    }
    return QToolBar::eventFilter(pObj, pEvent);
}
