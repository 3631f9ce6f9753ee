// CGlyphStamp: squeezed music glyphs as small pictures, with the pixels of
// QPainter::drawGlyphRun.

#include "ActionWidgetGlyphStamp.h"

#include "ActionWidgetDirectBlend.h"
#include "ActionWidgetLineStamp.h"

#include <QRawFont>
#include <QRgba64>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const int MARGIN = 3;           // pixels around a glyph's bounding box in the scratch
const int MAX_ENTRIES = 4096;   // coverages kept
const size_t MAX_FONTS = 64;    // fonts kept with them
const int MAX_SIDE = 512;       // a larger glyph is drawn by QPainter
const double MAX_COORD = 1.0e6; // device coordinates beyond: QPainter

bool s_bEnabled = true;
long s_nStamped = 0;

// x * a / 255 per channel, rounded as the raster engine's blends round it.
inline QRgb byteMul(QRgb x, uint a)
{
    auto ch = [a](uint c) {
        const uint t = c * a;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    return qRgba(int(ch(uint(qRed(x)))), int(ch(uint(qGreen(x)))), int(ch(uint(qBlue(x)))), int(ch(uint(qAlpha(x)))));
}

// The premultiplied colour that the raster engine blends for a pen colour
// under an opacity.
QRgb penPixel(const QColor& col, double dOpacity)
{
    const QRgba64 c = col.rgba64();
    const uint nOpacity = uint(int(dOpacity * 256));
    const QRgba64 a = QRgba64::fromRgba64(c.red(), c.green(), c.blue(), quint16((uint(c.alpha()) * nOpacity) >> 8));
    return a.premultiplied().toArgb32();
}

int maxCachedGlyphSize()
{
    static const int s_n = [] {
        const int n = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return n > 0 ? n : 64;
    }();
    return s_n;
}

// The glyph rasteriser takes the painter's scale as a 16.16 fixed-point
// number, cut toward zero: every squeeze within one step of it gives the
// glyph the same coverage (only its position follows the exact squeeze).
// So coverages are kept for that step, exactly representable here, and a
// run of notes squeezed by slightly different factors shares them.
inline double rasterScale(double v)
{
    return double(static_cast<long>(v * 65536)) / 65536;
}

inline int floorDiv64(int v)
{
    return v >= 0 ? v / 64 : -((-v + 63) / 64);
}

} // namespace

size_t CGlyphStamp::CKeyHash::operator()(const CKey& k) const
{
    return qHash(k.nGlyph) ^ qHash(k.nFracX * 7919 + int(k.dPixelSize * 16) + k.nFont * 104729) ^ qHash(k.m11) ^
           qHash(k.m22);
}

CGlyphStamp::CGlyphStamp() = default;
CGlyphStamp::~CGlyphStamp() = default;

void CGlyphStamp::setEnabled(bool bOn)
{
    s_bEnabled = bOn;
}

long CGlyphStamp::stampedGlyphs()
{
    return s_nStamped;
}

void CGlyphStamp::clear()
{
    m_cache.clear();
    m_vFonts.clear();
}

int CGlyphStamp::fontId(const QRawFont& font)
{
    // A view draws in two or three fonts: a look along them is enough.
    for (size_t i = 0; i < m_vFonts.size(); ++i)
        if (m_vFonts[i] == font)
            return int(i);
    m_vFonts.push_back(font);
    return int(m_vFonts.size()) - 1;
}

