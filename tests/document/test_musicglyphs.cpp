// The music font: found in the module folder, its glyphs drawn where the
// staff positions put them; the note-name renderer with sharp and flat signs.
#include "MirFont.h"
#include "MusicChord.h"
#include "MusicClef.h"
#include "MusicKey.h"
#include "MusicString.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

class MusicFontTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_nFontId = QFontDatabase::addApplicationFont(SORVANTA_MODULE_DIR "/font/miradon3.ttf");
    }
    static void TearDownTestSuite()
    {
        if (s_nFontId >= 0)
            QFontDatabase::removeApplicationFont(s_nFontId);
    }
    static int s_nFontId;
};
int MusicFontTest::s_nFontId = -1;

// A small staff: five lines 2 positions apart, staff space S pixels.
const double S = 12;
const double Y0 = 120; // y of the middle line
double posY(int nPos)
{
    return Y0 - nPos * S / 2;
}

bool isInk(const QImage& img, double x, double y)
{
    return qGray(img.pixel(static_cast<int>(x), static_cast<int>(y))) < 128;
}

// Any ink in the box of w x h pixels centred on (x, y).
bool isInkAround(const QImage& img, double x, double y, double w, double h)
{
    for (int yy = static_cast<int>(y - h / 2); yy <= static_cast<int>(y + h / 2); yy++)
        for (int xx = static_cast<int>(x - w / 2); xx <= static_cast<int>(x + w / 2); xx++)
            if (isInk(img, xx, yy))
                return true;
    return false;
}

} // namespace

TEST_F(MusicFontTest, FontIsFoundWithEveryGlyphTheLookupsReturn)
{
    ASSERT_GE(s_nFontId, 0);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(s_nFontId).contains("miradon3"));
    const QFont font = createMirFont(S);
    EXPECT_EQ(QFontInfo(font).family(), "miradon3");
    const QFontMetricsF fm(font);
    std::vector<QChar> glyphs;
    for (int v : {1, 2, 4, 8, 16, 32}) {
        for (int d = -1; d <= 1; d++)
            glyphs.push_back(CMusicChord::getDrawInfoNote(v, d));
        glyphs.push_back(CMusicChord::getDrawInfoRest(v));
    }
    for (int a = -2; a <= 2; a++) {
        QChar c;
        int n;
        CMusicChord::getDrawInfoAcc(a, c, n);
        glyphs.push_back(c);
    }
    for (int t = 0; t < 4; t++)
        for (int o : {-1, 1}) {
            QChar clef, oct;
            int p1, p2;
            CMusicClef(t, o).getDrawInfo(clef, p1, oct, p2);
            glyphs.push_back(clef);
            glyphs.push_back(oct);
        }
    glyphs.push_back(QChar(0xF02E));
    glyphs.push_back(QChar(0xF0F9));
    for (QChar c : glyphs)
        EXPECT_TRUE(fm.inFontUcs4(c.unicode())) << std::hex << c.unicode();
}

TEST(MirFont, PixelSizeIsFourStaffSpaces)
{
    EXPECT_EQ(createMirFont(2.6).pixelSize(), 10);
    EXPECT_EQ(createMirFont(0.1).pixelSize(), 1);
    EXPECT_EQ(createMirFont(10.0).pixelSize(), 40);
    EXPECT_EQ(createMirFont(3).family(), "miradon3");
}

