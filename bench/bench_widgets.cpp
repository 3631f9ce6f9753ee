// Paint cost of the shared widgets, rendered headless into ARGB32 images as
// the tests do: the 88-key keyboard with cold caches (every key picture drawn
// anew) and warm ones (pictures only copied), and one repaint of a
// 1600-pixel scroll-and-zoom bar with its overview picture.
#include "Claviature.h"
#include "ScrollZoomWidget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>
#include <benchmark/benchmark.h>

namespace {

void resizeNow(QWidget* w, QSize size)
{
    w->resize(size);
    QResizeEvent ev(size, QSize());
    QApplication::sendEvent(w, &ev);
}

QImage target(QSize size)
{
    QImage img(size, QImage::Format_ARGB32);
    img.setDevicePixelRatio(1.0);
    return img;
}

void setUpKeyboard(Claviature& c, QSize size)
{
    c.setCMarkerEnable(true);
    c.setOctavSepColor(QColor(255, 0, 0, 160));
    resizeNow(&c, size);
}

} // namespace

// A geometry change empties the caches, so every key picture is drawn again
// (the recomputation of the geometry is counted too).
static void BM_ClaviaturePaintCold(benchmark::State& state)
{
    Claviature c;
    const QSize size(1320, 120);
    setUpKeyboard(c, size);
    QImage img = target(size + QSize(1, 0));
    bool bWide = false;
    for (auto _ : state) {
        bWide = !bWide;
        resizeNow(&c, size + QSize(bWide ? 1 : 0, 0));
        c.render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_ClaviaturePaintCold)->Unit(benchmark::kMicrosecond);

static void BM_ClaviaturePaintWarm(benchmark::State& state)
{
    Claviature c;
    const QSize size(1320, 120);
    setUpKeyboard(c, size);
    QImage img = target(size);
    c.render(&img);
    for (auto _ : state) {
        c.render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_ClaviaturePaintWarm)->Unit(benchmark::kMicrosecond);

static void BM_ScrollZoomRepaint1600(benchmark::State& state)
{
    ScrollZoomWidget w;
    QObject::connect(&w, &ScrollZoomWidget::si_getBackgrPixmap, [](int n, QPixmap*& p) {
        p = new QPixmap(n, 30);
        QPainter painter(p);
        for (int i = 0; i < n; ++i) {
            painter.setPen(QColor::fromHsv((i * 300) / n, 80, 230));
            painter.drawLine(i, 0, i, 29);
        }
    });
    w.setFunnelMode(true);
    w.setMaxZoomF(500, false);
    const QSize size(1600, w.sizeHint().height());
    resizeNow(&w, size);
    w.setTotalX(0, 300, false);
    w.setPixelB(1400, false);
    w.setFunnelArea(100, 1500);
    w.setScrollZoomArea(100, 160, false);
    w.addCursor(90, QPen(Qt::green, 2));
    w.addCursor(120, QPen(Qt::red, 1));
    w.addCursor(130, QPen(Qt::blue, 1));
    w.addMarkArea(110, 150, QColor(255, 200, 0, 120));
    w.setLightening(true, false);
    QImage img = target(w.size());
    for (auto _ : state) {
        w.render(&img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_ScrollZoomRepaint1600)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