// The glyph drawn by QPainter in opaque white onto transparent pixels, its
// origin at the key's fraction of a pixel: what remains is its coverage.
const CGlyphStamp::CCoverage& CGlyphStamp::coverage(const QRawFont& font, const CKey& key)
{
    const auto it = m_cache.find(key);
    if (it != m_cache.end())
        return it->second;
    // Never cleared here: draw() holds the coverages of a whole run until
    // it blends them.
    CCoverage& c = m_cache[key];
    const QTransform m(key.m11, key.m12, key.m21, key.m22, 0, 0);
    const QRectF box = m.mapRect(font.boundingRect(key.nGlyph));
    if (box.width() > MAX_SIDE || box.height() > MAX_SIDE || !std::isfinite(box.left()) || !std::isfinite(box.top()))
        return c;
    c.bUsable = true;
    const int x0 = MARGIN + 1 - int(std::floor(box.left())), y0 = MARGIN + 1 - int(std::floor(box.top()));
    const int nW = int(std::ceil(box.width())) + 2 * MARGIN + 3, nH = int(std::ceil(box.height())) + 2 * MARGIN + 3;
    m_scratch = QImage(nW, nH, QImage::Format_ARGB32_Premultiplied);
    m_scratch.fill(Qt::transparent);
    {
        QPainter sp(&m_scratch);
        sp.setPen(QColor(255, 255, 255));
        sp.setWorldTransform(QTransform(key.m11, key.m12, key.m21, key.m22, x0 + key.nFracX / 64.0, y0));
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes({key.nGlyph});
        run.setPositions({QPointF(0, 0)});
        sp.drawGlyphRun(QPointF(0, 0), run);
    }
    int l = nW, t = nH, r = -1, b = -1;
    for (int y = 0; y < nH; y++) {
        const QRgb* pRow = reinterpret_cast<const QRgb*>(m_scratch.constScanLine(y));
        for (int x = 0; x < nW; x++) {
            if (qAlpha(pRow[x]) == 0)
                continue;
            l = std::min(l, x);
            r = std::max(r, x);
            t = std::min(t, y);
            b = std::max(b, y);
        }
    }
    if (r < 0)
        return c; // nothing to draw
    c.dx = l - x0;
    c.dy = t - y0;
    c.w = r - l + 1;
    c.h = b - t + 1;
    c.vAlpha.resize(size_t(c.w) * size_t(c.h));
    for (int y = 0; y < c.h; y++) {
        const QRgb* pRow = reinterpret_cast<const QRgb*>(m_scratch.constScanLine(t + y)) + l;
        for (int x = 0; x < c.w; x++) {
            const uchar a = uchar(qAlpha(pRow[x]));
            c.vAlpha[size_t(y) * size_t(c.w) + size_t(x)] = a;
            if (a != 0) {
                c.vCovered.push_back({quint16(y), quint16(x), a});
            }
        }
    }
    return c;
}

