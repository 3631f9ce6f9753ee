#pragma once
// AlterScoreWidget: one staff with the clef, the key signature and the
// chromatic scale of one octave from the tonic, written as the current
// sharp-or-flat choices write it, over a faint keyboard image; below the
// notes the keyboard (AlterClavWidget) whose black keys toggle the choices.
// Part of the notation settings dialog. Sizes in pixels from the line
// spacing d = 6. GUI thread.

#include "Alteration.h"
#include "MusicClef.h"
#include "MusicKey.h"
#include "MusicNote.h"

#include <QWidget>

#include <vector>

class AlterClavWidget;

class AlterScoreWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AlterScoreWidget(QWidget* pParent = nullptr);

    void setClef(const CMusicClef& clef);
    const CMusicClef& clef() const { return m_clef; }
    // The notated key.
    void setKey(const CMusicKey& key);
    const CMusicKey& key() const { return m_key; }
    // On a change: store and emit si_altChanged.
    void setAlteration(const CAlteration& alt);
    const CAlteration& alteration() const { return m_alter; }

    // The keyboard's mode and choices from the key and alteration, quietly.
    void updateAlterClav();
    // Layout members from d and the key; places the keyboard; repaints.
    void updateLayout();
    AlterClavWidget* alterClav() const { return m_pAlterClav; }

    // The thirteen notes of the scale from the tonic and, for each, whether
    // it shows an accidental (its alteration differs from the one in force).
    void calcScale(std::vector<CMusicNote>& notes, std::vector<bool>& withAccidental) const;

    QSize sizeHint() const override;

signals:
    void si_altChanged(CAlteration alt);

public slots:
    void on_altChanged(CAlteration alt);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nLineDist = 6;
    AlterClavWidget* m_pAlterClav;
    CMusicClef m_clef;
    CMusicKey m_key;
    CAlteration m_alter;
    int m_nClefW = 0;
    int m_nKeyW = 0;
    int m_nNotesW = 0;
    int m_nStaffH = 0;
    int m_nClavH = 0;
    int m_nNoteDist = 0;
    int m_nMidY = 0;
};
