// The bouncing ball of the latency pages and the key pictures beside it.
#include "WizardFixture.h"

#include "GuiTest.h"
#include "SoundWizardBallWidget.h"

#include <QLabel>

#include <cmath>
#include <limits>

TEST(SoundWizardBallWidget, BallPositionTable)
{
    SoundWizardBallWidget w;
    resizeWidget(&w, QSize(100, 60));
    struct Case
    {
        double dProgress, dX, dY;
    };
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {-1.0, 50.0, 30.0},
        {-0.2, 50.0, 30.0},
        {NaN, 50.0, 30.0}, // at rest in the centre
        {0.0, 11.0, 49.5},
        {1.0, 50.0, 49.5},
        {2.0, 89.0, 49.5}, // landing on the keys
        {3.0, 50.0, 49.5},
        {0.5, 30.5, 10.5},
        {2.5, 69.5, 10.5}, // highest between two
        {3.5, 30.5, 10.5},
        {3.9999, 11.0, 49.5},
        {0.25, 20.75, 10.5 + 39.0 * std::pow(0.5, 1.5)}, // falls slowly at first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dProgress);
        w.setProgress(c.dProgress);
        const QPointF p = w.ballCentre();
        EXPECT_NEAR(p.x(), c.dX, 0.1);
        EXPECT_NEAR(p.y(), c.dY, 0.1);
    }
    EXPECT_NEAR(10.5 + 39.0 * std::pow(0.5, 1.5), 24.29, 0.01);
}

// The circle stays inside the widget at every height.
TEST(SoundWizardBallWidget, DrawsARedBallInsideTheWidget)
{
    SoundWizardBallWidget w;
    for (double d : {-1.0, 0.0, 0.5, 1.0, 2.25}) {
        SCOPED_TRACE(d);
        w.setProgress(d);
        const QImage img = renderWidget(&w, QSize(100, 60));
        const QPointF c = w.ballCentre();
        EXPECT_TRUE(sameColor(pixelAt(img, int(c.x()), int(c.y())), QColor(255, 64, 64), 3));
        EXPECT_GE(c.y() - SoundWizardBallWidget::RADIUS, 0.5);
        EXPECT_LE(c.y() + SoundWizardBallWidget::RADIUS, 59.5);
        // At most the outline reaches the top and bottom rows, never the fill.
        for (int x = 0; x < 100; ++x) {
            EXPECT_FALSE(sameColor(pixelAt(img, x, 0), QColor(255, 64, 64), 40));
            EXPECT_FALSE(sameColor(pixelAt(img, x, 59), QColor(255, 64, 64), 40));
        }
    }
}

TEST(SoundWizardBallWidget, RepaintsOnlyWhenTheProgressChanges)
{
    SoundWizardBallWidget w;
    ASSERT_TRUE(showWidget(&w, QSize(100, 60)));
    CPaintRecorder rec(&w);
    w.setProgress(-1.0);
    flushPaints();
    EXPECT_EQ(rec.count(), 0);
    w.setProgress(1.5);
    flushPaints();
    EXPECT_EQ(rec.count(), 1);
    w.setProgress(1.5);
    flushPaints();
    EXPECT_EQ(rec.count(), 1);
    w.setProgress(std::numeric_limits<double>::quiet_NaN());
    flushPaints();
    EXPECT_EQ(rec.count(), 2);
}

// The note signals light the key of the note and move the ball; the key
// label repaints once per note, at once.
TEST_F(WizardTest, NotesLightTheKeysAndMoveTheBall)
{
    open(false);
    m_bCalibrate = true;
    goTo(f()->pageMidiOutCalibr);
    QLabel* pKey = f()->lbMidiOutCalibrNote;
    ASSERT_TRUE(waitFor([&] { return pKey->isVisible(); }));
    flushPaints(); // the page's first paint, before any note
    CPaintRecorder rec(pKey);
    const QImage none = pKey->pixmap(Qt::ReturnByValue).toImage();
    std::vector<QImage> lit;
    for (double d : {0.1, 0.6, 1.0, 2.3, 3.7}) {
        QMetaObject::invokeMethod(m_pWiz.get(), "si_midiOutCalibrNote", Q_ARG(double, d));
        EXPECT_EQ(f()->wiMidiOutCalibrBall->progress(), d);
        lit.push_back(pKey->pixmap(Qt::ReturnByValue).toImage());
    }
    EXPECT_EQ(rec.count(), 4); // notes 0, 1, 2, 3
    EXPECT_TRUE(lit[0] == lit[1]);
    EXPECT_FALSE(lit[0] == none);
    EXPECT_FALSE(lit[0] == lit[2]);
    EXPECT_FALSE(lit[2] == lit[3]);
    EXPECT_TRUE(lit[2] == lit[4]); // the middle key both times
    QMetaObject::invokeMethod(m_pWiz.get(), "si_midiOutCalibrNote", Q_ARG(double, -1.0));
    EXPECT_TRUE(pKey->pixmap(Qt::ReturnByValue).toImage() == none);
    EXPECT_EQ(f()->wiMidiOutCalibrBall->progress(), -1.0);

    // The recording page has its own ball and keys.
    QMetaObject::invokeMethod(m_pWiz.get(), "si_waveInCalibrRecNote", Q_ARG(double, 2.5));
    EXPECT_EQ(f()->wiWaveInCalibrBall->progress(), 2.5);
    EXPECT_EQ(f()->wiMidiOutCalibrBall->progress(), -1.0);
    QMetaObject::invokeMethod(m_pWiz.get(), "si_waveInCalibrRecProgr", Q_ARG(int, 30));
    EXPECT_EQ(f()->prWaveInCalibrRec->value(), 30);
}
