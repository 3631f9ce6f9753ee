// The grade and completion displays: texts, preferred widths, and what a
// render shows at chosen points (stars told apart by plain-coloured
// stand-in pictures, school-grade tints, the completed bar).
#include "CompletenessWidget.h"
#include "GradeWidget.h"
#include "GuiTest.h"
#include "StarDrawer.h"

#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Opaque plain colours, so that a star scaled to any size keeps its exact colour and can be
// recognised by a single pixel or counted.
const QColor FULL(255, 0, 0), HALF(0, 200, 0), EMPTY(0, 0, 255);

QImage render(QWidget& w)
{
    return renderWidget(&w);
}

// Plain squares in place of the star pictures.
struct FixtureStars
{
    // The folder is a member and so exists before this body runs. It is deleted with the fixture,
    // which is why the tests declare the fixture before the widgets that draw from it. PNG is
    // lossless, so the colours come back unchanged.
    FixtureStars()
    {
        const std::pair<const char*, QColor> stars[] = {{"star1.png", FULL}, {"starH.png", HALF}, {"star0.png", EMPTY}};
        for (const auto& s : stars) {
            QImage img(32, 32, QImage::Format_ARGB32);
            img.fill(s.second);
            img.save(dir.filePath(s.first));
        }
    }
    QString folder() const { return dir.path() + "/"; }
    QTemporaryDir dir;
};

// Samples the centre of star i in a row starting at x0 with stars s pixels wide. With s = 17 and i
// = 3 this is x0 + 51 + 8, on the middle row of the image.
QColor starAt(const QImage& img, int x0, int s, int i)
{
    return img.pixelColor(x0 + s * i + s / 2, img.height() / 2);
}

// Counts exact matches only, so a blended edge pixel does not count. The alpha channel plays no
// part, as rgb() leaves it out.
int countColour(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            n += img.pixelColor(x, y).rgb() == c.rgb();
    return n;
}

} // namespace

TEST(GradeWidget, StarsAtThePreferredWidthAndNarrower)
{
    FixtureStars stars;
    GradeWidget w;
    w.getStarDrawer()->setImageFolder(stars.folder());
    // Lies just above 3.25, the midpoint between 3 and 3.5, so it rounds up to the half star.
    w.setGradeValue(3.26); // three and a half stars
    // The text width depends on the installed font, so it is derived as what the preferred width
    // leaves after five stars, both margins and the gap.
    const int nTextW = w.sizeHint().width() - 5 * GradeWidget::STAR_SIZE - 2 * GradeWidget::MARGIN - GradeWidget::GAP;
    EXPECT_GT(nTextW, 0);
    EXPECT_EQ(w.sizeHint().height(), 26);
    EXPECT_EQ(w.minimumSizeHint(), QSize(70, 26));
    EXPECT_EQ(w.sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);

    for (int nNarrower : {0, 20}) {
        w.resize(w.sizeHint().width() - nNarrower, 26);
        // Repeats the expected layout: the stars share what the text leaves. At the preferred
        // width that is 85 / 5 = 17, and 20 pixels less give 65 / 5 = 13, so the stars shrink and
        // the text keeps its room.
        const int s = (w.width() - nTextW - 2 * GradeWidget::MARGIN - GradeWidget::GAP) / 5;
        EXPECT_EQ(s, nNarrower == 0 ? 17 : 13);
        // Stars, gap and text are centred together. Both widths divide without remainder, so x0
        // equals the margin in either case.
        const int x0 = (w.width() - nTextW - GradeWidget::GAP - 5 * s) / 2;
        const QImage img = render(w);
        const QColor expected[] = {FULL, FULL, FULL, HALF, EMPTY};
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(starAt(img, x0, s, i).rgb(), expected[i].rgb()) << "star " << i << " narrower " << nNarrower;
        // Nothing beyond the five stars: the row ends before the text.
        EXPECT_EQ(countColour(img, FULL), 3 * s * s);
    }
}

TEST(GradeWidget, NoRatingIsAGreyVeilWithoutStars)
{
    FixtureStars stars;
    for (auto mode : {CRecordRating::RATING_STARS, CRecordRating::RATING_GRADE}) {
        GradeWidget w;
        w.getStarDrawer()->setImageFolder(stars.folder());
        w.setMode(mode);
        // A negative value stands for "no rating" in both modes.
        w.setGradeValue(-1);
        w.resize(w.sizeHint());
        const QImage img = render(w);
        EXPECT_EQ(countColour(img, FULL) + countColour(img, HALF) + countColour(img, EMPTY), 0);
        const QColor c = img.pixelColor(w.width() / 2, w.height() / 2);
        // White keeps the share 225 / 255 under black of alpha 30, which gives 225. Text in the
        // centre would make the pixel darker.
        EXPECT_EQ(c.red(), 225); // white under black of alpha 30, and no text
        EXPECT_EQ(c.green(), 225);
        EXPECT_EQ(c.blue(), 225);
        EXPECT_EQ(img.pixelColor(0, 0).red(), img.pixelColor(0, 0).blue()); // the grey frame
    }
}

