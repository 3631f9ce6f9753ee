// Claviature: the paint event, the cached pictures of single keys, plain
// bars for keys narrower than 2 pixels, octave lines and C markers.
//
// Key state values (the index of the picture caches):
//   white key: flag 1 pressed; flag 2 pressed while the white key before it
//              is not (or it is the first key) -> 0, 1, 3;
//   black key: 3 pressed and the next key free, 1 both pressed, 4 free and
//              the next key pressed, 0 neither.
#include "Claviature.h"

#include "Graphics.h"
#include "NumTools.h"
#include "PitchTools.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Paints the keyboard in layers: the gap colour as ground, white keys, black keys over them,
// octave and edge lines, C markers and last the owner's callback. For a key at least 2 pixels
// wide, paintEvent takes the state from getKeyFlags and a pixmap from keyPicture, which draws it
// on first use and keeps it until clearCaches. Narrower keys become plain bars at unrounded
// positions. Keys and lines are drawn in logical coordinates with the painter turned for a
// vertical keyboard, markers and callback in widget coordinates.
const QColor COL_GAP(64, 64, 64);
const QColor COL_IVORY(230, 225, 215);
const QColor COL_BLACK_BAR(32, 32, 32);
const QColor COL_WHITE_BODY0(215, 210, 200);
const QColor COL_WHITE_BODY1(245, 240, 230);
const QColor COL_SHADE(211, 211, 211);
const QColor COL_SHADE_PRESSED(230, 230, 230);
const QColor COL_FRONT_FACE(36, 36, 36);

} // namespace

int Claviature::getKeyFlags(int nKey) const
{
    // The state also depends on a neighbour, so pressing one key can change the picture of the
    // next white key and of the black key before it. A repaint after a press has to cover these
    // too.
    const size_t i = size_t(nKey);
    if (!m_black[i]) {
        if (!m_pressed[i])
            return 0;
        const int nPrev = prevWhiteKey(nKey);
        return (nPrev < 0 || !m_pressed[size_t(nPrev)]) ? 3 : 1;
    }
    const bool bNext = i + 1 < m_pressed.size() && m_pressed[i + 1];
    if (m_pressed[i])
        return bNext ? 1 : 3;
    return bNext ? 4 : 0;
}

int Claviature::getBlackKeyShadeW(int nWidth) const
{
    // In log mode the slots differ from key to key, so the key's own width stands in. Painting and
    // updateKeyColors both use this value, which keeps the repainted strip as wide as the shade.
    return m_bLogMode ? nWidth : int(m_dSlot);
}

QRectF Claviature::getCMarkerRect(int nPitch, bool bAvgWidth) const
{
    const QRectF r = m_keyRects[size_t(nPitch - m_nMinPitch)];
    // The average width serves to fit one font for all markers, whatever pixel a single key gained
    // or lost by rounding.
    const double dWidth = bAvgWidth ? 12.0 / 7.0 * m_dSlot : r.width();
    const double dTop = m_nBlackDepth;
    // What is left in front of the black keys. Depth 100 with black keys 60 deep leaves 37, so the
    // margin is 3.7 and the box runs 29.6 pixels from 63.7.
    const double dAvail = std::max(0.0, r.height() - 3 - m_nBlackDepth);
    double my = 0.05 * dAvail;
    if (dAvail > 20)
        my *= 2;
    const double mx = 0.2 * dWidth;
    return toWidget(QRectF(r.x() + mx, dTop + my, dWidth - 2 * mx, dAvail - 2 * my));
}

int Claviature::cachedPictureCount() const
{
    int n = 0;
    for (int s = 0; s < 8; ++s)
        n += int(m_whiteCache[s].size() + m_blackCache[s].size());
    return n;
}

void Claviature::clearCaches()
{
    // The caches own their pixmaps, so a pointer got from keyPicture is dead after this.
    for (int s = 0; s < 8; ++s) {
        for (PictureCache* pCache : {&m_whiteCache[s], &m_blackCache[s]}) {
            for (auto& entry : *pCache)
                delete entry.second;
            pCache->clear();
        }
    }
}

