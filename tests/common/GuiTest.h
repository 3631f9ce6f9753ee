#pragma once
// The GUI test harness shared by every widget test: renders widgets headless,
// records repaint regions, sends synthetic mouse events and writes
// screenshots. The seams (clock, modifier keys, settings store) are in
// GuiTestSeams.h, the driver of modal boxes and menus in ModalDriver.h.
//
// Rules of the house: render through QWidget::render into ARGB32 at device
// pixel ratio 1; test geometry, colours at chosen points and signals, never
// the pixels of text.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// ---- Rendering ----
// Resizes the widget when size is valid, delivers pending events (resize,
// layout, polish) and renders it into a transparent ARGB32 image of its size
// at device pixel ratio 1. Works for hidden widgets too.
QImage renderWidget(QWidget* pWidget, QSize size = QSize());
// Renders only the region (widget coordinates) into an image of the widget's
// size; the paint event sees that region as its update rectangle, so a test
// can check what a partial repaint draws and skips.
QImage renderWidgetRegion(QWidget* pWidget, const QRegion& region);
// Pixels of the widget's rectangle that its own paint event leaves untouched
// or covers only translucently (rendered without background and children
// over two different old contents, which must not show). A widget with
// Qt::WA_OpaquePaintEvent must leave none: its parents no longer paint under
// it, so such pixels would show stale contents on screen.
int unpaintedPixels(QWidget* pWidget);
// Resizes a widget that need not be shown and delivers its resize event
// now (a hidden widget otherwise gets it only when shown or rendered).
void resizeWidget(QWidget* pWidget, QSize size);
// Shows the widget as a top-level window of the given size and waits until
// the offscreen platform exposed it (needed for update() to cause paint
// events, hence for CPaintRecorder). False when it was never exposed.
bool showWidget(QWidget* pWidget, QSize size = QSize());
// Delivers the pending update requests, so that scheduled repaints happen now.
void flushPaints();

// ---- Timers ----
// Whether the object's own timer (its first QTimer child, not a grandchild's)
// runs; false when it has none.
bool ownTimerRuns(const QObject* pObj);
// The running QTimers among the object's descendants, each named by the
// class of the object that owns it ("ClavWidget", "CFrameUpdate"), sorted.
QStringList runningTimers(const QObject* pRoot);

// Colour of one pixel; compare with sameColor to tolerate antialiasing.
QColor pixelAt(const QImage& img, int x, int y);
// Every channel within nTol (alpha included).
bool sameColor(const QColor& a, const QColor& b, int nTol = 2);

// ---- Repaint regions ----
// Records the region of every paint event that reaches the widget (an event
// filter, so the widget's own code is untouched). The widget must be shown
// (showWidget) for update() to lead to paint events; call flushPaints before
// reading.
class CPaintRecorder : public QObject
{
public:
    explicit CPaintRecorder(QWidget* pWidget);
    ~CPaintRecorder() override;

    int count() const { return int(m_regions.size()); }
    const std::vector<QRegion>& regions() const { return m_regions; }
    QRegion united() const; // union of every recorded region
    void clear() { m_regions.clear(); }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    QPointer<QWidget> m_pWidget; // null once the widget is gone before the recorder
    std::vector<QRegion> m_regions;
};

// ---- Synthetic input (sent straight to the widget, no window needed) ----
// Positions in widget coordinates; buttons is the state after the event's
// own change (QMouseEvent's convention is filled in: a press includes its
// button, a release excludes it).
void mousePress(QWidget* pWidget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers mods = Qt::NoModifier);
void mouseRelease(QWidget* pWidget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier);
void mouseMove(QWidget* pWidget, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier);
void mouseEnter(QWidget* pWidget, QPoint pos);
void mouseLeave(QWidget* pWidget);

// ---- Screenshots ----
// True when screenshots are wanted: the environment variable
// SORVANTA_SCREENSHOTS is set (to a folder, or to 1 for build/screenshots),
// or the test executable ran with --screenshots[=FOLDER].
bool screenshotsEnabled();
QString screenshotDir();
// Writes <screenshotDir>/<name>.png when enabled; returns the path written
// or an empty string.
QString saveScreenshot(const QImage& img, const QString& sName);
// Renders the widget (renderWidget) and writes it.
QString saveScreenshot(QWidget* pWidget, const QString& sName);
