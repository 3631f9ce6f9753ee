#pragma once
// CTranspGuiGroup: binds four combo boxes that a dialog's form owns to one
// transposition in semitones: the semitones within an octave (-6..5), the
// octaves, the sounding key (shown only, disabled) and the key it becomes.
// The notation settings dialog uses it for the notation against the sound,
// the main window's transposition dialog for sound and notation together.
// Owns no widgets; GUI thread.

#include "MusicKey.h"

#include <QObject>

class QComboBox;

class CTranspGuiGroup : public QObject
{
    Q_OBJECT

public:
    // How the semitone items are labelled: the distance only; the distance
    // and the key of a transposing instrument ("2 (in B)"); the distance and
    // the interval ("3 (kleine Terz)").
    enum { LABEL_PLAIN = 0, LABEL_INSTR_KEY = 1, LABEL_INTERVAL = 2 };

    // Fills the combos and shows the transposition 0. nOctMin must be
    // negative and nOctMax at least 1 (else fatal): a broken caller.
    CTranspGuiGroup(QComboBox* pSmTones, QComboBox* pOct, QComboBox* pKey0, QComboBox* pKey1, int nLabelMode,
                    int nOctMin, int nOctMax, const CMusicKey& key, QObject* pParent);

    // Clamps to [12 octMin - 6, 12 octMax + 5]; on a change stores it,
    // refreshes the combos and emits si_transpChanged (callers that only
    // refresh block the group's signals).
    void setTransp(int nTransp);
    int transp() const { return m_nTransp; }

    // All four combos from the transposition, their signals blocked.
    void updateGuiFromTransp();
    // Semitones plus 12 x octaves; si_transpChanged when that changed.
    void updateTranspFromGui();

signals:
    void si_transpChanged(int nTransp);

protected slots:
    void on_smTonesChanged();
    void on_octChanged();
    void on_key1Changed();

private:
    static void addSeparatedItem(QComboBox* pCombo, const QIcon& icon, const QString& sText, int nData);

    QComboBox* m_pSmTones;
    QComboBox* m_pOct;
    QComboBox* m_pKey0;
    QComboBox* m_pKey1;
    int m_nSmTonesMin = -6;
    int m_nSmTonesMax = 5;
    int m_nOctMin;
    int m_nOctMax;
    CMusicKey m_key; // the sounding key
    int m_nTransp = 0;
};
