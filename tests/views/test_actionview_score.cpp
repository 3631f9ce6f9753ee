// Metre, score and lyrics of the main practice view: the accidental rule,
// ledger lines, the lyric hyphens and extenders, the lyrics size from a
// file, and bar lines over the keyboard background.

#include "ActionViewFixture.h"

#include "GlobalConst.h"
#include "MusicClef.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace viewtest;

namespace {

const int NONE = INT_MIN;

} // namespace

class ActionScoreTest : public ActionViewTest
{
protected:
    // The accidental of each chord that holds a note.
    std::vector<int> accidentals()
    {
        std::vector<int> v;
        for (int i = 0; i < int(doc().m_vSpChords.size()); ++i) {
            if (!doc().m_vSpChords[size_t(i)].isRest())
                v.push_back(view()->getChordLayout(i).nAccid);
        }
        return v;
    }
};

TEST_F(ActionScoreTest, AccidentalRule)
{
    // F#4 G4 F#4 F#4 | F#4 F4, quarters in 4/4.
    makeSpecDoc(doc(),
                {{0.0, 0.25, 66}, {0.25, 0.5, 67}, {0.5, 0.75, 66}, {0.75, 1.0, 66}, {1.0, 1.25, 66}, {1.25, 1.5, 65}});
    makeView(QSize(1000, 400), 0, 3, 55, 79);
    CDisplaySettings& sett = doc().m_displaySett[1];
    // With bar lines: the bar-wise accidentals of the notation.
    EXPECT_EQ(accidentals(), (std::vector<int>{1, NONE, NONE, NONE, 1, 0}));
    // Without bar lines every altered note shows its accidental.
    sett.metrBarLines = false;
    EXPECT_EQ(accidentals(), (std::vector<int>{1, NONE, 1, 1, 1, NONE}));
    sett.metrBarLines = true;
    sett.metr = false;
    EXPECT_EQ(accidentals(), (std::vector<int>{1, NONE, 1, 1, 1, NONE}));
    // In D major F# is in the key; F needs its natural sign.
    doc().m_noteSett.m_key = CMusicKey(2, false);
    doc().buildSpChords(nullptr);
    EXPECT_EQ(accidentals(), (std::vector<int>{NONE, NONE, NONE, NONE, NONE, 0}));

    // A note tied from its predecessor shows none, even differing from the key.
    makeSpecDoc(doc(), {{0.0, 0.75, 60}, {0.75, 1.25, 66}});
    makeView(QSize(1000, 400), 0, 3, 55, 79);
    doc().m_displaySett[1].metrBarLines = false;
    int nTied = 0;
    for (int i = 0; i < int(doc().m_vSpChords.size()); ++i) {
        const CMusicChord& c = doc().m_vSpChords[size_t(i)];
        if (!c.isRest() && (c.m_nFlags & CMusicChord::FLAG_TIE_PREV) && c.m_notes[0].getMidiNr() == 66) {
            EXPECT_EQ(view()->getChordLayout(i).nAccid, NONE);
            ++nTied;
        }
    }
    EXPECT_EQ(nTied, 1);
}

TEST_F(ActionScoreTest, LedgerLinesBelowAndAboveTheStaff)
{
    // A3, C4, E4, A5, C6 in the treble clef: staff positions -8, -6, -4, 6, 8.
    makeSpecDoc(doc(), {{0.0, 0.25, 57}, {0.25, 0.5, 60}, {0.5, 0.75, 64}, {0.75, 1.0, 81}, {1.0, 1.25, 84}});
    doc().m_noteSett.m_clef = CMusicClef(CMusicClef::TREBLE, 0);
    doc().buildSpChords(nullptr);
    makeView(QSize(1000, 600), 0, 3, 50, 90);
    const struct
    {
        int nPos;
        std::vector<int> ledgers;
    } cases[] = {{-8, {-6, -8}}, {-6, {-6}}, {-4, {}}, {6, {6}}, {8, {6, 8}}};
    int nChord = 0;
    for (const auto& c : cases) {
        while (doc().m_vSpChords[size_t(nChord)].isRest())
            ++nChord;
        const ActionWidget::CChordLayout L = view()->getChordLayout(nChord++);
        EXPECT_EQ(L.nPos, c.nPos);
        EXPECT_EQ(L.vLedgerPos, c.ledgers) << c.nPos;
        EXPECT_EQ(L.nDir, c.nPos < 0 ? 1 : -1); // stems up below the middle line
        if (!c.ledgers.empty()) {
            // The lines reach 0.2 spaces left of the head and start at the
            // chord's left edge.
            EXPECT_DOUBLE_EQ(L.dLedger0, 0.0);
            EXPECT_GT(L.dWidth, L.dLedger1 - 1e-9);
        }
    }
    renderWidget(view());
}

