// The overtone panel on a real kernel: the axis ranges, the windows kept
// per axis kind, zooms read from a document, the partial lines and their
// colours, the anti-flicker's lag, the keyboard ruler's partial marks and
// veil, the wheel, and a look at a sung vowel.

#include "OvertoneWidget.h"

#include "../views/FakePitchViewHub.h"
#include "../views/ViewTestDocs.h"
#include "../views/ViewTestKernel.h"
#include "ClavMenus.h"
#include "Claviature.h"
#include "GuiTest.h"
#include "GuiTestSeams.h"
#include "NumTools.h"
#include "OvertoneClavScale.h"
#include "OvertoneControl.h"
#include "OvertoneView.h"
#include "ScrollZoomWidget.h"
#include "SmallWidgets.h"
#include "SongDocGuiValues.h"

#include <QAction>
#include <QCheckBox>
#include <QLocale>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

using namespace viewtest;

namespace {

// A vowel-like spectrum of 12 partials, the fundamental strongest.
std::vector<float> vowel(double dScale = 1.0)
{
    std::vector<float> v;
    const double a[12] = {1.0, 0.55, 0.7, 0.35, 0.2, 0.3, 0.12, 0.08, 0.1, 0.05, 0.03, 0.02};
    for (double x : a)
        v.push_back(float(0.01 * x * dScale));
    return v;
}

// Samples i0..i1 of the current recording sung at dPitch with the amplitudes.
void singPartials(CSongDoc& doc, int i0, int i1, double dPitch, const std::vector<float>& ampl)
{
    singConst(doc, i0, i1, dPitch);
    for (int i = i0; i <= i1; i++)
        doc.getRec()->m_vSongSamples[size_t(i)].m_vOtAmpl = ampl;
}

class OvertoneTest : public ::testing::Test
{
protected:
    CSongDoc& doc() { return m_kernel.doc(); }
    CKernel* k() { return m_kernel.k(); }
    OvertoneWidget* make(QSize size = QSize(610, 300))
    {
        m_pPanel.reset(new OvertoneWidget(&m_hub));
        QObject::connect(k(), &CKernel::si_docClavSettUpdate, m_pPanel.get(), &OvertoneWidget::on_clavSettUpdate);
        QObject::connect(k(), &CKernel::si_clavReset, m_pPanel.get(), &OvertoneWidget::on_clavReset);
        m_pPanel->on_update();
        renderWidget(m_pPanel.get(), size);
        return m_pPanel.get();
    }
    OvertoneView* view() { return m_pPanel->getView(); }
    QImage renderView() { return renderWidget(view()); }
    // After a pause long enough for the anti-flicker to show the new sample
    // alone, the samples changed.
    QImage renderViewLater()
    {
        m_clock.advance(5);
        m_pPanel->on_songSampleUpdate(0, 999);
        return renderView();
    }
    void wheel(QWidget* pOver, int nDelta, Qt::KeyboardModifiers mods)
    {
        const QPoint pos = pOver->mapTo(m_pPanel.get(), QPoint(pOver->width() / 2, pOver->height() / 2));
        QWheelEvent ev(pos, m_pPanel->mapToGlobal(pos), QPoint(), QPoint(0, nDelta), Qt::NoButton, mods,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_pPanel.get(), &ev);
    }

