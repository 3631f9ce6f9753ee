// ActionWidget: the paint event, layer by layer, the cached background tile
// cut from the hidden keyboard, and the bars' pixel lengths on resize.

#include "ActionWidget.h"

#include "Claviature.h"
#include "GlobalConst.h"
#include "Graphics.h"
#include "NumTools.h"
#include "ScrollZoomWidget.h"
#include "SongCurvePainter.h"
#include "SongDoc.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <vector>

namespace {

// A vertical line of one pixel on a pixel's centre: drawn aliased, which
// covers exactly that column and takes the rasteriser's fast path (the
// cursors are drawn many times a second).
void drawVLine(QPainter* p, double x, double y0, double y1)
{
    AntiAlias aa(p, false);
    drawLineD(p, x, y0, x, y1);
}

} // namespace

// The background: a tile of the hidden keyboard's rows behind the view,
// veiled with white, repeated across the width. Rebuilt only when the pitch
// zoom, the pitch scroll offset, the height or the background settings change.
void ActionWidget::updateBackgrTile(const CDisplaySettings& sett, int nH)
{
    const ScrollZoomWidget* Y = yScrZ();
    const double dZoom = Y->zoomF();
    const int nKeyLen = std::max(1, RND(m_nDisplPitchCount * dZoom));
    // The pitch window as the bar holds it may lie anywhere: beyond the
    // keyboard's ends by more than the view's height the tile shows no key
    // either way, so the offset is kept within them.
    const int nScrollY = std::max(-nH, std::min(nKeyLen, RND(dZoom * (Y->x0() - Y->x1()))));
    const int nIntens = sett.backgrClav ? std::max(0, std::min(100, sett.backgrClavIntens)) : 0;
    const int nOctSep = sett.backgrClav ? std::max(0, std::min(100, sett.backgrClavOctSep)) : 0;
    if (m_pBackgrPixmap && nKeyLen == m_nBackgrClavLen && nScrollY == m_nBackgrScrollY &&
        m_pBackgrPixmap->height() == nH && nIntens == m_nBackgrIntens && nOctSep == m_nBackgrOctSep)
        return;

    delete m_pBackgrPixmap;
    const QSize clavSize(m_nBackgrTileW, nKeyLen);
    if (m_pBackgrClav->size() != clavSize) {
        // The hidden keyboard takes its new key rectangles at once (a hidden
        // widget would get its resize event only when next rendered); the
        // rows below and the hover tests need them.
        const QSize oldSize = m_pBackgrClav->size();
        m_pBackgrClav->resize(clavSize);
        m_pBackgrClav->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent ev(clavSize, oldSize);
        QCoreApplication::sendEvent(m_pBackgrClav, &ev);
    }
    m_pBackgrPixmap = new QPixmap(m_nBackgrTileW, nH);
    m_pBackgrPixmap->fill(Qt::white);
    QPainter p(m_pBackgrPixmap);
    if (nIntens != 0) {
        // The keyboard's own rendering of the rows behind the view (render,
        // not grab: grab would give the hidden keyboard a native window).
        m_pBackgrClav->render(&p, QPoint(0, 0), QRegion(0, nScrollY, m_nBackgrTileW, nH));
        p.fillRect(m_pBackgrPixmap->rect(), QColor(255, 255, 255, 255 - RND(nIntens / 100.0 * 220)));
    }
    if (nOctSep > 0) {
        std::vector<double> vPos, vWidth;
        m_pBackgrClav->getOctavSepLines(vPos, vWidth);
        AntiAlias aa(&p, true);
        QColor col = COL_BACKGR_OCT_SEP;
        col.setAlpha(RND(nOctSep / 100.0 * 255));
        for (size_t i = 0; i < vPos.size(); i++) {
            const double y = nKeyLen - vPos[i] - nScrollY;
            if (-2 * vWidth[i] < y && y < nH + 2 * vWidth[i]) {
                Pen pen(&p, col, vWidth[i]);
                drawLineD(&p, 0, y, m_nBackgrTileW, y);
            }
        }
    }
    m_nBackgrClavLen = nKeyLen;
    m_nBackgrScrollY = nScrollY;
    m_nBackgrIntens = nIntens;
    m_nBackgrOctSep = nOctSep;
}

