// Colours, painter guards, font fitting, rounded paths and rating stars.
#include "ErrDeath.h"
#include "Graphics.h"
#include "StarDrawer.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Checks the drawing helpers by their visible results: mixed colours, font sizes, base lines, path
// geometry, the painter's state and the pixels of rating stars. Painters draw into small in-memory
// images, so no window is needed. The painter guards save a state when they start and put it back
// when their scope ends, which the tests follow through nested blocks. The star drawer must be
// given a size before it draws, and the last test shows that drawing without one ends the process.
TEST(Graphics, SharedConstants)
{
    EXPECT_EQ(NO_PEN.style(), Qt::NoPen);
    EXPECT_EQ(NO_BRUSH.style(), Qt::NoBrush);
}

// The first argument is the share of the second colour, held to 0 to 1. The plain mix takes its
// alpha from the caller, whereas the ARGB mix works it out from both colours.
TEST(Graphics, ColourMixing)
{
    const QColor c1(200, 0, 100), c2(0, 100, 200);
    const QColor over = getMixRGBColor(1.5, c1, c2, 128);
    // rgb() leaves out the transparency, so the colour and the alpha are checked apart.
    EXPECT_EQ(over.rgb(), c2.rgb());
    EXPECT_EQ(over.alpha(), 128);
    EXPECT_EQ(getMixRGBColor(-1, c1, c2, 255).rgb(), c1.rgb());
    const QColor mid = getMixRGBColor(0.5, c1, c2, 10);
    EXPECT_EQ(mid.red(), 100);
    EXPECT_EQ(mid.green(), 50);
    EXPECT_EQ(mid.blue(), 150);

    const QColor a1(200, 0, 100, 200), clear(0, 100, 200, 0);
    // Each colour counts by share times alpha: 0.5 * 200 against 0.5 * 0, so only the first one's
    // colour remains, while the alpha is the plain mean of 200 and 0.
    const QColor half = getMixARGBColor(0.5, a1, clear);
    EXPECT_EQ(half.rgb(), a1.rgb()); // a transparent colour adds no colour
    EXPECT_EQ(half.alpha(), 100);
    // With both alphas zero the weights add up to zero and cannot be divided by; the colours are
    // then mixed by share alone, giving (200 + 0) / 2 = 100 for red.
    const QColor both = getMixARGBColor(0.5, QColor(200, 0, 100, 0), clear);
    EXPECT_EQ(both.red(), 100);
    EXPECT_EQ(both.blue(), 150);
    EXPECT_EQ(both.alpha(), 0);
}

// A font is sized in points or in pixels, and scaling has to keep to the unit that was set. Pixel
// sizes are whole numbers of at least 1.
TEST(Graphics, FontScaling)
{
    QFont pt("Noto Sans");
    pt.setPointSizeF(10);
    scaleFontSize(pt, 1.5);
    EXPECT_DOUBLE_EQ(pt.pointSizeF(), 15);
    QFont px("Noto Sans");
    px.setPixelSize(10);
    // 10 * 0.04 is 0.4, which is raised to 1; the next scaling starts from that 1 and gives 25.
    scaleFontSize(px, 0.04);
    EXPECT_EQ(px.pixelSize(), 1);
    scaleFontSize(px, 25);
    EXPECT_EQ(px.pixelSize(), 25);

    const QString sText = "Sopran 1";
    QFont f("Noto Sans");
    ASSERT_TRUE(scaleFontToFitWidth(f, sText, 60, 40, 4));
    const int nPx = f.pixelSize();
    EXPECT_LE(QFontMetrics(f).horizontalAdvance(sText), 60);
    f.setPixelSize(nPx + 1);
    EXPECT_GT(QFontMetrics(f).horizontalAdvance(sText), 60); // the largest that fits
    // When nothing fits, the result is false but the font is still changed, to the smallest size
    // allowed.
    EXPECT_FALSE(scaleFontToFitWidth(f, sText, 1, 40, 3));
    EXPECT_EQ(f.pixelSize(), 3);
    EXPECT_FALSE(scaleFontToFitWidth(f, sText, 1, 2, 7)); // maxPx below minPx: only minPx tried
    EXPECT_EQ(f.pixelSize(), 7);
    // A smallest size below 1 is raised to 1, as a font cannot have zero or negative pixels.
    EXPECT_FALSE(scaleFontToFitWidth(f, sText, 0, 5, -3));
    EXPECT_EQ(f.pixelSize(), 1);
}

