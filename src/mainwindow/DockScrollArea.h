#pragma once
// DockScrollArea: the scroller around a dock's panel of rows of controls
// (display, sound). The panel keeps its natural size while there is room;
// when every dock is docked on a low screen the dock may get lower than the
// panel and its rows scroll, instead of the window growing taller than the
// screen. Never narrower than the panel with its scroll bar, so that no
// row is cut at the side and the scroll bar lies beside the rows, not over
// them; when the panel needs more width (a section expanded, longer entries
// in a list), the dock is told at once and grows. GUI thread.

#include <QScrollArea>

class DockScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    // Takes pContent as its widget.
    explicit DockScrollArea(QWidget* pContent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* pEvent) override;
};
