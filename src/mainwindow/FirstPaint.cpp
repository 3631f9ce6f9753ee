#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Child of the window: it ends with it, and so does its pending call.
class CFirstPaintCall : public QObject
{
public:
    CFirstPaintCall(QWidget* pWindow, int nMaxWaitMs, std::function<void()> fn)
        : QObject(pWindow)
        , m_pWindow(pWindow)
        , m_fn(std::move(fn))
    {
        // A window already exposed has painted: Qt paints a widget window
        // at once when it is exposed (the splash screen's finish waits for
        // that).
        QWindow* pHandle = pWindow->windowHandle();
        if (pHandle && pHandle->isExposed()) {
            QTimer::singleShot(0, this, [this]() { fire(); });
            return;
        }
        qApp->installEventFilter(this);
        QTimer::singleShot(nMaxWaitMs, this, [this]() { fire(); });
    }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && pObj->isWidgetType() &&
            static_cast<QWidget*>(pObj)->window() == m_pWindow)
            QTimer::singleShot(0, this, [this]() { fire(); });
        return false;
    }

private:
    void fire()
    {
        if (m_bFired)
            return;
        m_bFired = true;
        qApp->removeEventFilter(this);
        deleteLater();
        m_fn();
    }

    QWidget* m_pWindow;
    std::function<void()> m_fn;
    bool m_bFired = false;
};

} // namespace

void callAfterFirstPaint(QWidget* pWindow, int nMaxWaitMs, std::function<void()> fn)
{
    new CFirstPaintCall(pWindow, nMaxWaitMs, std::move(fn));
}
