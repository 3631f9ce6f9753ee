#pragma once
// The main window's first paint in the program under test, seen by a filter
// on the whole application, and whether the synthesizer's soundfont has
// loaded (at that paint, or later).

#include "FluidSoundFont.h"
#include "FluidSynthOut.h"
#include "MainWindow.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace e2e {

inline bool soundFontLoaded()
{
    return CFluidSoundFont::isLoaded(CFluidSynthOut::getDefSoundFontPath());
}

// Installed with qApp->installEventFilter: calls fnFirstPaint at the first
// paint of the main window or of a widget in it.
class CFirstPaintWatch : public QObject
{
public:
    explicit CFirstPaintWatch(std::function<void()> fnFirstPaint)
        : m_fnFirstPaint(std::move(fnFirstPaint))
    {}

protected:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (!m_bPainted && pEvent->type() == QEvent::Paint && pObj->isWidgetType() &&
            qobject_cast<MainWindow*>(static_cast<QWidget*>(pObj)->window())) {
            m_bPainted = true;
            m_fnFirstPaint();
        }
        return false;
    }

private:
    std::function<void()> m_fnFirstPaint;
    bool m_bPainted = false;
};

} // namespace e2e
