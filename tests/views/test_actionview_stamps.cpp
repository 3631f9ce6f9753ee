// The bar lines and the squeezed notes of the practice view are drawn as
// pictures (CLineStamp, CGlyphStamp), and small fills and band columns are
// written straight into the pixels (CDirectBlend), for speed; they must leave
// exactly the pixels of the fills and glyphs they replace, on any
// background, at any fraction of a pixel, with any colour, opacity and clip,
// and in the whole view at every zoom.

#include "ActionViewFixture.h"
#include "ActionWidgetDirectBlend.h"
#include "ActionWidgetGlyphStamp.h"
#include "ActionWidgetLineStamp.h"
#include "FontCache.h"
#include "MirFont.h"
#include "MusicChord.h"
#include "SongCurvePainter.h"

#include <QPainter>
#include <QPixmap>
#include <QRawFont>
#include <QScreen>

#include <cmath>
#include <random>

using namespace viewtest;

namespace {

// A background where a wrong blend shows: every pixel differs, some are
// translucent.
QImage patternedImage(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* p = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int a = (x * 7 + y * 13) % 5 == 0 ? 140 + (x + y) % 100 : 255;
            p[x] = qPremultiply(qRgba((x * 37 + y * 11) % 256, (x * 5 + y * 29) % 256, (x * 17 + y * 3) % 256, a));
        }
    }
    return img;
}

struct TFill
{
    QRectF r;
    QColor col;
    double dOpacity;
    QRect clip; // empty: none
};

// The background with the fill drawn by fillRect or by the stamp; whether
// the stamp drew a picture.
QImage paintFill(const TFill& f, bool bStamp, bool* pStamped = nullptr)
{
    QImage img = patternedImage(QSize(160, 120));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setOpacity(f.dOpacity);
    if (!f.clip.isEmpty())
        p.setClipRect(f.clip);
    if (bStamp) {
        CLineStamp stamp(&p);
        const bool b = stamp.fill(f.r, f.col);
        if (pStamped)
            *pStamped = b;
    } else {
        p.fillRect(f.r, f.col);
    }
    return img;
}

} // namespace

TEST(LineStamp, FillsExactlyWhatFillRectFills)
{
    const QColor black153(0, 0, 0, 153), red(200, 30, 30, 255), green(0, 140, 0, 60);
    const struct
    {
        TFill f;
        bool bStamped; // drawn as a picture, not handed to fillRect
    } cases[] = {
        {{QRectF(20.3, 10.7, 4.2, 80.4), black153, 1.0, QRect()}, true},              // a bar line on the staff
        {{QRectF(20, 10, 4, 80), black153, 1.0, QRect()}, true},                      // on whole pixels
        {{QRectF(33.9, 5.05, 0.3, 100.9), green, 1.0, QRect()}, true},                // thinner than a pixel
        {{QRectF(40.5, 0.5, 1.0, 119.0), red, 1.0, QRect()}, true},                   // opaque
        {{QRectF(50.25, 3.75, 2.5, 60.0), red, 0.6, QRect()}, true},                  // under an opacity
        {{QRectF(60.6, -20.2, 3.1, 200.7), black153, 1.0, QRect()}, true},            // beyond the top and bottom
        {{QRectF(-1.4, 10.2, 3.0, 50.0), black153, 1.0, QRect()}, true},              // beyond the left edge
        {{QRectF(70.1, 10.1, 4.2, 80.0), black153, 1.0, QRect(0, 0, 160, 70)}, true}, // clipped
        {{QRectF(80.7, 30.3, 4.2, 5.0), black153, 1.0, QRect()}, false},              // too short to gain
        {{QRectF(10.5, 10.5, 120.0, 60.0), black153, 1.0, QRect()}, false},           // not a line
        {{QRectF(90.2, 90.6, 2.0, -40.3), green, 1.0, QRect()}, true},                // negative height
    };
    for (const auto& c : cases) {
        bool bStamped = false;
        const QImage a = paintFill(c.f, false), b = paintFill(c.f, true, &bStamped);
        EXPECT_TRUE(a == b) << "rect " << c.f.r.x() << "," << c.f.r.y() << " " << c.f.r.width() << "x"
                            << c.f.r.height();
        EXPECT_EQ(bStamped, c.bStamped) << "rect " << c.f.r.x() << "," << c.f.r.y();
    }

    // Many fractions of a pixel, widths, heights, colours and opacities.
    std::mt19937 rng(39);
    std::uniform_real_distribution<double> u(0, 1);
    int nStamped = 0;
    for (int i = 0; i < 400; ++i) {
        const TFill f{QRectF(140 * u(rng), -10 + 60 * u(rng), 0.05 + 8 * u(rng), 10 + 100 * u(rng)),
                      QColor(int(255 * u(rng)), int(255 * u(rng)), int(255 * u(rng)), int(1 + 254 * u(rng))),
                      i % 3 == 0 ? 0.1 + 0.9 * u(rng) : 1.0, QRect()};
        bool bStamped = false;
        const QImage a = paintFill(f, false), b = paintFill(f, true, &bStamped);
        ASSERT_TRUE(a == b) << "case " << i << ": " << f.r.x() << "," << f.r.y() << " " << f.r.width() << "x"
                            << f.r.height() << " alpha " << f.col.alpha() << " opacity " << f.dOpacity;
        nStamped += bStamped ? 1 : 0;
    }
    EXPECT_GT(nStamped, 350);
}

