// The piano keyboard's drawing: key states, cached key pictures, plain bars,
// overlays, piano-roll mode, C markers (by presence, never by glyph
// pixels), partial repaints and the paint callback; plus screenshots.
#include "Claviature.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"

#include <QPaintEvent>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct Keyboard
{
    Claviature c;
    explicit Keyboard(QSize size = QSize(880, 120)) { resizeWidget(&c, size); }
};

int keyIndex(const Claviature& c, int nPitch)
{
    return nPitch - c.minPitch();
}

void press(Claviature& c, int nPitch)
{
    const QPoint pt = c.getKeyRect(nPitch, true).center().toPoint();
    mouseMove(&c, pt);
    mousePress(&c, pt);
}

// Mean brightness of a small patch.
int brightness(const QImage& img, int x, int y, int r = 1)
{
    int nSum = 0, n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            nSum += qGray(img.pixel(x + dx, y + dy));
            ++n;
        }
    }
    return nSum / n;
}

} // namespace

TEST(ClaviaturePaint, KeyStatesFollowTheNeighbours)
{
    Keyboard k;
    k.c.setPlayMode(Claviature::PLAY_NORMAL);
    const int c4 = keyIndex(k.c, 60), cis4 = keyIndex(k.c, 61), d4 = keyIndex(k.c, 62);
    EXPECT_EQ(k.c.getKeyFlags(c4), 0);
    EXPECT_EQ(k.c.getKeyFlags(cis4), 0);
    press(k.c, 62); // D4 alone: pressed, left white neighbour free
    EXPECT_EQ(k.c.getKeyFlags(d4), 3);
    EXPECT_EQ(k.c.getKeyFlags(cis4), 4); // black key free, next pressed
    mouseRelease(&k.c, k.c.getKeyRect(62, true).center().toPoint());
    press(k.c, 61);
    EXPECT_EQ(k.c.getKeyFlags(cis4), 3); // pressed, next free
    EXPECT_EQ(k.c.getKeyFlags(0), 0);
    EXPECT_EQ(k.c.getBlackKeyShadeW(10), 10); // the slot, truncated
    k.c.setLogMode(true);
    EXPECT_EQ(k.c.getBlackKeyShadeW(7), 7); // the key's own width
}

TEST(ClaviaturePaint, PressedWhiteKeyIsShorterAndDarkerOnTheLeft)
{
    Keyboard k;
    k.c.setPlayMode(Claviature::PLAY_PEDAL);
    CFakeModifiers mods(Qt::ControlModifier);
    QMetaObject::invokeMethod(&k.c, "on_updatePedal");
    // C4 spans 390..407; its left part (390..400) lies beside C#4.
    const QImage free = renderWidget(&k.c);
    press(k.c, 60);
    mouseRelease(&k.c, k.c.getKeyRect(60, true).center().toPoint());
    const QImage pressed = renderWidget(&k.c);
    // Shorter at the front: the last body rows become the dark gap.
    EXPECT_GT(brightness(free, 396, 116, 0), 150);
    EXPECT_LT(brightness(pressed, 396, 117, 0), brightness(free, 396, 117, 0));
    // A darker left half, without the white highlight strip.
    EXPECT_LT(brightness(pressed, 393, 90), brightness(free, 393, 90) - 15);
    // With its left neighbour B3 pressed too, C4 gets its light left part back.
    press(k.c, 59);
    mouseRelease(&k.c, k.c.getKeyRect(59, true).center().toPoint());
    const QImage both = renderWidget(&k.c);
    EXPECT_GT(brightness(both, 393, 90), brightness(pressed, 393, 90) + 15);
}

TEST(ClaviaturePaint, BlackKeyShadowFollowsTheNextKey)
{
    Keyboard k;
    k.c.setPlayMode(Claviature::PLAY_NORMAL);
    // C#4 spans 400..410 and its shadow falls on D4 to the right.
    const int y = 20;
    auto shade = [&](const QImage& img, int dx) { return brightness(img, 410 + dx, y, 0); };
    const QImage none = renderWidget(&k.c);
    press(k.c, 62);
    const QImage nextDown = renderWidget(&k.c);
    mouseRelease(&k.c, k.c.getKeyRect(62, true).center().toPoint());
    press(k.c, 61);
    const QImage blackDown = renderWidget(&k.c);
    // Half the shade width (5 pixels) at rest: pixel 7 to the right is lit.
    EXPECT_LT(shade(none, 1), shade(none, 8) - 20);
    // With D4 pressed the shadow covers the whole slot width.
    EXPECT_LT(shade(nextDown, 7), shade(none, 7) - 8);
    // With C#4 pressed it shrinks to a third and gets lighter.
    EXPECT_GT(shade(blackDown, 1), shade(none, 1));
}

