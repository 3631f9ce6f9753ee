// The piano keyboard's model: geometry as tables (key edges, hit test,
// octave lines, fitting to a scale), ranges, colours, mouse play in both
// play modes with the hold pedal, and the status text.
#include "Claviature.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "KeyTools.h"
#include "PitchTools.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// An 880 x 120 keyboard over 21..108: one semitone slot is 10 pixels.
struct Keyboard
{
    Claviature c;
    explicit Keyboard(QSize size = QSize(880, 120)) { resizeWidget(&c, size); }
};

// The key's rectangle centre in widget coordinates, on its front part.
QPoint frontOf(Claviature& c, int nPitch)
{
    return c.getKeyRect(nPitch, true).center().toPoint();
}

// Records the play signals in order as "+60", "-60", "c60/2".
struct SignalLog
{
    std::vector<std::string> events;
    explicit SignalLog(Claviature& c)
    {
        QObject::connect(&c, &Claviature::si_keyPressed, [this](int p) { events.push_back("+" + std::to_string(p)); });
        QObject::connect(&c, &Claviature::si_keyReleased, [this](int p) { events.push_back("-" + std::to_string(p)); });
        QObject::connect(&c, &Claviature::si_keyClicked, [this](int p, Qt::MouseButton b) {
            events.push_back("c" + std::to_string(p) + "/" + std::to_string(int(b)));
        });
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> e;
        e.swap(events);
        return e;
    }
};

using Strs = std::vector<std::string>;

void pollPedal(Claviature& c)
{
    QMetaObject::invokeMethod(&c, "on_updatePedal");
}

} // namespace

TEST(Claviature, KeyEdgesOfAn880PixelKeyboard)
{
    Keyboard k;
    EXPECT_EQ(k.c.minPitch(), 21);
    EXPECT_EQ(k.c.maxPitch(), 108);
    EXPECT_EQ(k.c.numPitches(), 88);
    // Rounded edges (RND rounds halves away from zero); black keys are 0.6
    // of the depth, white keys the whole depth.
    struct EdgeCase
    {
        int pitch;
        double x0, x1, h;
    };
    const std::vector<EdgeCase> cases = {
        {21, 0, 13, 120},                        // A0: 0 .. 12.5
        {22, 10, 20, 72},                        // A#0 fills its slot
        {23, 13, 30, 120},                       // B0: 12.5 .. 30
        {24, 30, 47, 120},                       // C1: 30 .. 46.7
        {25, 40, 50, 72},     {26, 47, 63, 120}, // D1: 46.7 .. 63.4
        {27, 60, 70, 72},     {28, 63, 80, 120}, // E1: 63.4 .. 80
        {29, 80, 98, 120},                       // F1: 80 .. 97.5
        {108, 870, 880, 120},
    };
    for (const EdgeCase& e : cases) {
        const QRectF r = k.c.getKeyRect(e.pitch, false);
        EXPECT_EQ(r.left(), e.x0) << e.pitch;
        EXPECT_EQ(r.right(), e.x1) << e.pitch;
        EXPECT_EQ(r.top(), 0.0) << e.pitch;
        EXPECT_EQ(r.height(), e.h) << e.pitch;
    }
    // The front strip of a white key lies beside its black neighbours.
    EXPECT_EQ(k.c.getKeyRect(26, true), QRectF(50, 0, 10, 120)); // D1 between C#1 and D#1
    EXPECT_EQ(k.c.getKeyRect(24, true), QRectF(30, 0, 10, 120)); // C1: only D's side cut
    EXPECT_EQ(k.c.getKeyRect(108, true), QRectF(870, 0, 10, 120));
}

TEST(Claviature, HitTestLetsBlackKeysWin)
{
    Keyboard k;
    struct HitCase
    {
        int x, y, pitch;
    };
    const std::vector<HitCase> cases = {
        {15, 10, 22},                 // A#0 over the overlap with A0 and B0
        {11, 10, 22},  {11, 100, 21}, // below the black key: A0
        {15, 100, 23},                // B0
        {55, 71, 26},                 // D1 between two black keys, just below C#1... D#1
        {42, 71, 25},                 // inside C#1 (rows 0..71)
        {42, 72, 24},                 // first row below it: C1
        {0, 0, 21},    {879, 119, 108}, {-1, 50, INT_MIN}, {880, 50, INT_MIN}, {400, 120, INT_MIN},
    };
    for (const HitCase& h : cases)
        EXPECT_EQ(k.c.getPitchFromPos(h.x, h.y), h.pitch) << h.x << "," << h.y;
}

