#pragma once
// CDirectBlend: whole-pixel fills and premultiplied pictures written straight
// into the pixels a raster painter paints on, with exactly the pixels that
// QPainter::fillRect and QPainter::drawImage give them. Each such call costs
// the painter about a thousand instructions of set-up, clip and span handling
// before the first pixel; the practice view fills thousands of small frames
// and boxes per repaint with the whole take in view. The blend is the raster
// engine's own source-over of premultiplied 8-bit pixels:
// s + s_alpha-complement x d, with its rounding.
// Usable only on a plain raster image (premultiplied ARGB or RGB32, device
// pixel ratio 1) whose painter moves by whole pixels, composes source-over
// and clips to one rectangle at most (its own and the system's); otherwise
// every call goes to the painter. The painter's transform, clip and
// composition must stay as they are while the object lives. GUI thread only.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QRgb>

class CDirectBlend
{
public:
    explicit CDirectBlend(QPainter* p);
    CDirectBlend(const CDirectBlend&) = delete;
    CDirectBlend& operator=(const CDirectBlend&) = delete;

    bool isUsable() const { return m_bUsable; }
    // Painter to device, in whole pixels.
    QPoint deviceOffset() const { return QPoint(m_dx, m_dy); }
    // As p->fillRect(r, col), r in the painter's coordinates.
    void fillRect(const QRect& r, const QColor& col);
    // As p->drawImage(QPoint(x, y), image) of w x h premultiplied pixels,
    // nStride pixels apart from row to row.
    void drawPixels(int x, int y, const QRgb* pSrc, int w, int h, int nStride);
    // As drawPixels of h rows, each the same w pixels pRow.
    void drawRows(int x, int y, const QRgb* pRow, int w, int h);

    // A pixel of a coverage picture that is not clear: its row, column and
    // coverage.
    struct CCovered
    {
        quint16 nRow, nCol;
        uchar nAlpha;
    };
    // w x h coverages (0..255) of one colour, each standing for the pixel
    // vTable[coverage] (premultiplied) drawn as drawPixels draws it; only
    // where isUsable(). pCovered lists the nCovered pixels of pAlpha that
    // are not clear (or is null): then only they are visited.
    void drawCoverage(int x, int y, const uchar* pAlpha, int w, int h, const QRgb* vTable,
                      const CCovered* pCovered = nullptr, int nCovered = 0);

    // The premultiplied pixel that the raster engine fills with for a colour
    // under an opacity.
    static QRgb fillPixel(const QColor& col, double dOpacity);
    // Off: every call goes to the painter (tests compare both ways).
    static void setEnabled(bool bOn);

private:
    // r moved onto the device and clipped; false when nothing is left.
    bool toDevice(QRect& r) const;

    QPainter* m_pPainter; // not owned
    bool m_bUsable = false;
    uchar* m_pBits = nullptr; // the device's first pixel
    qsizetype m_nBpl = 0;     // bytes per line
    int m_dx = 0, m_dy = 0;   // painter -> device
    QRect m_clip;             // device pixels that may be painted
    double m_dOpacity = 1.0;  // the painter's, at construction
    bool m_bLastFill = false; // m_nLastFill is fillPixel(m_lastFillCol, m_dOpacity)
    QColor m_lastFillCol;
    QRgb m_nLastFill = 0;
};
