// Screenshots of the main practice view in realistic states (written with
// --screenshots or SORVANTA_SCREENSHOTS), and the checks that those states
// paint without failing: a template with lyrics and a sung take, and free
// practice with marked pitches.

#include "ActionViewFixture.h"

#include "ScaleWidget.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace viewtest;

namespace {

// "Alle meine Entchen", quarters at 2 s per whole note, with lyrics.
std::vector<TNote> duckSong()
{
    const struct
    {
        int nKey;
        double dDur;
        const char* szSyll;
    } notes[] = {
        {60, 0.25, "Al-"}, {62, 0.25, "le"},  {64, 0.25, "mei-"},    {65, 0.25, "ne"},
        {67, 0.5, "Ent-"}, {67, 0.5, "chen"}, {69, 0.25, "schwim-"}, {69, 0.25, "men"},
        {69, 0.25, "auf"}, {69, 0.25, "dem"}, {67, 1.0, "See,_"},    {69, 0.25, "schwim-"},
        {69, 0.25, "men"}, {69, 0.25, "auf"}, {69, 0.25, "dem"},     {67, 1.0, "See."},
    };
    std::vector<TNote> v;
    double r = 0;
    for (const auto& n : notes) {
        v.push_back({r, r + n.dDur * 0.95, n.nKey, n.szSyll});
        r += n.dDur;
    }
    return v;
}

// A singer who slides into every tone, with vibrato, a little flat at first
// and one tone too high.
void singTake(CSongDoc& doc)
{
    const auto& vStart = doc.m_vSpToneStart;
    const auto& vEnd = doc.m_vSpToneEnd;
    const auto& vPitch = doc.m_vSpTonePitch;
    for (size_t k = 0; k < vStart.size(); ++k) {
        const int i0 = int(vStart[k] * 100) + 3, i1 = int(vEnd[k] * 100) - 2;
        const double dOff = k == 6 ? 0.45 : k < 3 ? -0.15 : 0.05;
        const double dFrom = k > 0 ? vPitch[k - 1] : vPitch[k] - 1.0;
        sing(doc, i0, i1, [&](double t) {
            const double a = std::min(1.0, (t - vStart[k]) / 0.08);
            return (1 - a) * dFrom + a * (vPitch[k] + dOff) + 0.12 * std::sin(2 * M_PI * 5.5 * t);
        });
    }
}

} // namespace

TEST_F(ActionViewTest, TemplateWithLyricsAndASungTake)
{
    makeSpecDoc(doc(), duckSong(), 2.0);
    doc().m_displaySett[1].scoreRating = CDisplaySettings::RATING_GRADIENT;
    singTake(doc());
    k()->calcSpToneRating(-1);
    k()->setPlayCursor(4.1);
    k()->setMouseCursor(6.3);
    // The template mode's default zoom: 180 pixels a second, 15 a semitone.
    makeView(QSize(1200, 520), 0, 1200 / 180.0, 50, 50 + 520 / 15.0);
    view()->on_update();
    const QImage img = renderWidget(view());
    saveScreenshot(img, "practice_view_template");
    // The plane is painted: the background is not transparent, the area bar
    // stays hidden without an area, the rating strip is shown.
    EXPECT_EQ(pixelAt(img, 5, 300).alpha(), 255);
    EXPECT_TRUE(view()->isRatingBarVisible());
    EXPECT_EQ(view()->getReducedHeight(), 520 - 21);

    // With a practice area and the ruler below, as in the main window.
    k()->setArea(2.0, 4.0);
    ScaleWidget ruler(hub());
    hub()->attach(&ruler);
    QWidget frame;
    QVBoxLayout* pLayout = new QVBoxLayout(&frame);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    QImage both(1200, 540, QImage::Format_ARGB32);
    both.fill(Qt::white);
    {
        QPainter p(&both);
        p.drawImage(0, 0, renderWidget(view()));
        p.drawImage(0, 520, renderWidget(&ruler, QSize(1200, 20)));
    }
    saveScreenshot(both, "practice_view_template_area");
}