TEST(Claviature, VerticalKeyboardRunsUpwards)
{
    Keyboard k(QSize(120, 880));
    k.c.setOrientation(Qt::Vertical);
    EXPECT_EQ(k.c.getPitchFromPos(100, 879), 21); // bottom row: logical x 0.5
    EXPECT_EQ(k.c.getPitchFromPos(100, 0), 108);
    EXPECT_EQ(k.c.getPitchFromPos(10, 880 - 15), 22); // black keys touch the left edge
    EXPECT_EQ(k.c.getPitchFromPos(100, 880 - 15), 23);
    EXPECT_EQ(k.c.getKeyRect(21, false), QRectF(0, 880 - 13, 120, 13));
    EXPECT_EQ(k.c.getKeyRect(22, false), QRectF(0, 860, 72, 10));
}

TEST(Claviature, RangesMustEndOnWhiteKeys)
{
    Keyboard k;
    k.c.setPitches(60, 71);
    EXPECT_EQ(k.c.numPitches(), 12);
    EXPECT_TRUE(k.c.isValidPitch(71));
    EXPECT_FALSE(k.c.isValidPitch(72));
    k.c.setPitches(-3, 9); // negative pitches are allowed
    EXPECT_EQ(k.c.numPitches(), 13);
    EXPECT_EXIT(k.c.setPitches(61, 72), testing::ExitedWithCode(1),
                "Claviature::setPitches - Invalid pitch values, must be white keys");
    EXPECT_EXIT(k.c.setPitches(72, 60), testing::ExitedWithCode(1), "Claviature::setPitches - Invalid pitch range");
    EXPECT_EXIT(k.c.getKeyRect(10, false), testing::ExitedWithCode(1), "Claviature::getKeyRect - Invalid pitch");
    EXPECT_EXIT(k.c.setToneNames(std::vector<QString>(5)), testing::ExitedWithCode(1), "vector size must be 0 or 12");
}

TEST(Claviature, OctaveLinesAtTheEndsOfTheBKeys)
{
    Keyboard k;
    std::vector<double> pos, widths;
    k.c.getOctavSepLines(pos, widths);
    ASSERT_EQ(pos.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const int nB = 23 + 12 * int(i);
        EXPECT_EQ(pos[i], k.c.getKeyRect(nB, false).right()) << nB;
        EXPECT_EQ(widths[i], 3.0); // 0.3 x 10 clamped to 3
    }
    EXPECT_EQ(pos[0], 30.0);

    // A narrow keyboard: widths clamp at 0.5 and lines sit on unrounded ends.
    Keyboard narrow(QSize(88, 20));
    narrow.c.getOctavSepLines(pos, widths);
    ASSERT_EQ(pos.size(), 8u);
    EXPECT_EQ(widths[0], 0.5);
    EXPECT_DOUBLE_EQ(pos[0], 3.0); // B0 ends at slot 3 exactly
    EXPECT_DOUBLE_EQ(pos[1], 15.0);

    k.c.setPitches(60, 71); // the keyboard's last B gets no line
    k.c.getOctavSepLines(pos, widths);
    EXPECT_TRUE(pos.empty());
    EXPECT_TRUE(widths.empty());
}

