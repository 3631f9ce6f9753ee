// The tempo side of the sound tool bar: the tempo pop-up with the playing
// and the recording tempo, and the tempo button's icon.
#include "SoundBar.h"

#include "LazyIcon.h"
#include "NumTools.h"
#include "WidgetTools.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QWidgetAction>

#include <cmath>

namespace {

// Far below one slider step: at the slow end, near factor 0.125, neighbouring positions still
// differ by about 0.0009.
const double TEMPO_TOL = 1e-6;

bool sameTempo(double a, double b)
{
    return testDelta(a, b, TEMPO_TOL);
}

} // namespace

void SoundBar::createTempoPopup()
{
    auto* pContent = new QWidget;
    auto* pLayout = new QHBoxLayout(pContent);
    pLayout->setContentsMargins(4, 4, 4, 4);

    m_pLbTempo = new QLabel(tr("Tempo:"));
    m_pSlTempo = new QSlider(Qt::Horizontal);
    // The scale is logarithmic, with m_nTempoSteps per doubling: -300 to 300 covers the factors
    // 1/8 to 8. The tick interval of 100 marks the doublings as long as m_nTempoSteps is 100.
    m_pSlTempo->setRange(-3 * m_nTempoSteps, 3 * m_nTempoSteps);
    m_pSlTempo->setTickPosition(QSlider::TicksAbove);
    m_pSlTempo->setTickInterval(100);
    m_pSlTempo->setFixedWidth(401);
    m_pLbTempoValue = new QLabel(QStringLiteral("100 %"));
    m_pLbTempoValue->setAlignment(Qt::AlignCenter);
    // Fixed so that the row does not shift while the slider moves; its largest value, 800 %, has
    // three digits as well.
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

    // The controls were created without parents; adding them to the layout makes them children of
    // pContent.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pLbTempo, m_pSlTempo, m_pLbTempoValue, m_pBuTempoResetRec, m_pBuTempoResetOr,
                                         m_pFrRecTempo, m_pLbRecTempo, m_pBuRecTempoSet})
        pLayout->addWidget(w);

    connect(m_pSlTempo, &QSlider::valueChanged, this, &SoundBar::on_tempoChanged);
    connect(m_pBuTempoResetRec, &QPushButton::clicked, this, &SoundBar::on_tempoResetRec);
    connect(m_pBuTempoResetOr, &QPushButton::clicked, this, &SoundBar::on_tempoResetOr);
    connect(m_pBuRecTempoSet, &QPushButton::clicked, this, &SoundBar::on_recTempoSet);

    m_pWaTempo = new QWidgetAction(this);
    // The action owns the content, which on_tempoButton lends to a new menu at each opening.
    m_pWaTempo->setDefaultWidget(pContent);
}

void SoundBar::setTempo(double dTempo)
{
    m_dTempo = dTempo;
    adaptTempoElems();
}

void SoundBar::setRecTempo(double dRecTempo)
{
    // Zero or a negative value means no recording tempo: adaptTempoElems then hides its controls
    // and compares the playing tempo with 1.0.
    m_dRecTempo = dRecTempo;
    adaptTempoElems();
}

void SoundBar::on_tempoButton()
{
    QMenu menu;
    // Valid just while the pop-up runs, for on_recTempoSet to close it; reset below, before the
    // local menu is destroyed.
    m_pMenuTempo = &menu;
    menu.addAction(m_pWaTempo);
    // One rendering lays the content out before the menu measures itself.
    menu.grab();
    execWidgetMenuTimeLock(widgetForAction(m_pActTempo), &menu, false, 1);
    // The content survives in the widget action for the next time.
    menu.removeAction(m_pWaTempo);
    m_pMenuTempo = nullptr;
}

void SoundBar::on_tempoChanged(int nTempo)
{
    // Slider 0 gives 1.0, 100 gives 2.0, -100 gives 0.5 and 50 about 1.41. adaptTempoElems applies
    // the inverse.
    m_dTempo = std::pow(2.0, nTempo / double(m_nTempoSteps));
    adaptTempoElems();
    emit si_tempoChanged(m_dTempo);
}

void SoundBar::on_tempoResetRec()
{
    if (m_dRecTempo <= 0)
        return;
    // Assigned directly rather than through the slider, whose whole steps would round the factor.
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
    // The pop-up is closed first, since directly connected slots run inside the emit. The pointer
    // is null when the slot is called without an open pop-up. m_dRecTempo stays as it is until
    // setRecTempo is called.
    if (m_pMenuTempo)
        m_pMenuTempo->hide();
    emit si_recTempoRequest(m_dTempo);
}

// Brings the button and the pop-up in line with m_dTempo, m_dRecTempo and m_soundState; each
// change of a tempo ends here, and nothing is emitted.
void SoundBar::adaptTempoElems()
{
    const bool bRec = m_soundState == CKernel::SOUND_RECORD;
    const bool bOff = m_soundState == CKernel::SOUND_OFF;
    const bool bHasRec = m_dRecTempo > 0;
    // The icon shows the playing tempo relative to the recording tempo: with 0.8 recorded, playing
    // at 1.0 shows the up icon although it is the original tempo.
    const double dRef = bHasRec ? m_dRecTempo : 1.0;
    if (sameTempo(m_dTempo, dRef))
        m_pActTempo->setIcon(m_iconTempo);
    else
        m_pActTempo->setIcon(dRef > m_dTempo ? m_iconTempoDown : m_iconTempoUp);
    m_pActTempo->setEnabled(!bRec);

    // Without the block the rounded position would come back through on_tempoChanged and replace
    // the exact factor: 0.9 lands on step -15, which would return as about 0.901.
    const bool bBlocked = m_pSlTempo->blockSignals(true);
    // The logarithm needs a factor above 0.
    m_pSlTempo->setValue(RND(std::log2(m_dTempo) * m_nTempoSteps));
    m_pSlTempo->blockSignals(bBlocked);
    m_pLbTempoValue->setText(QString::asprintf("%d %%", RND(m_dTempo * 100)));

    m_pBuTempoResetRec->setVisible(bHasRec);
    m_pLbTempo->setEnabled(!bRec);
    m_pSlTempo->setEnabled(!bRec);
    m_pLbTempoValue->setEnabled(!bRec);
    // Without a recording tempo this compares with a value that is not positive, which does no
    // harm as the button is hidden then.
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
    // Stricter than for the playing tempo, which stays adjustable during playback: the recording
    // tempo can be changed just in the state SOUND_OFF.
    m_pLbRecTempo->setEnabled(bOff);
    m_pBuRecTempoSet->setEnabled(bOff && !sameTempo(m_dTempo, m_dRecTempo));
    if (bHasRec)
        setToolAndStatusTip(m_pBuRecTempoSet,
                            tr("Aktuelles Tempo (%1 %) zum Aufnahmetempo machen").arg(RND(m_dTempo * 100)));
}