// While recording the view repaints a strip with every analysis step and
// every cursor move. It paints every pixel of its rectangle itself (also
// when the strips at the bottom leave no room for the plane), so the central
// widget and the window under it are not repainted with those strips.
TEST_F(ActionViewTest, RepaintsLeaveTheParentAlone)
{
    makeSpecDoc(doc(), duckSong(), 2.0);
    singTake(doc());
    k()->calcSpToneRating(-1);
    k()->setPlayCursor(4.1);
    for (QSize size : {QSize(1200, 520), QSize(300, 21), QSize(200, 8)}) {
        makeView(size, 0, size.width() / 180.0, 50, 50 + size.height() / 15.0);
        view()->on_update();
        EXPECT_TRUE(view()->testAttribute(Qt::WA_OpaquePaintEvent));
        EXPECT_EQ(unpaintedPixels(view()), 0) << size.width() << "x" << size.height();
    }

    m_pView.reset();
    m_pHub.reset(new CFakeViewHub);
    QWidget parent;
    ActionWidget* pView = new ActionWidget(m_pHub.get());
    pView->setParent(&parent);
    pView->setGeometry(0, 0, 800, 400);
    m_pHub->attach(pView);
    ASSERT_TRUE(showWidget(&parent, QSize(800, 420)));
    m_pHub->setWindow(0, 800 / 180.0, 50, 50 + 400 / 15.0);
    pView->on_update();
    flushPaints();
    {
        CPaintRecorder parentPaints(&parent), viewPaints(pView);
        for (int i = 1; i <= 3; ++i) {
            k()->setPlayCursor(1.0 + 0.1 * i);
            pView->on_songSampleUpdate(90 + 10 * i, 100 + 10 * i);
            flushPaints();
        }
        EXPECT_GE(viewPaints.count(), 3);
        EXPECT_EQ(parentPaints.count(), 0);
    }
    delete pView;
}

TEST_F(ActionViewTest, FreePracticeWithMarkedPitches)
{
    makeFreeDoc(doc(), 60.0);
    doc().m_vClavMarkPitches = {60, 64, 67};
    doc().m_displaySett[0].backgrClavOctSep = 60;
    // Up the triad and down again, each tone held for a second.
    const int keys[] = {60, 64, 67, 72, 67, 64, 60};
    for (int i = 0; i < 7; ++i)
        sing(doc(), 50 + i * 110, 140 + i * 110,
             [&](double t) { return keys[i] + 0.25 * std::sin(2 * M_PI * 0.7 * t) + (i == 3 ? -0.35 : 0.0); });
    k()->setPlayCursor(5.2);
    k()->setMouseCursor(2.4);
    // The free mode's default zoom: 100 pixels a second, 20 a semitone.
    makeView(QSize(1200, 520), 0, 12, 69.8 - 13, 69.8 + 13);
    const QImage img = renderWidget(view());
    saveScreenshot(img, "practice_view_free");
    EXPECT_FALSE(view()->isRatingBarVisible());
    // A marked pitch's row is yellow across the plane where nothing is sung.
    int y0 = 0, y1 = 0;
    view()->getDiscrPitchPixYArea(64, y0, y1);
    ASSERT_LT(y0, y1);
    const QColor c = pixelAt(img, 1150, (y0 + y1) / 2);
    EXPECT_GT(c.red(), 200);
    EXPECT_GT(c.green(), 200);
    EXPECT_LT(c.blue(), 200);
}

// The whole of a long template in view: bars a few pixels apart, squeezed
// chords with their accidentals, every syllable, the sung curve at half its
// intensity; then the page-turn mark being dragged, with its hint.
TEST_F(ActionViewTest, WholeTakeInView)
{
    std::vector<TNote> notes;
    const int steps[8] = {60, 62, 64, 66, 67, 66, 64, 62};
    const char* sylls[3] = {"la-", "li", "lu_"};
    for (int i = 0; i < 240; ++i)
        notes.push_back({i * 0.25, i * 0.25 + 0.24, steps[i % 8] + (i / 32) % 2 * 2, sylls[i % 3]});
    makeSpecDoc(doc(), notes, 2.0);
    CDisplaySettings& sett = doc().m_displaySett[1];
    sett.scoreRating = CDisplaySettings::RATING_GRADIENT;
    sett.songCurveIntens = 50;
    const auto& vStart = doc().m_vSpToneStart;
    for (size_t k = 0; k < vStart.size(); ++k) {
        const double p = doc().m_vSpTonePitch[k] + (k % 5 == 0 ? 0.4 : 0.0);
        sing(doc(), int(vStart[k] * 100), int(doc().m_vSpToneEnd[k] * 100),
             [p](double t) { return p + 0.15 * std::sin(2 * M_PI * 5.5 * t); });
    }
    k()->calcSpToneRating(-1);
    k()->setMouseCursor(31.3);
    makeView(QSize(1200, 520), 0, 120, 50, 50 + 520 / 15.0);
    view()->on_update();
    saveScreenshot(renderWidget(view()), "practice_view_whole_take");
    // A quarter of it, the chords less squeezed.
    hub()->setWindow(20, 50, 50, 50 + 520 / 15.0);
    flushPaints();
    saveScreenshot(renderWidget(view()), "practice_view_quarter_take");
    // The page-turn mark (0.6) dragged a little to the left.
    const int rh = view()->getReducedHeight();
    const QPoint onMark(720 - 10, rh - 10);
    mouseMove(view(), onMark);
    ASSERT_EQ(view()->getHoverKind(), ActionWidget::HOVER_PAGE_TURN);
    mousePress(view(), onMark);
    mouseMove(view(), onMark - QPoint(40, 0), Qt::LeftButton);
    saveScreenshot(renderWidget(view()), "practice_view_page_turn_drag");
    mouseRelease(view(), onMark - QPoint(40, 0));
}
