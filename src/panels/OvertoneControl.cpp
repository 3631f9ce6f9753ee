// OvertoneControl and OvertoneFrqScale: the overtone panel's control strip
// and its kHz ruler.

#include "OvertoneControl.h"

#include "Graphics.h"
#include "KeyTools.h"
#include "LazyIcon.h"
#include "OvertoneWidget.h"
#include "ScrollZoomWidget.h"
#include "SmallWidgets.h"
#include "WidgetTools.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

// ======== OvertoneControl ========

OvertoneControl::OvertoneControl(OvertoneWidget* pWidget, ScrollZoomWidget* pXScrZ)
    : QWidget(pWidget)
    , m_pWidget(pWidget)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // its gradient covers it
    // Both rows start without a parent; the column layout at the end of the constructor makes them
    // children of the strip, which then deletes them.
    m_pRow1 = new QWidget;
    m_pRow2 = new QWidget;

    // Row 1: axis, x bar, more.
    QLabel* pLbAxis = new QLabel(tr("&Achse:"));
    m_pCbAxis = new QComboBoxX;
    m_pCbAxis->setIconSize(QSize(24, 24));
    // The order of the items matters: index 0 is the linear frequency axis and index 1 the linear
    // pitch axis, and adaptControls and takeFromControls translate by that index.
    m_pCbAxis->addItem(lazyIcon(":/gui/icons/clavLinFrq.png"), tr("lineare Frequenz"));
    m_pCbAxis->addItem(lazyIcon(":/gui/icons/clavLinPitch.png"), tr("lineare Tonhöhe"));
    pLbAxis->setBuddy(m_pCbAxis);
    const QString sAxisTip = tr("Horizontale Skalierung (x-Achse):\nlineare Frequenzachse (= logarithmische "
                                "Tonhöhenachse) oder\nlineare Tonhöhenachse (= logarithmische Frequenzachse).");
    // The list type is spelled out because the elements have different pointer types, from which
    // the loop could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{pLbAxis, m_pCbAxis}) {
        w->setToolTip(sAxisTip);
        w->setStatusTip(tr("Horizontale Skalierung (x-Achse)"));
    }
    pXScrZ->setToolTip(tr("Scrollen / Zoom (x-Achse)"));
    pXScrZ->setStatusTip(QCoreApplication::translate("Global", "Scrollen: Balken ziehen.  Zoom: Ränder des Balkens "
                                                               "ziehen (auch mit %1).")
                             .arg(getKeyModifierName(Qt::CTRL)));
    m_pBuMore = new QPushButton(tr("  &Mehr"));
    m_pBuMore->setCheckable(true);
    m_pBuMore->setLayoutDirection(Qt::RightToLeft); // the icon right of the text
    m_pBuMore->setIconSize(QSize(12, 12));
    // The button's own size hint becomes its minimum, so a tight layout cannot squeeze it flatter.
    m_pBuMore->setMinimumHeight(m_pBuMore->sizeHint().height());
    setToolAndStatusTip(m_pBuMore, tr("Klappt mehr Einstellungen ein oder aus"));
    QHBoxLayout* pRow1 = new QHBoxLayout(m_pRow1);
    pRow1->setContentsMargins(5, 3, 5, 3);
    pRow1->addWidget(pLbAxis);
    pRow1->addWidget(m_pCbAxis);
    pRow1->addSpacing(15);
    // The stretch factor 1 gives the x bar all the spare width of the row. Adding it here also
    // moves it from its former parent to the first row.
    pRow1->addWidget(pXScrZ, 1);
    pRow1->addSpacing(25);
    pRow1->addWidget(m_pBuMore);

    // Row 2: rulers, brightness, anti-flicker.
    QLabel* pLbScale = new QLabel(tr("&Skala:"));
    QLabel* pLbFrq = new QLabel(tr("Frequenz"));
    m_pSlScaleMix = new QSlider(Qt::Horizontal);
    // Negative values stand for frequency and positive ones for the keyboard.
    // OvertoneView::buildBackground draws tick lines for values up to 0 and key stripes from 0 on,
    // so the middle position shows both.
    m_pSlScaleMix->setRange(-2, 2);
    m_pSlScaleMix->setTickPosition(QSlider::TicksAbove);
    m_pSlScaleMix->setTickInterval(1);
    m_pSlScaleMix->setMinimumWidth(30);
    m_pSlScaleMix->setMaximumWidth(70);
    QLabel* pLbClav = new QLabel(tr("Klaviatur"));
    pLbScale->setBuddy(m_pSlScaleMix);
    for (QWidget* w : std::initializer_list<QWidget*>{pLbScale, pLbFrq, m_pSlScaleMix, pLbClav}) {
        w->setToolTip(tr("Angezeigte Skalen:\nWahl zwischen Frequenz oder Klaviatur mit Zwischenstufen."));
        w->setStatusTip(tr("Angezeigte Skalen: Frequenz oder Klaviatur mit Zwischenstufen"));
    }
    QLabel* pLbBright = createPixmapLabel(QPixmap(":/gui/icons/brightness.png"), QSize(24, 24));
    m_pSlBrightness = new QSlider(Qt::Horizontal);
    // A percentage; OvertoneView::buildBackground divides it by 100 to get opacities.
    m_pSlBrightness->setRange(0, 100);
    m_pSlBrightness->setMinimumWidth(30);
    m_pSlBrightness->setMaximumWidth(100);
    for (QWidget* w : std::initializer_list<QWidget*>{pLbBright, m_pSlBrightness})
        setToolAndStatusTip(w, tr("Sichtbarkeit Hintergrund (Skala)"));
    m_pChAntiFlicker = new QCheckBox(tr("Anti-&Flacker"));
    setToolAndStatusTip(m_pChAntiFlicker, tr("Macht die Anzeige künstlich träge, damit sie weniger flackert"));
    QHBoxLayout* pRow2 = new QHBoxLayout(m_pRow2);
    pRow2->setContentsMargins(5, 3, 5, 3);
    pRow2->addWidget(pLbScale);
    pRow2->addWidget(pLbFrq);
    pRow2->addWidget(m_pSlScaleMix);
    pRow2->addWidget(pLbClav);
    pRow2->addSpacing(15);
    pRow2->addWidget(pLbBright);
    pRow2->addWidget(m_pSlBrightness);
    pRow2->addSpacing(15);
    pRow2->addWidget(m_pChAntiFlicker);
    pRow2->addStretch();

    QVBoxLayout* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(m_pRow1);
    pLayout->addWidget(m_pRow2);

    // All five controls feed one signal without arguments, so the receiver has to read the whole
    // set through takeFromControls. QOverload picks the int variant of an overloaded signal.
    connect(m_pCbAxis, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &OvertoneControl::si_controlsChanged);
    connect(m_pBuMore, &QPushButton::toggled, this, &OvertoneControl::si_controlsChanged);
    connect(m_pSlScaleMix, &QSlider::valueChanged, this, &OvertoneControl::si_controlsChanged);
    connect(m_pSlBrightness, &QSlider::valueChanged, this, &OvertoneControl::si_controlsChanged);
    connect(m_pChAntiFlicker, &QCheckBox::toggled, this, &OvertoneControl::si_controlsChanged);
    // Runs last because it touches every control. It also reads the panel's settings, which must
    // therefore be set before the strip is constructed.
    adaptControls();
}

