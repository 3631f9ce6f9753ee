#pragma once
// CGlyphStamp: draws the music glyphs of squeezed notes (the whole take in
// view) with exactly the pixels that
// QPainter::drawGlyphRun gives them, at a fraction of its cost. Drawn in a
// translucent colour, every row of a glyph is blended span by span; the
// glyph's coverage is the same for every note with the same glyph, squeeze
// (to the 16.16 fixed point in which the glyph rasteriser takes it) and
// fraction of a pixel, so it is taken once from QPainter itself (the
// glyph drawn in opaque white onto transparent pixels leaves its coverage in
// the alpha channel) and kept. A note then becomes one small picture of the
// premultiplied colour times that coverage, which blends onto the view as
// the glyph's spans would.
// The font must not ask for subpixel antialiasing (QFont::NoSubpixelAntialias),
// so that glyphs on a widget and in a picture get the same grey coverage. A
// painter that rotates, a device of another pixel format or a pen that is
// not a plain colour makes draw() decline. GUI thread only.

#include "ActionWidgetDirectBlend.h"

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRawFont>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CGlyphStamp
{
public:
    CGlyphStamp();
    ~CGlyphStamp();
    CGlyphStamp(const CGlyphStamp&) = delete;
    CGlyphStamp& operator=(const CGlyphStamp&) = delete;

    // As p->drawGlyphRun(pt, run) for every run, with p's pen colour,
    // opacity, world transform and clip; false (nothing drawn) when it
    // cannot, and the caller draws the runs itself. With pBlend (made on p
    // before the transform, clip and composition that p has now, which
    // moved p by no more than whole pixels and scaled it) the pictures are
    // written through it, without a change of p's state.
    bool draw(QPainter* p, const QPointF& pt, const QList<QGlyphRun>& runs, CDirectBlend* pBlend = nullptr);
    // Forgets the coverages (the font changed).
    void clear();

    // Off: draw() always declines (tests compare both ways).
    static void setEnabled(bool bOn);
    // The glyphs drawn as pictures so far (tests and benchmarks read it).
    static long stampedGlyphs();

private:
    struct CKey
    {
        int nFont; // in m_vFonts
        quint32 nGlyph;
        int nFracX;                // the glyph origin's x fraction in 64ths
        double dPixelSize;         // the font's
        double m11, m12, m21, m22; // the painter's transform without its translation
        bool operator==(const CKey& o) const
        {
            return nFont == o.nFont && nGlyph == o.nGlyph && nFracX == o.nFracX && dPixelSize == o.dPixelSize &&
                   m11 == o.m11 && m12 == o.m12 && m21 == o.m21 && m22 == o.m22;
        }
    };
    struct CKeyHash
    {
        size_t operator()(const CKey& k) const;
    };
    struct CCoverage
    {
        bool bUsable = false;                         // false: too large, QPainter draws it
        int dx = 0, dy = 0, w = 0, h = 0;             // from the origin's whole pixel; w = 0: nothing to draw
        std::vector<uchar> vAlpha;                    // w x h
        std::vector<CDirectBlend::CCovered> vCovered; // the pixels of vAlpha that are not clear
    };

    // The kept coverage of key, made now if need be; valid until the next
    // clear, which only clear() and the start of draw() do.
    const CCoverage& coverage(const QRawFont& font, const CKey& key);
    // The font's number in m_vFonts, added if need be.
    int fontId(const QRawFont& font);

    // m_table: the pen colour times each coverage, kept while the colour
    // stays.
    void prepareTable(QRgb col);

    // A glyph number names a glyph only within its font: squeezed lyrics
    // fall back to other fonts of the same pixel size. Fonts are told apart
    // by their font engines (QRawFont's ==), each held here, so that no
    // other font takes its engine's place while its coverages are kept.
    std::vector<QRawFont> m_vFonts;
    // Its elements stay in place as it grows: a draw holds the coverages of
    // all its runs until it blends them.
    std::unordered_map<CKey, CCoverage, CKeyHash> m_cache;
    bool m_bTable = false;
    QRgb m_tableCol = 0;
    QRgb m_table[256];
    QImage m_scratch;
    std::vector<QRgb> m_vStamp;
};
