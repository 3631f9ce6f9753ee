// The staff head: its width, where the real-time note and its ledger lines
// and deviation head go, the transposition label, and the control strip's
// commits (none for a value confirmed unchanged), course lock and
// visibility.
#include "FakePanelHub.h"
#include "GlobalConst.h"
#include "GuiTest.h"
#include "ModalDriver.h"
#include "MusicClef.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct NoteFixture
{
    NoteFixture()
    {
        hub.onNoteCommit = [this]() { w.on_update(); };
        w.resize(200, 300);
        w.on_scrollZoomUpdate();
    }
    void setKey(int nFifths, int nTransp = 0)
    {
        hub.doc.m_noteSett.m_key = CMusicKey(nFifths, false);
        hub.doc.m_noteSett.m_nTransp = nTransp;
        w.on_update();
    }
    void choose(QComboBox* c, const QVariant& data) { c->setCurrentIndex(c->findData(data)); }
    double d() const { return w.getLineDist(); }

    CFakePanelHub hub;
    NoteWidget w{&hub};
};

// Bounding box of the clearly coloured pixels of the colour's hue, in the
// upper 200 rows (the staff; the control strip sits below). Grey
// antialiasing and mixed colours where two glyphs overlap do not count.
QRect tintBox(const QImage& img, const QColor& col, int nHueTol = 12)
{
    QRect box;
    for (int y = 0; y < std::min(200, img.height()); y++)
        for (int x = 0; x < img.width(); x++) {
            const QColor c = img.pixelColor(x, y).toHsv();
            if (c.hsvSaturation() < 60)
                continue;
            int dh = std::abs(c.hsvHue() - col.toHsv().hsvHue());
            dh = std::min(dh, 360 - dh);
            if (dh <= nHueTol)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

bool isDark(const QImage& img, double x, double y)
{
    return img.pixelColor(int(x), int(std::floor(y))).lightness() < 128;
}

} // namespace

TEST(NoteWidget, RequiredWidthFollowsTheNotatedKey)
{
    NoteFixture f;
    EXPECT_DOUBLE_EQ(f.d(), 12.0);
    f.setKey(0, 0);
    const int nPlain = f.w.getRequiredWidth();
    struct Case
    {
        int nFifths, nTransp, nAccidentals;
    };
    const Case cases[] = {
        {0, 0, 0}, {6, 0, 6}, {-6, 2, 4}, // six flats written two semitones up: four flats
    };
    int nWidth = 0;
    for (const Case& c : cases) {
        f.setKey(c.nFifths, c.nTransp);
        nWidth = f.w.getRequiredWidth();
        // Each accidental adds one step, at least the usual spacing of a key signature.
        const double dStep = f.w.layoutSigns(f.d()).dKeyStep;
        EXPECT_GE(dStep, f.d());
        EXPECT_NEAR(nWidth, nPlain + c.nAccidentals * dStep, 1.0) << c.nFifths;
        f.w.on_scrollZoomUpdate();
        EXPECT_EQ(f.w.sizeHint().width(), std::max(nWidth, f.w.getControl()->getMaxSize().width()));
    }
    EXPECT_EQ(f.w.staffWidth(), nWidth);
    // At most 15 % of the central widget.
    f.hub.m_nCentralWidth = 400;
    f.w.on_scrollZoomUpdate();
    EXPECT_EQ(f.w.staffWidth(), 60);
    f.w.lockWidth(true);
    f.hub.m_nCentralWidth = 2000;
    f.w.on_scrollZoomUpdate();
    EXPECT_EQ(f.w.staffWidth(), 60); // frozen
    f.w.lockWidth(false);            // unlocking applies the rule at once
    EXPECT_EQ(f.w.staffWidth(), nWidth);
    EXPECT_EQ(f.w.minimumSizeHint().height(), f.w.getControl()->getMaxSize().height());
}

// Clef, key and octave mark in keys up to the most accidentals: the clef
// starts inside the widget, no accidental touches it or the next one, and
// the octave mark sits under the clef; squeezed, the order stays.
TEST(NoteWidget, SignsKeepClearOfEachOther)
{
    NoteFixture f;
    f.hub.doc.m_noteSett.m_clef = CMusicClef(CMusicClef::TREBLE, -1);
    for (int nFifths : {-7, -1, 0, 3, 7}) {
        for (int nWidth : {0, 60}) {
            f.setKey(nFifths);
            f.w.on_scrollZoomUpdate();
            f.w.resize(nWidth > 0 ? nWidth : f.w.getRequiredWidth(), 300);
            const QRectF rcClef = f.w.clefBox(), rcOct = f.w.octaveBox();
            EXPECT_GE(rcClef.left(), 0.0) << nFifths;
            EXPECT_FALSE(rcOct.isEmpty());
            EXPECT_GT(rcOct.top(), rcClef.center().y());
            EXPECT_GT(rcOct.center().x(), rcClef.left());
            EXPECT_LT(rcOct.center().x(), rcClef.right());
            const std::vector<QRectF> keys = f.w.keyBoxes();
            CMusicKey key(nFifths, false);
            key.limitKey(); // the staff head writes the named keys, up to six accidentals
            EXPECT_EQ(size_t(std::abs(key.m_nFifths)), keys.size());
            for (size_t i = 0; i < keys.size(); i++) {
                EXPECT_GT(keys[i].left(), rcClef.right()) << nFifths << " " << i;
                if (i > 0) {
                    EXPECT_GT(keys[i].left(), keys[i - 1].right()) << nFifths << " " << i;
                }
                EXPECT_LE(keys[i].right(), f.w.width());
            }
        }
    }
}

TEST(NoteWidget, NoteHeadStandsBehindTheKeySignature)
{
    NoteFixture f;
    f.hub.m_nPitch = 71; // B4 on the middle line
    for (int nFifths : {0, 6}) {
        f.setKey(nFifths);
        f.w.on_scrollZoomUpdate();
        f.w.resize(std::max(f.w.getRequiredWidth(), 150), 300);
        const QRect box = tintBox(renderWidget(&f.w), COL_DISCR_PITCH);
        ASSERT_FALSE(box.isNull()) << nFifths;
        const double xn = f.w.layoutSigns(f.d()).dNoteX;
        EXPECT_NEAR(box.left(), xn, 2.0) << nFifths;
        EXPECT_LT(box.right(), xn + 1.6 * f.d());
        if (nFifths != 0) {
            EXPECT_GT(box.left(), f.w.keyBoxes().back().right());
        }
        EXPECT_NEAR(box.center().y(), f.w.linePosToPixY(0), 0.5 * f.d());
    }
}

TEST(NoteWidget, LedgerLines)
{
    NoteFixture f;
    // Treble clef, C major: MIDI pitch and its staff position.
    struct Case
    {
        int nPitch, nPos;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {79, 5, {}}, {62, -5, {}}, {81, 6, {6}}, {83, 7, {6}}, {84, 8, {6, 8}}, {57, -8, {-6, -8}}, {60, -6, {-6}},
    };
    for (const Case& c : cases) {
        f.hub.m_nPitch = c.nPitch;
        f.w.on_currDiscretePitchUpdate(c.nPitch, -1, CMusicNote());
        const QImage img = renderWidget(&f.w);
        const double x = f.w.layoutSigns(f.d()).dNoteX - 0.1 * f.d(); // on a ledger line, left of the head
        for (int l : {-10, -8, -6, 6, 8, 10}) {
            const bool bExpected = std::find(c.lines.begin(), c.lines.end(), l) != c.lines.end();
            EXPECT_EQ(isDark(img, x, f.w.linePosToPixY(l)), bExpected) << c.nPitch << " line " << l;
        }
    }
}

TEST(NoteWidget, DeviationHeadIsClamped)
{
    NoteFixture f;
    f.hub.m_nPitch = 71;
    f.hub.m_nRating = 0; // a green note over the blue deviation head
    f.hub.doc.m_displaySett[0].discrPitchRating = CDisplaySettings::RATING_TWO_COLORS;
    f.hub.sample.m_bValid = true;
    f.hub.doc.m_dPlayCursor[f.hub.doc.m_nPractMode] = 1.0; // two cursors apart
    f.hub.dMouseCursor = 2.0;
    // The deviation head is the note's glyph moved up: it shows above the
    // note when sung too high, below it when too low.
    auto boxesAt = [&](double dDev) {
        f.hub.sample.m_fSmPitch = float(71 + dDev);
        f.w.on_songSampleUpdate(0, 0);
        const QImage img = renderWidget(&f.w);
        return std::make_pair(tintBox(img, COL_RATING_OK), tintBox(img, COL_SONG_CURVE));
    };
    // Edges of the blue head against each other: 0.3 semitone is 0.3 line
    // spacings, and everything beyond half a semitone is clamped to it.
    const int nTop03 = boxesAt(0.3).second.top();
    const int nTop08 = boxesAt(0.8).second.top();
    EXPECT_NEAR(nTop03 - nTop08, 0.2 * f.d(), 1.0);
    EXPECT_EQ(boxesAt(3.0).second.top(), nTop08);
    const int nBottom03 = boxesAt(-0.3).second.bottom();
    EXPECT_NEAR(boxesAt(-0.8).second.bottom() - nBottom03, 0.2 * f.d(), 1.0);
    EXPECT_GT(nBottom03, boxesAt(0.3).first.bottom()); // below the note
    EXPECT_EQ(f.hub.vSampleTimes.back(), 2.0);         // not playing: the mouse cursor
    f.w.on_soundStateUpdate(CKernel::SOUND_PLAY);
    boxesAt(0.0);
    EXPECT_EQ(f.hub.vSampleTimes.back(), 1.0);

    // Real-time note off: no second head, the note in the band colour.
    f.hub.doc.m_noteSett.m_bRealtimeNote = false;
    f.hub.vSampleTimes.clear();
    f.w.on_noteSettUpdate();
    const QImage img = renderWidget(&f.w);
    EXPECT_TRUE(f.hub.vSampleTimes.empty());
    EXPECT_FALSE(tintBox(img, COL_DISCR_PITCH).isNull());
}

TEST(NoteWidget, RatingColourOfTheNote)
{
    NoteFixture f;
    f.hub.m_nPitch = 71;
    f.hub.doc.m_displaySett[0].discrPitchRating = CDisplaySettings::RATING_TWO_COLORS;
    f.w.on_displaySettUpdate();
    f.hub.m_nRating = 1;
    f.w.on_currDiscretePitchUpdate(71, 1, CMusicNote());
    EXPECT_FALSE(tintBox(renderWidget(&f.w), COL_RATING_NOK).isNull());
    f.hub.m_nRating = 0;
    f.w.on_currDiscretePitchUpdate(71, 0, CMusicNote());
    EXPECT_FALSE(tintBox(renderWidget(&f.w), COL_RATING_OK).isNull());
    // Bands shown without rating colours: the note keeps the band colour.
    f.hub.doc.m_displaySett[0].discrPitchRating = CDisplaySettings::RATING_NONE;
    f.w.on_displaySettUpdate();
    EXPECT_TRUE(tintBox(renderWidget(&f.w), COL_RATING_OK).isNull());
}

TEST(NoteWidget, TranspositionLabel)
{
    EXPECT_EQ(NoteWidget::getTranspLabel(3), "+3 Halbtöne");
    EXPECT_EQ(NoteWidget::getTranspLabel(-3), "-3 Halbtöne");
    EXPECT_EQ(NoteWidget::getTranspLabel(0), "");
    NoteFixture f;
    const QColor yellow(255, 255, 0);
    EXPECT_TRUE(tintBox(renderWidget(&f.w), yellow).isNull());
    f.setKey(0, -3);
    EXPECT_FALSE(tintBox(renderWidget(&f.w), yellow).isNull());
}

TEST(NoteControlWidget, CommitsOfTheStrip)
{
    NoteFixture f;
    NoteControlWidget* c = f.w.getControl();
    f.hub.doc.m_noteSett.m_alter.setAllFlat();
    f.w.on_update();

    f.choose(c->keyCombo(), 2); // another key keeps the spelling
    ASSERT_EQ(f.hub.vNoteCommits.size(), 1u);
    EXPECT_EQ(f.hub.doc.m_noteSett.m_key, CMusicKey(2, false));
    CAlteration flat;
    flat.setAllFlat();
    EXPECT_EQ(f.hub.doc.m_noteSett.m_alter, flat);

    f.choose(c->minorCombo(), true); // major to minor: the minor preset
    CAlteration minor;
    minor.setMinor();
    EXPECT_EQ(f.hub.doc.m_noteSett.m_alter, minor);
    EXPECT_TRUE(f.hub.doc.m_noteSett.m_key.m_bMinor);
    EXPECT_EQ(c->keyCombo()->currentText(), CMusicKey::getKeyToneName(2, true)); // refreshed: "h"

    f.choose(c->clefTypeCombo(), CMusicClef::BASS);
    f.choose(c->clefOctCombo(), -1);
    EXPECT_EQ(f.hub.doc.m_noteSett.m_clef, CMusicClef(CMusicClef::BASS, -1));
    c->timeNumSpin()->setValue(3);
    f.choose(c->timeDenCombo(), 8);
    EXPECT_EQ(f.hub.doc.m_noteSett.m_time, CMusicTime(3, 8));
    c->barShiftNumSpin()->setValue(-1);
    f.choose(c->barShiftDenCombo(), 8);
    EXPECT_EQ(f.hub.doc.m_noteSett.m_timeOffset.p, -1);
    EXPECT_EQ(f.hub.doc.m_noteSett.m_timeOffset.q, 8);
    EXPECT_EQ(f.hub.vNoteCommits.size(), 8u);
    c->realtimeBox()->setChecked(false);
    EXPECT_FALSE(f.hub.doc.m_noteSett.m_bRealtimeNote);
}

TEST(NoteControlWidget, CourseLockPutsTheRealtimeSwitchBack)
{
    NoteFixture f;
    f.hub.doc.m_nPractMode = CSongDoc::MODE_SPEC;
    f.hub.behav.m_bLockRealtime = true;
    f.w.on_update();
    QCheckBox* pBox = f.w.getControl()->realtimeBox();
    ASSERT_TRUE(pBox->isChecked());
    {
        CModalDriver drv(CModalDriver::clickButton(QMessageBox::Ok));
        pBox->setChecked(false);
        EXPECT_TRUE(drv.handled());
        EXPECT_EQ(drv.windowTitle(), "Kursübung");
    }
    ASSERT_EQ(f.hub.vNoteCommits.size(), 1u); // the unchanged record
    EXPECT_TRUE(f.hub.vNoteCommits[0].m_bRealtimeNote);
    EXPECT_TRUE(pBox->isChecked());

    f.hub.doc.m_bExPassed = true; // passed: the lock is lifted
    pBox->setChecked(false);
    EXPECT_FALSE(f.hub.doc.m_noteSett.m_bRealtimeNote);
}

TEST(NoteControlWidget, VisibilityAndEnabling)
{
    NoteFixture f;
    NoteControlWidget* c = f.w.getControl();
    auto visibleRows = [&]() {
        std::vector<int> v;
        for (int i = 0; i < NoteControlWidget::NUM_ROWS; i++)
            if (!c->row(i)->isHidden())
                v.push_back(i);
        return v;
    };
    // Free practice: no time row, the label names the key only.
    EXPECT_EQ(visibleRows(), std::vector<int>({7}));
    c->setExpand(true);
    EXPECT_EQ(visibleRows(), std::vector<int>({0, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(c->timeKeyLabel()->text(), "&Tonart:");
    f.hub.doc.m_nPractMode = CSongDoc::MODE_SPEC;
    f.w.on_update();
    EXPECT_EQ(visibleRows(), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(c->timeKeyLabel()->text(), "&Takt und Tonart:");
    EXPECT_FALSE(c->barShiftButton()->isHidden());
    c->setExpand(false);
    EXPECT_EQ(visibleRows(), std::vector<int>({6, 7}));
    EXPECT_TRUE(c->barShiftButton()->isHidden());

    for (auto state : {CKernel::SOUND_PLAY, CKernel::SOUND_MOUSE, CKernel::SOUND_RECORD}) {
        f.w.on_soundStateUpdate(state);
        EXPECT_FALSE(c->isEnabled()) << state;
    }
    f.w.on_soundStateUpdate(CKernel::SOUND_OFF);
    EXPECT_TRUE(c->isEnabled());

    // Hover expands; leaving collapses; the timer collapses a strip left open.
    EXPECT_FALSE(ownTimerRuns(&f.w));
    mouseEnter(&f.w, QPoint(10, 10));
    EXPECT_TRUE(c->isExpanded());
    EXPECT_TRUE(ownTimerRuns(&f.w));
    mouseLeave(&f.w);
    EXPECT_FALSE(c->isExpanded());
    EXPECT_FALSE(ownTimerRuns(&f.w));
}

TEST(NoteControlWidget, AnOpenListKeepsTheStripUntilTheNextTick)
{
    NoteFixture f;
    NoteControlWidget* c = f.w.getControl();
    auto* pKey = static_cast<QComboBoxX*>(c->keyCombo());
    mouseEnter(&f.w, QPoint(10, 10));
    ASSERT_TRUE(c->isExpanded());
    pKey->showPopup();
    EXPECT_TRUE(c->isComboOpen());
    mouseLeave(&f.w);
    EXPECT_TRUE(c->isExpanded());
    QMetaObject::invokeMethod(&f.w, "on_timer");
    EXPECT_TRUE(c->isExpanded()); // still open
    EXPECT_TRUE(ownTimerRuns(&f.w));
    pKey->hidePopup();
    QMetaObject::invokeMethod(&f.w, "on_timer");
    EXPECT_FALSE(c->isExpanded());
    EXPECT_FALSE(ownTimerRuns(&f.w)); // nothing left to collapse
}

// The staff head repaints with every analysis step while recording; it paints
// every pixel itself, so the dock under it is not repainted with it.
TEST(NoteWidget, PaintsEveryPixelOfItsRectangle)
{
    NoteFixture f;
    EXPECT_TRUE(f.w.testAttribute(Qt::WA_OpaquePaintEvent));
    for (QSize size : {QSize(200, 300), QSize(90, 500), QSize(400, 60)}) {
        resizeWidget(&f.w, size);
        EXPECT_EQ(unpaintedPixels(&f.w), 0) << size.width() << "x" << size.height();
    }
}

// Confirming a value as it stands is no edit: Return in the strip's number
// boxes, and the notation dialog closed with OK untouched, hand nothing to
// the document (which would mark the project modified).
TEST(NoteControlWidget, ConfirmingWithoutAChangeCommitsNothing)
{
    NoteFixture f;
    NoteControlWidget* c = f.w.getControl();
    f.hub.doc.m_noteSett.m_time = CMusicTime(6, 8);
    f.w.on_update();
    for (QSpinBox* pBox : {c->timeNumSpin(), c->barShiftNumSpin()}) {
        SCOPED_TRACE(pBox == c->timeNumSpin() ? "time signature" : "bar shift");
        QTest::keyClick(pBox, Qt::Key_Return);
        EXPECT_EQ(0u, f.hub.vNoteCommits.size());
    }
    {
        CModalDriver drv(CModalDriver::accept());
        c->moreButton()->click();
        EXPECT_TRUE(drv.handled());
        EXPECT_FALSE(drv.failed());
    }
    EXPECT_EQ(0u, f.hub.vNoteCommits.size());
    // A changed value still commits.
    c->timeNumSpin()->setValue(5);
    ASSERT_EQ(1u, f.hub.vNoteCommits.size());
    EXPECT_EQ(CMusicTime(5, 8), f.hub.doc.m_noteSett.m_time);
}

// The strip's number boxes take a typed number whole: 12 in the time
// signature's numerator would be 1/x first, re-barring the notes at each
// digit. It applies once, on Return or when the focus leaves; the arrows
// step at once, each step one commit.
TEST(NoteControlWidget, ATypedNumberAppliesWholeWhenConfirmed)
{
    enum Confirm { RETURN, FOCUS_OUT };
    struct Case
    {
        const char* szName;
        bool bTime; // the numerator, else the bar shift
        Confirm confirm;
    };
    const Case cases[] = {{"numerator, Return", true, RETURN},
                          {"numerator, the focus leaves", true, FOCUS_OUT},
                          {"bar shift, Return", false, RETURN},
                          {"bar shift, the focus leaves", false, FOCUS_OUT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        NoteFixture f;
        f.hub.doc.m_noteSett.m_time = CMusicTime(3, 8);
        f.w.on_update();
        NoteControlWidget* pStrip = f.w.getControl();
        QSpinBox* pBox = c.bTime ? pStrip->timeNumSpin() : pStrip->barShiftNumSpin();
        auto typed = [&]() {
            return c.bTime ? f.hub.doc.m_noteSett.m_time.m_nNum : int(f.hub.doc.m_noteSett.m_timeOffset.p);
        };
        const int nBefore = typed();
        QTest::keyClick(pBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pBox, QStringLiteral("12"));
        EXPECT_EQ(pBox->cleanText(), "12");
        EXPECT_EQ(0u, f.hub.vNoteCommits.size()) << "applied while typing";
        EXPECT_EQ(nBefore, typed());
        if (c.confirm == RETURN) {
            QTest::keyClick(pBox, Qt::Key_Return);
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(pBox, &out);
        }
        ASSERT_EQ(1u, f.hub.vNoteCommits.size()) << "applied in one step";
        EXPECT_EQ(12, typed());
        if (c.bTime) {
            EXPECT_EQ(CMusicTime(12, 8), f.hub.doc.m_noteSett.m_time);
        }
        // The arrows apply each step at once.
        QTest::keyClick(pBox, Qt::Key_Down);
        EXPECT_EQ(2u, f.hub.vNoteCommits.size());
        EXPECT_EQ(11, typed());
        QTest::keyClick(pBox, Qt::Key_Up);
        QTest::keyClick(pBox, Qt::Key_Up);
        EXPECT_EQ(4u, f.hub.vNoteCommits.size());
        EXPECT_EQ(13, typed());
    }
}
