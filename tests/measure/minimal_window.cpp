// The reference of the whole-program figures: a minimal Qt window, started,
// painted and left idle the way scripts/measure-e2e.sh treats the program.
// Prints "MEASURED minimal ..." lines: seconds from exec to its first
// paint (and the main thread's processor seconds until then), then, after SORVANTA_MEASURE_IDLE_SECS (default 0) idle
// seconds, its CPU share over them and its memory.

#include "MeasureProc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

class CFirstPaint : public QObject
{
protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (!m_bSeen && pEvent->type() == QEvent::Paint && pObj->isWidgetType()) {
            m_bSeen = true;
            std::printf("MEASURED minimal first_paint_s=%.3f first_paint_cpu_s=%.3f\n", measure::secsSinceStart(),
                        measure::threadCpuSecs());
            std::fflush(stdout);
        }
        return false;
    }

private:
    bool m_bSeen = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CFirstPaint watch;
    app.installEventFilter(&watch);
    QLabel w(QStringLiteral("Sorvanta"));
    w.resize(800, 600);
    w.show();
    const double dIdle = qEnvironmentVariableIsSet("SORVANTA_MEASURE_IDLE_SECS")
                             ? qEnvironmentVariable("SORVANTA_MEASURE_IDLE_SECS").toDouble()
                             : 0.0;
    // A second to settle, then the idle stretch.
    QTimer::singleShot(1000, [dIdle]() {
        if (dIdle <= 0.0) {
            std::printf("MEASURED minimal memory rss=%s\n", qPrintable(measure::procStatus("VmRSS:").remove(' ')));
            std::fflush(stdout);
            QCoreApplication::quit();
            return;
        }
        const auto a = measure::threadTicks();
        QElapsedTimer t;
        t.start();
        QTimer::singleShot(int(dIdle * 1000), [a, t]() {
            double dTotal = 0.0;
            const QString sTop = measure::threadShares(a, measure::threadTicks(), t.elapsed() / 1000.0, 4, &dTotal);
            std::printf("MEASURED minimal idle_percent_of_one_core=%.2f over_s=%.1f threads=%s rss=%s\n", dTotal,
                        t.elapsed() / 1000.0, qPrintable(sTop), qPrintable(measure::procStatus("VmRSS:").remove(' ')));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    });
    return app.exec();
}
