#pragma once
// SoundWizardBallWidget: the ball that bounces over three piano keys on the
// latency pages of the sound set-up. The progress is the position in the
// repeating four-note figure (0..4, whole numbers when a note is due); the
// ball lands on the key of each note and is highest half-way between two.
// Below 0 it rests in the middle. GUI thread only.

#include "Interpol.h"

#include <QWidget>

class SoundWizardBallWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SoundWizardBallWidget(QWidget* pParent = nullptr);

    // Repaints only when the value changes (a NaN always counts as a change).
    void setProgress(double dProgress);
    double progress() const { return m_dProgress; }
    // The ball's centre in widget pixels for the widget's current size.
    QPointF ballCentre() const;

    static constexpr double RADIUS = 10.0;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    double m_dProgress = -1.0;
    CInterLin m_xPath; // x in pixels at progress 0, 1, 2, 3, 4
};
