#pragma once
// CFrameUpdate: repaints a widget at most once per screen frame. While
// sound runs, the analysis and the play cursor each ask the views and panels
// for a repaint about a hundred times a second, in separate event-loop
// turns, so Qt cannot merge them; a screen shows about sixty frames a
// second. The first request after a quiet frame repaints at once, later ones
// within the frame are gathered into one repaint at its end, of the union of
// their rectangles. The same gathering can run a function instead of a
// repaint (texts that change with every notification). Where the widget's
// window has a running CFrameClock, the frame is the window's: the gathered
// repaints come at its tick, in the window's one pass of that frame. GUI
// thread only.

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>

#include <functional>

class QTimer;
class QWidget;

// Length of a frame in ms on the widget's screen (60 Hz when unknown).
int screenFrameMs(const QWidget* pWidget);

class CFrameUpdate : public QObject
{
public:
    explicit CFrameUpdate(QWidget* pWidget);
    // Calls fn where the other form repaints; pWidget gives the screen and
    // owns this object.
    CFrameUpdate(QWidget* pWidget, std::function<void()> fn);

    void request();               // the whole widget (or one call of fn)
    void request(const QRect& r); // a rectangle of it
    // Length of a frame in ms for the widget's screen (60 Hz when unknown).
    int frameMs() const;

private:
    friend class CFrameClock;
    void fire();

    QWidget* m_pWidget;
    std::function<void()> m_fn; // instead of the repaint when set
    QTimer* m_pTimer;
    QElapsedTimer m_last;    // since the last repaint asked of Qt
    QRegion m_region;        // gathered for the next repaint
    bool m_bWhole = false;   // the next repaint covers the whole widget
    bool m_bOnClock = false; // waits for the window's frame clock
};
