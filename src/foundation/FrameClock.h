#pragma once
// CFrameClock: lets a top-level window repaint at most once per screen
// frame while it runs. Many sources ask for repaints in separate event-loop
// turns while sound runs (the analysis and the play cursor each about a
// hundred times a second, the level meter, the keyboards, the status
// fields); Qt gives every such turn a repaint pass of its own and a flush
// to the screen. While running, a repaint pass within a frame after the last
// one waits for the frame's end, so everything asked for meanwhile is
// painted and flushed together. The first pass after a quiet frame goes at
// once. CFrameUpdate objects of the window's widgets gather on the same
// tick, so their repaints never wait for a second frame.
//
// A child of the window; found by CFrameUpdate through the window. Stopped,
// it changes nothing. GUI thread only.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QVector>

class CFrameUpdate;
class QTimer;
class QWidget;

class CFrameClock : public QObject
{
    Q_OBJECT
public:
    explicit CFrameClock(QWidget* pWindow);

    // The clock of pWidget's window, or null.
    static CFrameClock* of(const QWidget* pWidget);

    void setRunning(bool bRunning);
    bool isRunning() const { return m_bRunning; }

    // True when a repaint now would follow the last one within a frame.
    bool isWithinFrame() const;
    // Fires the update at the frame's end, together with the window's pass.
    void schedule(CFrameUpdate* pUpdate);
    // Repaint passes let through and held since the clock was made.
    long long passes() const { return m_nPasses; }
    long long held() const { return m_nHeld; }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override;

private:
    int frameMs() const;
    void startTick();
    void tick();

    QWidget* m_pWindow;
    QTimer* m_pTimer;
    QElapsedTimer m_last; // since the last repaint pass
    QVector<QPointer<CFrameUpdate>> m_vPending;
    bool m_bRunning = false;
    bool m_bHeld = false;    // a repaint pass waits for the tick
    bool m_bLetPass = false; // the tick's own pass is under way
    long long m_nPasses = 0, m_nHeld = 0;
};
