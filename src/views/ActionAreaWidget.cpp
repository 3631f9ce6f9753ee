/*
 * Builds the bar's controls once and then moves values in two directions. Outward, the checkboxes,
 * spin boxes and sliders reach slots that change one field in a copy of the sound settings and
 * hand the copy to the kernel. Inward, adapt() writes the document's values into the controls with
 * their signals blocked, so the two directions do not feed each other. The pre-roll has two pairs
 * of spin box and slider, each in its own popup menu, and the practice mode picks the menu to
 * open. The kernel and its document must exist before the bar is made, since the constructor ends
 * with adapt().
 */
#include "ActionAreaWidget.h"

#include "GlobalConst.h"
#include "Graphics.h"
#include "Kernel.h"
#include "KeyTools.h"
#include "LazyIcon.h"
#include "NumTools.h"
#include "SongDoc.h"
#include "WidgetTools.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QWidgetAction>

namespace {

QFrame* vLine()
{
    // Made without a parent; the layout it is added to gives it the bar as parent, which then owns
    // it.
    QFrame* pLine = new QFrame;
    pLine->setFrameShape(QFrame::VLine);
    pLine->setFrameShadow(QFrame::Raised);
    return pLine;
}

// A copy of the document's sound settings, changed by fn and committed.
template <class F>
void commitSoundSett(F fn)
{
    // The change is made in a copy, so that the document's settings change through the kernel and
    // not behind its back.
    CSoundSettings sett = g_pKernel->getDoc()->m_soundSett;
    fn(sett);
    g_pKernel->changeDocSoundSett(sett);
}

} // namespace

