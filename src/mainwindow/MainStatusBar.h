#pragma once
// MainStatusBar: the main window's status bar. A temporary message or a
// status tip (a hint about what lies under the mouse) is shown in the room
// left of the permanent fields, wrapped onto a second line where one line is
// too short for it, and only where two lines are too short ended with "…";
// the whole text is then the bar's tool tip. Never cut in the middle of a
// word without a sign. GUI thread.

#include <QStatusBar>
#include <QStringList>

class MainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    MainStatusBar();

    // The room for the message: from the left edge to the first permanent
    // field.
    QRect messageRect() const;
    // The message's lines as painted into a width of nWidth pixels: one or
    // two; bElided when the second had to be shortened.
    QStringList messageLines(const QString& sText, int nWidth, bool& bElided) const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