TEST(GradeWidget, ValuesThatAreNoNumberShowNoGrade)
{
    FixtureStars stars;
    for (auto mode : {CRecordRating::RATING_STARS, CRecordRating::RATING_GRADE})
        for (double d : {std::nan(""), HUGE_VAL}) {
            // HUGE_VAL is infinity. Neither it nor NaN may reach the star or tint calculation, so
            // the centre shows the same grey 225 as a missing rating.
            GradeWidget w;
            w.getStarDrawer()->setImageFolder(stars.folder());
            w.setMode(mode);
            w.setGradeValue(d);
            w.resize(w.sizeHint());
            const QImage img = render(w);
            EXPECT_EQ(img.pixelColor(w.width() / 2, w.height() / 2).red(), 225) << mode << " " << d;
        }
    // The completion text treats NaN as zero rather than converting it to an integer, which would
    // be undefined.
    EXPECT_EQ(CompletenessWidget::getComplString(std::nan(""), 10), "Komplett: 0 / 10");
}

// The tint runs from green at grade 1 to red at grade 5, and values outside are held at the ends,
// as 0.2 and 7.0 show. Grade 3 is halfway: red and green are about 128 each, and 175 + 128 * 80 /
// 255 gives 215, while blue stays at 175.
TEST(GradeWidget, SchoolGradeTintFromOkToWrong)
{
    struct Case
    {
        double dValue;
        int r, g, b;
    };
    // (0, 255, 0) or (255, 0, 0) at alpha 80 over white.
    const Case cases[] = {
        {1.0, 175, 255, 175}, {5.0, 255, 175, 175}, {0.2, 175, 255, 175}, {7.0, 255, 175, 175}, {3.0, 215, 215, 175}};
    for (const Case& c : cases) {
        GradeWidget w;
        w.setMode(CRecordRating::RATING_GRADE);
        w.setGradeValue(c.dValue);
        w.resize(w.sizeHint());
        const QColor px = render(w).pixelColor(3, 3);
        // The tolerance of 1 allows for rounding in the mixing and blending of the colours.
        EXPECT_NEAR(px.red(), c.r, 1) << c.dValue;
        EXPECT_NEAR(px.green(), c.g, 1) << c.dValue;
        EXPECT_NEAR(px.blue(), c.b, 1) << c.dValue;
    }
}

TEST(GradeWidget, PreferredWidthFollowsTheMode)
{
    GradeWidget w;
    // The font has to match the one the widget measures with, or the widths compared below would
    // differ.
    QFont font("Arial");
    font.setWeight(75);
    font.setPixelSize(13);
    const QFontMetrics fm(font);
    int nStarW = 0, nGradeW = 0;
    // Steps in whole tenths so that no floating-point error builds up. The preferred width has to
    // fit the widest text of the mode, whatever the current value; grades start at 1.0, hence i >=
    // 10.
    for (int i = 0; i <= 50; i++) {
        nStarW = std::max(
            nStarW, fm.horizontalAdvance(CRecordRating::getGradeString(CRecordRating::RATING_STARS, i / 10.0, false)));
        if (i >= 10)
            nGradeW = std::max(nGradeW, fm.horizontalAdvance(CRecordRating::getGradeString(CRecordRating::RATING_GRADE,
                                                                                           i / 10.0, true)));
    }
    EXPECT_EQ(w.sizeHint().width(), 5 * 17 + nStarW + 20);
    w.setMode(CRecordRating::RATING_GRADE);
    EXPECT_EQ(w.sizeHint().width(), 16 + nGradeW);
    // A narrow widget still paints (the text shrinks, down to 1 pixel).
    w.setGradeValue(2.5);
    w.resize(30, 26);
    EXPECT_FALSE(render(w).isNull());
}

TEST(CompletenessWidget, Texts)
{
    // 37.5 of 100 is rounded up to 38. A total of 0 means that the count is unknown, and the text
    // falls back to a percentage.
    EXPECT_EQ(CompletenessWidget::getComplString(0.375, 100), "Komplett: 38 / 100");
    EXPECT_EQ(CompletenessWidget::getComplString(0.5, 0), "Komplett: 50 %");
    EXPECT_EQ(CompletenessWidget::getComplString(1.0, 0), "Komplett: 100 %");
    EXPECT_EQ(CompletenessWidget::getComplString(0.0, 21), "Komplett: 0 / 21");
}

TEST(CompletenessWidget, BarAndPreferredWidth)
{
    CompletenessWidget w;
    // Taken before a total is set, so this is the width for the percentage text. It is compared
    // below to show that setting a total changes the preferred width.
    const int nPercentW = w.sizeHint().width();
    w.setTotalCount(100);
    QFont font("Arial");
    font.setWeight(75);
    font.setPixelSize(13);
    EXPECT_EQ(w.sizeHint().width(), QFontMetrics(font).horizontalAdvance("Komplett: 100 / 100") + 16);
    EXPECT_NE(w.sizeHint().width(), nPercentW);
    EXPECT_EQ(w.minimumSizeHint(), QSize(66, 26));

    w.resize(200, 26);
    struct Case
    {
        double dCompl;
        bool bLeft, bRight;
    };
    // Columns 10 and 190 of 200 are sampled. At 0.5 the bar ends near column 100 and covers only
    // the left one, and 1.7 looks like a complete bar.
    const Case cases[] = {{0.0, false, false}, {0.5, true, false}, {1.0, true, true}, {1.7, true, true}};
    for (const Case& c : cases) {
        w.setCompl(c.dCompl);
        const QImage img = render(w);
        // Row 3 lies above the text; white there means no bar.
        EXPECT_EQ(img.pixelColor(10, 3) != QColor(Qt::white), c.bLeft) << c.dCompl;
        EXPECT_EQ(img.pixelColor(190, 3) != QColor(Qt::white), c.bRight) << c.dCompl;
        EXPECT_EQ(img.pixelColor(199, 3).rgb(), img.pixelColor(0, 3).rgb()); // the frame on both sides
    }
}