// A painter that is scaled, or a device that blends otherwise, gets
// fillRect itself.
TEST(LineStamp, LeavesTransformedPaintersToFillRect)
{
    QImage img = patternedImage(QSize(160, 120));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(1.5, 1.0);
    CLineStamp stamp(&p);
    EXPECT_FALSE(stamp.fill(QRectF(10.3, 10.3, 3, 80), Qt::black));
    p.end();

    QImage rgb(160, 120, QImage::Format_RGB888);
    rgb.fill(Qt::white);
    QPainter q(&rgb);
    CLineStamp stamp2(&q);
    EXPECT_FALSE(stamp2.fill(QRectF(10.3, 10.3, 3, 80), Qt::black));
}

namespace {

// Sixty bars of eighths in 4/4 with a syllable on each (two minutes).
std::vector<TNote> manyBars()
{
    std::vector<TNote> v;
    const int steps[8] = {60, 62, 64, 65, 67, 65, 64, 62};
    for (int i = 0; i < 480; ++i)
        v.push_back({i * 0.25, i * 0.25 + 0.24, steps[i % 8], i % 2 ? "la" : "li-"});
    return v;
}

// The view rendered as the window paints it: premultiplied pixels.
QImage renderPremultiplied(QWidget* pView)
{
    flushPaints();
    QImage img(pView->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    pView->render(&img);
    return img;
}

} // namespace

// The whole view with and without the pictures, at the zooms where bar lines
// and notes are far apart and where they crowd, with the keyboard background
// strong enough for the full-height part of the lines, and with the score
// off.
TEST_F(ActionViewTest, PicturesPaintTheSameView)
{
    makeSpecDoc(doc(), manyBars(), 2.0);
    for (int i = 0; i < 12000; ++i)
        singConst(doc(), i, i, 62 + 3 * std::sin(i * 0.01));
    k()->calcSpToneRating(-1);
    CDisplaySettings& sett = doc().m_displaySett[1];
    sett.metr = true;
    sett.metrBarLines = true;
    sett.scoreRating = CDisplaySettings::RATING_GRADIENT;
    const long nLines = CLineStamp::stampedFills(), nGlyphs = CGlyphStamp::stampedGlyphs();
    for (int nCase = 0; nCase < 3; ++nCase) {
        sett.score = nCase != 2;
        sett.backgrClavIntens = nCase == 0 ? 25 : 60;
        for (double dSecs : {3.3, 12.7, 40.0, 121.0}) {
            makeView(QSize(900, 420), 0.37, 0.37 + dSecs, 50.3, 50.3 + 420 / 15.0);
            view()->on_update();
            CLineStamp::setEnabled(false);
            CGlyphStamp::setEnabled(false);
            const QImage a = renderPremultiplied(view());
            CLineStamp::setEnabled(true);
            CGlyphStamp::setEnabled(true);
            const long n = CLineStamp::stampedFills();
            const QImage b = renderPremultiplied(view());
            EXPECT_TRUE(a == b) << "case " << nCase << ", " << dSecs << " s in the view";
            EXPECT_GT(CLineStamp::stampedFills(), n) << "case " << nCase << ", " << dSecs << " s in the view";
        }
    }
    EXPECT_GT(CLineStamp::stampedFills(), nLines);
    EXPECT_GT(CGlyphStamp::stampedGlyphs(), nGlyphs);

    // Painted into the window's backing store, as the user sees it.
    sett.score = true;
    makeView(QSize(900, 420), 0.37, 121.37, 50.3, 50.3 + 420 / 15.0);
    view()->on_update();
    QImage shown[2];
    for (int i = 0; i < 2; ++i) {
        CLineStamp::setEnabled(i == 1);
        CGlyphStamp::setEnabled(i == 1);
        const long n = CLineStamp::stampedFills() + CGlyphStamp::stampedGlyphs();
        view()->repaint();
        shown[i] = view()->screen()->grabWindow(view()->winId()).toImage();
        EXPECT_EQ(CLineStamp::stampedFills() + CGlyphStamp::stampedGlyphs() > n, i == 1);
    }
    ASSERT_FALSE(shown[0].isNull());
    EXPECT_TRUE(shown[0] == shown[1]);
}

namespace {

// The music font's note glyphs (stem up and down) squeezed as in a view of
// the whole take, at many fractions of a pixel, colours and opacities, by
// QPainter and as pictures, drawn by the painter or written into its pixels
// (bDirect).
QImage paintGlyph(CFontCache& font, QChar c, const QTransform& t, QPointF pt, const QColor& col, double dOpacity,
                  CGlyphStamp* pStamp, bool* pStamped, bool bDirect = false)
{
    QImage img = patternedImage(QSize(160, 260));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipRect(QRect(0, 0, 160, 230));
    CDirectBlend blend(&p);
    p.setWorldTransform(t);
    p.setOpacity(dOpacity);
    p.setPen(QPen(col, 1.5));
    const bool b = pStamp && pStamp->draw(&p, pt, font.glyphRuns(QString(c)), bDirect ? &blend : nullptr);
    if (!b)
        font.drawText(&p, pt, c);
    if (pStamped)
        *pStamped = b;
    return img;
}

// Glyph runs drawn at (10, 0) under the transform by QPainter or by the
// stamp (through the painter or into its pixels).
QImage paintRuns(const QList<QGlyphRun>& runs, const QTransform& t, CGlyphStamp* pStamp, bool bDirect, bool* pStamped)
{
    QImage img = patternedImage(QSize(200, 240));
    QPainter p(&img);
    CDirectBlend blend(&p);
    p.setWorldTransform(t);
    p.setPen(QColor(30, 60, 200, 170));
    *pStamped = pStamp && pStamp->draw(&p, QPointF(10, 0), runs, bDirect ? &blend : nullptr);
    if (!*pStamped) {
        for (const QGlyphRun& run : runs)
            p.drawGlyphRun(QPointF(10, 0), run);
    }
    return img;
}

} // namespace

TEST_F(ActionViewTest, SqueezedGlyphsAsPicturesMatchTheGlyphs)
{
    QFont music = createMirFont(45.3);
    music.setStyleStrategy(QFont::NoSubpixelAntialias);
    CFontCache font;
    font.setFont(music);
    CGlyphStamp stamp;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    const QChar glyphs[] = {CMusicChord::getDrawInfoNote(4, 1), CMusicChord::getDrawInfoNote(4, -1),
                            CMusicChord::getDrawInfoNote(2, 1), CMusicChord::getDrawInfoNote(1, 1)};
    int nStamped = 0;
    for (int i = 0; i < 300; ++i) {
        const QChar c = glyphs[i % 4];
        // Quarter steps of a power of two, and (every third case) any squeeze,
        // such as chords of slightly different rooms get.
        const double dSx =
            i % 3 == 2 ? 0.004 + 0.08 * u(rng) : std::pow(2.0, -2 - int(8 * u(rng)) / 4.0) * (i % 5 == 0 ? 1 : 0.1);
        const QTransform t = QTransform::fromTranslate(10 + 130 * u(rng), 0).scale(dSx, 1);
        const QPointF pt(3 * u(rng), 60 + 150 * u(rng));
        const QColor col(int(255 * u(rng)), int(255 * u(rng)), int(255 * u(rng)), i % 7 == 0 ? 120 : 255);
        const double dOpacity = i % 4 == 0 ? 1.0 : 0.05 + 0.95 * u(rng);
        const QImage a = paintGlyph(font, c, t, pt, col, dOpacity, nullptr, nullptr);
        for (const bool bDirect : {false, true}) {
            bool bStamped = false;
            const QImage b = paintGlyph(font, c, t, pt, col, dOpacity, &stamp, &bStamped, bDirect);
            ASSERT_TRUE(a == b) << "case " << i << (bDirect ? " (direct)" : "") << ": squeeze " << dSx << " at "
                                << t.dx() << "," << pt.y() << " opacity " << dOpacity;
            nStamped += bStamped ? 1 : 0;
        }
    }
    EXPECT_GT(nStamped, 400);

    // A rotated painter is left to QPainter.
    QImage img = patternedImage(QSize(160, 260));
    QPainter p(&img);
    p.rotate(10);
    EXPECT_FALSE(stamp.draw(&p, QPointF(50, 100), font.glyphRuns(QString(glyphs[0]))));
}

// Far out, a repaint of the lyrics stamps more distinct coverages (glyph,
// size, fraction of a pixel) than the stamp keeps: one draw whose glyphs
// cross that bound still draws every glyph it placed, with the pixels of
// QPainter, and so does the next draw.
TEST_F(ActionViewTest, OneDrawBeyondTheStampsBoundKeepsItsGlyphs)
{
    QFont music = createMirFont(20);
    music.setStyleStrategy(QFont::NoSubpixelAntialias);
    CFontCache font;
    font.setFont(music);
    const QList<QGlyphRun> one = font.glyphRuns(QString(CMusicChord::getDrawInfoNote(4, 1)));
    ASSERT_EQ(one.size(), 1);
    // 24 sizes x 4 glyphs x 64 fractions of a pixel: 6144 coverages in one
    // draw, half again what the stamp keeps.
    const QChar glyphs[] = {CMusicChord::getDrawInfoNote(4, 1), CMusicChord::getDrawInfoNote(4, -1),
                            CMusicChord::getDrawInfoNote(2, 1), CMusicChord::getDrawInfoNote(1, 1)};
    QList<QGlyphRun> runs;
    for (int nSize = 0; nSize < 24; ++nSize) {
        QRawFont raw = one[0].rawFont();
        raw.setPixelSize(12 + nSize * 0.75);
        for (int g = 0; g < 4; ++g) {
            QVector<quint32> vGlyphs;
            QVector<QPointF> vPos;
            const quint32 nGlyph = font.glyphRuns(QString(glyphs[g])).at(0).glyphIndexes().at(0);
            for (int f = 0; f < 64; ++f) {
                vGlyphs.append(nGlyph);
                vPos.append(QPointF(f * 2.5 + f / 64.0, 8 + nSize * 9.0 + g * 2));
            }
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(vGlyphs);
            run.setPositions(vPos);
            runs.append(run);
        }
    }
    bool bStamped = false;
    const QImage expected = paintRuns(runs, QTransform(), nullptr, false, &bStamped);
    CGlyphStamp stamp;
    for (const bool bDirect : {true, false, true}) {
        const QImage img = paintRuns(runs, QTransform(), &stamp, bDirect, &bStamped);
        ASSERT_TRUE(bStamped);
        EXPECT_TRUE(img == expected) << (bDirect ? "direct" : "through the painter");
    }
}

// Squeezed lyrics fall back to another font of the same pixel size for a
// character that theirs lacks. A glyph's number names it only within its
// font: the same number in two fonts, stamped one after the other by one
// stamp, gives each font's own glyph, as QPainter draws it.
TEST_F(ActionViewTest, TheSameGlyphNumberInTwoFontsKeepsEachFontsGlyph)
{
    QFont music = createMirFont(20);
    music.setStyleStrategy(QFont::NoSubpixelAntialias);
    CFontCache font;
    font.setFont(music);
    const QGlyphRun note = font.glyphRuns(QString(CMusicChord::getDrawInfoNote(4, 1))).at(0);
    QFont text(QStringLiteral("DejaVu Sans"));
    text.setStyleStrategy(QFont::NoSubpixelAntialias);
    QRawFont fonts[2] = {note.rawFont(), QRawFont::fromFont(text)};
    for (QRawFont& raw : fonts) {
        ASSERT_TRUE(raw.isValid());
        raw.setPixelSize(20);
    }
    ASSERT_NE(fonts[1].familyName(), fonts[0].familyName());
    const quint32 nGlyph = note.glyphIndexes().at(0);
    QList<QGlyphRun> runs[2];
    int nFont = 0;
    for (const QRawFont& raw : fonts) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes({nGlyph, nGlyph});
        run.setPositions({QPointF(20, 60), QPointF(40.3, 150)});
        runs[nFont++].append(run);
    }
    // Squeezed as in a view of the whole take, and not.
    for (const QTransform& t : {QTransform(), QTransform::fromScale(0.25, 1)}) {
        bool bStamped = false;
        const QImage expected[2] = {paintRuns(runs[0], t, nullptr, false, &bStamped),
                                    paintRuns(runs[1], t, nullptr, false, &bStamped)};
        // Two glyphs of their own: the case shows a wrong font.
        ASSERT_FALSE(expected[0] == expected[1]);
        for (const bool bDirect : {false, true}) {
            CGlyphStamp stamp;
            for (const int i : {0, 1, 0}) {
                const QImage img = paintRuns(runs[i], t, &stamp, bDirect, &bStamped);
                ASSERT_TRUE(bStamped);
                EXPECT_TRUE(img == expected[i])
                    << "font " << i << " squeeze " << t.m11() << (bDirect ? " (direct)" : "");
            }
        }
    }
}

