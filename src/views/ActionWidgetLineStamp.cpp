// CLineStamp: tall antialiased rectangles as one picture each, with the
// pixels of QPainter::fillRect.

#include "ActionWidgetLineStamp.h"

#include "ActionWidgetDirectBlend.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <cmath>
#include <cstring>

namespace {

const int SCRATCH_ROWS = 4; // the edge row and three rows beside it
const int MIN_ROWS = 8;     // fewer rows: fillRect itself is as quick
const int MAX_W = 64;       // wider: not a line

bool s_bEnabled = true;
long s_nStamped = 0;

// The device formats on which a filled span and a drawn picture blend alike.
bool isPlainRasterDevice(const QPainter* p)
{
    const QPaintEngine* pEngine = p->paintEngine();
    if (!pEngine || pEngine->type() != QPaintEngine::Raster)
        return false;
    // The pixels painted on: a widget's painter paints into its window's
    // backing store, or into the picture that QWidget::render was given.
    const QPaintDevice* pDevice = pEngine->paintDevice();
    if (!pDevice || pDevice->devicePixelRatioF() != 1.0 || !p->device() || p->device()->devicePixelRatioF() != 1.0)
        return false;
    if (pDevice->devType() != QInternal::Image)
        return false;
    const QImage::Format f = static_cast<const QImage*>(pDevice)->format();
    return f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_RGB32;
}

bool isIntegerTranslation(const QTransform& t)
{
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

} // namespace

bool CLineStamp::blendsLikePictures(QPainter* p)
{
    return isPlainRasterDevice(p);
}

void CLineStamp::setEnabled(bool bOn)
{
    s_bEnabled = bOn;
}

bool CLineStamp::isEnabled()
{
    return s_bEnabled;
}

long CLineStamp::stampedFills()
{
    return s_nStamped;
}

CLineStamp::CLineStamp(QPainter* p)
    : m_pPainter(p)
{
    m_bUsable = s_bEnabled && p->isActive() && p->worldTransform().isIdentity() &&
                isIntegerTranslation(p->deviceTransform()) &&
                p->compositionMode() == QPainter::CompositionMode_SourceOver && isPlainRasterDevice(p);
    if (!m_bUsable)
        return;
    m_scratch = QImage(MAX_W + 3, SCRATCH_ROWS, QImage::Format_ARGB32_Premultiplied);
    m_scratch.fill(Qt::transparent);
    m_pScratchPainter.reset(new QPainter(&m_scratch));
    m_pScratchPainter->setRenderHint(QPainter::Antialiasing, true);
    m_pScratchPainter->setOpacity(p->opacity());
}

CLineStamp::~CLineStamp()
{
    if (m_pScratchPainter)
        m_pScratchPainter->end();
}

void CLineStamp::renderEdges(const QRectF& r, const QColor& col, int nLeft, int nW, int nTop)
{
    QPainter& sp = *m_pScratchPainter;
    if (sp.opacity() != m_pPainter->opacity())
        sp.setOpacity(m_pPainter->opacity());
    sp.setCompositionMode(QPainter::CompositionMode_Source);
    sp.fillRect(QRect(0, 0, nW, SCRATCH_ROWS), Qt::transparent);
    sp.setCompositionMode(QPainter::CompositionMode_SourceOver);
    sp.fillRect(r.translated(-nLeft, -nTop), col);
}

bool CLineStamp::fill(const QRectF& rIn, const QColor& col)
{
    QPainter* p = m_pPainter;
    const QRectF r = rIn.normalized();
    if (!m_bUsable || !s_bEnabled || r.isEmpty() || !std::isfinite(r.left()) || !std::isfinite(r.right()) ||
        !std::isfinite(r.top()) || !std::isfinite(r.bottom()) || r.width() > MAX_W) {
        p->fillRect(rIn, col);
        return false;
    }
    // A column of margin on each side; the rows of the top and bottom edge.
    const int nLeft = int(std::floor(r.left())) - 1;
    const int nW = int(std::floor(r.right())) + 2 - nLeft;
    const int nTop = int(std::floor(r.top()));
    const int nBottom = int(std::floor(r.bottom()));
    const int nRows = nBottom - nTop + 1;
    if (nRows < MIN_ROWS || nW > m_scratch.width() || std::abs(nLeft) > 1000000 || std::abs(nTop) > 1000000) {
        p->fillRect(rIn, col);
        return false;
    }
    // The top edge row, the row inside and the bottom edge row (nW pixels
    // each); every row between the edges is the row inside.
    m_vStamp.resize(size_t(3 * (MAX_W + 3)));
    const size_t nRowBytes = size_t(nW) * sizeof(QRgb);
    auto scratchRow = [this](int y) { return reinterpret_cast<const QRgb*>(m_scratch.constScanLine(y)); };
    QRgb* pTop = m_vStamp.data();
    QRgb* pInside = pTop + nW;
    QRgb* pBottom = pInside + nW;

    // The top edge in the scratch's row 0, its rows 1 .. 3 inside.
    renderEdges(r, col, nLeft, nW, nTop);
    std::memcpy(pTop, scratchRow(0), nRowBytes);
    std::memcpy(pInside, scratchRow(1), nRowBytes);
    bool bSame = std::memcmp(scratchRow(1), scratchRow(2), nRowBytes) == 0 &&
                 std::memcmp(scratchRow(1), scratchRow(3), nRowBytes) == 0;
    // The bottom edge in the scratch's row 3, its rows 0 .. 2 inside.
    if (bSame) {
        renderEdges(r, col, nLeft, nW, nBottom - (SCRATCH_ROWS - 1));
        bSame = std::memcmp(pInside, scratchRow(0), nRowBytes) == 0 &&
                std::memcmp(pInside, scratchRow(1), nRowBytes) == 0 &&
                std::memcmp(pInside, scratchRow(2), nRowBytes) == 0;
        std::memcpy(pBottom, scratchRow(SCRATCH_ROWS - 1), nRowBytes);
    }
    if (!bSame) { // rows that differ inside: not a plain line
        p->fillRect(rIn, col);
        return false;
    }
    // The picture holds the painter's opacity already.
    const qreal dOpacity = p->opacity();
    p->setOpacity(1.0);
    CDirectBlend blend(p);
    if (blend.isUsable()) {
        blend.drawPixels(nLeft, nTop, pTop, nW, 1, nW);
        blend.drawRows(nLeft, nTop + 1, pInside, nW, nRows - 2);
        blend.drawPixels(nLeft, nBottom, pBottom, nW, 1, nW);
    } else {
        m_vPicture.resize(size_t(nW) * size_t(nRows));
        QRgb* pPic = m_vPicture.data();
        std::memcpy(pPic, pTop, nRowBytes);
        for (int y = 1; y < nRows - 1; y++)
            std::memcpy(pPic + size_t(y) * size_t(nW), pInside, nRowBytes);
        std::memcpy(pPic + size_t(nRows - 1) * size_t(nW), pBottom, nRowBytes);
        const QImage img(reinterpret_cast<const uchar*>(pPic), nW, nRows, int(nRowBytes),
                         QImage::Format_ARGB32_Premultiplied);
        p->drawImage(QPoint(nLeft, nTop), img);
    }
    p->setOpacity(dOpacity);
    ++s_nStamped;
    return true;
}