// The size found is the one a walk down from the largest size finds, for the
// texts and fonts the widgets fit (C markers in a family that falls back,
// italic ones, voice names, a single size, an empty text), over every width
// from none fitting to all fitting.
TEST(Graphics, FontFittingMatchesWalkDown)
{
    // The plain reference search: it tries each size from the largest down. The font is taken by
    // value, so the caller's stays as it was.
    auto walkDown = [](QFont font, const QString& s, int nWidth, int nMaxPx, int nMinPx) {
        nMinPx = std::max(1, nMinPx);
        for (int nPx = std::max(nMaxPx, nMinPx); nPx >= nMinPx; --nPx) {
            font.setPixelSize(nPx);
            if (QFontMetrics(font).horizontalAdvance(s) <= nWidth)
                return nPx;
        }
        // The sign tells that nothing fitted and the amount tells the size to fall back to. This
        // needs a smallest size of at least 1, because zero has no sign.
        return -nMinPx;
    };
    struct Case
    {
        const char* szFamily;
        bool bItalic;
        QString sText;
        int nMaxPx, nMinPx;
    };
    const Case cases[] = {
        {"Arial", false, "C4", 30, 8},
        {"Arial", true, "C4", 26, 8},
        {"Arial", false, "C-1", 30, 8},
        {"Noto Sans", false, "Sopran 1", 40, 1},
        {"Noto Sans", true, "Alt (Frauenchor)", 15, 1},
        {"Noto Sans", false, "Wjq", 13, 13},
        {"Noto Sans", false, "", 20, 5},
    };
    for (const Case& c : cases) {
        QFont base(c.szFamily);
        base.setItalic(c.bItalic);
        QFont wide(base);
        wide.setPixelSize(c.nMaxPx + 2);
        // Measured two pixels above the largest size, so the last widths of the loop leave room to
        // spare and the upper limit decides.
        const int nWidest = QFontMetrics(wide).horizontalAdvance(c.sText);
        // Starts at -1 because even the empty text, with an advance of 0, must fail there; at
        // width 0 it fits at its largest size, 20.
        for (int nWidth = -1; nWidth <= nWidest; ++nWidth) {
            QFont f(base);
            // A starting size unlike the one in the reference font, so a result that depended on
            // it would show up.
            f.setPixelSize(11);
            const bool bFits = scaleFontToFitWidth(f, c.sText, nWidth, c.nMaxPx, c.nMinPx);
            const int nWant = walkDown(base, c.sText, nWidth, c.nMaxPx, c.nMinPx);
            EXPECT_EQ(bFits, nWant > 0) << c.szFamily << " '" << c.sText.toStdString() << "' width " << nWidth;
            EXPECT_EQ(f.pixelSize(), std::abs(nWant))
                << c.szFamily << " '" << c.sText.toStdString() << "' width " << nWidth;
            // Fitting may change the size only; the other attributes of the font have to stay.
            EXPECT_EQ(f.italic(), c.bItalic);
        }
    }
}

// The first argument is the y of the line to align to, the result the y to draw the text at. With
// ascent 16 and descent 4, a line at 100 gives 116 for top, 95 for bottom and 100 + 10 - 4 - 1 =
// 105 for centre.
TEST(Graphics, BaseLineForAlignment)
{
    QFont f("Noto Sans");
    f.setPixelSize(20);
    const QFontMetricsF fm(f);
    EXPECT_DOUBLE_EQ(getBaseLineYForAlignment(100, fm, Qt::AlignTop), 100 + fm.ascent());
    EXPECT_DOUBLE_EQ(getBaseLineYForAlignment(100, fm, Qt::AlignBottom), 100 - fm.descent() - 1);
    // Centring wins when a top flag is set as well.
    EXPECT_DOUBLE_EQ(getBaseLineYForAlignment(100, fm, Qt::AlignVCenter | Qt::AlignTop),
                     100 + fm.height() * 0.5 - fm.descent() - 1);
    // Without a vertical flag the y is taken as the base line itself.
    EXPECT_DOUBLE_EQ(getBaseLineYForAlignment(100, fm, Qt::AlignLeft), 100);
}