// The tile at x = 0, 50, 100 ... wherever it meets the columns ex0..ex1. The
// tiles are copied from a row of them across the width, made once per tile:
// one copy of long rows instead of one of 50 pixels per tile and row.
void ActionWidget::drawBackgrTiles(QPainter* p, int nW, int ex0, int ex1)
{
    const int tw = m_nBackgrTileW;
    const int nRowW = (nW + tw - 1) / tw * tw;
    if (m_backgrRow.isNull() || m_nBackgrRowKey != m_pBackgrPixmap->cacheKey() || m_backgrRow.width() < nRowW ||
        m_backgrRow.height() != m_pBackgrPixmap->height()) {
        m_backgrRow = QPixmap(nRowW, m_pBackgrPixmap->height());
        QPainter pr(&m_backgrRow);
        pr.setCompositionMode(QPainter::CompositionMode_Source);
        for (int x = 0; x < nRowW; x += tw)
            pr.drawPixmap(x, 0, *m_pBackgrPixmap);
        m_nBackgrRowKey = m_pBackgrPixmap->cacheKey();
    }
    const int xa = std::max(0, ex0) / tw * tw;
    const int xb = std::min(ex1, nW - 1) / tw * tw + tw; // after the last tile drawn
    if (xa < xb)
        p->drawPixmap(QPoint(xa, 0), m_backgrRow, QRect(xa, 0, xb - xa, m_backgrRow.height()));
}

void ActionWidget::drawMarkPitches(QPainter* p, const CPaintState& P)
{
    for (int nPitch : P.doc().m_vClavMarkPitches) {
        int y0 = 0, y1 = 0;
        if (getPitchRows(nPitch, y0, y1))
            p->fillRect(QRect(0, y0, width(), y1 - y0), COL_CLAV_MARK_PITCH);
    }
}

void ActionWidget::drawArea(QPainter* p, const CPaintState& P, int ex0, int ex1)
{
    if (!P.bArea)
        return;
    const CSongDoc* pDoc = &P.doc();
    const int nMode = P.nMode;
    int x0 = int(timeToPixX(pDoc->m_dAreaStart[nMode]));
    int x1 = int(timeToPixX(pDoc->m_dAreaEnd[nMode]));
    if (x0 > ex1 || x1 < ex0)
        return;
    x0 = std::max(x0, ex0 - 5);
    x1 = std::min(x1, ex1 + 5);
    const int H = height();
    p->fillRect(QRect(QPoint(x0, 0), QPoint(x1, H - 1)), COL_AREA);
    Pen pen(p, QColor(0, 0, 0, 128), 1);
    drawVLine(p, x0 + 0.5, 0, H);
    drawVLine(p, x1 + 0.5, 0, H);
}

