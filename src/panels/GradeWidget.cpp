/*
 * Paints one overall grade into a framed box, as stars with a number or as a tinted school grade
 * with its word. The constructor measures the widest texts once; they give the preferred width for
 * each mode, and the star text width also places the stars while painting. The setters store a
 * mode or value and ask for a repaint, and hasGrade decides whether paintEvent shows a grade or
 * just a grey veil.
 */
#include "GradeWidget.h"

#include "GlobalConst.h"
#include "Graphics.h"
#include "NumTools.h"
#include "StarDrawer.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The frame of both rating displays: a grey line on white, inside the widget.
QRectF frameRect(const QWidget* pWidget)
{
    // The half-pixel inset puts the one-pixel line on pixel centres, which keeps it sharp under
    // antialiasing: a width of 100 gives edges at 0.5 and 99.5.
    return QRectF(0.5, 0.5, pWidget->width() - 1, pWidget->height() - 1);
}

// Counts whole tenths, so no rounding error builds up and 5.0 is reached exactly; nFrom = 10
// starts at 1.0.
int widestGradeText(const QFontMetrics& fm, CRecordRating::RatingMode mode, int nFrom, bool bText)
{
    int w = 0;
    for (int i = nFrom; i <= 50; i++)
        w = std::max(w, fm.horizontalAdvance(CRecordRating::getGradeString(mode, i / 10.0, bText)));
    return w;
}

} // namespace

GradeWidget::GradeWidget(QWidget* pParent)
    : QWidget(pParent)
    , m_pStarDrawer(new CStarDrawer)
{
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setWeight(75);
    m_font.setPixelSize(RND(0.5 * HEIGHT));
    const QFontMetrics fm(m_font);
    m_nStarTextW = widestGradeText(fm, CRecordRating::RATING_STARS, 0, false);
    m_nGradeTextW = widestGradeText(fm, CRecordRating::RATING_GRADE, 10, true);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    adaptMaxWidgetW();
}

GradeWidget::~GradeWidget()
{
    delete m_pStarDrawer;
}

// The value is not converted, so the caller has to push it again in the new mode's scale.
// updateGeometry makes the layout ask for the new sizeHint.
void GradeWidget::setMode(CRecordRating::RatingMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    adaptMaxWidgetW();
    updateGeometry();
    update();
}

void GradeWidget::setGradeValue(double dValue)
{
    if (dValue == m_dValue && !std::isnan(dValue))
        return;
    m_dValue = dValue;
    update();
}

bool GradeWidget::hasGrade() const
{
    // A value that is no number (from a damaged progress file, say) shows as none.
    return m_dValue >= 0 && std::isfinite(m_dValue);
}

void GradeWidget::adaptMaxWidgetW()
{
    if (m_mode == CRecordRating::RATING_GRADE)
        m_nMaxWidgetW = 2 * MARGIN + m_nGradeTextW;
    else
        m_nMaxWidgetW = 5 * STAR_SIZE + m_nStarTextW + 2 * MARGIN + GAP;
}

QSize GradeWidget::sizeHint() const
{
    return QSize(m_nMaxWidgetW, HEIGHT);
}

QSize GradeWidget::minimumSizeHint() const
{
    return QSize(GAP + 2 * MARGIN + 50, HEIGHT);
}

void GradeWidget::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    AntiAlias aa(&p, true);
    Pen pen(&p, QColor(128, 128, 128), 1);
    Brush brush(&p, QBrush(Qt::white));
    const QRectF r = frameRect(this);
    p.drawRect(r);
    const QBrush veil(QColor(0, 0, 0, 30));

    if (m_mode == CRecordRating::RATING_STARS) {
        // At the preferred width 85 pixels remain here, so s is 17 and x0 is 8, the margin. A
        // narrower widget gets smaller stars, and the lower bound of 0 keeps s from turning
        // negative.
        const int a = std::max(0, width() - m_nStarTextW - 2 * MARGIN - GAP);
        const int s = a / 5;
        const int x0 = (width() - m_nStarTextW - GAP - 5 * s) / 2;
        if (!hasGrade()) {
            brush.set(veil);
            p.drawRect(r);
            return;
        }
        m_pStarDrawer->init(s);
        m_pStarDrawer->drawStars(&p, x0, (height() - s) / 2, 5, m_dValue);
        pen.set(Qt::black, 1);
        Font font(&p, m_font);
        const double xc = x0 + 5 * s + GAP + m_nStarTextW / 2.0;
        // A rectangle of zero width with TextDontClip centres the text on xc, so a narrower number
        // does not move the stars.
        p.drawText(QRectF(xc, r.top(), 0, r.height()),
                   Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   CRecordRating::getGradeString(CRecordRating::RATING_STARS, m_dValue, false));
    } else if (m_mode == CRecordRating::RATING_GRADE) {
        if (!hasGrade()) {
            brush.set(veil);
            p.drawRect(r);
            return;
        }
        // Maps the school grade to a mixing share: 1 gives 0, 3 gives 0.5 and 5 gives 1.
        QColor col = getMixRGBColor((m_dValue - 1) / 4, COL_RATING_OK, COL_RATING_NOK, 255);
        col.setAlpha(80);
        brush.set(QBrush(col));
        p.drawRect(r);
        const QString sText = CRecordRating::getGradeString(CRecordRating::RATING_GRADE, m_dValue, true);
        QFont f = m_font;
        scaleFontToFitWidth(f, sText, width() - 2 * MARGIN, m_font.pixelSize(), 1);
        pen.set(Qt::black, 1);
        Font font(&p, f);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, sText);
    }
}