TEST_F(MusicFontTest, GlyphsDrawInkAtTheirStaffPositions)
{
    ASSERT_GE(s_nFontId, 0);
    QImage img(360, 240, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(createMirFont(S));
    p.setPen(Qt::black);
    auto draw = [&](double x, int nPos, QChar c) { p.drawText(QPointF(x, posY(nPos)), QString(c)); };

    // Treble clef, then the key signature of D major.
    const CMusicClef clef;
    QChar clefGlyph, octGlyph;
    int nClefPos = 0, nOctPos = 0;
    clef.getDrawInfo(clefGlyph, nClefPos, octGlyph, nOctPos);
    draw(4, nClefPos, clefGlyph);
    QChar keyGlyph;
    std::vector<int> keyPos;
    CMusicKey(2, false).getDrawInfo(clef, keyGlyph, keyPos);
    for (size_t i = 0; i < keyPos.size(); i++)
        draw(50 + 12 * i, keyPos[i], keyGlyph);
    // Note heads in spaces and on ledger lines, a stem-up and a stem-down quarter.
    struct Note
    {
        double x;
        int nPos;
        QChar glyph;
    };
    const Note notes[] = {
        {100, -3, CMusicChord::getDrawInfoNote(4, 0)}, {140, 3, CMusicChord::getDrawInfoNote(4, 0)},
        {180, -8, CMusicChord::getDrawInfoNote(4, 0)}, {220, -1, CMusicChord::getDrawInfoNote(4, 1)},
        {260, 5, CMusicChord::getDrawInfoNote(4, -1)}, {300, 1, CMusicChord::getDrawInfoNote(1, 0)},
    };
    for (const Note& n : notes)
        draw(n.x, n.nPos, n.glyph);
    p.end();

    for (const Note& n : notes) {
        const double xHead = n.x + 0.6 * S; // inside the head (a whole note's head is hollow left of it)
        const double xProbe = n.glyph == QChar(0xF0E3) ? n.x + 0.25 * S : xHead;
        EXPECT_TRUE(isInk(img, xProbe, posY(n.nPos))) << "head at position " << n.nPos;
        // A space and a half above and below the head lies no line and no head.
        EXPECT_FALSE(isInk(img, xProbe, posY(n.nPos) - 1.5 * S)) << "above position " << n.nPos;
        if (n.glyph != CMusicChord::getDrawInfoNote(4, -1)) {
            EXPECT_FALSE(isInk(img, xProbe, posY(n.nPos) + 1.5 * S)) << "below position " << n.nPos;
        }
    }
    // Stems: up from the head's right side, down from its left side.
    EXPECT_TRUE(isInk(img, 220 + 1.15 * S, posY(-1) - 2.5 * S));
    EXPECT_TRUE(isInk(img, 260 + 0.07 * S, posY(5) + 2.5 * S));
    // The clef reaches above the staff and below it, not as far as a third
    // staff space beyond it.
    EXPECT_TRUE(isInkAround(img, 4 + 1.5 * S, posY(6), 3 * S, 2));
    EXPECT_TRUE(isInkAround(img, 4 + 1.5 * S, posY(-6), 3 * S, 2));
    EXPECT_FALSE(isInkAround(img, 4 + 1.5 * S, posY(11), 3 * S, 2));
    EXPECT_FALSE(isInkAround(img, 4 + 1.5 * S, posY(-11), 3 * S, 2));
    // The sharps sit on F (position 4) and C (position 1), within a space.
    EXPECT_TRUE(isInkAround(img, 50 + 0.45 * S, posY(4), 0.9 * S, 0.5 * S));
    EXPECT_TRUE(isInkAround(img, 62 + 0.45 * S, posY(1), 0.9 * S, 0.5 * S));
    EXPECT_FALSE(isInkAround(img, 50 + 0.45 * S, posY(4) - 2.5 * S, 0.9 * S, 0.5 * S));
    EXPECT_FALSE(isInkAround(img, 62 + 0.45 * S, posY(1) + 2.5 * S, 0.9 * S, 0.5 * S));
}

TEST_F(MusicFontTest, MusicStringSplitsSignsAndDraws)
{
    CMusicString ms;
    QFont text("DejaVu Sans");
    text.setPixelSize(20);
    ms.init(text);
    const QFontMetricsF fm(text);
    struct Case
    {
        const char* szText;
        std::vector<QString> runs;
    };
    const Case cases[] = {
        {"Fis", {"Fis"}},   {"Bb", {"B", "b"}},       {"#", {"#"}}, {"Gb7", {"G", "b", "7"}},
        {"bb", {"b", "b"}}, {"C#m", {"C", "#", "m"}}, {"", {}},
    };
    for (const Case& c : cases) {
        const double dWidth = ms.getWidth(c.szText);
        ASSERT_EQ(ms.getNumRuns(), static_cast<int>(c.runs.size())) << c.szText;
        double dExpected = 0;
        for (int i = 0; i < ms.getNumRuns(); i++) {
            EXPECT_EQ(ms.getRun(i), c.runs[static_cast<size_t>(i)]) << c.szText;
            const QString& r = c.runs[static_cast<size_t>(i)];
            dExpected += r == "#" ? 0.38 * 20 : (r == "b" ? 0.34 * 20 : fm.horizontalAdvance(r));
        }
        EXPECT_DOUBLE_EQ(dWidth, dExpected) << c.szText;
        EXPECT_DOUBLE_EQ(ms.getTotalW(), dExpected) << c.szText;
    }

    QImage img(200, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QFont before = p.font();
    ms.draw(&p, 100, 30, "C#", Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(p.font(), before);
    p.end();
    const double w = ms.getWidth("C#");
    int nInkLeft = 0, nInkSign = 0;
    for (int y = 0; y < 60; y++) {
        for (int x = 0; x < static_cast<int>(100 - w / 2) - 1; x++)
            nInkLeft += isInk(img, x, y) ? 1 : 0;
        for (int x = static_cast<int>(100 + w / 2 - 0.38 * 20); x < static_cast<int>(100 + w / 2) + 2; x++)
            nInkSign += isInk(img, x, y) ? 1 : 0;
    }
    EXPECT_EQ(nInkLeft, 0) << "centred text starts at x - W/2";
    EXPECT_GT(nInkSign, 0) << "the sharp is drawn in the music font";
}

TEST(MusicStringDeath, UseBeforeInitIsFatal)
{
    EXPECT_EXIT(
        {
            CMusicString ms;
            ms.getWidth("C");
        },
        ::testing::ExitedWithCode(1), "Not init");
}
