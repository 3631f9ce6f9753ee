#pragma once
// PitchAreaWidget: a keyboard strip over a range of white-key ends with a
// marked sub-range (translucent blue over its white keys), octave labels
// under the keys, and both ends of the marking draggable with the mouse.
// Used by the recognition pitch-range dialog. MIDI pitches throughout.
// GUI thread only.

#include <QWidget>

#include <climits>

class Claviature;

class PitchAreaWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PitchAreaWidget(QWidget* pParent = nullptr);

    // The keyboard's range; both ends white keys, c0 <= c1, else fatal.
    void setClavArea(int nPitch0, int nPitch1);
    int clavPitch0() const { return m_nClavPitch0; }
    int clavPitch1() const { return m_nClavPitch1; }
    // The marked range, fitted into the keyboard's range and widened to
    // white keys (restriction rule).
    void setMarkArea(int nPitch0, int nPitch1);
    int markPitch0() const { return m_nMarkPitch0; }
    int markPitch1() const { return m_nMarkPitch1; }
    // Fits the marked range into the keyboard's range; true when it changed.
    bool restrictMarkArea();
    // Range and key colours to the keyboard.
    void adaptClav();

    Claviature* clav() const { return m_pClav; } // for tests
    bool isDragging() const { return m_bDrag; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void si_clavAreaChanged(int nClavPitch0, int nClavPitch1);
    void si_markAreaChanged(int nMarkPitch0, int nMarkPitch1);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The restriction rule: (a, b) fitted into c0..c1, ends on white keys.
    void restrict(int a, int b, int& lo, int& hi) const;

    Claviature* m_pClav;
    int m_nClavPitch0 = 21;
    int m_nClavPitch1 = 108;
    int m_nMarkPitch0 = 21;
    int m_nMarkPitch1 = 108;
    int m_nDragPitch = INT_MIN; // the fixed end while the mouse rests on an end
    bool m_bDrag = false;
};