TEST(Graphics, RoundedPaths)
{
    // A single point has no direction to draw in, so the path stays empty.
    EXPECT_TRUE(calcRoundedPath({QPointF(1, 1)}, 3, true).isEmpty());

    const QPainterPath line = calcRoundedPath({QPointF(0, 0), QPointF(10, 0)}, 3, false);
    // One move and one line: an open path of two points has no corner, and the radius plays no
    // part.
    ASSERT_EQ(line.elementCount(), 2);
    EXPECT_EQ(QPointF(line.elementAt(1)), QPointF(10, 0));

    // A closed square of side 10 with a large radius becomes a circle of radius 5.
    const QPainterPath circle =
        calcRoundedPath({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)}, 20, true);
    // The radius of 20 is cut to half a side, 5, because two corners share each side. The arcs
    // then meet in the middle of the sides and still touch the full square.
    EXPECT_EQ(circle.boundingRect(), QRectF(0, 0, 10, 10));
    for (int i = 0; i < 64; ++i) {
        const double dA = i * 2 * M_PI / 64;
        const QPointF p = circle.pointAtPercent(i / 64.0);
        EXPECT_NEAR(std::hypot(p.x() - 5, p.y() - 5), 5, 0.02) << dA;
    }

    // An open L with a small radius: straight parts, one quarter circle of radius 2.
    const QPainterPath l = calcRoundedPath({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)}, 2, false);
    EXPECT_EQ(l.boundingRect(), QRectF(0, 0, 10, 10));
    // Each leg of 10 loses 2 to the corner, leaving 8, and a quarter circle of radius 2 is pi
    // long.
    EXPECT_NEAR(l.length(), 8 + 8 + M_PI, 0.05); // arcs are Bezier curves
    // Both legs are equally long, so the middle of the path is the middle of the arc, whose centre
    // is (8, 2).
    const QPointF mid = l.pointAtPercent(0.5);
    EXPECT_NEAR(std::hypot(mid.x() - 8, mid.y() - 2), 2, 0.01);
}

TEST(Graphics, GuardsRestoreThePainterState)
{
    QImage img(10, 10, QImage::Format_ARGB32);
    QPainter p(&img);
    // The pen, brush and opacity set here differ from the painter's defaults, so a guard that
    // merely reset the painter would fail the checks at the end.
    const QPen pen0(Qt::red, 3);
    p.setPen(pen0);
    p.setBrush(Qt::green);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setOpacity(0.5);
    {
        Pen pen(&p, Qt::blue, 2.5);
        EXPECT_EQ(p.pen().color(), QColor(Qt::blue));
        EXPECT_EQ(p.pen().widthF(), 2.5);
        EXPECT_EQ(p.pen().capStyle(), Qt::SquareCap);
        EXPECT_EQ(p.pen().joinStyle(), Qt::BevelJoin);
        {
            Pen inner(&p, NO_PEN); // nested guards of one state end in reverse order
            EXPECT_EQ(p.pen().style(), Qt::NoPen);
        }
        EXPECT_EQ(p.pen().color(), QColor(Qt::blue));
        Brush brush(&p, NO_BRUSH);
        AntiAlias aa(&p, true);
        AntiAliasPixm aap(&p, true);
        Opacity op(&p, 0.25);
        BackgrMode bm(&p, Qt::OpaqueMode);
        BackgrBrush bb(&p, QBrush(Qt::yellow));
        EXPECT_EQ(p.brush().style(), Qt::NoBrush);
        EXPECT_TRUE(p.testRenderHint(QPainter::Antialiasing));
        EXPECT_TRUE(p.testRenderHint(QPainter::SmoothPixmapTransform));
        // The guard's opacity replaces the 0.5 set before; multiplied it would be 0.125.
        EXPECT_EQ(p.opacity(), 0.25);
        EXPECT_EQ(p.backgroundMode(), Qt::OpaqueMode);
        EXPECT_EQ(p.background().color(), QColor(Qt::yellow));
    }
    EXPECT_EQ(p.pen(), pen0);
    EXPECT_EQ(p.brush().color(), QColor(Qt::green));
    EXPECT_FALSE(p.testRenderHint(QPainter::Antialiasing));
    EXPECT_FALSE(p.testRenderHint(QPainter::SmoothPixmapTransform));
    EXPECT_EQ(p.opacity(), 0.5);
    EXPECT_EQ(p.backgroundMode(), Qt::TransparentMode);
    EXPECT_NE(p.background().color(), QColor(Qt::yellow));
}