void OvertoneControl::adaptMoreIcon()
{
    // The icon follows the button's checked state but is refreshed just from adaptControls, so a
    // click shows the new icon once the panel calls that.
    m_pBuMore->setIcon(lazyIcon(m_pBuMore->isChecked() ? ":/gui/icons/reduce.png" : ":/gui/icons/expand.png"));
}

void OvertoneControl::adaptControls()
{
    {
        // This blocks the strip's own signal, while the children still emit theirs. Without it,
        // setting the axis would already emit si_controlsChanged, and a panel reading the controls
        // at that moment would take the old slider values back over its own settings.
        const QSignalBlocker block(this);
        m_pCbAxis->setCurrentIndex(m_pWidget->isAxisPitch() ? 1 : 0);
        m_pBuMore->setChecked(m_pWidget->isExpanded());
        m_pSlScaleMix->setValue(m_pWidget->getScaleMix());
        m_pSlBrightness->setValue(m_pWidget->getBrightness());
        m_pChAntiFlicker->setChecked(m_pWidget->isAntiFlicker());
    }
    adaptMoreIcon();
    m_pRow2->setVisible(m_pWidget->isExpanded());
}

void OvertoneControl::takeFromControls()
{
    // All five values go over in one call, so the panel never works with a half-transferred set.
    m_pWidget->setFromControls(m_pBuMore->isChecked(), m_pCbAxis->currentIndex() != 0, m_pSlScaleMix->value(),
                               m_pSlBrightness->value(), m_pChAntiFlicker->isChecked());
}

