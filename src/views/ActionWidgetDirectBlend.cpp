// CDirectBlend: whole-pixel fills and premultiplied pictures written into the
// raster painter's pixels, as its own source-over blend writes them.

#include "ActionWidgetDirectBlend.h"

#include "ActionWidgetLineStamp.h"

#include <QImage>
#include <QPaintEngine>
#include <QRegion>
#include <QRgba64>

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool s_bEnabled = true;

// x x a / 255 on each of the four channels, rounded as the raster engine's
// blends round it.
inline uint byteMul(uint x, uint a)
{
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return uint(t) | uint(t >> 24);
}

// Source-over of one premultiplied pixel. An opaque source leaves itself
// (d x 0 is 0) and a clear one leaves d (d x 255 / 255 is d again in this
// rounding), so no case needs a branch.
inline uint blendPixel(uint d, uint s)
{
    return s + byteMul(d, 255 - (s >> 24));
}

#ifdef __SSE2__
// blendPixel on four pixels: the same products, sums and shifts per channel
// in 16-bit lanes (255 x 255 + 254 + 128 stays below 65536), and the same
// 32-bit addition of the source.
inline __m128i blend4(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i ia = _mm_xor_si128(_mm_srli_epi32(s, 24), _mm_set1_epi32(0xff));
    ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(ia, ia));
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(ia, ia));
    lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), half), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), half), 8);
    return _mm_add_epi32(s, _mm_packus_epi16(lo, hi));
}

// blend4 of s onto the four pixels that pDst point to, each a different one.
inline void blend4At(uint* const* pDst, __m128i s)
{
    alignas(16) uint v[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(v),
                    blend4(s, _mm_set_epi32(int(*pDst[3]), int(*pDst[2]), int(*pDst[1]), int(*pDst[0]))));
    for (int k = 0; k < 4; k++)
        *pDst[k] = v[k];
}
#endif

// n pixels of s blended onto d.
inline void blendSpan(uint* d, const uint* s, int n)
{
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4) {
        __m128i* pd = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(pd, blend4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), _mm_loadu_si128(pd)));
    }
#endif
    for (; i < n; i++)
        d[i] = blendPixel(d[i], s[i]);
}

// n pixels of one colour s blended onto d.
inline void blendConst(uint* d, uint s, int n)
{
    int i = 0;
#ifdef __SSE2__
    const __m128i vs = _mm_set1_epi32(int(s));
    for (; i + 4 <= n; i += 4) {
        __m128i* pd = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(pd, blend4(vs, _mm_loadu_si128(pd)));
    }
#endif
    const uint a = 255 - (s >> 24);
    for (; i < n; i++)
        d[i] = s + byteMul(d[i], a);
}

// nRows pixels of one colour s blended onto a column from pTop down, nBpl
// bytes apart.
inline void blendConstColumn(uchar* pTop, qsizetype nBpl, uint s, int nRows)
{
    int j = 0;
#ifdef __SSE2__
    const __m128i vs = _mm_set1_epi32(int(s));
    for (; j + 4 <= nRows; j += 4) {
        uint* const d[4] = {reinterpret_cast<uint*>(pTop + j * nBpl), reinterpret_cast<uint*>(pTop + (j + 1) * nBpl),
                            reinterpret_cast<uint*>(pTop + (j + 2) * nBpl),
                            reinterpret_cast<uint*>(pTop + (j + 3) * nBpl)};
        blend4At(d, vs);
    }
#endif
    const uint a = 255 - (s >> 24);
    for (; j < nRows; j++) {
        uint* d = reinterpret_cast<uint*>(pTop + j * nBpl);
        *d = s + byteMul(*d, a);
    }
}

// n pixels of s blended onto the pixels that pDst point to, each a
// different one.
inline void blendScattered(uint* const* pDst, const uint* s, int n)
{
    int i = 0;
#ifdef __SSE2__
    for (; i + 4 <= n; i += 4)
        blend4At(pDst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
    for (; i < n; i++)
        *pDst[i] = blendPixel(*pDst[i], s[i]);
}

} // namespace

void CDirectBlend::setEnabled(bool bOn)
{
    s_bEnabled = bOn;
}

