#pragma once
// ActionAreaWidget: the practice-area bar across the bottom of the main
// practice view, shown while a practice area is marked: looping and
// punch-in recording of the area, the pre-roll of punch-in recording (in
// seconds in free practice, in beats with a template) and removing the
// marking. Every edit commits the document's sound settings through the
// kernel; adapt() brings the controls back in line with the document.
// Disabled while recording. GUI thread only.

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;

class ActionAreaWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ActionAreaWidget(QWidget* pParent = nullptr); // the view: never a window of its own
    // Shown exactly while an area exists; controls from the document.
    void adapt();

    // The controls, for tests.
    QCheckBox* loopBox() const { return m_pChkLoop; }
    QCheckBox* punchBox() const { return m_pChkPunch; }
    QToolButton* preRollButton() const { return m_pBuPunchExpand; }
    QDoubleSpinBox* preRollSecsBox() const { return m_pDsbPunchPreS; }
    QSlider* preRollSecsSlider() const { return m_pSlPunchPreS; }
    QSpinBox* preRollBeatsBox() const { return m_pSbPunchPreBeats; }
    QSlider* preRollBeatsSlider() const { return m_pSlPunchPreBeats; }
    QPushButton* removeButton() const { return m_pBuHide; }
    QMenu* preRollMenu(bool bBeats) const { return bBeats ? m_pMenuBeats : m_pMenuSecs; }

protected slots:
    void on_chkLoop(bool bEn);
    void on_chkPunch(bool bEn);
    void on_buPunchExpand();
    void on_dsbPunchPreS(double dValue);
    void on_slPunchPreS(int nValue);
    void on_sbPunchPreBeats(int nValue);
    void on_slPunchPreBeats(int nValue);
    void on_buHide();

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QMenu* createPopup(QWidget* pSpin, QSlider* pSlider);

    QCheckBox* m_pChkLoop = nullptr;
    QCheckBox* m_pChkPunch = nullptr;
    QToolButton* m_pBuPunchExpand = nullptr;
    QDoubleSpinBox* m_pDsbPunchPreS = nullptr;
    QSlider* m_pSlPunchPreS = nullptr;
    QSpinBox* m_pSbPunchPreBeats = nullptr;
    QSlider* m_pSlPunchPreBeats = nullptr;
    QPushButton* m_pBuHide = nullptr;
    QMenu* m_pMenuSecs = nullptr;
    QMenu* m_pMenuBeats = nullptr;
};