bool OvertoneControl::isComboOpen() const
{
    return m_pCbAxis->isOpen();
}

void OvertoneControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient grad(0, 0, width(), 0);
    grad.setColorAt(0, QColor(230, 230, 180));
    grad.setColorAt(1, QColor(200, 200, 190));
    p.fillRect(rect(), grad);
}

// ======== OvertoneFrqScale ========

OvertoneFrqScale::OvertoneFrqScale(OvertoneWidget* pWidget)
    : QWidget(pWidget)
    , m_pWidget(pWidget)
{
    // The vertical policy is fixed, so sizeHint() alone decides the ruler's height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OvertoneFrqScale::paintEvent(QPaintEvent*)
{
    const std::vector<int>& vLevel = m_pWidget->getTickLevels();
    const std::vector<double>& vPos = m_pWidget->getTickPositions();
    const std::vector<double>& vValue = m_pWidget->getTickValues();
    const int W = width();
    // The table holds one entry per pixel column and is indexed by x. A table built for 800
    // columns does not fit a ruler of 820, so nothing is drawn until the two agree.
    if (W != int(vLevel.size()) || W == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFont& font = m_pWidget->getRulerFont();
    Font fontGuard(&p, font);
    Pen pen(&p, QColor(64, 64, 64), 1);
    const QFontMetricsF fm(font);
    // A sample text of typical length serves as the spacing unit for labels on the pitch axis.
    const double wL = fm.horizontalAdvance(QStringLiteral("00.00 kHz"));
    const double h = m_nHeight;
    drawLineD(&p, 0, h - 0.5, W, h - 0.5);
    const bool bFrqAxis = !m_pWidget->isAxisPitch();
    // Both start far to the left, so the first tick counts as well separated and the first label
    // is not held back.
    double dPrevTick = -100, dLastLabel = -100;
    for (int c = 0; c < W; c++) {
        const int nLevel = vLevel[size_t(c)];
        if (nLevel < 0)
            continue;
        // A tick more than 5 pixels from the previous one is moved to the middle of its column,
        // which gives a sharp line. Denser ticks keep their exact position, so that their spacing
        // stays even. After a tick at 30, one at 40.3 is drawn at 40.5; after one at 38 it stays
        // at 40.3.
        const double x = vPos[size_t(c)] > dPrevTick + 5 ? c + 0.5 : vPos[size_t(c)];
        dPrevTick = vPos[size_t(c)];
        const double dTop = h - 0.5 - (nLevel == 0 ? 5 : 3);
        drawLineD(&p, x, h - 0.5, x, dTop);
        // Only ticks of level 0 get labels. The frequency axis tries each of them, while the pitch
        // axis, where ticks crowd together towards high frequencies, also wants a gap. With wL =
        // 60 and the last label at 200, the next comes at 300 or later.
        if (nLevel != 0 || !(bFrqAxis || vPos[size_t(c)] >= dLastLabel + wL + 40))
            continue;
        const QString sLabel =
            QLocale().toString(vValue[size_t(c)], 'f', m_pWidget->getLabelDecimals()) + QStringLiteral(" kHz");
        const double tw = fm.horizontalAdvance(sLabel);
        // A label that would stick out at either end is left out. For a text 40 wide on a ruler of
        // 500 columns, c must lie between 21 and 478. A dropped label does not count as the last
        // one, so it takes no room from the next.
        if (!(c > tw / 2 && c < W - 1 - tw / 2))
            continue;
        // The rectangle has no size and acts as an anchor point: the text spreads evenly to both
        // sides of the tick and stands on its upper end. TextDontClip is needed for it to show at
        // all.
        p.drawText(QRectF(c + 0.5, dTop, 0, 0),
                   Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip | Qt::TextSingleLine, sLabel);
        dLastLabel = vPos[size_t(c)];
    }
}