    CFakeClock m_clock;
    CViewTestKernel m_kernel;
    CFakePitchViewHub m_hub;
    std::unique_ptr<OvertoneWidget> m_pPanel;
};

TEST_F(OvertoneTest, AxisRangesAt440Hz)
{
    struct
    {
        int nLow;
        double dPitch0, dFrq0, dPitch1;
    } cases[] = {
        {21, 20.5, 440 * std::pow(2.0, (20.5 - 69) / 12), 69 + 12 * std::log2(11025.0 / 440)},
        {48, 47.5, 440 * std::pow(2.0, (47.5 - 69) / 12), 69 + 12 * std::log2(11025.0 / 440)},
        {127, 126.5, 440 * std::pow(2.0, (126.5 - 69) / 12), 127.5}, // at least one semitone
    };
    for (const auto& c : cases) {
        doc().m_recogSett.m_nDisplPitchLow = c.nLow;
        OvertoneWidget* w = make();
        EXPECT_NEAR(w->getLowestPitch(), c.dPitch0, 1e-9);
        EXPECT_NEAR(w->getLowestFrq(), c.dFrq0, 1e-6);
        EXPECT_NEAR(w->getHighestPitch(), c.dPitch1, 1e-6);
        EXPECT_NEAR(w->getHighestFrq(), 440 * std::pow(2.0, (c.dPitch1 - 69) / 12), 1e-3);
        EXPECT_DOUBLE_EQ(w->xScrZ()->x0(), w->getLowestFrq());
        EXPECT_DOUBLE_EQ(w->xScrZ()->maxZoomF(), 1.0);
    }
    // Pixel 0 at the window start; the conversions invert each other.
    doc().m_recogSett.m_nDisplPitchLow = 21;
    OvertoneWidget* w = make();
    EXPECT_EQ(w->xScrZ()->pixelB(), 600);
    EXPECT_NEAR(w->frqToPixX(w->xScrZ()->x1()), 0, 1e-9);
    EXPECT_NEAR(w->frqToPixX(w->pixXToFrq(123.4)), 123.4, 1e-9);
    EXPECT_NEAR(w->pitchToPixX(69), w->frqToPixX(440), 1e-9);
    EXPECT_NEAR(w->pixXToPitch(w->pitchToPixX(57.3)), 57.3, 1e-9);
}

// Switching the axis kind and back brings each axis its own window.
TEST_F(OvertoneTest, WindowsAreKeptPerAxis)
{
    OvertoneWidget* w = make();
    ScrollZoomWidget* X = w->xScrZ();
    X->setScrollZoom(300, 0.25);
    QComboBox* pAxis = w->getControl()->axisCombo();
    pAxis->setCurrentIndex(1);
    EXPECT_TRUE(w->isAxisPitch());
    EXPECT_DOUBLE_EQ(X->x1(), 48.0);
    EXPECT_NEAR(X->zoomF(), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(X->maxZoomF(), 100.0);
    X->setScrollZoom(55, 20);
    pAxis->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(X->x1(), 300.0);
    EXPECT_NEAR(X->zoomF(), 0.25, 1e-9);
    pAxis->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(X->x1(), 55.0);
    EXPECT_NEAR(X->zoomF(), 20.0, 1e-9);
    // Collected into the view values with the other settings.
    CSongDocGuiValues gv;
    w->getDocGuiValues(gv, 0);
    EXPECT_EQ(gv.m_nOtAxis, 1);
    EXPECT_DOUBLE_EQ(gv.m_dOtXScroll[0], 300.0);
    EXPECT_DOUBLE_EQ(gv.m_dOtXScroll[1], 55.0);
    EXPECT_NEAR(gv.m_dOtXZoom[1], 20.0, 1e-9);
}

// Zooms read from a document divide: at or below 0, or not finite, they
// fall back to the defaults.
TEST_F(OvertoneTest, StoredZoomsStayAboveZero)
{
    struct
    {
        double dX0, dX1, dY;
        double dWantX0, dWantX1, dWantY;
    } cases[] = {
        {0.2, 12.0, 3.0, 0.2, 12.0, 3.0},
        {0.0, 0.0, 0.0, 0.1, 10.0, 5.0},
        {-1.0, -5.0, -2.0, 0.1, 10.0, 5.0},
        {NAN, INFINITY, NAN, 0.1, 10.0, 5.0},
    };
    for (const auto& c : cases) {
        CSongDocGuiValues& gv = doc().m_guiValues;
        gv.m_dOtXZoom[0] = c.dX0;
        gv.m_dOtXZoom[1] = c.dX1;
        gv.m_dOtYZoom = c.dY;
        gv.m_nOtAxis = 0;
        OvertoneWidget* w = make();
        EXPECT_NEAR(w->xScrZ()->zoomF(), c.dWantX0, 1e-9) << c.dX0;
        EXPECT_DOUBLE_EQ(w->getYZoom(), c.dWantY);
        EXPECT_EQ(view()->zoomSlider()->value(), RND(std::sqrt(c.dWantY) * 100));
        w->getControl()->axisCombo()->setCurrentIndex(1);
        EXPECT_NEAR(w->xScrZ()->zoomF(), c.dWantX1, 1e-9) << c.dX1;
        renderWidget(w);
    }
}

// Partial k stands at k f0; 2, 4 and 8 in the octave colours, the rest
// (the fundamental too) blue; the envelope fills between them.
TEST_F(OvertoneTest, PartialLinesAtMultiplesOfF0)
{
    makeFreeDoc(doc(), 10);
    std::vector<float> ampl(9, 0.0004f);     // sqrt 0.02: circles 10 % of the height up
    singPartials(doc(), 0, 999, 57.0, ampl); // 220 Hz
    k()->setMouseCursor(2.0);
    OvertoneWidget* w = make();
    w->xScrZ()->setScrollZoom(100, 0.25);
    const QImage img = renderView();
    const int h = view()->height();
    const double y = view()->amplTrToPixY(0.02);
    EXPECT_NEAR(y, h - 5 * h * 0.02, 1e-9);
    for (int kP = 1; kP <= 9; kP++) {
        const double x = w->frqToPixX(kP * 220.0);
        EXPECT_NEAR(x, (kP * 220.0 - 100) * 0.25, 1e-6);
        const QColor c = pixelAt(img, RND(x), RND(y));
        const bool bOct = kP == 2 || kP == 4 || kP == 8;
        if (bOct)
            EXPECT_GT(c.red(), 200) << kP;
        else
            EXPECT_LT(c.red(), 100) << kP;
        EXPECT_GT(c.blue(), 100) << kP;
    }
    // Beyond the 10th multiple no envelope: white above the grey lines.
    const QColor beyond = pixelAt(img, RND(w->frqToPixX(11 * 220.0)), h - 2);
    EXPECT_GT(beyond.green(), 150);
}

// Nothing but the background for a sample that is not valid or has no
// overtone values, and when the partials lie outside the window.
TEST_F(OvertoneTest, BackgroundOnlyWithoutAPartial)
{
    makeFreeDoc(doc(), 10);
    OvertoneWidget* w = make();
    const QImage empty = renderViewLater();
    singPartials(doc(), 0, 999, 57.0, vowel());
    for (CSongSample& s : doc().getRec()->m_vSongSamples)
        s.m_bValid = false;
    EXPECT_EQ(renderViewLater(), empty);
    singPartials(doc(), 0, 999, 57.0, {});
    EXPECT_EQ(renderViewLater(), empty);
    singPartials(doc(), 0, 999, 57.0, vowel());
    EXPECT_NE(renderViewLater(), empty);
    w->xScrZ()->setScrollZoom(5000, 1.0); // 5000..5600 Hz: above the 13th partial
    const QImage high = renderViewLater();
    singPartials(doc(), 0, 999, 57.0, {});
    EXPECT_EQ(renderViewLater(), high);
}

// With anti-flicker a sample 10 ms after the last step weighs 5 % against
// 95 % of the old picture; after a long pause the new one stands alone; a
// new sample that is not valid ends the picture at once.
TEST_F(OvertoneTest, AntiFlickerKeeps95Percent)
{
    makeFreeDoc(doc(), 10);
    singPartials(doc(), 0, 999, 57.0, vowel(1.0));
    OvertoneWidget* w = make();
    ASSERT_TRUE(w->isAntiFlicker());
    renderView();
    EXPECT_FLOAT_EQ(view()->shownSample().m_vOtAmpl[0], 0.01f);
    singPartials(doc(), 0, 999, 57.0, vowel(3.0));
    m_clock.advance(0.01);
    w->on_songSampleUpdate(0, 999);
    EXPECT_NEAR(view()->shownSample().m_vOtAmpl[0], 0.95 * 0.01 + 0.05 * 0.03, 1e-6);
    m_clock.advance(1.0);
    renderView(); // a paint draws what the update took, however late it comes
    EXPECT_NEAR(view()->shownSample().m_vOtAmpl[0], 0.95 * 0.01 + 0.05 * 0.03, 1e-6);
    m_clock.advance(1.0);
    w->on_songSampleUpdate(0, 999);
    EXPECT_FLOAT_EQ(view()->shownSample().m_vOtAmpl[0], 0.03f);
    for (CSongSample& s : doc().getRec()->m_vSongSamples)
        s.m_bValid = false;
    m_clock.advance(0.01);
    w->on_songSampleUpdate(0, 999);
    EXPECT_FALSE(view()->shownSample().m_bValid);
    // Without anti-flicker the shown sample is the new one.
    singPartials(doc(), 0, 999, 57.0, vowel(1.0));
    w->getControl()->antiFlickerBox()->setChecked(false);
    renderView();
    singPartials(doc(), 0, 999, 57.0, vowel(2.0));
    m_clock.advance(0.01);
    w->on_songSampleUpdate(0, 999);
    EXPECT_FLOAT_EQ(view()->shownSample().m_vOtAmpl[0], 0.02f);
}

// The anti-flicker's glide runs in the view's timer only while the picture
// still moves: a new sample starts it, and when it stops the view shows
// what it shows without anti-flicker.
TEST_F(OvertoneTest, AntiFlickerTimerRunsUntilThePictureRests)
{
    makeFreeDoc(doc(), 10);
    singPartials(doc(), 0, 999, 57.0, vowel(1.0));
    OvertoneWidget* w = make();
    // Any change of the controls takes the y zoom from its slider, rounded:
    // once here, so that switching the anti-flicker off below changes nothing else.
    w->getControl()->antiFlickerBox()->setChecked(false);
    w->getControl()->antiFlickerBox()->setChecked(true);
    ASSERT_TRUE(showWidget(w, QSize(610, 300)));
    EXPECT_FALSE(ownTimerRuns(view())); // the first sample is shown as it is

    singPartials(doc(), 0, 999, 59.0, vowel(3.0));
    m_clock.advance(0.01);
    w->on_mouseCursorUpdate(1.0);
    flushPaints();
    ASSERT_TRUE(ownTimerRuns(view()));
    int nTicks = 0;
    while (ownTimerRuns(view()) && nTicks < 100) {
        m_clock.advance(0.1);
        ASSERT_TRUE(QMetaObject::invokeMethod(view(), "on_timer"));
        flushPaints();
        ++nTicks;
    }
    EXPECT_FALSE(ownTimerRuns(view()));
    EXPECT_GT(nTicks, 10); // 0.95 per 10 ms: about a pixel's worth left after a second
    EXPECT_LT(nTicks, 40);
    const QImage glided = renderView();

    w->getControl()->antiFlickerBox()->setChecked(false);
    const QImage direct = renderView();
    EXPECT_FALSE(ownTimerRuns(view()));
    EXPECT_TRUE(glided == direct);

    // A hidden view lets its timer go; showing it paints anew.
    w->getControl()->antiFlickerBox()->setChecked(true);
    singPartials(doc(), 0, 999, 57.0, vowel(1.0));
    m_clock.advance(0.01);
    w->on_mouseCursorUpdate(1.0);
    flushPaints();
    ASSERT_TRUE(ownTimerRuns(view()));
    w->hide();
    ASSERT_TRUE(QMetaObject::invokeMethod(view(), "on_timer"));
    EXPECT_FALSE(ownTimerRuns(view()));
}

// The ruler colours the keys of partials 1..8 (octaves pink), veils the
// keys above the highest displayed pitch, and is played as keyboard 1.
TEST_F(OvertoneTest, KeyboardRulerMarksPartialsAndVeil)
{
    OvertoneWidget* w = make();
    OvertoneClavScale* r = w->getClavScale();
    Claviature* c = r->getClaviature();
    w->on_currDiscretePitchUpdate(60, 0, CMusicNote());
    const int vKeys[8] = {60, 72, 79, 84, 88, 91, 94, 96};
    for (int i = 0; i < 8; i++) {
        const QColor col = c->keyColor(vKeys[i]);
        const bool bBlack = vKeys[i] == 94;
        EXPECT_EQ(col.rgba(), OvertoneClavScale::getPartialColor(i + 1, bBlack).rgba()) << vKeys[i];
        const bool bOct = i == 1 || i == 3 || i == 7;
        EXPECT_EQ(col.red(), bOct ? 255 : (bBlack ? 77 : 0));
        EXPECT_EQ(col.alpha(), bBlack ? 200 : 130);
    }
    EXPECT_EQ(c->keyColor(61), QColor(Qt::transparent));
    EXPECT_EQ(c->keyColor(67), QColor(Qt::transparent));
    // A black partial key: mixed 30 % toward white, alpha 200.
    w->on_currDiscretePitchUpdate(61, 0, CMusicNote());
    EXPECT_EQ(c->keyColor(61).rgba(), qRgba(77, 77, 255, 200));
    // Partials beyond the keyboard are left out.
    w->on_currDiscretePitchUpdate(110, 0, CMusicNote());
    EXPECT_NE(c->keyColor(110), QColor(Qt::transparent));
    w->on_currDiscretePitchUpdate(INT_MIN, -1, CMusicNote());
    EXPECT_EQ(c->keyColor(60), QColor(Qt::transparent));

    renderWidget(c);
    ASSERT_GT(c->maxPitch(), 108);
    const QRectF veil = r->getVeilRect();
    ASSERT_FALSE(veil.isEmpty());
    EXPECT_DOUBLE_EQ(veil.left(), int(c->getKeyRect(109, false).left()));
    doc().m_recogSett.m_nDisplPitchHigh = 127;
    doc().m_recogSett.m_nDisplPitchHigh = c->maxPitch();
    EXPECT_TRUE(r->getVeilRect().isEmpty());

    // Playing marks the key's partials through the coordinator.
    const QPoint pos = c->getKeyRect(64, true).center().toPoint();
    mousePress(c, pos);
    EXPECT_EQ(m_hub.m_nOverride, 64);
    mouseRelease(c, pos);
    EXPECT_EQ(m_hub.m_nOverride, INT_MIN);
    // Its menus commit keyboard 1.
    r->getMenus()->volSlider();
    r->getMenus()->cMarkerAction()->trigger();
    EXPECT_FALSE(doc().m_clavSett[1].m_bCMarker);
    EXPECT_TRUE(doc().m_clavSett[0].m_bCMarker);
    EXPECT_FALSE(c->isCMarkerEnabled());
}

TEST_F(OvertoneTest, RulerMixHidesRulers)
{
    OvertoneWidget* w = make();
    QSlider* pMix = w->getControl()->scaleMixSlider();
    struct
    {
        int nMix;
        bool bFrq, bClav;
    } cases[] = {{-2, true, false}, {0, true, true}, {2, false, true}};
    for (const auto& c : cases) {
        pMix->setValue(c.nMix);
        EXPECT_EQ(w->getScaleMix(), c.nMix);
        EXPECT_EQ(!w->getFrqScale()->isHidden(), c.bFrq);
        EXPECT_EQ(!w->getClavScale()->isHidden(), c.bClav);
    }
    // The kHz ruler's table has one entry per column (frequency axis: every
    // main tick of at least 10 pixels is listed).
    pMix->setValue(0);
    EXPECT_EQ(int(w->getTickLevels().size()), 600);
    EXPECT_GT(std::count(w->getTickLevels().begin(), w->getTickLevels().end(), 0), 1);
    // "Mehr" shows the second row.
    w->getControl()->moreButton()->setChecked(true);
    EXPECT_TRUE(w->isExpanded());
    EXPECT_FALSE(w->getControl()->secondRow()->isHidden());
}

namespace {

// A device that keeps the texts drawn on it, and draws nothing else.
class CTextEngine : public QPaintEngine
{
public:
    CTextEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { m_texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList m_texts;
};

class CTextDevice : public QPaintDevice
{
public:
    explicit CTextDevice(QSize size)
        : m_size(size)
    {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.m_texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmNumColors:
            return INT_MAX;
        default: // dots per inch; sizes in millimetres
            return m == PdmWidthMM ? m_size.width() * 254 / 960 : m == PdmHeightMM ? m_size.height() * 254 / 960 : 96;
        }
    }

private:
    QSize m_size;
    mutable CTextEngine m_engine;
};

} // namespace

// The kHz ruler writes its decimals as the GUI language does: "1,2 kHz" in
// German, "1.2 kHz" in English.
TEST_F(OvertoneTest, TheKHzRulerWritesDecimalsAsTheLanguageDoes)
{
    OvertoneWidget* w = make();
    w->getControl()->scaleMixSlider()->setValue(-2); // the kHz ruler alone
    w->xScrZ()->setScrollZoom(1000, 1.0);            // 1000..1600 Hz: tenths of a kHz
    const QLocale oldLocale;
    for (const char* szLanguage : {"de", "en"}) {
        SCOPED_TRACE(szLanguage);
        QLocale::setDefault(QLocale(QString::fromLatin1(szLanguage)));
        renderWidget(w, QSize(610, 300));
        ASSERT_GT(w->getLabelDecimals(), 0);
        OvertoneFrqScale* pScale = w->getFrqScale();
        CTextDevice device(pScale->size());
        pScale->render(&device);
        const QStringList labels = device.texts().filter(QStringLiteral(" kHz"));
        EXPECT_GE(labels.size(), 2) << device.texts().join(" | ").toStdString();
        const QChar decimal = QLocale().decimalPoint();
        for (const QString& s : labels)
            EXPECT_TRUE(s.contains(decimal) && !s.contains(decimal == ',' ? '.' : ',')) << s.toStdString();
    }
    QLocale::setDefault(oldLocale);
}

// Over the rulers the plain wheel scrolls and Shift zooms y; over the view
// the other way round; Control zooms x anywhere.
TEST_F(OvertoneTest, WheelByPlaceAndModifier)
{
    OvertoneWidget* w = make();
    ScrollZoomWidget* X = w->xScrZ();
    X->setScrollZoom(1000, 0.2);
    const double x1 = X->x1(), span = X->x2() - X->x1();
    wheel(w->getClavScale(), 120, Qt::ShiftModifier);
    EXPECT_NEAR(w->getYZoom(), 5.5, 1e-9);
    EXPECT_DOUBLE_EQ(X->x1(), x1);
    EXPECT_EQ(view()->zoomSlider()->value(), RND(std::sqrt(5.5) * 100));
    wheel(view(), 120, Qt::ShiftModifier);
    EXPECT_NEAR(X->x1(), x1 - 0.05 * span, 1e-6);
    wheel(view(), -120, Qt::NoModifier);
    EXPECT_NEAR(w->getYZoom(), 5.0, 1e-9);
    wheel(w->getFrqScale(), 240, Qt::NoModifier);
    EXPECT_NEAR(X->x1(), x1 - 0.15 * span, 1e-6);
    wheel(view(), 120, Qt::ControlModifier);
    EXPECT_NEAR(X->zoomF(), 0.22, 1e-9);
}

// The x bar lies in the controls, hidden until the mouse comes: its keyboard
// picture is drawn when the bar shows, not while the panel is built or its
// range changes, and looks as the picture drawn at once.
TEST_F(OvertoneTest, TheXBarDrawsItsKeyboardWhenItShows)
{
    int nAsked = 0;
    m_pPanel.reset(new OvertoneWidget(&m_hub));
    OvertoneWidget* w = m_pPanel.get();
    ScrollZoomWidget* pBar = w->xScrZ();
    QObject::connect(pBar, &ScrollZoomWidget::si_getBackgrPixmap, [&nAsked](int, QPixmap*&) { ++nAsked; });
    w->on_update();
    doc().m_recogSett.m_nDisplPitchLow = 40;
    w->on_update();
    w->getControl()->axisCombo()->setCurrentIndex(1);
    renderWidget(w, QSize(610, 300));
    EXPECT_EQ(nAsked, 0);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    const QImage shown = renderWidget(w, QSize(610, 300));
    EXPECT_EQ(nAsked, 1);
    pBar->setBackgroundOnPaint(0); // from here on drawn at once
    EXPECT_EQ(nAsked, 2);
    EXPECT_EQ(renderWidget(w, QSize(610, 300)), shown);

    const QImage bar = renderWidget(pBar);
    QObject::disconnect(pBar, &ScrollZoomWidget::si_getBackgrPixmap, w, nullptr);
    pBar->forceNewBackground();
    EXPECT_NE(renderWidget(pBar), bar) << "the keyboard picture is drawn";
}

TEST_F(OvertoneTest, HoverShowsTheControls)
{
    OvertoneWidget* w = make();
    EXPECT_TRUE(w->getControl()->isHidden());
    EXPECT_FALSE(ownTimerRuns(w));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    EXPECT_FALSE(w->getControl()->isHidden());
    EXPECT_FALSE(view()->zoomSlider()->isHidden());
    EXPECT_TRUE(ownTimerRuns(w));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
    EXPECT_TRUE(w->getControl()->isHidden());
    EXPECT_TRUE(view()->zoomInButton()->isHidden());
    EXPECT_FALSE(ownTimerRuns(w));

    // The keyboard ruler's buttons alike.
    OvertoneClavScale* pRuler = w->getClavScale();
    EXPECT_FALSE(ownTimerRuns(pRuler));
    QCoreApplication::sendEvent(pRuler, &enter);
    EXPECT_TRUE(ownTimerRuns(pRuler));
    QCoreApplication::sendEvent(pRuler, &leave);
    EXPECT_FALSE(ownTimerRuns(pRuler));
}

// The view repaints with every analysis step while recording; it paints
// every pixel itself, so the panel and the dock under it are not repainted.
// So do the hover controls and the keyboard ruler.
TEST_F(OvertoneTest, ViewPaintsEveryPixelOfItsRectangle)
{
    makeFreeDoc(doc(), 10);
    singPartials(doc(), 0, 999, 57.0, vowel(1.5));
    k()->setMouseCursor(2.0);
    for (QSize size : {QSize(610, 300), QSize(300, 600), QSize(200, 80)}) {
        OvertoneWidget* w = make(size);
        QWidget* opaque[] = {view(), w->getControl(), w->getClavScale()->getClaviature()};
        for (QWidget* p : opaque) {
            EXPECT_TRUE(p->testAttribute(Qt::WA_OpaquePaintEvent)) << p->metaObject()->className();
            EXPECT_EQ(unpaintedPixels(p), 0)
                << p->metaObject()->className() << " " << size.width() << "x" << size.height();
        }
    }
}

TEST_F(OvertoneTest, Screenshots)
{
    makeFreeDoc(doc(), 10);
    singPartials(doc(), 0, 999, 57.0, vowel(1.5));
    k()->setMouseCursor(2.0);
    doc().m_guiValues.m_dOtXZoom[0] = 0.2;
    doc().m_guiValues.m_dOtXScroll[0] = 30;
    OvertoneWidget* w = make(QSize(610, 320));
    w->on_currDiscretePitchUpdate(57, 0, CMusicNote());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(w, &enter);
    w->getControl()->moreButton()->setChecked(true);
    m_clock.advance(5);
    saveScreenshot(renderWidget(w, QSize(610, 320)), "overtone_frq");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
    w->getControl()->axisCombo()->setCurrentIndex(1);
    w->xScrZ()->setScrollZoom(50, 9);
    m_clock.advance(5);
    saveScreenshot(renderWidget(w, QSize(610, 320)), "overtone_pitch");
}

} // namespace

namespace {

// Only a change of the displayed range moves the axis; the view's zoom
// buttons step the slider by 20, which sets the y zoom.
TEST_F(OvertoneTest, RecognitionChangesAndZoomButtons)
{
    OvertoneWidget* w = make();
    const double dFrq0 = w->getLowestFrq();
    doc().m_recogSett.m_nRecogPitchLow = 40;
    w->on_recogSettUpdate();
    EXPECT_DOUBLE_EQ(w->getLowestFrq(), dFrq0);
    doc().m_recogSett.m_nDisplPitchLow = 36;
    w->on_recogSettUpdate();
    EXPECT_DOUBLE_EQ(w->getLowestPitch(), 35.5);
    EXPECT_FALSE(view()->hasBackground());

    const int nSlider = view()->zoomSlider()->value();
    view()->zoomInButton()->click();
    EXPECT_EQ(view()->zoomSlider()->value(), nSlider + 20);
    EXPECT_NEAR(w->getYZoom(), std::pow((nSlider + 20) / 100.0, 2), 1e-9);
    view()->zoomSlider()->setValue(1000);
    view()->zoomInButton()->click();
    EXPECT_EQ(view()->zoomSlider()->value(), 1000);
    EXPECT_NEAR(w->getYZoom(), 100.0, 1e-9);
}

} // namespace