ActionAreaWidget::ActionAreaWidget(QWidget* pParent)
    : QWidget(pParent)
{
    // The bar fills its whole rectangle: the view under it need not paint there.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QHBoxLayout* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(5, 3, 5, 2);

    m_pChkLoop = new QCheckBox(tr("&Endlosschleife"));
    m_pChkLoop->setIcon(lazyIcon(":/gui/icons/soundLooping.png"));
    m_pChkLoop->setToolTip(
        tr("Wenn aktiviert, wird beim Vorspielen der markierte Bereich\nals Endlosschleife gespielt"));
    m_pChkLoop->setStatusTip(tr("Vorspielen des markierten Bereichs als Endlosschleife"));
    connect(m_pChkLoop, &QCheckBox::toggled, this, &ActionAreaWidget::on_chkLoop);
    pLayout->addWidget(m_pChkLoop);
    pLayout->addWidget(vLine());

    const QString sPunchTip =
        tr("Wenn 'Stelle üben' aktiviert ist, wird nach Start der Aufnahme nur der markierte\nBereich geändert; "
           "dadurch ist ein Üben oder Ausbessern dieser Stelle möglich.\nDie Aufnahme startet (einstellbar) etwas "
           "vor dem Bereich, damit Sie den Anschluss\nfinden. Sie können also bereits direkt nach Start mitsingen, "
           "eine Änderung wird aber\nerst innerhalb des Bereichs übernommen.\nKurz hinter dem Bereich stoppt die "
           "Aufnahme.");
    const QString sPunchStatus = tr("Änderung der Aufnahme im markierten Bereich; Start etwas vorher");
    m_pChkPunch = new QCheckBox(tr("&Stelle üben"));
    m_pChkPunch->setIcon(lazyIcon(":/gui/icons/soundPunching.png"));
    m_pChkPunch->setToolTip(sPunchTip);
    m_pChkPunch->setStatusTip(sPunchStatus);
    connect(m_pChkPunch, &QCheckBox::toggled, this, &ActionAreaWidget::on_chkPunch);
    pLayout->addWidget(m_pChkPunch);

    m_pBuPunchExpand = new QToolButton;
    m_pBuPunchExpand->setIcon(lazyIcon(":/gui/icons/expandSmall.png"));
    m_pBuPunchExpand->setAutoRaise(true);
    m_pBuPunchExpand->setToolTip(sPunchTip);
    m_pBuPunchExpand->setStatusTip(sPunchStatus);
    connect(m_pBuPunchExpand, &QToolButton::clicked, this, &ActionAreaWidget::on_buPunchExpand);
    pLayout->addWidget(m_pBuPunchExpand);
    pLayout->addWidget(vLine());

    m_pBuHide = new QPushButton(tr("&Markierung entfernen"));
    m_pBuHide->setStatusTip(tr("Markierung entfernen"));
    QString sHideTip = tr("Markierung entfernen");
    appendShortcutsToTooltip(sHideTip, {QKeySequence(tr("Esc"))},
                             tr("%1 + Linksklick").arg(getKeyModifierName(Qt::CTRL)));
    m_pBuHide->setToolTip(sHideTip);
    connect(m_pBuHide, &QPushButton::clicked, this, &ActionAreaWidget::on_buHide);
    pLayout->addWidget(m_pBuHide);
    pLayout->addStretch();

    m_pDsbPunchPreS = new QDoubleSpinBox;
    m_pDsbPunchPreS->setDecimals(1);
    m_pDsbPunchPreS->setRange(0, 10);
    m_pDsbPunchPreS->setSingleStep(0.1);
    m_pDsbPunchPreS->setSuffix(tr(" s"));
    m_pDsbPunchPreS->setKeyboardTracking(false); // a typed value applies whole, when confirmed
    connect(m_pDsbPunchPreS, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ActionAreaWidget::on_dsbPunchPreS);
    m_pSlPunchPreS = new QSlider(Qt::Horizontal);
    // The slider counts tenths of a second, so 0 to 100 covers the spin box's 0 to 10 s;
    // on_slPunchPreS and adapt() convert between the two.
    m_pSlPunchPreS->setRange(0, 100);
    connect(m_pSlPunchPreS, &QSlider::valueChanged, this, &ActionAreaWidget::on_slPunchPreS);
    m_pMenuSecs = createPopup(m_pDsbPunchPreS, m_pSlPunchPreS);

    m_pSbPunchPreBeats = new QSpinBox;
    m_pSbPunchPreBeats->setRange(0, 30);
    m_pSbPunchPreBeats->setSuffix(tr(" Schläge"));
    m_pSbPunchPreBeats->setKeyboardTracking(false);
    connect(m_pSbPunchPreBeats, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ActionAreaWidget::on_sbPunchPreBeats);
    m_pSlPunchPreBeats = new QSlider(Qt::Horizontal);
    // One slider step is one beat, so unlike the seconds pair this one needs no conversion.
    m_pSlPunchPreBeats->setRange(0, 30);
    connect(m_pSlPunchPreBeats, &QSlider::valueChanged, this, &ActionAreaWidget::on_slPunchPreBeats);
    m_pMenuBeats = createPopup(m_pSbPunchPreBeats, m_pSlPunchPreBeats);

    // Must come last, because adapt() writes to all the controls made above.
    adapt();
}

// Puts a label, the spin box and the slider side by side on a panel that serves as the single
// entry of a menu. The controls come in without a parent and pass to the panel through its layout.
QMenu* ActionAreaWidget::createPopup(QWidget* pSpin, QSlider* pSlider)
{
    const QString sTip = tr("Stellen Sie hier ein, wie lange die Aufnahme vor dem markierten\nBereich starten soll, "
                            "damit Sie den Anschluss bekommen.\nEine Änderung wird erst innerhalb des Bereichs "
                            "übernommen.");
    const QString sStatus = tr("Wie lange soll die Aufnahme vor dem Bereich starten?");
    QMenu* pMenu = new QMenu(this);
    QWidget* pPanel = new QWidget;
    QHBoxLayout* pLayout = new QHBoxLayout(pPanel);
    pLayout->setContentsMargins(4, 4, 4, 4);
    QLabel* pLabel = new QLabel(tr("Vorher starten:"));
    pSlider->setMinimumWidth(150);
    // The casts give the list one element type, which the compiler could not deduce from a label,
    // a widget and a slider.
    for (QWidget* pWidget : {static_cast<QWidget*>(pLabel), pSpin, static_cast<QWidget*>(pSlider)}) {
        pWidget->setToolTip(sTip);
        pWidget->setStatusTip(sStatus);
        pLayout->addWidget(pWidget);
    }
    QWidgetAction* pAction = new QWidgetAction(pMenu);
    // The action takes ownership of the panel; the action belongs to the menu and the menu to this
    // bar, so the whole popup goes with the bar.
    pAction->setDefaultWidget(pPanel);
    pMenu->addAction(pAction);
    return pMenu;
}

