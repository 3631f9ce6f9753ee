// CDirectBlend: whole-pixel fills and premultiplied pictures written into the
// raster painter's pixels, as its own source-over blend writes them.

#include "ActionWidgetDirectBlend.h"

#include "ActionWidgetLineStamp.h"

#include <QImage>
#include <QPaintEngine>
#include <QRegion>
#include <QRgba64>

#include <cmath>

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

// Source-over of one premultiplied pixel.
inline void blendPixel(uint& d, uint s)
{
    if (s >= 0xff000000u)
        d = s;
    else if (s != 0)
        d = s + byteMul(d, 255 - (s >> 24));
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
    r = r.normalized().translated(m_dx, m_dy) & m_clip;
    return !r.isEmpty();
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
    const uint s = fillPixel(col, m_dOpacity);
    if (s == 0)
        return;
    for (int y = r.top(); y <= r.bottom(); y++) {
        uint* d = reinterpret_cast<uint*>(m_pBits + y * m_nBpl) + r.left();
        const int n = r.width();
        if (s >= 0xff000000u) {
            for (int i = 0; i < n; i++)
                d[i] = s;
        } else {
            const uint a = 255 - (s >> 24);
            for (int i = 0; i < n; i++)
                d[i] = s + byteMul(d[i], a);
        }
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
        const QRgb* s = pSrc + size_t(sy + j) * size_t(nStride) + sx;
        for (int i = 0; i < r.width(); i++)
            blendPixel(d[i], s[i]);
    }
}

void CDirectBlend::drawCoverage(int x, int y, const uchar* pAlpha, int w, int h, const QRgb* vTable)
{
    QRect r(x, y, w, h);
    if (!m_bUsable || w <= 0 || h <= 0 || !toDevice(r))
        return;
    const int sx = r.left() - (x + m_dx), sy = r.top() - (y + m_dy);
    for (int j = 0; j < r.height(); j++) {
        uint* d = reinterpret_cast<uint*>(m_pBits + (r.top() + j) * m_nBpl) + r.left();
        const uchar* a = pAlpha + size_t(sy + j) * size_t(w) + sx;
        for (int i = 0; i < r.width(); i++) {
            if (a[i] != 0)
                blendPixel(d[i], vTable[a[i]]);
        }
    }
}