TEST_F(ActionScoreTest, LyricHyphensAndExtenders)
{
    // "Al-le Ent_" over four tones, the extender over two of them, then "See".
    makeSpecDoc(
        doc(),
        {{0.0, 0.5, 60, "Al-"}, {0.5, 1.0, 62, "le"}, {1.0, 1.5, 64, "Ent_"}, {1.5, 2.0, 65}, {2.0, 2.5, 67, "See"}},
        2.0);
    makeView(QSize(1000, 400), 0, 5, 55, 79); // 200 pixels a second
    std::vector<ActionWidget::CSyllLayout> v;
    view()->getLyricsLayout(0, 999, v);
    ASSERT_EQ(v.size(), 4u);
    // Right to left: See, Ent, le, Al.
    EXPECT_EQ(v[3].sText, "Al");
    EXPECT_TRUE(v[3].bHyphen);
    EXPECT_GT(v[3].dHyphenX, v[3].e);
    EXPECT_LT(v[3].dHyphenX, v[2].x);
    EXPECT_NEAR(v[3].dHyphenX, (v[3].e + v[2].x) / 2, 1e-9);
    EXPECT_FALSE(v[2].bHyphen);
    EXPECT_FALSE(v[2].bExtender);
    // The extender of "Ent" ends in the middle of the tone after its own (F4,
    // 3..4 s), before the next syllable.
    EXPECT_EQ(v[1].sText, "Ent");
    EXPECT_TRUE(v[1].bExtender);
    EXPECT_NEAR(v[1].dExtEnd, view()->timeToPixX(3.5), 1e-9);
    EXPECT_LT(v[1].dExtEnd, v[0].x);
    // The texts start at their note's room inside the syllable's time.
    for (const auto& L : v) {
        EXPECT_GT(L.x, view()->timeToPixX(doc().m_vSyllStart[size_t(L.nSyll)]));
        EXPECT_LT(L.x, view()->timeToPixX(doc().m_vSyllEnd[size_t(L.nSyll)]));
    }

    // Zoomed far out the syllables crowd: squeezed texts, hyphens only with
    // a pixel of room.
    view()->resize(60, 400);
    flushPaints();
    X()->setScrollZoomArea(0, 5, false);
    ASSERT_NEAR(X()->zoomF(), 12, 1e-9);
    view()->getLyricsLayout(0, 59, v);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_LT(v[3].dTextScale, 1.0);
    EXPECT_EQ(v[3].bHyphen, v[2].x - v[3].e >= 1);

    // Lyrics are never drawn in free practice.
    makeFreeDoc(doc(), 10);
    makeView(QSize(1000, 400), 0, 5, 55, 79);
    view()->getLyricsLayout(0, 999, v);
    EXPECT_TRUE(v.empty());
}

TEST_F(ActionScoreTest, LyricsSizeFromAFileIsClamped)
{
    makeSpecDoc(doc(), {{0.0, 0.5, 60, "la"}});
    makeView(QSize(600, 300), 0, 1, 55, 79);
    const struct
    {
        int nSize, nPx;
    } cases[] = {{-2, 10}, {-1, 15}, {0, 20}, {1, 30}, {2, 40}, {7, 40}, {-9, 10}, {INT_MIN, 10}};
    for (const auto& c : cases) {
        doc().m_displaySett[1].lyricsSize = c.nSize;
        EXPECT_EQ(view()->getLyricsPixelSize(), c.nPx) << c.nSize;
        renderWidget(view());
    }
}