TEST(Claviature, FitsAKeyboardToAScale)
{
    struct ScaleCase
    {
        double p0, p1;
        int px;
        bool bLog;
        int nMin, nMax, nSize, nOffset;
    };
    const std::vector<ScaleCase> cases = {
        {59.6, 72.4, 400, false, 60, 72, 406, 3},
        {60.5, 72.4, 400, false, 60, 72, 0, 0}, // 61 is black: 60 (size checked below)
        {60.0, 72.0, 0, false, 60, 72, 0, 0},   // pixels below 1 count as 1
        {21.0, 108.0, 870, false, 21, 108, 880, 5},
    };
    for (const ScaleCase& c : cases) {
        int nMin, nMax, nSize, nOffset;
        Claviature::getConfigForScale(c.p0, c.p1, c.px, c.bLog, nMin, nMax, nSize, nOffset);
        EXPECT_EQ(nMin, c.nMin) << c.p0;
        EXPECT_EQ(nMax, c.nMax) << c.p0;
        if (c.nSize > 0) {
            EXPECT_EQ(nSize, c.nSize) << c.p0;
            EXPECT_EQ(nOffset, c.nOffset) << c.p0;
        }
        EXPECT_GE(nOffset, 0);
        EXPECT_GE(nSize - nOffset, std::max(1, c.px)); // covers the whole scale
    }
    // With frequency placement the keyboard's ends sit on the frequencies of
    // the key edges: 440 Hz at pixel 0..400 from A4 - 0.4 to A4 + 12.4.
    int nMin, nMax, nSize, nOffset;
    Claviature::getConfigForScale(68.6, 81.4, 400, true, nMin, nMax, nSize, nOffset);
    EXPECT_EQ(nMin, 69);
    EXPECT_EQ(nMax, 81);
    const double f0 = pitchToFrq(440, 68.6), f1 = pitchToFrq(440, 81.4);
    const double p0 = (pitchToFrq(440, 68.5) - f0) / (f1 - f0) * 400;
    const double p1 = (pitchToFrq(440, 81.5) - f0) / (f1 - f0) * 400;
    EXPECT_EQ(nOffset, -int(std::lround(p0)));
    EXPECT_EQ(nSize, int(std::lround(p1)) + nOffset);
}

TEST(Claviature, FrequencyPlacementWidensHighKeys)
{
    Keyboard k(QSize(600, 60));
    k.c.setPitches(48, 84);
    k.c.setLogMode(true);
    const QRectF lo = k.c.getKeyRect(48, false);
    const QRectF hi = k.c.getKeyRect(84, false);
    EXPECT_EQ(lo.left(), 0.0);
    EXPECT_EQ(hi.right(), 600.0);
    EXPECT_GT(hi.width(), 3 * lo.width()); // three octaves up: eight times the Hz per key
}