void ActionAreaWidget::adapt()
{
    setVisible(g_pKernel->areaExists());
    setEnabled(g_pKernel->getSoundState() != CKernel::SOUND_RECORD);
    const CSoundSettings& sett = g_pKernel->getDoc()->m_soundSett;
    // Without the blockers, each set call could run a slot and commit again. A stored 2.34 s, for
    // example, shows as 2.3 in the spin box, and that rounded value would be written back into the
    // document.
    const QSignalBlocker b1(m_pChkLoop), b2(m_pChkPunch), b3(m_pDsbPunchPreS), b4(m_pSlPunchPreS),
        b5(m_pSbPunchPreBeats), b6(m_pSlPunchPreBeats);
    m_pChkLoop->setChecked(sett.m_bLoop);
    m_pChkPunch->setChecked(sett.m_bPunch);
    m_pBuPunchExpand->setEnabled(sett.m_bPunch);
    m_pDsbPunchPreS->setValue(sett.m_dPunchPreS);
    // Rounding is needed because the division can land just below a whole number: 0.3 / 0.1 is
    // slightly less than 3 and would be cut to 2.
    m_pSlPunchPreS->setValue(RND(sett.m_dPunchPreS / 0.1));
    m_pSbPunchPreBeats->setValue(sett.m_nPunchPreBeats);
    m_pSlPunchPreBeats->setValue(sett.m_nPunchPreBeats);
}

void ActionAreaWidget::on_chkLoop(bool bEn)
{
    commitSoundSett([bEn](CSoundSettings& s) { s.m_bLoop = bEn; });
}

void ActionAreaWidget::on_chkPunch(bool bEn)
{
    commitSoundSett([bEn](CSoundSettings& s) { s.m_bPunch = bEn; });
}

void ActionAreaWidget::on_buPunchExpand()
{
    // With a template the pre-roll is set in beats, otherwise in seconds. The two values are
    // separate settings, so a change of mode keeps both.
    const bool bBeats = g_pKernel->getDoc()->m_nPractMode == CSongDoc::MODE_SPEC;
    execWidgetMenuTimeLock(m_pChkPunch, bBeats ? m_pMenuBeats : m_pMenuSecs, false, 1);
}

void ActionAreaWidget::on_dsbPunchPreS(double dValue)
{
    commitSoundSett([dValue](CSoundSettings& s) { s.m_dPunchPreS = dValue; });
}

void ActionAreaWidget::on_slPunchPreS(int nValue)
{
    // Slider step 23 becomes 2.3 s. While the handle is dragged, each step commits at once, unlike
    // typing in the spin box.
    commitSoundSett([nValue](CSoundSettings& s) { s.m_dPunchPreS = nValue * 0.1; });
}

void ActionAreaWidget::on_sbPunchPreBeats(int nValue)
{
    commitSoundSett([nValue](CSoundSettings& s) { s.m_nPunchPreBeats = nValue; });
}

void ActionAreaWidget::on_slPunchPreBeats(int nValue)
{
    commitSoundSett([nValue](CSoundSettings& s) { s.m_nPunchPreBeats = nValue; });
}

void ActionAreaWidget::on_buHide()
{
    // An end before the start stands for no area, which removes the marking.
    g_pKernel->setArea(0, -1);
}

void ActionAreaWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Qt clears nothing beforehand for an opaque widget, so this white ground is needed wherever
    // the gradient's colours are not fully opaque.
    p.fillRect(rect(), Qt::white);
    QLinearGradient grad(0, 0, width(), 0);
    grad.setColorAt(0, COL_AREA);
    grad.setColorAt(1, getMixARGBColor(0.1, COL_AREA, QColor(0, 0, 0, 255)));
    p.fillRect(rect(), QBrush(grad));
    Pen pen(&p, QColor(0, 0, 0, 128), 1);
    // At y = 0.5 a line one pixel wide covers exactly the top pixel row; at y = 0 antialiasing
    // would spread it over the edge and leave it pale.
    drawLineD(&p, 0, 0.5, width(), 0.5);
}