TEST_F(ActionScoreTest, BarLinesShowOverTheBackgroundOnlyWhereTheStaffIsFainter)
{
    // Two bars of C4; a bar line at 1 whole note = 2 s.
    makeSpecDoc(doc(), {{0.0, 1.0, 60}, {1.0, 2.0, 60}});
    CDisplaySettings& sett = doc().m_displaySett[1];
    sett.metrBarNumbers = false;
    sett.discrPitch = false;
    makeView(QSize(1000, 400), 0, 5, 40, 100);
    const int xBar = int(view()->timeToPixX(2.0));
    auto barPixel = [&]() {
        const QImage img = renderWidget(view());
        return pixelAt(img, xBar, 370).red() - pixelAt(img, xBar + 20, 370).red(); // below the staff
    };
    EXPECT_LE(std::abs(barPixel()), 2); // defaults: 125 - 153 < 0, invisible
    sett.score = false;
    EXPECT_GT(std::abs(barPixel()), 20); // alpha 125
    sett.score = true;
    sett.scoreLineIntens = 100;
    sett.backgrClavIntens = 100; // 255 - 255
    EXPECT_LE(std::abs(barPixel()), 2);
}

// Bar numbers stop at the end of the notation: a template whose notation is
// empty shows none, not even the first.
TEST_F(ActionScoreTest, BarNumbersOnlyWithinTheNotation)
{
    auto boxShown = [&](const QImage& img, double dBarStart) {
        // Pixels of the number box's fill, in the corner right of the bar's start.
        const int x0 = int(view()->timeToPixX(dBarStart));
        int nFill = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = x0; x < x0 + 80 && x < img.width(); ++x)
                nFill += pixelAt(img, x, y) == COL_BAR_NUMBER_FILL ? 1 : 0;
        return nFill > 50;
    };
    // One bar of C4 in 4/4 (2 s): bar 1 is numbered, the bar after it not.
    makeSpecDoc(doc(), {{0.0, 1.0, 60}});
    doc().m_displaySett[1].metrBarNumbers = true;
    makeView(QSize(1000, 400), 0, 5, 40, 100);
    ASSERT_GT(doc().m_dSpChordsDur, 0.0);
    QImage img = renderWidget(view());
    EXPECT_TRUE(boxShown(img, 0.0));
    EXPECT_FALSE(boxShown(img, 2.0));

    // The same template with an empty notation.
    doc().m_vSpChords.clear();
    doc().m_vSpChordAccid.clear();
    doc().m_vSpChordTone.clear();
    doc().m_vSpChordStart.clear();
    doc().m_dSpChordsDur = 0.0;
    doc().m_displaySett[1].score = false;
    img = renderWidget(view());
    EXPECT_FALSE(boxShown(img, 0.0));
    EXPECT_FALSE(boxShown(img, 2.0));
}