TEST(ClaviaturePaint, PicturesAreCachedPerStateAndWidth)
{
    Keyboard k;
    renderWidget(&k.c);
    const int nFull = k.c.cachedPictureCount();
    EXPECT_GT(nFull, 0);
    EXPECT_LE(nFull, 10); // a handful of widths, all at rest
    renderWidget(&k.c);
    EXPECT_EQ(k.c.cachedPictureCount(), nFull);
    // Overlays never touch the pictures.
    k.c.setKeyColor(60, QColor(255, 0, 0, 120));
    k.c.setAloneKeyColor(61, QColor(0, 255, 0, 120));
    const QImage img = renderWidget(&k.c);
    EXPECT_EQ(k.c.cachedPictureCount(), nFull);
    const QColor over = pixelAt(img, 405, 30);
    EXPECT_GT(over.green(), over.red() + 40);
    // A geometry change empties the caches.
    k.c.setPianoRollMode(true);
    EXPECT_EQ(k.c.cachedPictureCount(), 0);
}

TEST(ClaviaturePaint, NarrowKeysArePlainBarsWithoutPictures)
{
    Keyboard k(QSize(44, 30)); // half a pixel per semitone
    const QImage img = renderWidget(&k.c);
    EXPECT_EQ(k.c.cachedPictureCount(), 0);
    // Ivory bars in front, black bars over them at the back: the front row
    // is much lighter than the gap colour and than the back rows.
    int nFront = 0, nBack = 0;
    for (int x = 0; x < 44; ++x) {
        nFront += qGray(img.pixel(x, 22));
        nBack += qGray(img.pixel(x, 5));
    }
    EXPECT_GT(nFront / 44, 120);
    EXPECT_LT(nBack, nFront - 44 * 20);
}

TEST(ClaviaturePaint, PianoRollKeysSpanTheWholeDepth)
{
    Keyboard k;
    k.c.setPianoRollMode(true);
    const QImage img = renderWidget(&k.c);
    EXPECT_EQ(k.c.getKeyRect(61, false).height(), 120.0);
    EXPECT_LT(brightness(img, 402, 110), 80);   // C#4 reaches the front
    EXPECT_GT(brightness(img, 395, 2, 0), 150); // no back-edge line on C4
    Keyboard normal;
    const QImage img2 = renderWidget(&normal.c);
    EXPECT_GT(brightness(img2, 402, 110), 150);  // in front of C#4: C4's white
    EXPECT_LT(brightness(img2, 395, 0, 0), 100); // the back-edge line
}

TEST(ClaviaturePaint, CMarkersAppearOnlyWhereAFontFits)
{
    // Deep keyboard: the C keys carry markers, so the front of C4 changes.
    Keyboard k(QSize(880, 160));
    const QImage plain = renderWidget(&k.c);
    k.c.setCMarkerEnable(true);
    const QImage marked = renderWidget(&k.c);
    auto differsIn = [](const QImage& a, const QImage& b, const QRect& r) { return a.copy(r) != b.copy(r); };
    EXPECT_TRUE(differsIn(plain, marked, k.c.getKeyRect(60, false).toAlignedRect()));
    EXPECT_TRUE(differsIn(plain, marked, k.c.getKeyRect(24, false).toAlignedRect()));
    // The highest key (C8) carries none.
    EXPECT_FALSE(differsIn(plain, marked, k.c.getKeyRect(108, false).toAlignedRect()));
    // Too shallow a front for 8-pixel text: no marker at all.
    Keyboard shallow(QSize(880, 25));
    const QImage a = renderWidget(&shallow.c);
    shallow.c.setCMarkerEnable(true);
    EXPECT_EQ(renderWidget(&shallow.c), a);
    // Piano-roll mode shows none either.
    k.c.setPianoRollMode(true);
    const QImage roll = renderWidget(&k.c);
    k.c.setCMarkerEnable(false);
    EXPECT_EQ(renderWidget(&k.c), roll);
}

TEST(ClaviaturePaint, PartialRepaintsSkipKeysOutsideAndCallTheOwner)
{
    Keyboard k;
    struct Seen
    {
        int n = 0;
        QRect rect;
    } seen;
    k.c.setPaintCallback(&seen, [](void* ctx, Claviature*, QPainter* p, const QRect& r) {
        auto* s = static_cast<Seen*>(ctx);
        ++s->n;
        s->rect = r;
        EXPECT_TRUE(p->transform().isIdentity());
    });
    const QRect part(400, 0, 20, 120);
    renderWidgetRegion(&k.c, part);
    EXPECT_EQ(seen.n, 1);
    EXPECT_EQ(seen.rect, part);
    const int nPart = k.c.cachedPictureCount();
    EXPECT_LE(nPart, 4); // C4, C#4, D4 (and D#4's shadow margin)
    renderWidget(&k.c);
    EXPECT_GE(k.c.cachedPictureCount(), nPart);
}

