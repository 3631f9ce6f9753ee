/*
 * Draws a time ruler in two layers: a cached picture with ticks and labels, and the area, play
 * start and cursor marks painted over it. A paint gathers its values into a CPaintState, compares
 * the size and label window with those the cached picture was built for, rebuilds it on a
 * difference and then draws the marks. Drawing the marks stores the pixel columns of the play
 * start and both cursors, and the cursor slots ask for a repaint only when a new position falls
 * into another column. The marks use the time bar's own times; the labels use those times
 * multiplied by the tempo factor.
 */
#include "ScaleWidget.h"

#include "GlobalConst.h"
#include "Graphics.h"
#include "PixelScale.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// A size in pixels rather than points keeps the labels from growing with the screen's resolution
// setting, since the ruler's height is a fixed 20 pixels.
QFont scaleFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

} // namespace

ScaleWidget::ScaleWidget(CGuiHub* pHub)
    : m_pHub(pHub)
{
    // The ruler's picture, filled with the window colour first, covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The fixed vertical policy holds the ruler at the height that sizeHint() gives; the width
    // follows the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStatusTip(tr("Zeit (Minuten:Sekunden, ggf. Teilsekunden)"));
}

// The hub is called here, so it must still exist when the ruler is destroyed.
ScaleWidget::~ScaleWidget()
{
    delete m_pPixmap;
    m_pHub->widgetDestroyed(this);
}

// With x1() = 10 s and 100 pixels per second, 10.25 s lies at pixel 25; pixXToTime() is the
// inverse and needs a zoom other than 0.
double ScaleWidget::timeToPixX(double t) const
{
    const ScrollZoomWidget* X = xScrZ();
    return (t - X->x1()) * X->zoomF();
}

double ScaleWidget::pixXToTime(double x) const
{
    const ScrollZoomWidget* X = xScrZ();
    return x / X->zoomF() + X->x1();
}

void ScaleWidget::calcScaleLines(int nW, double t0, double t1, int nWidestLabel,
                                 const std::function<int(const QString&)>& labelW, CScaleLines& out)
{
    // Cleared before the checks, so a rejected window gives an empty result and not the lines of
    // an earlier call.
    out = CScaleLines();
    // A stored tempo factor may give a window the time grid cannot take.
    if (!(std::isfinite(t0) && std::isfinite(t1) && t0 >= 0 && t1 > t0) || nW < 2)
        return;
    CPixelScale scale;
    scale.init(0, nW - 1, t0, t1);
    std::vector<QString> vLabels;
    scale.calcTimeScaleLines(3, nWidestLabel + 5, out.vPix, out.vLevel, vLabels);
    for (size_t i = 0; i < out.vPix.size(); i++) {
        if (out.vLevel[i] != 0)
            continue;
        const int x = out.vPix[i];
        const int nHalf = labelW(vLabels[i]) / 2;
        // A label is kept only if it fits whole around its tick: on 400 pixels a label 40 wide
        // needs a column from 21 to 378. A tick whose label is dropped stays in vPix.
        if (nHalf < x && x < nW - 1 - nHalf) {
            out.vLabelPix.push_back(x);
            out.vLabel.push_back(vLabels[i]);
        }
    }
}

qint64 ScaleWidget::pictureKey() const
{
    return m_pPixmap ? m_pPixmap->cacheKey() : 0;
}

void ScaleWidget::buildPicture(int nW, int nH, double t0, double t1)
{
    delete m_pPixmap;
    m_pPixmap = new QPixmap(nW, nH);
    // The window is kept with the picture because paintEvent() decides by it whether the picture
    // still fits.
    m_dPixmapT0 = t0;
    m_dPixmapT1 = t1;
    QPainter p(m_pPixmap);
    p.setFont(font());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRect(0, 0, nW, nH), palette().brush(QPalette::Window));
    const QFont font = scaleFont();
    p.setFont(font);
    const QFontMetrics fm(font);
    CScaleLines lines;
    calcScaleLines(
        nW, t0, t1, fm.horizontalAdvance(QStringLiteral("00:00,000")),
        [&fm](const QString& s) { return fm.horizontalAdvance(s); }, lines);
    Pen pen(&p, QColor(64, 64, 64), 1);
    drawLineD(&p, 0, 0.5, nW, 0.5);
    for (size_t i = 0; i < lines.vPix.size(); i++) {
        const int L = lines.vLevel[i] == 0 ? 5 : lines.vLevel[i] == 1 ? 3 : 1;
        const double x = lines.vPix[i] + 0.5;
        drawLineD(&p, x, 0.5, x, L + 0.5);
    }
    for (size_t i = 0; i < lines.vLabel.size(); i++) {
        const double x = lines.vLabelPix[i] + 0.5;
        // The 200-pixel box only centres the text on its tick; calcScaleLines() has already
        // dropped labels that would cross the ruler's ends.
        const QRectF r(x - 100, 5.5, 200, fm.height());
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, lines.vLabel[i]);
    }
}

