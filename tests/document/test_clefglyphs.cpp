// The clef signs of the music font that the build makes: each is drawn with
// its baseline at its clef's staff position, so the point of the sign that
// marks its line must lie on the baseline. Measured from the glyphs' outlines.
#include "MusicClef.h"

#include <QPainterPath>
#include <QRawFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Pixel size of the em: four staff spaces of 250 pixels.
const double EM = 1000;
const double SPACE = EM / 4;

enum class Ref {
    RightmostPoint, // the G clef: its bowl's right side is level with its curl's centre, on the G line
    MiddleOfHeight, // the C clef: symmetric about its line
    BetweenTheDots, // the F clef: its two dots lie in the spaces either side of the F line
};

std::vector<QRectF> contourBoxes(const QPainterPath& path)
{
    std::vector<QRectF> boxes;
    for (const QPolygonF& poly : path.toSubpathPolygons())
        boxes.push_back(poly.boundingRect());
    return boxes;
}

// The y of the sign's reference point below the baseline (pixels, down
// positive), and the F clef's dot centres.
double referenceY(const QPainterPath& path, Ref ref, std::vector<double>& vDotY)
{
    switch (ref) {
    case Ref::RightmostPoint: {
        QPointF best(-1e9, 0);
        for (const QPolygonF& poly : path.toSubpathPolygons())
            for (const QPointF& pt : poly)
                if (pt.x() > best.x())
                    best = pt;
        return best.y();
    }
    case Ref::MiddleOfHeight:
        return path.boundingRect().center().y();
    case Ref::BetweenTheDots: {
        std::vector<QRectF> boxes = contourBoxes(path);
        std::sort(boxes.begin(), boxes.end(),
                  [](const QRectF& a, const QRectF& b) { return a.width() * a.height() < b.width() * b.height(); });
        if (boxes.size() < 3)
            return 1e9;
        for (int i = 0; i < 2; i++) {
            EXPECT_LT(boxes[i].width(), 0.6 * SPACE) << "a dot is a small contour";
            vDotY.push_back(boxes[i].center().y());
        }
        std::sort(vDotY.begin(), vDotY.end());
        return (vDotY[0] + vDotY[1]) / 2;
    }
    }
    return 1e9;
}

} // namespace

TEST(ClefGlyphs, EachSignMarksItsLineAtItsStaffPosition)
{
    const QRawFont font(QStringLiteral(SORVANTA_MODULE_DIR "/font/miradon3.ttf"), EM);
    ASSERT_TRUE(font.isValid()) << "the built music font is missing";
    struct Case
    {
        int nType;
        const char* szName;
        int nLinePos; // the staff position of the clef's line
        Ref ref;
    };
    const Case cases[] = {
        {CMusicClef::TREBLE, "treble: G on the second line", -2, Ref::RightmostPoint},
        {CMusicClef::ALTO, "alto: C on the middle line", 0, Ref::MiddleOfHeight},
        {CMusicClef::TENOR, "tenor: C on the fourth line", 2, Ref::MiddleOfHeight},
        {CMusicClef::BASS, "bass: F on the fourth line", 2, Ref::BetweenTheDots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        QChar clefGlyph, octGlyph;
        int nClefPos = 0, nOctPos = 0;
        CMusicClef(c.nType, 0).getDrawInfo(clefGlyph, nClefPos, octGlyph, nOctPos);
        const QVector<quint32> glyphs = font.glyphIndexesForString(QString(clefGlyph));
        ASSERT_EQ(glyphs.size(), 1);
        const QPainterPath path = font.pathForGlyph(glyphs[0]);
        ASSERT_FALSE(path.isEmpty());

        std::vector<double> vDotY;
        const double dRefY = referenceY(path, c.ref, vDotY);
        // A staff position is half a space; y grows downwards.
        const double dRefPos = nClefPos - dRefY / (SPACE / 2);
        EXPECT_NEAR(dRefPos, c.nLinePos, 0.1)
            << "the reference point lies " << (c.nLinePos - dRefPos) / 2 << " spaces below the line";
        if (c.ref == Ref::BetweenTheDots && vDotY.size() == 2) {
            // The upper dot in the space above the line, the lower in the one below.
            EXPECT_NEAR(nClefPos - vDotY[0] / (SPACE / 2), c.nLinePos + 1, 0.25);
            EXPECT_NEAR(nClefPos - vDotY[1] / (SPACE / 2), c.nLinePos - 1, 0.25);
        }
    }
}