bool Claviature::calcRectFont(const QString& sText, const QRectF& rect, bool bItalic, QFont& font) const
{
    const int w = RND(rect.width());
    const int h = RND(rect.height());
    if (w < 3 || h < 3)
        return false;
    // The height limits the font size, up to 30, and below 8 there is no marker. A caller must
    // heed the result, as font may already be changed when the fit fails.
    const int nMax = std::min(h, 30);
    if (nMax < 8)
        return false;
    font = QFont(QStringLiteral("Arial"));
    font.setItalic(bItalic);
    return scaleFontToFitWidth(font, sText, w, nMax, 8);
}

// ---- Key pictures ----

const QPixmap* Claviature::keyPicture(int nKey, int nState, int nWidth)
{
    PictureCache& cache = m_black[size_t(nKey)] ? m_blackCache[nState] : m_whiteCache[nState];
    // A linear search will do, as rounding yields few widths in equal slots. The vector may grow
    // while a returned picture is in use, because only the pointers move.
    for (const auto& entry : cache) {
        if (entry.first == nWidth)
            return entry.second;
    }
    QPixmap* pPic = m_black[size_t(nKey)] ? drawBlackPicture(nState, nWidth) : drawWhitePicture(nState, nWidth);
    cache.emplace_back(nWidth, pPic);
    return pPic;
}

QPixmap* Claviature::drawWhitePicture(int nState, int nWidth) const
{
    const int nDepth = int(m_dDepth);
    auto* pPic = new QPixmap(nWidth, nDepth);
    pPic->fill(COL_GAP);
    QPainter p(pPic);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);

    // Rounding and bevels scale with the nominal width, not nWidth, so keys that differ by a pixel
    // still look alike. In log mode there is no common width.
    const double kw = m_bLogMode ? nWidth : 12.0 / 7.0 * m_dSlot;
    const double kd = m_bPianoRoll ? kw : std::min(m_dDepth, kw);
    const bool bPressed = nState & 1;
    const bool bFirstPressed = nState & 2;

    double x = 0, w = nWidth, h = nDepth;
    if (!m_bPianoRoll && nDepth > 1)
        h = nDepth - 1;
    if (kd > 15) {
        x += 1;
        w -= 2;
    }
    const double r0 = 0.1 * kd;
    const double hUnpressed = h;
    // A pressed key looks shorter at the front: with kw 17.1 the radius is 1.71 and the body loses
    // 0.86 pixels. hUnpressed keeps the full length for the neighbour's shadow.
    if (bPressed && !m_bPianoRoll)
        h -= 0.5 * r0;

    QPainterPath body;
    double dLeft, dRight, dFront;
    if (!m_bPianoRoll) {
        body.moveTo(x + 0.5, 0);
        body.lineTo(x + 0.5, h - 1.5 - r0);
        body.arcTo(QRectF(x + 0.5, h - 1.5 - 2 * r0, 2 * r0, 2 * r0), 180, 90);
        body.lineTo(x + w - 1.5 - r0, h - 1.5);
        body.arcTo(QRectF(x + w - 1.5 - 2 * r0, h - 1.5 - 2 * r0, 2 * r0, 2 * r0), 270, 90);
        body.lineTo(x + w - 1.5, 0);
        body.closeSubpath();
        dLeft = x + 0.5;
        dRight = x + w - 1.5;
        dFront = h - 1.5;
    } else {
        body.addRect(QRectF(x + 0.5, 0, w - 2, h));
        dLeft = x + 0.5;
        dRight = x + w - 1.5;
        dFront = h;
    }
    QLinearGradient grad =
        m_bPianoRoll ? QLinearGradient(dLeft, 0, dRight, 0) : QLinearGradient(dLeft, 0, dRight, dFront);
    grad.setColorAt(0, COL_WHITE_BODY0);
    grad.setColorAt(1, COL_WHITE_BODY1);
    p.fillPath(body, QBrush(grad));

    const double dStripH = m_bPianoRoll ? h : dFront - std::max(1.5, r0);
    // A key pressed beside a free one lies in its neighbour's shadow and gets no highlight at the
    // left. If both are down they are level, so the highlight stays.
    if (!bFirstPressed) {
        const double hw = std::max(1.0, kw / 12);
        p.fillRect(QRectF(dLeft + std::min(5.0, hw - 1), 0, hw, dStripH), Qt::white);
    }
    const double sw = std::max(1.0, std::min(kw / 12, 60.0));
    p.fillRect(QRectF(dRight - 0.5 - sw, 0, sw, dStripH), bPressed ? COL_SHADE_PRESSED : COL_SHADE);

    if (bFirstPressed) {
        const double dHalf = (w - 2) / 2;
        QLinearGradient shadow(dLeft, 0, dLeft + dHalf, 0);
        shadow.setColorAt(0, QColor(0, 0, 0, 100));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(dLeft, 0, dHalf, m_bPianoRoll ? hUnpressed : hUnpressed - 1.5), shadow);
    }
    return pPic;
}

