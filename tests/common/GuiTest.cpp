/*
 * Brings hidden or shown widgets into a settled state, paints them into plain images and feeds
 * them synthetic input. The rendering functions share one path: pending polish, posted and layout
 * events are delivered first, then the widget paints into a blank image of its own size. Input
 * events are sent synchronously, so the widget's handler has already run when a helper returns.
 * Repaints that widgets schedule themselves arrive later through the event loop, so a recorder
 * sees them only after the queue has been flushed.
 */
#include "GuiTest.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

// At least 1x1, because a QImage with an empty side is null and cannot be painted on: a 0x20
// widget gets a 1x20 image. The fill is needed since a new QImage holds uninitialised memory.
QImage blankImage(QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    img.setDevicePixelRatio(1.0);
    img.fill(Qt::transparent);
    return img;
}

// Polishing comes first, as the style may change fonts and size hints and so post new events.
// Layout requests are then sent for every receiver, because parents and children have layouts of
// their own.
void settle(QWidget* pWidget)
{
    pWidget->ensurePolished();
    QCoreApplication::sendPostedEvents(pWidget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void sendMouse(QWidget* pWidget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods)
{
    QMouseEvent ev(type, QPointF(pos), QPointF(pWidget->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(pWidget, &ev);
}

} // namespace

void resizeWidget(QWidget* pWidget, QSize size)
{
    if (size.isValid() && pWidget->size() != size)
        pWidget->resize(size);
    // A hidden widget gets its resize event only when shown; deliver it now
    // so that the widget's geometry matches its size.
    if (pWidget->testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent ev(pWidget->size(), QSize());
        QApplication::sendEvent(pWidget, &ev);
        // Cleared so that a later show does not deliver the same resize a second time.
        pWidget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

QImage renderWidget(QWidget* pWidget, QSize size)
{
    resizeWidget(pWidget, size);
    settle(pWidget);
    QImage img = blankImage(pWidget->size());
    pWidget->render(&img);
    return img;
}

QImage renderWidgetRegion(QWidget* pWidget, const QRegion& region)
{
    settle(pWidget);
    QImage img = blankImage(pWidget->size());
    // QWidget::render puts the region's top left corner at the target offset. Passing that same
    // corner keeps widget coordinates in the image: a region starting at (40, 10) lands at (40,
    // 10), not at (0, 0).
    pWidget->render(&img, region.boundingRect().topLeft(), region);
    return img;
}

int unpaintedPixels(QWidget* pWidget)
{
    settle(pWidget);
    // Two renders over different old contents (a marker colour, then a
    // half-transparent one) must agree: a pixel left alone or painted over
    // with a translucent colour keeps something of what lay under it.
    const QRgb markers[2] = {qRgba(1, 254, 3, 255), qRgba(200, 0, 120, 128)};
    QImage imgs[2];
    for (int i = 0; i < 2; ++i) {
        imgs[i] = blankImage(pWidget->size());
        imgs[i].fill(markers[i]);
        // Empty flags leave out the window background and the children, which would otherwise
        // cover gaps in the widget's own painting.
        pWidget->render(&imgs[i], QPoint(), QRegion(), QWidget::RenderFlags());
    }
    int n = 0;
    for (int y = 0; y < imgs[0].height(); ++y) {
        const QRgb* pLine0 = reinterpret_cast<const QRgb*>(imgs[0].constScanLine(y));
        const QRgb* pLine1 = reinterpret_cast<const QRgb*>(imgs[1].constScanLine(y));
        // A pixel counts once even if both conditions hold. One painted opaquely has the same
        // value in both images and adds 0; one tinted with half-transparent black keeps part of
        // each marker, differs and adds 1.
        for (int x = 0; x < imgs[0].width(); ++x)
            n += pLine0[x] == markers[0] || pLine0[x] != pLine1[x];
    }
    return n;
}

bool showWidget(QWidget* pWidget, QSize size)
{
    if (size.isValid())
        pWidget->resize(size);
    pWidget->show();
    // The result is kept before the flush, which runs in either case so that the first paint is
    // over when the test starts recording.
    const bool bExposed = QTest::qWaitForWindowExposed(pWidget, 5000);
    flushPaints();
    return bExposed;
}

void flushPaints()
{
    // Update requests are posted to the top-level windows; two rounds catch
    // repaints that a paint or resize handler scheduled in turn.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

bool ownTimerRuns(const QObject* pObj)
{
    const QTimer* pTimer = pObj->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    return pTimer && pTimer->isActive();
}

QStringList runningTimers(const QObject* pRoot)
{
    // The search is recursive and finds only descendants, so parent() is never null below. Two
    // running timers owned by the same class give two entries.
    QStringList l;
    for (const QTimer* pTimer : pRoot->findChildren<QTimer*>()) {
        if (pTimer->isActive())
            l << QString::fromLatin1(pTimer->parent()->metaObject()->className());
    }
    l.sort();
    return l;
}

QColor pixelAt(const QImage& img, int x, int y)
{
    // fromRgba keeps the alpha value; the QColor constructor taking a QRgb would make the pixel
    // opaque.
    return QColor::fromRgba(img.pixel(x, y));
}

bool sameColor(const QColor& a, const QColor& b, int nTol)
{
    return std::abs(a.red() - b.red()) <= nTol && std::abs(a.green() - b.green()) <= nTol &&
           std::abs(a.blue() - b.blue()) <= nTol && std::abs(a.alpha() - b.alpha()) <= nTol;
}

// ---- CPaintRecorder ----

CPaintRecorder::CPaintRecorder(QWidget* pWidget)
    : m_pWidget(pWidget)
{
    m_pWidget->installEventFilter(this);
}

CPaintRecorder::~CPaintRecorder()
{
    // The QPointer is null if the widget was destroyed first.
    if (m_pWidget)
        m_pWidget->removeEventFilter(this);
}

QRegion CPaintRecorder::united() const
{
    QRegion all;
    for (const QRegion& r : m_regions)
        all += r;
    return all;
}

bool CPaintRecorder::eventFilter(QObject* pObj, QEvent* pEvent)
{
    if (pObj == m_pWidget && pEvent->type() == QEvent::Paint)
        m_regions.push_back(static_cast<QPaintEvent*>(pEvent)->region());
    // False lets the event go on to the widget, which still paints as usual.
    return false;
}

// ---- Input ----

void mousePress(QWidget* pWidget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // The pressed button is passed as the whole button state, so a press never reports another
    // button as held.
    sendMouse(pWidget, QEvent::MouseButtonPress, pos, button, button, mods);
}

void mouseRelease(QWidget* pWidget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    sendMouse(pWidget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, mods);
}

void mouseMove(QWidget* pWidget, QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    sendMouse(pWidget, QEvent::MouseMove, pos, Qt::NoButton, buttons, mods);
}

void mouseEnter(QWidget* pWidget, QPoint pos)
{
    QEnterEvent ev{QPointF(pos), QPointF(pos), QPointF(pWidget->mapToGlobal(pos))};
    QApplication::sendEvent(pWidget, &ev);
}

void mouseLeave(QWidget* pWidget)
{
    QEvent ev(QEvent::Leave);
    QApplication::sendEvent(pWidget, &ev);
}

// ---- Screenshots ----

bool screenshotsEnabled()
{
    return !qEnvironmentVariableIsEmpty("SORVANTA_SCREENSHOTS");
}

QString screenshotDir()
{
    const QString s = qEnvironmentVariable("SORVANTA_SCREENSHOTS");
    if (s.isEmpty() || s == QLatin1String("1"))
        return QStringLiteral(SORVANTA_BINARY_DIR "/screenshots");
    return s;
}

QString saveScreenshot(const QImage& img, const QString& sName)
{
    if (!screenshotsEnabled())
        return QString();
    const QString sDir = screenshotDir();
    QDir().mkpath(sDir);
    const QString sPath = sDir + QLatin1Char('/') + sName + QStringLiteral(".png");
    return img.save(sPath, "PNG") ? sPath : QString();
}

QString saveScreenshot(QWidget* pWidget, const QString& sName)
{
    // Checked before rendering too, which spares the work and leaves the widget's pending events
    // alone when screenshots are off.
    if (!screenshotsEnabled())
        return QString();
    return saveScreenshot(renderWidget(pWidget), sName);
}
