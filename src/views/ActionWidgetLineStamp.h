#pragma once
// CLineStamp: fills tall, narrow, antialiased rectangles (the bar lines of
// the practice view) with exactly the pixels that QPainter::fillRect gives
// them, at a fraction of its cost. The rasteriser blends every row of such a
// rectangle as up to three spans, one call each; but its rows are all alike
// except the first and the last. So the first two rows and the last two are
// rendered by QPainter itself into a small transparent picture, at the same
// fractions of a pixel, the middle row is repeated in between, and the
// picture is drawn once. Rendered onto transparent pixels, the fill leaves
// exactly the premultiplied colour that it would blend onto the view, and
// drawing that picture blends it in the same way; its rows are written
// straight into the pixels where CDirectBlend can.
// A rectangle of few rows, a painter that is transformed or scaled, or rows
// that do not repeat as expected are filled by fillRect itself. GUI thread
// only.

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

class CLineStamp
{
public:
    // Starts a run of fills on p (its transform, device and composition
    // mode must stay as they are until the stamp is destroyed).
    explicit CLineStamp(QPainter* p);
    ~CLineStamp();
    CLineStamp(const CLineStamp&) = delete;
    CLineStamp& operator=(const CLineStamp&) = delete;

    // As p->fillRect(r, col), with p's current clip and opacity; true when
    // drawn as a picture, false when handed to fillRect.
    bool fill(const QRectF& r, const QColor& col);

    // Whether p paints on a device where a drawn picture of premultiplied
    // pixels blends exactly as the painter's own fills and glyphs do.
    static bool blendsLikePictures(QPainter* p);

    // Off: every fill goes to fillRect (tests compare both ways).
    static void setEnabled(bool bOn);
    static bool isEnabled();
    // The fills drawn as pictures so far (tests and benchmarks read it).
    static long stampedFills();

private:
    // The scratch after filling r moved by (-nLeft, -nTop) onto transparent
    // pixels.
    void renderEdges(const QRectF& r, const QColor& col, int nLeft, int nW, int nTop);

    QPainter* m_pPainter; // not owned
    bool m_bUsable = false;
    QImage m_scratch; // 4 rows: the edge rows rendered by QPainter
    std::unique_ptr<QPainter> m_pScratchPainter;
    std::vector<QRgb> m_vStamp;   // the picture's top, inner and bottom row
    std::vector<QRgb> m_vPicture; // the whole picture, where it goes to the painter
};
