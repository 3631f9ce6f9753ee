#pragma once
// VolumeSlider: a horizontal QSlider painted as a wedge that rises to the
// right, optionally cut into areas, with a small translucent handle. The
// owner uses QSlider's range, value and signals. GUI thread only.

#include <QSlider>

class VolumeSlider : public QSlider
{
    Q_OBJECT

public:
    explicit VolumeSlider(QWidget* pParent = nullptr);

    void setNumAreas(int n); // repaints on a change
    int numAreas() const { return m_nNumAreas; }
    // Narrow (50 pixels) instead of normal (70) width hint.
    void enableMinWidth(bool bOn);
    bool isMinWidth() const { return m_bMinWidth; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    const int m_nNarrowW = 50;
    const int m_nNormalW = 70;
    int m_nNumAreas = 1;
    bool m_bMinWidth = false;
};