// Frames, boxes, dashes, band columns and lines are written straight into
// the painter's pixels (CDirectBlend); they must leave what QPainter's
// fillRect and drawImage leave, under any colour, opacity and clip, also
// where the rectangle reaches beyond the clip or the picture.
TEST(DirectBlend, WritesThePixelsOfFillRectAndDrawImage)
{
    const QColor black80(0, 0, 0, 80), green(0, 255, 0, 141), red(255, 0, 0, 255), clear(10, 20, 30, 0);
    const struct
    {
        QRect r;
        QColor col;
        double dOpacity;
        QRect clip; // empty: none
    } cases[] = {
        {QRect(20, 10, 30, 2), black80, 1.0, QRect()},              // a frame line
        {QRect(5, 30, 3, 60), green, 1.0, QRect()},                 // a band column
        {QRect(5, 30, 3, 60), red, 1.0, QRect()},                   // opaque
        {QRect(40, 40, 90, 50), green, 0.45, QRect()},              // under an opacity
        {QRect(-10, 100, 200, 40), black80, 1.0, QRect()},          // beyond the picture
        {QRect(30, 20, 100, 80), green, 1.0, QRect(50, 0, 40, 70)}, // cut by the clip
        {QRect(30, 20, 100, 80), clear, 1.0, QRect()},              // nothing to blend
    };
    // A picture of premultiplied pixels, some opaque, some clear.
    std::vector<QRgb> vPic(size_t(37 * 23));
    for (size_t i = 0; i < vPic.size(); ++i)
        vPic[i] = i % 7 == 0
                      ? 0u
                      : qPremultiply(qRgba(int(i * 13 % 256), int(i * 7 % 256), 90, i % 5 == 0 ? 255 : int(i % 256)));
    const QImage pic(reinterpret_cast<const uchar*>(vPic.data()), 37, 23, 37 * 4, QImage::Format_ARGB32_Premultiplied);
    // Rows repeated down a picture: the picture's first row (clear at its
    // start) and a narrow line with clear ends, as bar lines and bands draw.
    const QRgb vLine[5] = {0, qPremultiply(qRgba(0, 0, 0, 153)), qRgba(40, 50, 60, 255),
                           qPremultiply(qRgba(9, 0, 0, 20)), 0};
    struct TRows
    {
        const QRgb* pRow;
        int w, dy;
    };
    const TRows rows[] = {{vPic.data(), 37, 30}, {vLine, 5, -40}};
    for (const auto& c : cases) {
        for (const QPoint at : {QPoint(60, 50), QPoint(-5, 110), QPoint(140, -3)}) {
            QImage img[2];
            for (int nWay = 0; nWay < 2; ++nWay) {
                img[nWay] = patternedImage(QSize(160, 120));
                QPainter p(&img[nWay]);
                p.setRenderHint(QPainter::Antialiasing, true);
                if (!c.clip.isEmpty())
                    p.setClipRect(c.clip);
                p.setOpacity(c.dOpacity);
                if (nWay == 0) {
                    p.fillRect(c.r, c.col);
                    p.setOpacity(1.0);
                    p.drawImage(at, pic);
                    for (const TRows& t : rows) {
                        std::vector<QRgb> v;
                        for (int j = 0; j < 45; ++j)
                            v.insert(v.end(), t.pRow, t.pRow + t.w);
                        p.drawImage(at + QPoint(0, t.dy), QImage(reinterpret_cast<const uchar*>(v.data()), t.w, 45,
                                                                 t.w * 4, QImage::Format_ARGB32_Premultiplied));
                    }
                } else {
                    CDirectBlend blend(&p);
                    EXPECT_TRUE(blend.isUsable());
                    blend.fillRect(c.r, c.col);
                    p.setOpacity(1.0);
                    blend.drawPixels(at.x(), at.y(), vPic.data(), 37, 23, 37);
                    for (const TRows& t : rows)
                        blend.drawRows(at.x(), at.y() + t.dy, t.pRow, t.w, 45);
                }
            }
            EXPECT_TRUE(img[0] == img[1]) << c.r.x() << "," << c.r.y() << " at " << at.x() << "," << at.y();
        }
    }
}

