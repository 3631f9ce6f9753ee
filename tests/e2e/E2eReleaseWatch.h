#pragma once
// The releases of a mouse button that reach the program while a watch
// lives (GUI thread): a click sent through the X server has landed once its
// release has. Qt hands a release to the window first and then, inside the
// same delivery, to the widget under the pointer.

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace e2e {

class CReleaseWatch : public QObject
{
public:
    CReleaseWatch() { qApp->installEventFilter(this); }
    ~CReleaseWatch() override { qApp->removeEventFilter(this); }
    CReleaseWatch(const CReleaseWatch&) = delete;
    CReleaseWatch& operator=(const CReleaseWatch&) = delete;
    // Releases that reached one of the program's windows.
    int onWindows() const { return m_nOnWindows; }
    // Releases that reached a widget.
    int onWidgets() const { return m_nOnWidgets; }

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::MouseButtonRelease) {
            if (pObj->isWindowType())
                ++m_nOnWindows;
            else if (pObj->isWidgetType())
                ++m_nOnWidgets;
        }
        return false;
    }

private:
    int m_nOnWindows = 0;
    int m_nOnWidgets = 0;
};

} // namespace e2e
