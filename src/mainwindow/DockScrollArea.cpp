#include "DockScrollArea.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// The lowest a scrolling dock gets, in text lines: a few rows and a scroll
// bar that can still be dragged.
const int MIN_LINES = 5;

} // namespace

DockScrollArea::DockScrollArea(QWidget* pContent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setWidget(pContent);
    setFocusProxy(pContent);
}

QSize DockScrollArea::sizeHint() const
{
    const int f = 2 * frameWidth();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(f, f);
}

QSize DockScrollArea::minimumSizeHint() const
{
    const int f = 2 * frameWidth();
    const QSize min = widget()->minimumSizeHint();
    const int w = min.width() + verticalScrollBar()->sizeHint().width() + f;
    const int h = std::min(min.height(), MIN_LINES * fontMetrics().lineSpacing()) + f;
    return QSize(w, h);
}

bool DockScrollArea::event(QEvent* pEvent)
{
    // The panel's layout asks its parent (the viewport, which hands it on
    // here) to lay out again when its sizes change; the scroller's own sizes
    // follow from the panel's, and a dock keeps the ones it last read until
    // it is told.
    if (pEvent->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::event(pEvent);
}