namespace {

// A black key's picture: its width w and depth h, the key's width kw and
// depth kd that its rounding and bevel scale with, the corner radius r0 (all
// pixels), the state bits of drawBlackPicture.
struct CBlackKey
{
    double w, h, kw, kd, r0;
    bool bPianoRoll;
    int nState;
};

// The shadow on the next key, s pixels wide at most, under the key's body.
void drawBlackShade(QPainter& p, const CBlackKey& K, int s)
{
    const double x = 0, w = K.w, h = K.h, kd = K.kd, r0 = K.r0;
    QColor col(0, 0, 0, 100);
    // The shade grows with the height of the key above its neighbour. For s = 10 it is 5 wide when
    // both are level, 3.3 and paler when just the black key is down, and 10 when just the next key
    // is down.
    double dW = 0.5 * s;
    if (K.nState & 2) {
        col.setAlpha(60);
        dW = 0.33 * s;
    } else if (K.nState & 4) {
        dW = s;
    }
    QPainterPath shade;
    if (!K.bPianoRoll) {
        const double yb = h - 0.5 * r0;
        shade.moveTo(x + w, yb);
        // The shade starts at nothing near the front corner and reaches its full width kd further
        // back.
        shade.cubicTo(x + w + dW, yb - 0.5 * kd, x + w + dW, yb - 0.5 * kd, x + w + dW, yb - kd);
        shade.lineTo(x + w + dW, 0);
        shade.lineTo(x + w, 0);
        shade.closeSubpath();
    } else {
        shade.addRect(QRectF(x + w, 0, dW, h));
    }
    QLinearGradient grad(x + w, 0, x + w + dW, 0);
    grad.setColorAt(0, col);
    grad.setColorAt(0.2, col);
    grad.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillPath(shade, QBrush(grad));
}

// The body: rounded at the front, dark towards the right.
void drawBlackBody(QPainter& p, const CBlackKey& K)
{
    const double x = 0, w = K.w, h = K.h, r0 = K.r0;
    QPainterPath body;
    QLinearGradient grad;
    if (!K.bPianoRoll) {
        body.moveTo(x, 0);
        body.lineTo(x, h - r0);
        body.arcTo(QRectF(x, h - 2 * r0, 2 * r0, 2 * r0), 180, 90);
        body.lineTo(x + w - r0, h);
        body.arcTo(QRectF(x + w - 2 * r0, h - 2 * r0, 2 * r0, 2 * r0), 270, 90);
        body.lineTo(x + w, 0);
        body.closeSubpath();
        grad = QLinearGradient(x, 0, x + w, h);
    } else {
        body.addRect(QRectF(x, 0, w, h));
        // Across the key only, so that a piano-roll key looks the same along its whole length.
        grad = QLinearGradient(x, 0, x + w, 0);
    }
    grad.setColorAt(0, COL_GAP);
    grad.setColorAt(1, Qt::black);
    p.fillPath(body, QBrush(grad));
}

// The front face and the light bevel at the left, lower when pressed.
void drawBlackBevel(QPainter& p, const CBlackKey& K)
{
    const double x = 0, w = K.w, h = K.h, kw = K.kw, kd = K.kd;
    const bool bPressed = K.nState & 1;
    const double t = std::min(6.0, kw / 12);
    const double a = kd / 3, b = kd / 6;
    // Pressing shrinks the bevel's front slope to 35 percent, and the front face below from 0.6 to
    // 0.3 of kd, so the key seems to sink.
    const double a2 = bPressed ? 0.35 * a : a;
    const double b2 = bPressed ? 0.35 * b : b;
    const double c = kd / 5;
    if (!K.bPianoRoll) {
        const double f = bPressed ? 0.3 * kd : 0.6 * kd;
        const double t2 = std::min(6.0, kd / 12);
        QPainterPath front;
        front.moveTo(x + t, h - t2);
        front.cubicTo(x + t, h - f, x + w - t, h - f, x + w - t, h - t2);
        front.closeSubpath();
        p.fillPath(front, COL_FRONT_FACE);
    }
    QPainterPath bevel;
    if (!K.bPianoRoll) {
        const double y0 = h - 0.125 * kd;
        bevel.moveTo(x + t, 0);
        bevel.lineTo(x + t, y0);
        bevel.cubicTo(x + t, y0 - b2, x + 2 * t + kd / 10, y0 - a2, x + 2 * t + c + kd / 10, y0 - a2);
        bevel.cubicTo(x + 2 * t, y0 - a2, x + 2 * t, y0 - a2 - b, x + 2 * t, y0 - a2 - a);
        bevel.lineTo(x + 2 * t, 0);
        bevel.closeSubpath();
    } else {
        bevel.addRect(QRectF(x + t, 0, t, h));
    }
    QLinearGradient bg(x + t, 0, x + 2 * t + c, 0);
    bg.setColorAt(0, bPressed ? QColor(64, 64, 64) : QColor(128, 128, 128));
    bg.setColorAt(1, bPressed ? QColor(128, 128, 128) : QColor(255, 255, 255));
    p.fillPath(bevel, QBrush(bg));
}

} // namespace