QRgb CDirectBlend::fillPixel(const QColor& col, double dOpacity)
{
    const QRgba64 c = col.rgba64();
    const uint nOpacity = uint(int(dOpacity * 256));
    const QRgba64 a = QRgba64::fromRgba64(c.red(), c.green(), c.blue(), quint16((uint(c.alpha()) * nOpacity) >> 8));
    return a.premultiplied().toArgb32();
}

CDirectBlend::CDirectBlend(QPainter* p)
    : m_pPainter(p)
{
    if (!s_bEnabled || !p->isActive() || !p->worldTransform().isIdentity() ||
        p->compositionMode() != QPainter::CompositionMode_SourceOver || !CLineStamp::blendsLikePictures(p))
        return;
    const QTransform& D = p->deviceTransform();
    if (D.type() > QTransform::TxTranslate || D.dx() != std::floor(D.dx()) || D.dy() != std::floor(D.dy()) ||
        std::abs(D.dx()) > 1e6 || std::abs(D.dy()) > 1e6)
        return;
    QPaintEngine* pEngine = p->paintEngine();
    QImage* pImage = static_cast<QImage*>(pEngine->paintDevice());
    m_dx = int(D.dx());
    m_dy = int(D.dy());
    m_clip = pImage->rect();
    const QRegion sys = pEngine->systemClip();
    if (!sys.isEmpty()) {
        if (sys.rectCount() != 1)
            return;
        m_clip &= sys.boundingRect();
    }
    if (p->hasClipping()) {
        const QRegion clip = p->clipRegion();
        if (clip.rectCount() > 1)
            return;
        m_clip &= clip.boundingRect().translated(m_dx, m_dy);
    }
    // The painter writes where the image's pixels lie (it detached them when
    // it began).
    m_pBits = const_cast<uchar*>(pImage->constBits());
    m_nBpl = pImage->bytesPerLine();
    m_dOpacity = p->opacity();
    m_bUsable = m_pBits != nullptr;
}

bool CDirectBlend::toDevice(QRect& r) const
{
    if (r.width() <= 0 || r.height() <= 0 || m_clip.isEmpty()) { // rare: QRect's own rules
        r = r.normalized().translated(m_dx, m_dy) & m_clip;
        return !r.isEmpty();
    }
    // Both rectangles are valid: their intersection without a call.
    const int l = std::max(r.left() + m_dx, m_clip.left()), rr = std::min(r.right() + m_dx, m_clip.right());
    const int t = std::max(r.top() + m_dy, m_clip.top()), b = std::min(r.bottom() + m_dy, m_clip.bottom());
    if (l > rr || t > b)
        return false;
    r.setCoords(l, t, rr, b);
    return true;
}

void CDirectBlend::fillRect(const QRect& rIn, const QColor& col)
{
    QPainter* p = m_pPainter;
    if (!m_bUsable || !s_bEnabled || p->opacity() != m_dOpacity) {
        p->fillRect(rIn, col);
        return;
    }
    QRect r = rIn;
    if (!toDevice(r))
        return;
    if (!m_bLastFill || col != m_lastFillCol) {
        m_lastFillCol = col;
        m_nLastFill = fillPixel(col, m_dOpacity);
        m_bLastFill = true;
    }
    const uint s = m_nLastFill;
    if (s == 0)
        return;
    const int n = r.width();
    uchar* pRow = m_pBits + r.top() * m_nBpl + r.left() * qsizetype(sizeof(uint));
    if (s < 0xff000000u && n < 4) { // the side of a frame: down its columns
        for (int i = 0; i < n; i++)
            blendConstColumn(pRow + i * qsizetype(sizeof(uint)), m_nBpl, s, r.height());
        return;
    }
    for (int y = r.top(); y <= r.bottom(); y++, pRow += m_nBpl) {
        uint* d = reinterpret_cast<uint*>(pRow);
        if (s >= 0xff000000u)
            std::fill(d, d + n, s);
        else
            blendConst(d, s, n);
    }
}

