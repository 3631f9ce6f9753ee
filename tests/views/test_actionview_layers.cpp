// The main practice view's layers, checked in pixels of its rendering: the
// order in which area, play start and cursors lie over each other, the
// record colours and the hidden listening cursor; the beats' shading, the
// bar numbers' boxes and the score's rating colours (on the ledger lines,
// never on glyphs).

#include "ActionViewFixture.h"

#include "GlobalConst.h"
#include "Graphics.h"
#include "MusicClef.h"
#include "NumTools.h"

#include <QPainter>
#include <QSettings>

#include <tuple>

using namespace viewtest;

namespace {

// The colour that the layers give, painted in this order over white, as
// the view's painter composes them.
QColor over(std::initializer_list<QColor> layers)
{
    QImage img(1, 1, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    for (const QColor& c : layers)
        p.fillRect(0, 0, 1, 1, c);
    p.end();
    return img.pixelColor(0, 0);
}

class ActionLayerTest : public ActionViewTest
{
protected:
    // Free practice on a white plane: no keyboard, no score, no metre.
    void plainFreeView()
    {
        makeFreeDoc(doc(), 60.0);
        CDisplaySettings& s = doc().m_displaySett[0];
        s.backgrClav = false;
        s.score = false;
        s.metr = false;
        makeView(QSize(800, 300), 0, 8, 60, 72);
    }
    int px(double t) { return int(view()->timeToPixX(t)); }
};

} // namespace

// A pitch window far beyond the displayed keys (a window read back from a
// project, say) leaves the background without key rows and the rows' pixels
// within reach, not at the ends of the integer range.
TEST_F(ActionLayerTest, PitchWindowFarBeyondTheKeysLeavesTheBackgroundEmpty)
{
    makeFreeDoc(doc(), 10);
    ActionWidget* w = makeView(QSize(400, 200), 0, 4, 48, 72);
    Y()->setTotalX(200.0, -2e9, false); // the bar's range reaches far below the keys
    Y()->setScrollZoomArea(-1e9 + 24, -1e9, false);
    w->on_scrollZoomUpdate();
    const QImage img = renderWidget(w);
    EXPECT_FALSE(img.isNull());
    int y0 = 0, y1 = 0;
    w->getDiscrPitchPixYArea(60, y0, y1);
    EXPECT_LT(std::abs(y0), 100000);
    EXPECT_LT(std::abs(y1), 100000);
    EXPECT_FALSE(y1 > 0 && y0 < 200); // no row of the keys is in view
}

TEST_F(ActionLayerTest, AreaPlayStartAndCursorsLieInTheirOrderAndColours)
{
    plainFreeView();
    k()->setArea(1.0, 5.0);
    doc().m_dPlayStart[0] = 2.0;
    k()->setPlayCursor(3.0);
    k()->setMouseCursor(4.0);
    const int yMid = 150; // the plane, away from the cursors' triangles
    const int yDash = 1;  // inside the play start's first dash

    struct CCase
    {
        const char* szWhat;
        CKernel::SoundState state;
        bool bSuppressed;
        QColor playCol;  // play start and play cursor
        bool bListening; // the listening cursor is drawn
    };
    const CCase cases[] = {
        {"off", CKernel::SOUND_OFF, false, COL_PLAY_CURSOR, true},
        {"playing", CKernel::SOUND_PLAY, false, COL_PLAY_CURSOR, true},
        {"recording", CKernel::SOUND_RECORD, false, COL_RECORD_CURSOR, false},
        {"suppressed by the coordinator", CKernel::SOUND_OFF, true, COL_PLAY_CURSOR, false},
    };
    for (const CCase& c : cases) {
        ASSERT_TRUE(k()->setSoundState(CKernel::SOUND_OFF));
        k()->setPlayCursor(3.0);
        ASSERT_TRUE(k()->setSoundState(c.state));
        k()->setPlayCursor(3.0);
        hub()->setMouseCursorSupr(c.bSuppressed);
        const QImage img = renderWidget(view());
        // The area over the plane, the lines over the area.
        const QColor area = over({COL_AREA});
        EXPECT_TRUE(sameColor(area, pixelAt(img, px(1.5), yMid))) << c.szWhat;
        EXPECT_TRUE(sameColor(over({COL_AREA, QColor(0, 0, 0, 128)}), pixelAt(img, px(1.0), yMid))) << c.szWhat;
        EXPECT_TRUE(sameColor(over({COL_AREA, c.playCol}), pixelAt(img, px(2.0), yDash))) << c.szWhat;
        EXPECT_TRUE(sameColor(over({COL_AREA, c.playCol}), pixelAt(img, px(3.0), yMid))) << c.szWhat;
        const QColor listening = pixelAt(img, px(4.0), yMid);
        EXPECT_TRUE(sameColor(c.bListening ? over({COL_AREA, COL_MOUSE_CURSOR}) : area, listening))
            << c.szWhat << (c.bListening ? ": the listening cursor" : ": the listening cursor is hidden");
        saveScreenshot(img, QStringLiteral("actionview_layers_%1").arg(int(c.state)));
    }
    hub()->setMouseCursorSupr(false);
    ASSERT_TRUE(k()->setSoundState(CKernel::SOUND_OFF));
}

TEST_F(ActionLayerTest, BeatsFadeFromTheirStartTowardsTheNextBeat)
{
    // Four bars of C4 at 2 s a whole note: a beat every 0.5 s.
    makeSpecDoc(doc(), {{0.0, 1.0, 60}, {1.0, 2.0, 60}, {2.0, 3.0, 60}, {3.0, 4.0, 60}});
    CDisplaySettings& s = doc().m_displaySett[1];
    s.backgrClav = false;
    s.score = false;
    s.discrPitch = false;
    s.lyrics = false;
    s.metrBarLines = false;
    s.metrBarNumbers = false;
    s.metr = true;
    makeView(QSize(800, 300), 0, 4, 40, 80);
    const int y = 150;
    for (int nIntens : {100, 50, 0}) {
        s.metrBeatIntens = nIntens;
        const QImage img = renderWidget(view());
        const int nAlpha = RND(nIntens * 80 / 100.0);
        for (double dBeat : {0.5, 1.0, 2.5}) {
            const int g = px(dBeat), h = px(dBeat + 0.5);
            ASSERT_GT(h - g, 20);
            // Dark at the beat, fading out towards the next one.
            EXPECT_TRUE(sameColor(over({QColor(0, 0, 0, nAlpha)}), pixelAt(img, g, y), 4))
                << nIntens << " at " << dBeat;
            const int nMid = pixelAt(img, (g + h) / 2, y).red();
            EXPECT_NEAR(255 - nAlpha / 2, nMid, 4) << nIntens << " half-way after " << dBeat;
            EXPECT_GE(pixelAt(img, h - 1, y).red(), 250) << nIntens << " before " << dBeat + 0.5;
        }
    }
}

TEST_F(ActionLayerTest, BarNumberBoxesStandRightOfTheirBarLines)
{
    makeSpecDoc(doc(), {{0.0, 1.0, 60}, {1.0, 2.0, 62}, {2.0, 3.0, 64}});
    CDisplaySettings& s = doc().m_displaySett[1];
    s.backgrClav = false;
    s.discrPitch = false;
    s.metrBarNumbers = true;
    makeView(QSize(900, 400), 0, 8, 40, 90);
    ASSERT_EQ(1, doc().getFirstBarNr());
    const QImage img = renderWidget(view());
    saveScreenshot(img, "actionview_bar_numbers");
    // Bars 2 and 3 at 2 and 4 s (bar 1's box lies under the view's corner
    // hint): the box's left edge is the pixel column 10 right of the bar
    // line, its top edge row 10.
    for (double dBar : {2.0, 4.0}) {
        const int xa = px(dBar);
        EXPECT_EQ(QColor(COL_BAR_NUMBER_BORDER), pixelAt(img, xa + 10, 14)) << "left edge of bar at " << dBar;
        EXPECT_EQ(QColor(COL_BAR_NUMBER_BORDER), pixelAt(img, xa + 13, 10)) << "top edge of bar at " << dBar;
        EXPECT_EQ(QColor(COL_BAR_NUMBER_FILL), pixelAt(img, xa + 12, 12)) << "inside of bar at " << dBar;
        EXPECT_EQ(QColor(Qt::white), pixelAt(img, xa + 9, 14)) << "left of bar at " << dBar;
    }
    s.metrBarNumbers = false;
    EXPECT_NE(QColor(COL_BAR_NUMBER_FILL), pixelAt(renderWidget(view()), px(2.0) + 12, 12));
}

TEST_F(ActionLayerTest, ScoreNotesTakeTheirTonesRatingColours)
{
    // A6 and G6 (ledger lines above the treble staff): the first sung in
    // tune, the second a semitone too low.
    makeSpecDoc(doc(), {{0.0, 1.0, 93}, {1.0, 2.0, 91}});
    doc().m_noteSett.m_clef = CMusicClef(CMusicClef::TREBLE, 0);
    doc().buildSpChords(nullptr);
    CDisplaySettings& s = doc().m_displaySett[1];
    s.backgrClav = false;
    s.discrPitch = false;
    s.metr = false;
    s.lyrics = false;
    s.scoreNoteIntens = 100;
    // Sung samples as the analysis leaves them, then post-processed.
    for (auto [i0, i1, dPitch] : {std::tuple<int, int, double>{10, 190, 93.0}, {210, 390, 90.0}}) {
        singConst(doc(), i0, i1, dPitch);
        for (int i = i0; i <= i1; ++i)
            doc().getRec()->m_vSongSamples[size_t(i)].m_bAboveThr = true;
    }
    k()->calcSongSampleAll(-1, -1);
    k()->calcSpToneRating(-1);
    CSpToneRating r0, r1;
    k()->getSpToneRating(0, r0);
    k()->getSpToneRating(1, r1);
    ASSERT_TRUE(r0.m_bRated && r0.m_dRating <= 0.5);
    ASSERT_TRUE(r1.m_bRated && r1.m_dRating > 0.5) << r1.m_bRated << " " << r1.m_dRating;
    makeView(QSize(1000, 700), 0, 4, 75, 100);

    const QColor good = getMixRGBColor(0.5, COL_RATING_OK, Qt::black, 255);
    const QColor bad = getMixRGBColor(0.2, COL_RATING_NOK, Qt::black, 255);
    // The darkest pixel of a ledger line's left end, left of the note head.
    auto ledgerColour = [&](const QImage& img, int nChord) {
        const ActionWidget::CChordLayout L = view()->getChordLayout(nChord);
        EXPECT_FALSE(L.vLedgerPos.empty());
        double gx0 = 0, gx1 = 0;
        view()->getChordGraphicArea(nChord, gx0, gx1);
        const int yL = int(view()->linePosToPixY(L.vLedgerPos.front()));
        QColor darkest(Qt::white);
        for (int x = int(gx0 + L.dLedger0) + 1; x < int(gx0 + L.dNoteX); ++x)
            for (int y = yL - 2; y <= yL + 2; ++y) {
                const QColor c = pixelAt(img, x, y);
                if (c.red() + c.green() + c.blue() < darkest.red() + darkest.green() + darkest.blue())
                    darkest = c;
            }
        return darkest;
    };
    std::vector<int> chords;
    for (int i = 0; i < int(doc().m_vSpChords.size()); ++i)
        if (!doc().m_vSpChords[size_t(i)].isRest())
            chords.push_back(i);
    ASSERT_EQ(2u, chords.size());
    struct CCase
    {
        int nRating;
        QColor first, second;
    };
    const CCase cases[] = {
        {CDisplaySettings::RATING_NONE, QColor(COL_SCORE), QColor(COL_SCORE)},
        {CDisplaySettings::RATING_TWO_COLORS, good, bad},
        {CDisplaySettings::RATING_GRADIENT, getMixRGBColor(r0.m_dRating, good, bad, 255),
         getMixRGBColor(r1.m_dRating, good, bad, 255)},
    };
    for (const CCase& c : cases) {
        s.scoreRating = c.nRating;
        const QImage img = renderWidget(view());
        EXPECT_TRUE(sameColor(c.first, ledgerColour(img, chords[0]), 24))
            << c.nRating << ": " << qPrintable(ledgerColour(img, chords[0]).name());
        EXPECT_TRUE(sameColor(c.second, ledgerColour(img, chords[1]), 24))
            << c.nRating << ": " << qPrintable(ledgerColour(img, chords[1]).name());
        saveScreenshot(img, QStringLiteral("actionview_score_rating_%1").arg(c.nRating));
    }
}

// Each segment of the curve is a quadrilateral of its own, reaching a
// quarter of the line width into its neighbours: a translucent curve is
// blended twice where they overlap. A level curve of 2 pixels at one sample
// a column is covered twice inside, at 50 % as at 100 %.
TEST_F(ActionLayerTest, CurveSegmentsBlendOnTheirOwn)
{
    plainFreeView(); // 100 pixels a second, 25 a semitone: a line 2 pixels wide
    CDisplaySettings& s = doc().m_displaySett[0];
    s.discrPitch = false;
    singConst(doc(), 100, 600, 66.0);
    k()->setMouseCursor(7.5);
    for (int nIntens : {50, 100}) {
        s.songCurveIntens = nIntens;
        const QImage img = renderWidget(view());
        const int y = int(view()->pitchToPixY(66.0)); // the line covers y - 1 .. y + 1
        QColor c = COL_SONG_CURVE;
        c.setAlpha(RND(nIntens / 100.0 * 255));
        const QColor twice = over({Qt::white, c, c});
        int nTwice = 0;
        for (int x = 200; x < 500; ++x)
            nTwice += sameColor(pixelAt(img, x, y), twice, 1) ? 1 : 0;
        EXPECT_EQ(nTwice, 300) << nIntens << " %";
    }
}

// The page-turn mark stands on the bottom of the plane, also where the
// lyrics band lies there: its picture's lowest row is the plane's last row,
// and the mouse finds it there.
TEST_F(ActionLayerTest, PageTurnMarkStandsOnThePlanesBottom)
{
    makeSpecDoc(doc(), {{0, 0.25, 60, "la"}, {0.25, 0.5, 62, "li"}, {0.5, 1.0, 64, "lu"}});
    CDisplaySettings& s = doc().m_displaySett[1];
    s.backgrClav = false;
    const QSize size(800, 400);
    auto render = [&](double dMark) {
        m_pView.reset(); // it stores its mark
        QSettings().setValue("gui/pageTurnF1", dMark);
        makeView(size, 0, 8, 50, 50 + 400 / 15.0);
        // The lyrics band's top 40 pixels above the plane's bottom.
        const double dTop = view()->getLyricsY0Pitch() + (view()->getReducedHeight() - 40) / 15.0;
        hub()->setWindow(0, 8, dTop - 400 / 15.0, dTop);
        flushPaints();
        return renderWidget(view());
    };
    const QImage a = render(0.6), b = render(0.9);
    const int rh = view()->getReducedHeight();
    const int yBand = int(view()->pitchToPixY(view()->getLyricsY0Pitch()));
    ASSERT_GT(yBand, rh - 64);
    ASSERT_LT(yBand, rh);
    // The columns of the mark at 0.6: what differs from the mark at 0.9.
    const int nMark = RND(size.width() * 0.6);
    int yMin = size.height(), yMax = -1;
    for (int y = 0; y < size.height(); ++y)
        for (int x = nMark - 66; x < nMark; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                yMin = std::min(yMin, y);
                yMax = std::max(yMax, y);
            }
    // The picture's first and last rows that are not transparent.
    const QImage pic = QImage(":/gui/images/pageTurn.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(pic.height(), 64);
    int nFirst = pic.height(), nLast = -1;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            if (qAlpha(pic.pixel(x, y)) > 0) {
                nFirst = std::min(nFirst, y);
                nLast = std::max(nLast, y);
            }
    EXPECT_EQ(yMax, rh - 64 + nLast);
    EXPECT_EQ(yMin, rh - 64 + nFirst);
    // The hover rows of the mark (now at 0.9) end there too.
    mouseMove(view(), QPoint(RND(size.width() * 0.9) - 5, rh - 3));
    EXPECT_EQ(view()->getHoverKind(), ActionWidget::HOVER_PAGE_TURN);
}