// The play start: a dashed line over the whole height.
void ActionWidget::drawPlayStart(QPainter* p, const CPaintState& P, int nH)
{
    QPen pen(QBrush(P.state == CKernel::SOUND_RECORD ? COL_RECORD_CURSOR : COL_PLAY_CURSOR), 0, Qt::DashLine,
             Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    Pen guard(p, pen);
    drawVLine(p, int(timeToPixX(P.dPlayStart)) + 0.5, 0, nH);
}

void ActionWidget::drawCursors(QPainter* p, const CPaintState& P, int nH, int nRh, bool bClip)
{
    const CKernel::SoundState state = P.state;
    const bool bRec = state == CKernel::SOUND_RECORD;
    const bool bPlayActive = state == CKernel::SOUND_PLAY || bRec;
    const bool bDrag = m_nDragMode >= 0 || m_bPageTurnDrag;
    const double t = m_nCursorTriangle;
    const bool bShowMouse = !bDrag && !bRec && !P.bMouseCursorSupr;
    for (int nCursor = 0; nCursor < 2; nCursor++) {
        const bool bPlay = nCursor == 1;
        if (!bPlay && !bShowMouse)
            continue;
        const int nPx = bPlay ? m_nPlayCursorX : m_nMouseCursorX;
        const QColor col = !bPlay ? COL_MOUSE_CURSOR : (bRec ? COL_RECORD_CURSOR : COL_PLAY_CURSOR);
        const double x = nPx + 0.5;
        {
            Pen pen(p, col, 1);
            drawVLine(p, x, t, nRh - t);
            if (nRh < nH)
                drawVLine(p, x, nRh + 0.5, nH);
        }
        {
            Pen pen(p, NO_PEN);
            Brush brush(p, QBrush(col));
            const QPointF top[3] = {{x - t, 0}, {x + t, 0}, {x, t}};
            const QPointF bottom[3] = {{x - t, double(nRh)}, {x + t, double(nRh)}, {x, nRh - t}};
            p->drawPolygon(top, 3);
            p->drawPolygon(bottom, 3);
        }
        if (bPlay != bPlayActive)
            continue;
        const double dTime = bPlay ? P.dPlayCursor : P.dMouseCursor;
        if (bClip) {
            p->save();
            p->setClipRect(QRect(QPoint(0, 0), QPoint(width() - 1, nH - m_nRatingBarH - 1)));
        }
        m_pCurvePainter->paintCursorCircle(p, P.sc, dTime, nPx, m_nCursorCircleR);
        if (bClip)
            p->restore();
    }
}

void ActionWidget::drawPageTurnMark(QPainter* p, const CPaintState& P, int nW, int nRh)
{
    // Its right edge on the mark, its bottom on the plane's bottom.
    const int nMark = RND(nW * m_dPageTurnF[P.nMode]);
    const int pw = m_pPageTurnPixmap->width(), ph = m_pPageTurnPixmap->height();
    {
        Opacity op(p, m_nHoverKind == HOVER_PAGE_TURN || m_bPageTurnDrag ? 0.8 : 0.5);
        p->drawPixmap(nMark - pw, nRh - ph, *m_pPageTurnPixmap);
    }
    if (!m_bPageTurnDrag)
        return;
    QFont font("Arial");
    font.setPixelSize(12);
    Font fontGuard(p, font);
    const QString s1 = tr("Linke Bildhälfte: Kontinuierliches Scrollen");
    const QString s2 = tr("Rechte Bildhälfte: Umblättern");
    const QFontMetrics fm(font);
    const int nTextW = std::max(0, std::max(fm.horizontalAdvance(s1), fm.horizontalAdvance(s2)));
    const double bx = nMark - pw - 30 + 0.5, by = nRh - ph - 20 + 0.5;
    {
        Pen pen(p, QColor(64, 64, 64), 1);
        Brush brush(p, QBrush(QColor(255, 255, 0, 128)));
        p->drawRect(QRectF(bx - 5, by - 5, nTextW + 10, 40));
    }
    const bool bLeft = m_dPageTurnF[P.nMode] < m_dPageTurnThr;
    const QColor grey(128, 128, 128);
    Pen pen(p, bLeft ? Qt::black : grey, 1);
    p->drawText(QRectF(bx, by, nTextW + 1, 16), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s1);
    pen.set(bLeft ? grey : Qt::black, 1);
    p->drawText(QRectF(bx, by + 16, nTextW + 1, 16), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s2);
}

void ActionWidget::paintEvent(QPaintEvent* pEvent)
{
    const int W = width(), H = height(), nRh = getReducedHeight();
    const QRect rEvent = pEvent->rect();
    if (rEvent.isEmpty())
        return;
    QPainter p(this);
    if (nRh * W == 0) {
        p.fillRect(rEvent, palette().window());
        return;
    }
    const int ex0 = rEvent.left(), ex1 = rEvent.right();
    p.setRenderHint(QPainter::Antialiasing, true);
    const CPaintState P = paintState();
    const CSongCurveScene& sc = P.sc;

    updateBackgrTile(P.sett(), H);
    drawBackgrTiles(&p, W, ex0, ex1);
    if (P.nMode == 0)
        drawMarkPitches(&p, P);
    const bool bRatingBar = isRatingBarVisible();
    if (bRatingBar)
        p.fillRect(QRect(ex0, H - m_nRatingBarH, ex1 - ex0 + 1, m_nRatingBarH), QColor(230, 230, 230));
    drawArea(&p, P, ex0, ex1);
    drawMetrBarLines(&p, P, ex0, ex1 + 1);
    drawMetrBeats(&p, P, ex0, ex1 + 1);

    const QRect rPlane(QPoint(0, 0), QPoint(W - 1, H - m_nRatingBarH - 1));
    if (bRatingBar)
        p.setClipRect(rPlane);
    const bool bPlayActive = P.isPlayingOrRecording();
    const bool bDrag = m_nDragMode >= 0 || m_bPageTurnDrag;
    const int nHighlightTone = !bPlayActive && bDrag ? -1 : m_nCurrSpTone;
    drawScore(&p, P, ex0, ex1 + 1, nHighlightTone);

    const double dCursorTime = bPlayActive ? P.dPlayCursor : P.dMouseCursor;
    const int nCursorX = bPlayActive ? m_nPlayCursorX : m_nMouseCursorX;
    const int nHighlightW = !bPlayActive && bDrag ? 0 : m_nCursorHighlightW;
    m_pCurvePainter->paintSpecTones(&p, sc, ex0 - 10, ex1 + 11, dCursorTime, nCursorX, nHighlightW);
    m_pCurvePainter->paintSongCurve(&p, sc, ex0 - 10, ex1 + 11, yScrZ()->zoomF(), m_bAlwaysSmoothed, true, dCursorTime,
                                    nCursorX, nHighlightW);
    p.setClipping(false);

    if (bRatingBar) {
        m_pCurvePainter->paintSpecToneRatings(&p, sc, ex0 - 10, ex1 + 11, nHighlightW != 0, dCursorTime, H - 17, H - 3);
        Pen pen(&p, QColor(0, 0, 0, 128), 1);
        drawLineD(&p, 0, H - m_nRatingBarH + 0.5, W, H - m_nRatingBarH + 0.5);
    }

    drawPlayStart(&p, P, H);
    drawCursors(&p, P, H, nRh, bRatingBar);

    if (bRatingBar)
        p.setClipRect(rPlane);
    drawLyrics(&p, P, ex0, ex1 + 1, nHighlightTone);
    drawMetrBarNumbers(&p, P, ex0, ex1 + 1);
    drawPageTurnMark(&p, P, W, nRh);
    if (m_nDragMode == 1) {
        Opacity op(&p, 0.5);
        p.drawPixmap(m_nDragX0 - m_pZoomPixmap->width() / 2, m_nDragY0 - m_pZoomPixmap->height() / 2, *m_pZoomPixmap);
    }
}

void ActionWidget::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    ScrollZoomWidget* X = xScrZ();
    X->setPixelB(width(), false);
    moveEvent(nullptr);
    yScrZ()->setPixelB(height(), true);
}

void ActionWidget::moveEvent(QMoveEvent* pEvent)
{
    if (pEvent)
        QWidget::moveEvent(pEvent);
    ScrollZoomWidget* X = xScrZ();
    const int x = mapTo(window(), QPoint(0, 0)).x() - X->mapTo(X->window(), QPoint(0, 0)).x();
    X->setFunnelArea(x, x + width());
}