QPixmap* Claviature::drawBlackPicture(int nState, int nWidth) const
{
    const int s = getBlackKeyShadeW(nWidth);
    const double h = m_nBlackDepth;
    // The extra s pixels hold the shade, which falls on the next white key. The ground must be
    // transparent, because the picture is laid over white keys already drawn.
    auto* pPic = new QPixmap(nWidth + s, m_nBlackDepth);
    pPic->fill(Qt::transparent);
    QPainter p(pPic);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);

    CBlackKey K;
    K.w = nWidth;
    K.h = h;
    K.kw = m_bLogMode ? nWidth : m_dSlot;
    K.kd = m_bPianoRoll ? K.kw : std::min(h, K.kw);
    K.r0 = std::max(1.0, 0.1 * K.kd);
    K.bPianoRoll = m_bPianoRoll;
    K.nState = nState;
    if (s > 0)
        drawBlackShade(p, K, s);
    drawBlackBody(p, K);
    // On smaller keys the bevel would be finer than a pixel.
    if (K.kd > 3)
        drawBlackBevel(p, K);
    return pPic;
}

void Claviature::drawPlainBar(QPainter* p, int nKey) const
{
    const size_t i = size_t(nKey);
    const QRectF r = m_keyRectsU[i];
    if (m_black[i]) {
        p->fillRect(r, COL_BLACK_BAR);
        return;
    }
    double dFront = r.height();
    if (!m_bPianoRoll && r.height() > 1) {
        dFront -= 1;
        if (m_pressed[i])
            dFront -= 1;
    }
    const double dBottom = m_bPianoRoll ? r.height() : dFront - 1.5;
    // The bar leaves 0.1 pixels of gap at the left and 0.2 at the right, which antialiasing turns
    // into a slight darkening. At depth 100 it ends at 97.5, or at 96.5 when pressed.
    p->fillRect(QRectF(r.x() + 0.1, 0, r.width() - 0.3, std::max(0.0, dBottom)), COL_IVORY);
}

// ---- Paint event ----