TEST_F(ActionScoreTest, TiesTripletsRestsAndDotsPaint)
{
    // A tie over the bar line, a triplet group, a dotted note and rests.
    const double t = 1.0 / 12;
    makeSpecDoc(doc(), {{0.25, 0.375, 62, "la"},
                        {0.375, 0.5, 64},
                        {0.5, 0.5 + t, 65, "tri-"},
                        {0.5 + t, 0.5 + 2 * t, 67, "o"},
                        {0.5 + 2 * t, 0.75, 69},
                        {0.75, 1.25, 72, "ti_"},
                        {1.5, 1.875, 71}});
    int nTriplets = 0, nTies = 0, nRests = 0, nDots = 0;
    for (const CMusicChord& c : doc().m_vSpChords) {
        nTriplets += (c.m_nFlags & CMusicChord::FLAG_TRIPLET_START) ? 1 : 0;
        nTies += (c.m_nFlags & CMusicChord::FLAG_TIE_PREV) ? 1 : 0;
        nRests += c.isRest() ? 1 : 0;
        nDots += (c.m_nFlags & CMusicChord::FLAG_DOT) ? 1 : 0;
    }
    EXPECT_GE(nTriplets, 1);
    EXPECT_GE(nTies, 1);
    EXPECT_GE(nRests, 1);
    EXPECT_GE(nDots, 1);
    makeView(QSize(1200, 500), 0, 4, 55, 80);
    for (int nSize : {300, 1200}) {
        // Partial repaints start inside ties and triplet groups.
        for (int x0 = 0; x0 < nSize; x0 += 97)
            renderWidgetRegion(view(), QRegion(x0, 0, 40, 500));
        saveScreenshot(renderWidget(view(), QSize(nSize, 500)), QString("practice_view_score_%1").arg(nSize));
    }
}

namespace {

// The darkness of the columns x0..x1 above the strips at the bottom: the sum
// of 255 - grey over a white plane.
long inkIn(const QImage& img, int x0, int x1, int nRows)
{
    long n = 0;
    for (int y = 0; y < nRows; ++y)
        for (int x = std::max(0, x0); x <= x1 && x < img.width(); ++x)
            n += 255 - qGray(img.pixel(x, y));
    return n;
}

} // namespace

// Bars a few pixels apart: every bar line is drawn on the staff, however
// close they come.
TEST_F(ActionScoreTest, EveryBarLineIsDrawnHoweverClose)
{
    std::vector<TNote> notes;
    for (int i = 0; i < 300; ++i)
        notes.push_back({double(i), i + 1.0, 60 + i % 5});
    makeSpecDoc(doc(), notes);
    CDisplaySettings& sett = doc().m_displaySett[1];
    sett.backgrClav = false;
    sett.discrPitch = false;
    sett.metrBeatIntens = 0;
    sett.metrBarNumbers = false;
    sett.lyrics = false;
    sett.scoreNoteIntens = 0;
    // 300 bars of 2 s in 900 pixels: 3 pixels apart.
    makeView(QSize(900, 400), 0, 600, 40, 40 + 400 / 5.0);
    const QImage img = renderWidget(view());
    // A row inside the staff, between its lines.
    const int y = int(std::lround((view()->linePosToPixY(1) + view()->linePosToPixY(0)) / 2));
    int nBars = 0, nDrawn = 0;
    for (int i = 1; i <= 290; ++i) {
        const int x = int(view()->timeToPixX(2.0 * i));
        if (x < 5 || x >= 895)
            continue;
        ++nBars;
        nDrawn += qGray(img.pixel(x, y)) < 200 ? 1 : 0;
    }
    EXPECT_GT(nBars, 250);
    EXPECT_EQ(nDrawn, nBars);
}