bool CGlyphStamp::draw(QPainter* p, const QPointF& pt, const QList<QGlyphRun>& runs, CDirectBlend* pBlend)
{
    if (!s_bEnabled || !p->isActive() || p->compositionMode() != QPainter::CompositionMode_SourceOver ||
        !CLineStamp::blendsLikePictures(p))
        return false;
    const QTransform W = p->worldTransform(), D = p->deviceTransform();
    // Scaled and moved only, as the squeezed glyphs are.
    if (W.type() > QTransform::TxScale || D.type() > QTransform::TxScale || D.m11() != W.m11() || D.m22() != W.m22())
        return false;
    // The device's offset from the painter's coordinates (a widget inside
    // its window): whole pixels only.
    const double rx = D.dx() - W.dx(), ry = D.dy() - W.dy();
    if (std::abs(rx - std::round(rx)) > 1e-9 || std::abs(ry - std::round(ry)) > 1e-9)
        return false;
    const QPen& pen = p->pen();
    if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern)
        return false;
    const QRgb col = penPixel(pen.color(), p->opacity());
    // The bound is kept between draws, before any coverage is placed: one
    // draw may add more than it allows, but never frees what it placed.
    if (m_cache.size() >= MAX_ENTRIES || m_vFonts.size() >= MAX_FONTS)
        clear();

    struct CPlaced
    {
        const CCoverage* pCov;
        int x, y;
    };
    QVarLengthArray<CPlaced, 4> vPlaced;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QVector<quint32> vGlyphs = run.glyphIndexes();
        const QVector<QPointF> vPos = run.positions();
        if (!font.isValid() || vGlyphs.size() != vPos.size() || run.overline() || run.underline() || run.strikeOut())
            return false;
        const int nFont = fontId(font);
        // QPainter draws glyphs from its glyph cache only below a size (the
        // font's pixel size scaled by the transform, QT_MAX_CACHED_GLYPH_SIZE,
        // 64 by default); larger ones it fills as outlines at any fraction
        // of a pixel. Only cached glyphs, well below that size, are stamped.
        const double dSize = font.pixelSize() * std::sqrt(std::abs(W.m11() * W.m22() - W.m12() * W.m21()));
        if (!(dSize < 0.7 * maxCachedGlyphSize()))
            return false;
        for (int i = 0; i < vGlyphs.size(); i++) {
            const QPointF d = D.map(pt + vPos[i]);
            if (!(std::abs(d.x()) < MAX_COORD && std::abs(d.y()) < MAX_COORD))
                return false;
            // Where QPainter puts a glyph: its origin in 64ths of a pixel,
            // the x fraction choosing the coverage, the row rounded.
            const int x64 = int(d.x() * 64), y64 = int(d.y() * 64);
            const CKey key{nFont,
                           vGlyphs[i],
                           x64 & 63,
                           font.pixelSize(),
                           rasterScale(W.m11()),
                           rasterScale(W.m12()),
                           rasterScale(W.m21()),
                           rasterScale(W.m22())};
            const CCoverage& cov = coverage(font, key);
            if (!cov.bUsable)
                return false;
            vPlaced.append({&cov, floorDiv64(x64) + cov.dx - int(std::round(rx)),
                            floorDiv64(y64 + 32) + cov.dy - int(std::round(ry))});
        }
    }

    if (pBlend && pBlend->isUsable() && pBlend->deviceOffset() == QPoint(int(std::round(rx)), int(std::round(ry)))) {
        for (const CPlaced& g : vPlaced) {
            const CCoverage& cov = *g.pCov;
            if (cov.w == 0)
                continue;
            prepareTable(col);
            pBlend->drawCoverage(g.x, g.y, cov.vAlpha.data(), cov.w, cov.h, m_table, cov.vCovered.data(),
                                 int(cov.vCovered.size()));
            ++s_nStamped;
        }
        return true;
    }
    const double dOpacity = p->opacity();
    p->setWorldTransform(QTransform());
    p->setOpacity(1.0);
    for (const CPlaced& g : vPlaced) {
        const CCoverage& cov = *g.pCov;
        if (cov.w == 0)
            continue;
        prepareTable(col);
        m_vStamp.resize(cov.vAlpha.size());
        for (size_t i = 0; i < cov.vAlpha.size(); i++)
            m_vStamp[i] = m_table[cov.vAlpha[i]];
        const QImage img(reinterpret_cast<const uchar*>(m_vStamp.data()), cov.w, cov.h, cov.w * int(sizeof(QRgb)),
                         QImage::Format_ARGB32_Premultiplied);
        p->drawImage(QPoint(g.x, g.y), img);
        ++s_nStamped;
    }
    p->setOpacity(dOpacity);
    p->setWorldTransform(W);
    return true;
}

void CGlyphStamp::prepareTable(QRgb col)
{
    if (m_bTable && col == m_tableCol)
        return;
    m_tableCol = col;
    m_bTable = true;
    int a = 0;
#ifdef __SSE2__
    // byteMul on four coverages at a time: the same products, sums and
    // shifts per channel in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), four = _mm_set1_epi16(4);
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(col)), zero);
    __m128i a01 = _mm_set_epi16(1, 1, 1, 1, 0, 0, 0, 0), a23 = _mm_set_epi16(3, 3, 3, 3, 2, 2, 2, 2);
    for (; a < 256; a += 4) {
        __m128i t0 = _mm_mullo_epi16(c, a01), t1 = _mm_mullo_epi16(c, a23);
        t0 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t0, _mm_srli_epi16(t0, 8)), half), 8);
        t1 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t1, _mm_srli_epi16(t1, 8)), half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_table + a), _mm_packus_epi16(t0, t1));
        a01 = _mm_add_epi16(a01, four);
        a23 = _mm_add_epi16(a23, four);
    }
#endif
    for (; a < 256; a++)
        m_table[a] = byteMul(col, uint(a));
}