void CDirectBlend::drawPixels(int x, int y, const QRgb* pSrc, int w, int h, int nStride)
{
    QPainter* p = m_pPainter;
    if (w <= 0 || h <= 0)
        return;
    if (!m_bUsable || !s_bEnabled || p->opacity() != 1.0) {
        const QImage img(reinterpret_cast<const uchar*>(pSrc), w, h, nStride * int(sizeof(QRgb)),
                         QImage::Format_ARGB32_Premultiplied);
        p->drawImage(QPoint(x, y), img);
        return;
    }
    QRect r(x, y, w, h);
    if (!toDevice(r))
        return;
    const int sx = r.left() - (x + m_dx), sy = r.top() - (y + m_dy);
    for (int j = 0; j < r.height(); j++) {
        uint* d = reinterpret_cast<uint*>(m_pBits + (r.top() + j) * m_nBpl) + r.left();
        blendSpan(d, pSrc + size_t(sy + j) * size_t(nStride) + sx, r.width());
    }
}

void CDirectBlend::drawRows(int x, int y, const QRgb* pRow, int w, int h)
{
    QPainter* p = m_pPainter;
    if (w <= 0 || h <= 0)
        return;
    if (!m_bUsable || !s_bEnabled || p->opacity() != 1.0) {
        for (int j = 0; j < h; j++)
            drawPixels(x, y + j, pRow, w, 1, w);
        return;
    }
    // Clear pixels leave the device as it is: the clear ends are skipped.
    for (; w > 0 && pRow[0] == 0; w--, x++)
        pRow++;
    for (; w > 0 && pRow[w - 1] == 0; w--) {
    }
    QRect r(x, y, w, h);
    if (w <= 0 || !toDevice(r))
        return;
    const QRgb* s = pRow + (r.left() - (x + m_dx));
    uchar* pTop = m_pBits + r.top() * m_nBpl + r.left() * qsizetype(sizeof(uint));
    if (r.width() < 8) { // a line: down its columns
        for (int i = 0; i < r.width(); i++) {
            uchar* pCol = pTop + i * qsizetype(sizeof(uint));
            if (s[i] >= 0xff000000u) {
                for (int j = 0; j < r.height(); j++)
                    *reinterpret_cast<uint*>(pCol + j * m_nBpl) = s[i];
            } else if (s[i] != 0) {
                blendConstColumn(pCol, m_nBpl, s[i], r.height());
            }
        }
        return;
    }
    for (int j = 0; j < r.height(); j++)
        blendSpan(reinterpret_cast<uint*>(pTop + j * m_nBpl), s, r.width());
}

void CDirectBlend::drawCoverage(int x, int y, const uchar* pAlpha, int w, int h, const QRgb* vTable,
                                const CCovered* pCovered, int nCovered)
{
    QRect r(x, y, w, h);
    if (!m_bUsable || w <= 0 || h <= 0 || !toDevice(r))
        return;
    // A squeezed glyph is a few pixels wide and many rows tall: its pixels
    // are gathered from all its rows and blended four at a time.
    const int BATCH = 64;
    uint* vDst[BATCH];
    uint vSrc[BATCH];
    int n = 0;
    auto add = [&](uint* d, uint s) {
        vDst[n] = d;
        vSrc[n] = s;
        if (++n == BATCH) {
            blendScattered(vDst, vSrc, n);
            n = 0;
        }
    };
    if (pCovered && r.width() == w && r.height() == h) { // wholly inside the clip
        uint* pBase = reinterpret_cast<uint*>(m_pBits + r.top() * m_nBpl) + r.left();
        const qsizetype nLine = m_nBpl / qsizetype(sizeof(uint));
        for (int k = 0; k < nCovered; k++) {
            const CCovered& c = pCovered[k];
            add(pBase + c.nRow * nLine + c.nCol, vTable[c.nAlpha]);
        }
    } else {
        const int sx = r.left() - (x + m_dx), sy = r.top() - (y + m_dy);
        for (int j = 0; j < r.height(); j++) {
            uint* d = reinterpret_cast<uint*>(m_pBits + (r.top() + j) * m_nBpl) + r.left();
            const uchar* a = pAlpha + size_t(sy + j) * size_t(w) + sx;
            for (int i = 0; i < r.width(); i++)
                add(d + i, vTable[a[i]]);
        }
    }
    blendScattered(vDst, vSrc, n);
}