TEST(Claviature, ColoursAndCursorsPerKey)
{
    Keyboard k;
    ASSERT_TRUE(showWidget(&k.c, QSize(880, 120)));
    CPaintRecorder rec(&k.c);
    k.c.setKeyColor(60, Qt::red);
    flushPaints();
    k.c.setKeyColor(60, Qt::red);
    flushPaints();
    EXPECT_EQ(rec.count(), 1);
    EXPECT_EQ(k.c.keyColor(60), QColor(Qt::red));
    EXPECT_EQ(k.c.keyColor(5), QColor(Qt::transparent));
    k.c.setKeyColor(5, Qt::red); // outside: ignored

    std::vector<QColor> cols(87, Qt::blue);
    k.c.setAllKeyColors(cols); // one too few: nothing
    EXPECT_EQ(k.c.keyColor(61), QColor(Qt::transparent));
    cols.push_back(Qt::blue);
    k.c.setAllKeyColors(cols);
    EXPECT_EQ(k.c.keyColor(61), QColor(Qt::blue));
    k.c.setAloneKeyColor(62, Qt::green);
    EXPECT_EQ(k.c.keyColor(61), QColor(Qt::transparent));
    EXPECT_EQ(k.c.keyColor(62), QColor(Qt::green));

    k.c.setKeyCursor(60, QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(k.c.keyCursor(60).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(k.c.keyCursor(200).shape(), Qt::ArrowCursor);
    mouseMove(&k.c, frontOf(k.c, 60));
    EXPECT_EQ(k.c.cursor().shape(), Qt::PointingHandCursor);
    mouseMove(&k.c, frontOf(k.c, 62));
    EXPECT_EQ(k.c.cursor().shape(), Qt::ArrowCursor);

    // A new range resets colours and cursors.
    k.c.setPitches(48, 84);
    EXPECT_EQ(k.c.keyColor(62), QColor(Qt::transparent));
    EXPECT_EQ(k.c.keyCursor(60).shape(), Qt::ArrowCursor);
}

TEST(Claviature, NormalPlayIsAGlissando)
{
    Keyboard k;
    k.c.setPlayMode(Claviature::PLAY_NORMAL);
    SignalLog log(k.c);
    // From C4 through C#4's rectangle to D4, then release.
    const QPoint c4 = frontOf(k.c, 60);
    const QPoint cis4 = k.c.getKeyRect(61, false).center().toPoint();
    const QPoint d4 = frontOf(k.c, 62);
    mouseMove(&k.c, c4);
    mousePress(&k.c, c4);
    mouseMove(&k.c, cis4, Qt::LeftButton);
    mouseMove(&k.c, d4, Qt::LeftButton);
    EXPECT_TRUE(k.c.isKeyPressed(62));
    mouseRelease(&k.c, d4);
    EXPECT_EQ(log.take(), (Strs{"c60/1", "+60", "-60", "+61", "-61", "+62", "-62"}));
    EXPECT_FALSE(k.c.isKeyPressed(62));

    // The right button only clicks; play mode 0 only clicks too.
    mouseMove(&k.c, c4);
    mousePress(&k.c, c4, Qt::RightButton);
    mouseRelease(&k.c, c4, Qt::RightButton);
    EXPECT_EQ(log.take(), (Strs{"c60/2"}));
    k.c.setPlayMode(Claviature::PLAY_OFF);
    mousePress(&k.c, c4);
    mouseMove(&k.c, d4, Qt::LeftButton);
    mouseRelease(&k.c, d4);
    EXPECT_EQ(log.take(), (Strs{"c60/1"}));
}

TEST(Claviature, HoldPedalLatchesAndReleases)
{
    CFakeModifiers mods;
    Keyboard k;
    k.c.setPlayMode(Claviature::PLAY_PEDAL);
    SignalLog log(k.c);
    const QPoint c4 = frontOf(k.c, 60), e4 = frontOf(k.c, 64), g4 = frontOf(k.c, 67);

    // Without the pedal, play mode 2 is momentary.
    mousePress(&k.c, g4);
    mouseRelease(&k.c, g4);
    EXPECT_EQ(log.take(), (Strs{"c67/1", "+67", "-67"}));

    mods.set(Qt::ControlModifier);
    pollPedal(k.c);
    mousePress(&k.c, c4);
    mouseRelease(&k.c, c4);
    mousePress(&k.c, e4);
    mouseRelease(&k.c, e4);
    EXPECT_EQ(log.take(), (Strs{"c60/1", "+60", "c64/1", "+64"}));
    EXPECT_TRUE(k.c.isKeyPressed(60));
    EXPECT_TRUE(k.c.isKeyPressed(64));
    // Pressing a latched key again frees it; Shift works as a pedal too.
    mods.set(Qt::ShiftModifier);
    pollPedal(k.c);
    mousePress(&k.c, e4);
    mouseRelease(&k.c, e4);
    mousePress(&k.c, e4);
    mouseRelease(&k.c, e4);
    EXPECT_EQ(log.take(), (Strs{"c64/1", "-64", "c64/1", "+64"}));

    mods.set(Qt::NoModifier);
    pollPedal(k.c);
    EXPECT_EQ(log.take(), (Strs{"-60", "-64"}));

    // The key held by the left button when the pedal goes up keeps sounding.
    mods.set(Qt::ControlModifier);
    pollPedal(k.c);
    mousePress(&k.c, c4);
    mouseRelease(&k.c, c4);
    mousePress(&k.c, e4);
    mods.set(Qt::NoModifier);
    pollPedal(k.c);
    EXPECT_EQ(log.take(), (Strs{"c60/1", "+60", "c64/1", "+64", "-60"}));
    mouseRelease(&k.c, e4);
    EXPECT_EQ(log.take(), (Strs{"-64"}));

    // Dragging with the pedal down toggles only the new keys.
    mods.set(Qt::ControlModifier);
    pollPedal(k.c);
    mouseMove(&k.c, c4);
    mousePress(&k.c, c4);
    mouseMove(&k.c, e4, Qt::LeftButton);
    mouseRelease(&k.c, e4);
    EXPECT_EQ(log.take(), (Strs{"c60/1", "+60", "+64"}));

    // resetPlay and a change of play mode clear keys without signals.
    k.c.resetPlay();
    EXPECT_FALSE(k.c.isKeyPressed(60));
    mods.set(Qt::NoModifier);
    pollPedal(k.c);
    EXPECT_TRUE(log.take().empty());
}

// The pedal poll runs only while latched keys wait for the pedal's release;
// a press reads the pedal itself, so an idle keyboard polls nothing.
TEST(Claviature, PedalPollRunsOnlyOverLatchedKeys)
{
    CFakeModifiers mods;
    Keyboard k;
    k.c.setPlayMode(Claviature::PLAY_PEDAL);
    SignalLog log(k.c);
    const QPoint c4 = frontOf(k.c, 60), e4 = frontOf(k.c, 64);
    EXPECT_FALSE(ownTimerRuns(&k.c));

    // A key held without the pedal needs no poll.
    mousePress(&k.c, c4);
    EXPECT_FALSE(ownTimerRuns(&k.c));
    mouseRelease(&k.c, c4);

    // The pedal pressed since the last poll latches the very first key.
    mods.set(Qt::ControlModifier);
    mousePress(&k.c, c4);
    mouseRelease(&k.c, c4);
    EXPECT_TRUE(k.c.isKeyPressed(60));
    EXPECT_TRUE(ownTimerRuns(&k.c));
    // Freed again by a second press: nothing waits.
    mousePress(&k.c, c4);
    mouseRelease(&k.c, c4);
    EXPECT_FALSE(ownTimerRuns(&k.c));

    // The poll's tick after the pedal's release frees the latched keys and rests.
    mousePress(&k.c, e4);
    mouseRelease(&k.c, e4);
    ASSERT_TRUE(ownTimerRuns(&k.c));
    mods.set(Qt::NoModifier);
    pollPedal(k.c);
    EXPECT_FALSE(k.c.isKeyPressed(64));
    EXPECT_FALSE(ownTimerRuns(&k.c));
    EXPECT_EQ(log.take(), (Strs{"c60/1", "+60", "-60", "c60/1", "+60", "c60/1", "-60", "c64/1", "+64", "-64"}));

    // A pedal released while the button holds a key and pressed again
    // before the button's release: the key stays latched, as the poll
    // between them would have left it.
    mods.set(Qt::ControlModifier);
    mousePress(&k.c, c4);
    mods.set(Qt::NoModifier);
    pollPedal(k.c);
    mods.set(Qt::ControlModifier);
    mouseRelease(&k.c, c4);
    EXPECT_TRUE(k.c.isKeyPressed(60));
    EXPECT_TRUE(ownTimerRuns(&k.c));
    k.c.resetPlay();
    EXPECT_FALSE(ownTimerRuns(&k.c));
}

TEST(Claviature, StatusTextNamesTheKeyUnderTheMouse)
{
    Keyboard k;
    QStatusBar bar;
    k.c.setStatusBar(&bar);
    k.c.setPlayMode(Claviature::PLAY_PEDAL);
    const QString sKey = Claviature::tr("Taste: %1 (%2)").arg(getToneNameShort(false, 60)).arg(4);
    const QString sMidi = Claviature::tr("Midi-Nr: %1").arg(60);
    const QString sPedal = Claviature::tr("Halte-Pedal: %1-Taste verwenden.").arg(getKeyModifierName(Qt::CTRL));
    mouseMove(&k.c, frontOf(k.c, 60));
    EXPECT_EQ(bar.currentMessage(), sKey + "   " + sMidi + "   " + sPedal);
    EXPECT_TRUE(sKey.contains("C"));

    k.c.setPlayMode(Claviature::PLAY_NORMAL);
    mouseMove(&k.c, frontOf(k.c, 62));
    mouseMove(&k.c, frontOf(k.c, 60));
    EXPECT_EQ(bar.currentMessage(), sKey + "   " + sMidi);

    k.c.setStatusMode(Claviature::STATUS_MIDI);
    mouseMove(&k.c, frontOf(k.c, 71));
    EXPECT_EQ(bar.currentMessage(), Claviature::tr("Midi-Nr: %1").arg(71));
    k.c.setStatusMode(Claviature::STATUS_NAME);
    k.c.setToneNamesInternat(true);
    mouseMove(&k.c, frontOf(k.c, 72));
    mouseMove(&k.c, frontOf(k.c, 71));
    EXPECT_EQ(bar.currentMessage(), Claviature::tr("Taste: %1 (%2)").arg("B").arg(4));
    k.c.setToneNames({"do", "di", "re", "ri", "mi", "fa", "fi", "so", "si", "la", "li", "ti"});
    mouseMove(&k.c, frontOf(k.c, 72));
    EXPECT_EQ(bar.currentMessage(), Claviature::tr("Taste: %1 (%2)").arg("do").arg(5));

    mouseLeave(&k.c);
    EXPECT_EQ(bar.currentMessage(), QString());

    k.c.setStatusMode(0);
    bar.showMessage("bleibt");
    mouseMove(&k.c, frontOf(k.c, 60));
    EXPECT_EQ(bar.currentMessage(), "bleibt");
}
