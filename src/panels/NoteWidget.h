#pragma once
// NoteWidget: the staff head at the left edge of the main practice view.
// One five-line staff whose lines sit at the heights of the pitch axis that
// their staff positions stand for, so that it continues the score of the
// practice view; on it the clef, the key signature of the notated key, the
// note of the current pitch (with the sung deviation and its rating colour
// while the real-time note is on) and, for a transposed notation, a label
// with the semitones. Its control strip (NoteControlWidget) sits at the
// bottom edge and expands while the mouse is over the staff head.
//
// The GUI coordinator calls the update slots; everything else it needs of
// the kernel and the coordinator comes through CGuiHub (GuiHub.h). The
// slots gather what the paint draws (CPaintState); the paint reads nothing.
// Staff lines, clef and key are cached in a pixmap, so the frequent repaints
// while playing only copy it and draw one note. GUI thread.

#include "Kernel.h"
#include "StripForKeys.h"

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QWidget>

#include <vector>

class CFrameUpdate;
class CMusicNote;
class CGuiHub;
class NoteControlWidget;
class QPixmap;
class QTimer;

class NoteWidget : public QWidget, public IStripForKeys
{
    Q_OBJECT

public:
    explicit NoteWidget(CGuiHub* pHub, QWidget* pParent = nullptr);
    ~NoteWidget() override;

    // Freezes the width while the user drags or zooms in the main view.
    void lockWidth(bool bLock);
    bool isWidthLocked() const { return m_bLockWidth; }
    // y pixel of a staff position (0 the middle line, 2 per line spacing).
    double linePosToPixY(int nPos) const;
    double getLineDist() const; // line spacing in pixels
    // The width the staff needs for clef, notated key and note.
    int getRequiredWidth() const;
    int staffWidth() const { return m_nWidth; } // the width the staff asks for now
    void invalidateBackground();
    // "+3 Halbtöne", "-3 Halbtöne"; empty for 0.
    static QString getTranspLabel(int nTransp);
    NoteControlWidget* getControl() const { return m_pControl; }
    // The hover strip (IStripForKeys).
    bool showStripForKeys() override;

    // Where the signs go, in pixels before any horizontal squeeze: each
    // glyph's ink box from its font, the clef a little off the left edge,
    // the octave mark centred on it, the key's accidentals after it, then
    // the current note with its own accidental.
    struct CLayout
    {
        QChar clefGlyph, octGlyph, keyGlyph;
        int nClefPos = 0, nOctPos = 0;
        std::vector<int> keyPositions;
        double dClefX = 0; // glyph origins
        double dOctX = 0;
        double dKeyX0 = 0; // the first accidental's origin; the others dKeyStep apart
        double dKeyStep = 0;
        double dAccX = 0; // the current note's accidental and head
        double dNoteX = 0;
        double dWidth = 0; // the width the staff needs
    };
    CLayout layoutSigns(double d) const;
    // The ink boxes of clef, octave mark (empty without) and each of the
    // key's accidentals, in widget pixels as drawn (after the squeeze).
    QRectF clefBox() const;
    QRectF octaveBox() const;
    std::vector<QRectF> keyBoxes() const;
    // All of them together.
    QRectF signsBox() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void on_update();
    void on_displaySettUpdate();
    void on_noteSettUpdate();
    void on_scrollZoomUpdate();
    void on_songSampleUpdate(int nSample0, int nSample1);
    void on_playCursorUpdate(double dPos);
    void on_mouseCursorUpdate(double dPos);
    void on_soundStateUpdate(CKernel::SoundState state);
    void on_currDiscretePitchUpdate(int nPitch, int nRating, const CMusicNote& note);

protected slots:
    void on_timer();

protected:
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // What the paint draws, in pixels before any horizontal squeeze.
    struct CPaintState
    {
        double d = 1; // line spacing
        CLayout L;
        int nRequiredW = 1;
        double vStaffY[5] = {}; // the lines at staff positions -4, -2 .. 4
        double dClefY = 0, dOctY = 0;
        std::vector<double> vKeyY; // per accidental of the key
        QString sTranspLabel;      // empty: none
        // The current note (nPos INT_MIN: none), its ledger lines, its
        // accidental (null: none) and colour, and the head at the sung
        // deviation where one shows.
        int nPos = INT_MIN;
        double dNoteY = 0;
        std::vector<double> vLedgerY;
        QChar accGlyph;
        QColor col;
        bool bDevHead = false;
        double dDevY = 0;
    };
    // Staff, signs and label (then the note, which stands on them).
    void takeLayout();
    void takeNote();
    void paintBackground(QPainter* pPainter);
    void paintNote(QPainter* pPainter);
    // The current note's staff position and spelling (INT_MIN: none).
    int currNotePos(int& nPitch, int& nRating, CMusicNote& note, std::vector<int>& keyAlter) const;
    // Where the current note paints; while sound runs only this rectangle
    // and the last one asked for are repainted, not the control strip.
    QRect currNoteRect() const;
    void requestNoteRepaint();
    // The ink boxes of clefBox, octaveBox and keyBoxes, from one layout.
    struct CSignBoxes
    {
        QRectF rcClef, rcOct;
        std::vector<QRectF> vKeys;
    };
    CSignBoxes signBoxes() const;
    bool isRealtime() const;
    // The control strip at the bottom, or at the top where the bottom would
    // cover more of clef, octave mark and key.
    void placeControl();

    CGuiHub* m_pHub;
    NoteControlWidget* m_pControl;
    CFrameUpdate* m_pFrameUpdate = nullptr; // child; the repaints while sound runs
    int m_nWidth = 1;
    QPixmap* m_pBackgr = nullptr;                          // owned; null while none is cached
    bool m_bSoundRunning = false;                          // playing or recording
    CKernel::SoundState m_heardState = CKernel::SOUND_OFF; // the newest state announced to this panel
    bool m_bMouseIn = false;
    bool m_bLockWidth = false;
    bool m_bControlOnTop = false;
    int m_nNoteLeft = 0; // the current note's left edge (its accidental's room) at the last paint
    QRect m_rcNoteAsked; // the current note's rectangle at the last repaint asked for
    CPaintState m_paint;
    QTimer* m_pTimer;
};