// The sung curve's semitone bands and frames, the target-tone bands and
// frames and the rating bar with their pixels written directly and the
// dashed centre lines filled as whole pixels, against the painter's own
// fills, pictures and dashed pen: in free practice and with a template, with
// the curve at 100, 50 and 20 % intensity, over the whole view and over a
// strip that cuts dashes and bands at its sides, as new samples repaint it.
TEST_F(ActionViewTest, DirectPixelsPaintTheSameBandsAndDashes)
{
    for (int nMode = 0; nMode < 2; ++nMode) {
        if (nMode == 0)
            makeFreeDoc(doc(), 130);
        else
            makeSpecDoc(doc(), manyBars(), 2.0);
        sing(doc(), 0, 12000, [](double t) { return 62 + 3 * std::sin(t) + (int(t * 3) % 4 == 0 ? 0.6 : 0); });
        k()->calcSpToneRating(-1);
        k()->setMouseCursor(20.3);
        for (int nIntens : {100, 50, 20}) {
            doc().m_displaySett[nMode].songCurveIntens = nIntens;
            for (double dSecs : {6.1, 40.0, 121.0}) {
                makeView(QSize(900, 420), 0.37, 0.37 + dSecs, 50.3, 50.3 + 420 / 15.0);
                view()->on_update();
                for (const QRect& r : {QRect(0, 0, 900, 420), QRect(313, 0, 97, 420)}) {
                    QImage img[2];
                    for (int nWay = 0; nWay < 2; ++nWay) {
                        CDirectBlend::setEnabled(nWay == 1);
                        SongCurvePaint::wholePixelDashes() = nWay == 1;
                        img[nWay] = QImage(view()->size(), QImage::Format_ARGB32_Premultiplied);
                        img[nWay].fill(Qt::transparent);
                        view()->render(&img[nWay], r.topLeft(), QRegion(r));
                    }
                    EXPECT_TRUE(img[0] == img[1]) << "mode " << nMode << ", " << nIntens << " %, " << dSecs
                                                  << " s in the view, strip from " << r.x();
                }
            }
        }
    }
    CDirectBlend::setEnabled(true);
    SongCurvePaint::wholePixelDashes() = true;
}