// A chord squeezed into a room of a few pixels keeps its accidental and its
// dot, and is squeezed by the exact factor room / width: its ink is the
// unsqueezed chord's ink times that factor.
TEST_F(ActionScoreTest, SqueezedChordKeepsAccidentalDotAndExactFactor)
{
    // A dotted F#4 after a rest, in C major, in a take long enough for
    // the window of the squeezed chord.
    makeSpecDoc(doc(), {{100.0, 100.375, 66}, {100.5, 101.0, 67}, {150.0, 151.0, 60}});
    CDisplaySettings& sett = doc().m_displaySett[1];
    sett.backgrClav = false;
    sett.discrPitch = false;
    sett.metr = false;
    sett.lyrics = false;
    sett.scoreLineIntens = 0;
    int nChord = -1;
    for (int i = 0; i < int(doc().m_vSpChords.size()) && nChord < 0; ++i)
        nChord = doc().m_vSpChords[size_t(i)].isRest() ? -1 : i;
    ASSERT_GE(nChord, 0);
    const double dPitchZoom = 8;
    const QSize size(1000, 300);
    const double p0 = 50, p1 = p0 + size.height() / dPitchZoom;
    const int nRows = size.height() - 80; // above the page-turn mark and the rating bar
    // Unsqueezed: the chord's room (0.7 of 0.75 s) holds its width twice.
    makeView(size, 0, 1, p0, p1);
    const ActionWidget::CChordLayout L = view()->getChordLayout(nChord);
    ASSERT_FALSE(L.accGlyph.isNull());
    ASSERT_FALSE(L.dotGlyph.isNull());
    const double dWidth = L.dWidth;
    auto window = [&](double dZoomX) {
        // The chord's start (200 s) at pixel 300.
        const double t0 = 200.0 - 300 / dZoomX;
        makeView(size, t0, t0 + size.width() / dZoomX, p0, p1);
    };
    window(2 * dWidth / 0.525);
    double gx0 = 0, gx1 = 0;
    view()->getChordGraphicArea(nChord, gx0, gx1);
    ASSERT_GE(gx1 - gx0, dWidth);
    const long nFull = inkIn(renderWidget(view()), int(gx0) - 3, int(gx0 + dWidth) + 3, nRows);
    ASSERT_GT(nFull, 1000);
    // Squeezed into about 2.5 pixels, half-way between two quarter steps of
    // a power of two.
    const double dMid = std::pow(2.0, (std::floor(std::log2(2.5 / dWidth) * 4) + 0.5) / 4);
    for (double dSx : {dMid, 2.9 / dWidth}) {
        window(dSx * dWidth / 0.525);
        view()->getChordGraphicArea(nChord, gx0, gx1);
        const double dExact = (gx1 - gx0) / dWidth;
        ASSERT_LT(gx1 - gx0, 4.0);
        const QImage img = renderWidget(view());
        const long nSqueezed = inkIn(img, int(gx0), int(gx1), nRows);
        EXPECT_NEAR(double(nSqueezed) / nFull, dExact, 0.1 * dExact) << "squeeze " << dExact;
    }
}

// Every syllable is drawn, however narrow its span: the lyrics band differs
// from the same band without texts in each syllable's columns.
TEST_F(ActionScoreTest, EverySyllableIsDrawnHoweverNarrow)
{
    std::vector<TNote> notes;
    const char* sylls[] = {"la", "li", "lu"};
    for (int i = 0; i < 400; ++i)
        notes.push_back({i * 0.25, i * 0.25 + 0.2, 60 + i % 5, sylls[i % 3]});
    makeSpecDoc(doc(), notes);
    CDisplaySettings& sett = doc().m_displaySett[1];
    sett.score = false;
    sett.metr = false;
    sett.discrPitch = false;
    // 200 s of quarters (0.5 s) in 900 pixels: 2.25 pixels a quarter.
    makeView(QSize(900, 400), 0, 200, 40, 40 + 400 / 5.0);
    const QImage with = renderWidget(view());
    for (QString& s : doc().m_vSyllText)
        s.clear();
    const QImage without = renderWidget(view());
    const int yT = int(view()->pitchToPixY(view()->getLyricsY0Pitch()));
    const int F = view()->getLyricsPixelSize();
    int nSyll = 0, nDrawn = 0;
    for (size_t j = 0; j < doc().m_vSyllStart.size(); ++j) {
        const int xs = int(view()->timeToPixX(doc().m_vSyllStart[j]));
        const int xe = int(view()->timeToPixX(doc().m_vSyllEnd[j]));
        if (xs < 2 || xe > 890)
            continue;
        ++nSyll;
        bool bDiffers = false;
        for (int y = std::max(0, yT); y < std::min(with.height(), yT + int(1.4 * F)) && !bDiffers; ++y)
            for (int x = xs; x <= xe && !bDiffers; ++x)
                bDiffers = with.pixel(x, y) != without.pixel(x, y);
        nDrawn += bDiffers ? 1 : 0;
    }
    EXPECT_GT(nSyll, 350);
    EXPECT_EQ(nDrawn, nSyll);
}