// done() restores early and makes the guard inactive, init() saves and starts anew, and set()
// changes the painter without touching what was saved.
TEST(Graphics, GuardProtocolOfDoneSetAndInit)
{
    QImage img(10, 10, QImage::Format_ARGB32);
    QPainter p(&img);
    QFont f0("Noto Sans");
    f0.setPixelSize(11);
    p.setFont(f0);
    QFont f1 = f0;
    f1.setPixelSize(22);
    {
        Font font(&p, f1);
        font.done();
        EXPECT_EQ(p.font().pixelSize(), 11);
        EXPECT_FALSE(font.isActive());
        font.set(f1); // after done: changes the painter, nothing restores it
    }
    EXPECT_EQ(p.font().pixelSize(), 22);
    {
        Font font(&p, f0);
        font.done();
        font.init(f0); // active again, saving the current 22
        font.set(f1);
        // Changes the font behind the guard's back, to 11. Otherwise the font would already be 22
        // and the restoring could not be seen.
        p.setFont(f0);
    }
    EXPECT_EQ(p.font().pixelSize(), 22);
    {
        Pen pen(&p, Qt::red, 1);
        pen.set(Qt::blue, 4); // set keeps the saved pen
        EXPECT_EQ(p.pen().widthF(), 4);
    }
    EXPECT_EQ(p.pen(), QPen()); // the default pen again
}

namespace {

// Which star each cell of a row shows, told by the colour at its centre.
QString starRow(int nCount, double dValue, int nSize = 16)
{
    // The row starts at x = 2 in an image 4 pixels wider than the stars, which leaves an empty
    // margin to check. A count of zero or less still gets an image one star wide.
    CStarDrawer stars;
    stars.init(nSize);
    QImage img(nSize * std::max(nCount, 1) + 4, nSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        stars.drawStars(&p, 2, 0, nCount, dValue);
    }
    QString s;
    for (int i = 0; i < nCount; ++i) {
        // Samples either side of the star's middle: for size 16 at 6 and 10 of 16. Gold on the
        // left alone means a half star.
        const QColor left = img.pixelColor(2 + i * nSize + nSize * 3 / 8, nSize / 2);
        const QColor right = img.pixelColor(2 + i * nSize + nSize * 5 / 8, nSize / 2);
        auto gold = [](const QColor& c) { return c.red() > 200 && c.blue() < 100; };
        s += gold(left) ? (gold(right) ? 'F' : 'H') : 'E';
    }
    // Nothing lies left of the row.
    for (int y = 0; y < nSize; ++y)
        EXPECT_EQ(img.pixelColor(0, y).alpha(), 0);
    return s;
}

} // namespace

TEST(StarDrawer, DrawsFullHalfAndEmptyStars)
{
    // Values go to the nearest half star: 2.3 doubled is 4.6, rounded 5, so two and a half; 2.2
    // gives 4.4, so two; 2.75 gives 5.5, so three. Values outside the row fill all stars or none.
    const std::tuple<int, double, const char*> cases[] = {{5, 2.3, "FFHEE"}, {5, 2.2, "FFEEE"}, {5, 0, "EEEEE"},
                                                          {5, 7, "FFFFF"},   {3, -1, "EEE"},    {3, 2.75, "FFF"},
                                                          {4, 0.5, "HEEE"}};
    for (const auto& c : cases)
        EXPECT_EQ(starRow(std::get<0>(c), std::get<1>(c)), QString(std::get<2>(c)))
            << std::get<0>(c) << " " << std::get<1>(c);
    EXPECT_EQ(starRow(-2, 1), QString());
}

// The size is 0 until init, which raises anything smaller to 1 and may be called again with
// another size.
TEST(StarDrawer, SizesAndPictures)
{
    CStarDrawer stars;
    EXPECT_EQ(stars.getSize(), 0);
    stars.init(0);
    EXPECT_EQ(stars.getSize(), 1);
    stars.init(24);
    EXPECT_EQ(stars.getSize(), 24);
    QImage img(48, 24, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        stars.drawStars(&p, 0, 0, 2, 2);
    }
    // Both stars are drawn, touching, each 24 wide.
    EXPECT_GT(img.pixelColor(12, 12).alpha(), 200);
    EXPECT_GT(img.pixelColor(36, 12).alpha(), 200);
    // Near the top, where the two cells meet, lies the gap between the stars' points, so nothing
    // may be painted there.
    EXPECT_EQ(img.pixelColor(24, 1).alpha(), 0);
}

// The exit is expected in the child process of the death test, so the test program itself goes on.
TEST(StarDrawerDeathTest, DrawingBeforeInitEndsTheProgram)
{
    QImage img(10, 10, QImage::Format_ARGB32);
    QPainter p(&img);
    CStarDrawer stars;
    EXPECT_ERR_EXIT(stars.drawStars(&p, 0, 0, 3, 1), ::testing::ExitedWithCode(1), "CStarDrawer::drawStars - Not init");
}
