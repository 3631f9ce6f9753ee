#pragma once
// RecogSettWidget: the content of the sound tool bar's recognition pop-up.
// It shows a copy of the document's recognition settings (recognition
// range, semitone window, smoothing, outlier correction, soft tolerance)
// and emits the whole edited record at every edit; the committed settings
// come back through setSett, which refreshes the controls with their
// signals blocked. It also holds the add, delete and make-default buttons
// of the recognition profiles, whose clicks it passes on as signals.
// GUI thread only.

#include "RecogSettings.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;

class RecogSettWidget : public QWidget
{
    Q_OBJECT

public:
    RecogSettWidget();

    // Shows the record; bShowSoftTol shows the soft-tolerance box (practice
    // with a template), bRemoveEnabled enables the delete button.
    void setSett(const CRecogSettings& sett, bool bShowSoftTol, bool bRemoveEnabled);
    const CRecogSettings& sett() const { return m_sett; }

    // The controls, for tests.
    QLabel* m_pLbPitchArea;
    QPushButton* m_pBuPitchArea;
    QDoubleSpinBox* m_pSbDiscrPitch;
    QSlider* m_pSlDiscrPitch;
    QDoubleSpinBox* m_pSbSmooth;
    QSlider* m_pSlSmooth;
    QCheckBox* m_pChkPitchCorr;
    QCheckBox* m_pChkSoftTol;
    QPushButton* m_pBuProfileAdd;
    QPushButton* m_pBuProfileRemove;
    QPushButton* m_pBuProfileDef;

signals:
    void si_settChanged(const CRecogSettings& sett);
    void si_profileAdd();
    void si_profileRemove();
    void si_profileDef();

protected slots:
    void on_pitchAreaChange();
    void on_discrPitchBoxChanged(double dValue);
    void on_discrPitchSliderChanged(int nValue);
    void on_smoothBoxChanged(double dValue);
    void on_smoothSliderChanged(int nValue);
    void on_pitchCorrChanged(bool bEn);
    void on_softTolChanged(bool bEn);

private:
    CRecogSettings m_sett;
};
