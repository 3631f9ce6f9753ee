#pragma once
// NoteControlWidget: the control strip at the bottom of the staff head. It
// edits the document's notation settings (real-time note, clef, time
// signature, bar-line shift, sounding key and major/minor), each change a
// commit of a whole copy through the hub, and opens the notation settings
// dialog ("&Mehr..."). Collapsed it shows only the time signature (practice
// with a template) and the key; the staff head expands it while the mouse
// is over it. GUI thread.

#include "SmallWidgets.h"

#include <QWidget>

#include <vector>

class CGuiHub;
class CNoteSettings;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;

class NoteControlWidget : public QWidget
{
    Q_OBJECT

public:
    enum { NUM_ROWS = 8 };

    NoteControlWidget(CGuiHub* pHub, QWidget* pParent);

    // Every control from the document's notation settings, signals blocked;
    // then the visibility rule unless bNoVisibility.
    void adaptControls(bool bNoVisibility);
    void setExpand(bool bExpand);
    bool isExpanded() const { return m_bExpanded; }
    void adaptVisibility();
    // The size of the fully expanded strip (width at least the current hint).
    QSize getMaxSize() const;
    // A list of one of the combo boxes is open, or the bar-shift menu runs.
    bool isComboOpen() const;

    // The controls, for the staff head's tests and screenshots.
    QWidget* row(int i) const { return m_rows[size_t(i)]; }
    QPushButton* moreButton() const { return m_pMore; }
    QCheckBox* realtimeBox() const { return m_pRealtime; }
    QComboBox* clefTypeCombo() const { return m_pClefType; }
    QComboBox* clefOctCombo() const { return m_pClefOct; }
    QLabel* timeKeyLabel() const { return m_pTimeKeyLabel; }
    QSpinBox* timeNumSpin() const { return m_pTimeNum; }
    QComboBox* timeDenCombo() const { return m_pTimeDen; }
    QPushButton* barShiftButton() const { return m_pBarShift; }
    QComboBox* keyCombo() const { return m_pKey; }
    QComboBox* minorCombo() const { return m_pMinor; }
    QSpinBox* barShiftNumSpin() const { return m_pBarShiftNum; }
    QComboBox* barShiftDenCombo() const { return m_pBarShiftDen; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

protected slots:
    void on_more();
    void on_realtimeChanged();
    void on_clefChanged();
    void on_timeChanged();
    void on_timeOffset();
    void on_timeOffsetChanged();
    void on_keyChanged();

private:
    QWidget* addRow(const std::vector<QWidget*>& widgets, int nSpacing);
    // Hands changed settings to the document; unchanged ones are no edit.
    void commit(const CNoteSettings& sett);

    CGuiHub* m_pHub;
    std::vector<QWidget*> m_rows;
    QPushButton* m_pMore;
    QCheckBox* m_pRealtime;
    QComboBoxX* m_pClefType;
    QComboBoxX* m_pClefOct;
    QLabel* m_pTimeKeyLabel;
    QSpinBox* m_pTimeNum;
    QComboBoxX* m_pTimeDen;
    QPushButton* m_pBarShift;
    QComboBoxX* m_pKey;
    QComboBoxX* m_pMinor;
    QMenu* m_pBarShiftMenu;
    QSpinBox* m_pBarShiftNum;
    QComboBoxX* m_pBarShiftDen;
    QSize m_maxSize;
    bool m_bExpanded = true;
    bool m_bMenuOpen = false;
};
