#pragma once
// OvertoneControl: the overtone panel's control strip, two rows: the axis
// kind, the panel's x bar and the "Mehr" switch; then the ruler mix, the
// background brightness and the anti-flicker switch. Every change emits
// si_controlsChanged; the panel then reads the controls.
// OvertoneFrqScale: the kHz ruler, drawn from the panel's ruler table.
// GUI thread only.

#include <QWidget>

class OvertoneWidget;
class QCheckBox;
class QComboBoxX;
class QPushButton;
class QSlider;
class ScrollZoomWidget;

class OvertoneControl : public QWidget
{
    Q_OBJECT

public:
    OvertoneControl(OvertoneWidget* pWidget, ScrollZoomWidget* pXScrZ);

    // The controls from the panel's settings (own signals blocked); the
    // second row shows exactly when expanded.
    void adaptControls();
    // The controls into the panel's settings.
    void takeFromControls();
    bool isComboOpen() const;

    QComboBoxX* axisCombo() const { return m_pCbAxis; }
    QPushButton* moreButton() const { return m_pBuMore; }
    QSlider* scaleMixSlider() const { return m_pSlScaleMix; }
    QCheckBox* antiFlickerBox() const { return m_pChAntiFlicker; }
    QWidget* secondRow() const { return m_pRow2; }

signals:
    void si_controlsChanged();

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void adaptMoreIcon();

    OvertoneWidget* m_pWidget; // the owner
    QWidget* m_pRow1 = nullptr;
    QWidget* m_pRow2 = nullptr;
    QComboBoxX* m_pCbAxis = nullptr;
    QPushButton* m_pBuMore = nullptr;
    QSlider* m_pSlScaleMix = nullptr;
    QSlider* m_pSlBrightness = nullptr;
    QCheckBox* m_pChAntiFlicker = nullptr;
};

class OvertoneFrqScale : public QWidget
{
    Q_OBJECT

public:
    explicit OvertoneFrqScale(OvertoneWidget* pWidget);
    QSize sizeHint() const override { return QSize(0, m_nHeight); }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    OvertoneWidget* m_pWidget; // the owner
    const int m_nHeight = 20;
};
