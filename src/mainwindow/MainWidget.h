#pragma once
// MainWidget: the main window's central widget. It creates the time and
// pitch scroll-and-zoom bars, the practice view, the time ruler, the
// keyboard strip, the staff head and the sound tool bar, lays them out in
// one grid and hands every pointer to the GUI coordinator. Of its own it
// fixes a size hint, lets keyboard strip and staff head follow a resize and
// routes the mouse wheel to the axis under the mouse. GUI thread only.

#include <QWidget>

class MainWidget : public QWidget
{
    Q_OBJECT

public:
    MainWidget();
    ~MainWidget() override; // clears the coordinator's pointers to it and its bars

    QSize sizeHint() const override { return QSize(900, 550); }
    // Routes a wheel turn of nDelta (120 a notch) over the time axis's
    // widgets (bTimeWidget) or the pitch axis's; true when a bar took it.
    bool routeWheel(bool bTimeWidget, Qt::KeyboardModifiers mods, int nDelta);

protected:
    void wheelEvent(QWheelEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    int m_nViewHeight = -1; // the practice view's height at the last resize
};