void Claviature::paintEvent(QPaintEvent* pEvent)
{
    QPainter p(this);
    const bool bAntiAliasInit = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.save();
    const QRect ur = pEvent->rect();
    p.fillRect(ur, COL_GAP);

    double x0, x1;
    if (m_orientation == Qt::Vertical) {
        p.translate(0, height());
        p.rotate(-90);
        // Finds the span of the update rectangle along the keys. With height 800, rows 680 to 699
        // give x0 = 100 and x1 = 120.
        x0 = height() - (ur.top() + ur.height());
        x1 = x0 + ur.height();
    } else {
        x0 = ur.left();
        x1 = ur.left() + ur.width();
    }

    // White keys must be finished first, overlay colours included, since black keys and their
    // shades cover parts of them.
    for (int nPass = 0; nPass < 2; ++nPass) {
        const bool bBlack = nPass == 1;
        for (int k = 0; k < m_nNumKeys; ++k) {
            const size_t i = size_t(k);
            if (m_black[i] != bBlack)
                continue;
            const int w = int(m_keyEnd[i] - m_keyStart[i]);
            const bool bPlain = w < 2;
            if (bPlain) {
                if (!(m_keyStartU[i] < x1 && m_keyEndU[i] > x0))
                    continue;
                drawPlainBar(&p, k);
            } else {
                // A black key outside the span is still drawn if its shade reaches in, else the
                // repainted white key would lose that shadow.
                const double dReach = bBlack ? m_keyEnd[i] + getBlackKeyShadeW(w) : m_keyEnd[i];
                if (!(m_keyStart[i] < x1 && dReach > x0))
                    continue;
                p.drawPixmap(QPointF(int(m_keyStart[i]), 0), *keyPicture(k, getKeyFlags(k), w));
            }
            const QColor& col = m_keyCols[i];
            if (col.alpha() != 0)
                p.fillRect(bPlain ? m_keyRectsU[i] : m_keyRects[i], col);
        }
    }

    if (m_colOctavSep.alpha() != 0) {
        std::vector<double> pos, widths;
        getOctavSepLines(pos, widths);
        for (size_t i = 0; i < pos.size(); ++i) {
            // The margin of 10 lets a line centred just outside the span still paint its inner
            // half.
            if (pos[i] > x0 - 10 && pos[i] < x1 + 10) {
                Pen pen(&p, m_colOctavSep, widths[i]);
                drawLineD(&p, pos[i], 0, pos[i], m_dDepth);
            }
        }
    }
    if (!m_bPianoRoll) {
        Pen pen(&p, COL_GAP, 1);
        drawLineD(&p, 0, 0.5, m_dLength, 0.5);
    }
    if (x0 <= 0 && x1 >= 1) {
        Pen pen(&p, QColor(0, 0, 0, 150), 1);
        drawLineD(&p, 0.5, 0, 0.5, m_dDepth);
    }
    // Undoes the rotation, so that marker text stays upright on a vertical keyboard and the
    // callback gets widget coordinates.
    p.restore();

    // In log mode the shared font is never valid, but drawCMarkers fits its own there.
    if (m_bCMarkers && !m_bPianoRoll && (m_bCMarkerFontValid || m_bLogMode))
        drawCMarkers(&p, ur);

    p.setRenderHint(QPainter::Antialiasing, bAntiAliasInit);
    if (m_pPaintFn)
        m_pPaintFn(m_pPaintContext, this, &p, ur);
}

void Claviature::drawCMarkers(QPainter* p, const QRect& updateRect)
{
    // Steps from C to C and stops below the top key, so over 21 to 108 the C at 108 gets no
    // marker.
    for (int nPitch = modRight(m_nMinPitch + 1, 12); nPitch < m_nMaxPitch; nPitch += 12) {
        const QRectF rect = getCMarkerRect(nPitch, false);
        if (!rect.intersects(updateRect))
            continue;
        const int nOctave = getToneOctave(nPitch);
        CClaviatureCMarker style = m_cMarkerDef;
        for (size_t i = 0; i < m_cMarkerOctaves.size(); ++i) {
            if (m_cMarkerOctaves[i] == nOctave) {
                style = m_cMarkerCustom[i];
                break;
            }
        }
        const QString sOctave = QString::number(nOctave);
        const QString sText = m_sCMarkerPrefix + sOctave;
        QFont font = m_cMarkerFont;
        font.setItalic(style.m_bItalic);
        // The shared font was fitted to a single digit. An octave such as 10 or -1 needs its own
        // fit, and so does any key in log mode. If none fits, the marker is left out.
        if (sOctave.size() >= 2 || m_bLogMode) {
            if (!calcRectFont(sText, rect, style.m_bItalic, font))
                continue;
        }
        Font fontGuard(p, font);
        Pen pen(p, style.m_col, 1);
        // Not clipped, since a key can be a little narrower than the average width the shared font
        // was fitted to.
        p->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, sText);
    }
}