ScaleWidget::CPaintState ScaleWidget::paintState() const
{
    CPaintState P;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    P.nMode = pDoc->m_nPractMode == CSongDoc::MODE_SPEC ? 1 : 0;
    P.dTempoF = pDoc->getSpecTempo(P.nMode);
    P.bArea = g_pKernel->areaExists();
    P.dAreaStart = pDoc->m_dAreaStart[P.nMode];
    P.dAreaEnd = pDoc->m_dAreaEnd[P.nMode];
    P.dPlayStart = g_pKernel->getPlayStart();
    P.dPlayCursor = g_pKernel->getPlayCursor();
    P.dMouseCursor = g_pKernel->getMouseCursor();
    P.bRec = g_pKernel->getSoundState() == CKernel::SOUND_RECORD;
    P.bMouseSupr = m_pHub->isMouseCursorSupr();
    return P;
}

// The practice area, the last play start and the two cursors; remembers the
// cursors' columns, which the cursor notifications compare with.
void ScaleWidget::drawMarks(QPainter* p, const CPaintState& P, int nH)
{
    auto mark = [p, nH](int x) { drawLineD(p, x + 0.5, 0, x + 0.5, nH); };
    if (P.bArea) {
        Pen pen(p, QColor(0, 0, 0, 128), 1);
        mark(column(P.dAreaStart));
        mark(column(P.dAreaEnd));
    }
    const QColor colCursor = P.bRec ? COL_RECORD_CURSOR : COL_PLAY_CURSOR;
    m_nPlayStartX = column(P.dPlayStart);
    {
        QPen penDash(QBrush(colCursor), 0, Qt::DashLine);
        penDash.setCosmetic(true);
        Pen pen(p, penDash);
        mark(m_nPlayStartX);
    }
    // Both columns are stored even when the listening cursor is not drawn, so the slots compare
    // with the positions of the last paint.
    m_nPlayCursorX = column(P.dPlayCursor);
    m_nMouseCursorX = column(P.dMouseCursor);
    if (!P.bRec && !P.bMouseSupr) {
        Pen pen(p, COL_MOUSE_CURSOR, 1);
        mark(m_nMouseCursorX);
    }
    Pen pen(p, colCursor, 1);
    mark(m_nPlayCursorX);
}

void ScaleWidget::paintEvent(QPaintEvent*)
{
    // Two columns are the least calcScaleLines() accepts, as its scale spans nW - 1 pixels; a
    // height of at least 1 avoids a null pixmap.
    const int W = std::max(2, width()), H = std::max(1, height());
    const CPaintState P = paintState();
    const ScrollZoomWidget* X = xScrZ();
    // Only the label window is scaled: a bar showing 10..20 s with a factor of 0.5 is labelled
    // 5..10 s.
    const double t0 = X->x1() * P.dTempoF, t1 = X->x2() * P.dTempoF;
    if (!m_pPixmap || m_pPixmap->width() != W || m_pPixmap->height() != H || m_dPixmapT0 != t0 || m_dPixmapT1 != t1)
        buildPicture(W, H, t0, t1);

    QPainter p(this);
    p.drawPixmap(0, 0, *m_pPixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawMarks(&p, P, H);
}

void ScaleWidget::on_update()
{
    update();
}

void ScaleWidget::on_scrollZoomUpdate()
{
    update();
}

void ScaleWidget::on_areaUpdate(double, double)
{
    update();
}

void ScaleWidget::on_soundStateUpdate(CKernel::SoundState)
{
    update();
}

void ScaleWidget::on_mouseCursorSuprUpdate(bool)
{
    update();
}

// The stored column changes only in drawMarks(), and before the first paint it is INT_MIN, which
// lets the first notification through.
void ScaleWidget::on_playCursorUpdate(double dPos)
{
    if (column(dPos) != m_nPlayCursorX)
        update();
}

void ScaleWidget::on_playStartUpdate(double dPos)
{
    if (column(dPos) != m_nPlayStartX)
        update();
}

void ScaleWidget::on_mouseCursorUpdate(double dPos)
{
    if (column(dPos) != m_nMouseCursorX)
        update();
}
