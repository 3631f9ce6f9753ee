#pragma once
// LevelWidget: the input level meter, a bar filled to the level (0..1) with
// a threshold marker (0..1) that the user drags. GUI thread only.
//
// The level changes many times a second: it is drawn again by an opaque
// child over the meter's inside, and only when its pixel changes, so that
// the toolbar behind the meter is not painted again each time.

#include <QWidget>

class QPainter;

class LevelWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LevelWidget(QWidget* pParent = nullptr);

    double level() const { return m_dLevel; }
    double threshold() const { return m_dThreshold; }
    bool isThresholdVisible() const { return m_bThrVisible; }

    QSize sizeHint() const override { return QSize(120, 25); }
    QSize minimumSizeHint() const override { return QSize(40, 25); }

public slots:
    void setLevel(double dLevel);        // clamped to [0, 1]
    void setThreshold(double dThr);      // clamped; si_thrChanged on a change
    void setThresholdVisible(bool bVis); // hiding ends a drag

signals:
    void si_thrChanged(double dThr);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    friend class CLevelBar;
    int thresholdPx() const;
    int levelPx() const;
    void paintMeter(QPainter* p) const;
    void storeThreshold(double dThr);

    double m_dLevel = 0.0;
    double m_dThreshold = 0.0;
    bool m_bThrVisible = true;
    // The meter's pixel rectangle, from the widget's size.
    int m_nLeft = 0;
    int m_nRight = 1;
    int m_nTop = 0;
    int m_nBottom = 1;
    int m_nDragState = 0;      // 0 none, 1 over the marker, 2 dragging
    int m_nGrabOffset = 0;     // marker pixel minus mouse x at the press
    QWidget* m_pBar = nullptr; // the opaque inside of the meter
};