// The keyboards that owners show mark themselves opaque, so nothing paints
// under them: every look must cover every pixel, also over a partial repaint.
TEST(ClaviaturePaint, EveryLookCoversItsWholeRectangle)
{
    struct Look
    {
        const char* szName;
        QSize size;
        Qt::Orientation orient;
        bool bLog, bRoll, bMarkers;
    };
    const Look looks[] = {
        {"horizontal with markers", QSize(880, 160), Qt::Horizontal, false, false, true},
        {"vertical", QSize(60, 1760), Qt::Vertical, false, false, true},
        {"log placement", QSize(640, 30), Qt::Horizontal, true, false, true},
        {"piano roll", QSize(300, 40), Qt::Vertical, false, true, false},
        {"plain bars", QSize(120, 18), Qt::Horizontal, false, false, false},
        {"one pixel deep", QSize(200, 1), Qt::Horizontal, false, false, false},
    };
    for (const Look& l : looks) {
        Keyboard k(l.size);
        k.c.setOrientation(l.orient);
        k.c.setLogMode(l.bLog);
        k.c.setPianoRollMode(l.bRoll);
        k.c.setCMarkerEnable(l.bMarkers);
        k.c.setOctavSepColor(QColor(0, 0, 255, 120));
        k.c.setKeyColor(60, QColor(255, 0, 0, 90));
        press(k.c, 64);
        EXPECT_EQ(unpaintedPixels(&k.c), 0) << l.szName;
    }
}

TEST(ClaviaturePaint, Screenshots)
{
    // The pitch-range picker look: horizontal, C markers, octave lines,
    // a chord held and two keys coloured.
    {
        Keyboard k(QSize(880, 110));
        k.c.setCMarkerEnable(true);
        k.c.setOctavSepColor(QColor(255, 0, 0, 160));
        k.c.setPlayMode(Claviature::PLAY_PEDAL);
        CFakeModifiers mods(Qt::ControlModifier);
        QMetaObject::invokeMethod(&k.c, "on_updatePedal");
        k.c.setKeyColor(57, QColor(0, 160, 255, 110));
        k.c.setKeyColor(69, QColor(0, 160, 255, 110));
        const QImage img = renderWidget(&k.c);
        saveScreenshot(img, "claviature_horizontal");
        for (int p : {60, 64, 67})
            press(k.c, p), mouseRelease(&k.c, k.c.getKeyRect(p, true).center().toPoint());
        press(k.c, 70);
        saveScreenshot(renderWidget(&k.c), "claviature_horizontal_played");
    }
    // Close up: two octaves with a chord latched and one key held.
    {
        Keyboard k(QSize(700, 150));
        k.c.setPitches(48, 72);
        k.c.setCMarkerEnable(true);
        k.c.setPlayMode(Claviature::PLAY_PEDAL);
        CFakeModifiers mods(Qt::ControlModifier);
        QMetaObject::invokeMethod(&k.c, "on_updatePedal");
        for (int p : {60, 64, 66})
            press(k.c, p), mouseRelease(&k.c, k.c.getKeyRect(p, true).center().toPoint());
        press(k.c, 55);
        saveScreenshot(renderWidget(&k.c), "claviature_closeup");
    }
    // The keyboard strip beside the practice view: vertical, 36..84.
    {
        Keyboard k(QSize(70, 500));
        k.c.setOrientation(Qt::Vertical);
        k.c.setPitches(36, 84);
        k.c.setCMarkerEnable(true);
        k.c.setKeyColor(67, QColor(0, 200, 0, 140));
        k.c.setPlayMode(Claviature::PLAY_NORMAL);
        press(k.c, 62);
        saveScreenshot(renderWidget(&k.c), "claviature_vertical");
    }
    // Piano roll (the practice view's background) and frequency placement.
    {
        Keyboard k(QSize(600, 80));
        k.c.setPitches(48, 84);
        k.c.setPianoRollMode(true);
        k.c.setOctavSepColor(QColor(0, 0, 0, 120));
        saveScreenshot(renderWidget(&k.c), "claviature_pianoroll");
        k.c.setPianoRollMode(false);
        k.c.setLogMode(true);
        k.c.setCMarkerEnable(true);
        saveScreenshot(renderWidget(&k.c, QSize(600, 80)), "claviature_frequency");
    }
}
