#pragma once
// Opens a settings pop-up of the sound bar (the content of a widget action
// that one of its buttons opens: the tempo, the recognition settings) as the
// bar does, in a menu without a parent, and runs a handler in it (the
// handler closes the menu). The bar's buttons open them through a lock
// against a second opening within 0.2 s of the program clock, which the
// tests' fake clocks, left ahead of the real one, would hold shut. True
// when the handler ran.

#include "ModalDriver.h"
#include "SoundBar.h"

#include <QMenu>
#include <QSlider>
#include <QWidgetAction>

#include <functional>

inline bool inSoundBarPopup(SoundBar* pBar, const std::function<bool(QWidget*)>& isContent,
                            const CModalDriver::Handler& handler)
{
    for (QWidgetAction* pWa : pBar->findChildren<QWidgetAction*>()) {
        if (!pWa->defaultWidget() || !isContent(pWa->defaultWidget()))
            continue;
        QMenu menu;
        menu.addAction(pWa);
        CModalDriver drv(handler);
        menu.exec(pBar->mapToGlobal(QPoint(0, pBar->height())));
        menu.removeAction(pWa);
        return drv.handled();
    }
    return false;
}

// The contents: the recognition's settings, the tempo's slider row.
inline bool isRecogPopup(QWidget* w)
{
    return w->inherits("RecogSettWidget");
}
inline bool isTempoPopup(QWidget* w)
{
    return !w->inherits("RecogSettWidget") && w->findChild<QSlider*>();
}
