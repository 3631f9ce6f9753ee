#pragma once
// ActionWidget: the main practice view, the piano-roll plane on which the
// target tones, the sung pitch curve, the practice area, metre, score,
// lyrics and the cursors are drawn.
//
// Time runs to the right along the hub's time bar (seconds, zoom in pixels
// per second), pitch upwards along the hub's pitch bar (MIDI numbers, its
// total range reversed, so its window start is the pitch at the top edge).
// The view keeps no document state: every update slot re-reads the document
// through the kernel and the two bars through the coordinator (GuiHub.h),
// which calls the slots whenever the kernel announces a change. The paint
// reads the kernel once, into a CPaintState, and the paint functions draw
// only what that hands them.
//
//   ActionWidget.cpp        construction, axes, update slots, following
//   ActionWidgetPaint.cpp   paint order, background tile, resize
//   ActionWidgetMetre.cpp   bar lines, beats, bar numbers
//   ActionWidgetScore.cpp   staff, notes and lyrics on the pitch axis
//   ActionWidgetMouse.cpp   clicks, drags, hover, automatic scrolling
//   ActionWidgetTips.cpp    status texts, tooltips, accidental menu
//
// GUI thread only.

#include "ActionWidgetGlyphStamp.h"
#include "CourseSpecialBehav.h"
#include "FontCache.h"
#include "GuiHub.h"
#include "Kernel.h"
#include "SongCurvePainter.h"
#include "SoundSettings.h"

#include <QChar>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <climits>
#include <cstdint>
#include <vector>

class ActionAreaWidget;
class ActionZoomWidget;
class CFrameUpdate;
class Claviature;
class QAction;
class QMenu;
class QPainter;
class QTimer;
class SpacerWidget;
class CDisplaySettings;
class CSoundSettings;

class ActionWidget : public QWidget
{
    Q_OBJECT

public:
    // What lies under the mouse, tested in this order: 3, 4, 5, 0, 1, 2.
    enum EHoverKind {
        HOVER_NONE = -1,
        HOVER_PLAY_CURSOR = 0,
        HOVER_PLAY_START = 1,
        HOVER_MARK_PITCH = 2, // a marked practice pitch (free practice)
        HOVER_PAGE_TURN = 3,  // the page-turn mark
        HOVER_SP_TONE = 4,    // the current target tone
        HOVER_SP_TONE_RATING = 5,
    };

    // What one paint draws, gathered once per paint (paintState()).
    struct CPaintState
    {
        CSongCurveScene sc; // document, ratings, display settings (of nMode), axes
        int nMode = 0;      // practice mode: 0 free, 1 with a template
        CKernel::SoundState state = CKernel::SOUND_OFF;
        bool bArea = false;                                       // a practice area exists
        double dPlayCursor = 0, dMouseCursor = 0, dPlayStart = 0; // seconds
        bool bMouseCursorSupr = false;                            // the coordinator hides the listening cursor
        const CSongDoc& doc() const { return *sc.pDoc; }
        const CDisplaySettings& sett() const { return *sc.pSett; }
        bool isPlayingOrRecording() const { return state == CKernel::SOUND_PLAY || state == CKernel::SOUND_RECORD; }
    };

    explicit ActionWidget(CGuiHub* pHub); // the hub outlives the view
    ~ActionWidget() override;             // stores the page-turn marks

    ScrollZoomWidget* xScrZ() const;
    ScrollZoomWidget* yScrZ() const;

    // ---- Axes (no rounding inside) ----
    double timeToPixX(double t) const;
    double pixXToTime(double x) const;
    double pitchToPixY(double p) const;
    double pixYToPitch(double y) const;
    double linePosToPixY(int nPos) const; // y of a staff position
    double linePosToPixY(const CPaintState& P, int nPos) const;
    // Rows of a semitone from the background keyboard: the first row y0 and
    // the row y1 below it; both 0 while the row cannot be shown.
    void getDiscrPitchPixYArea(int nPitch, int& y0, int& y1) const;
    // Rows of the rating bar inside the rating-bar strip.
    void getSpToneRatingPixYArea(int& y0, int& y1) const;
    // Height of the plane above the practice-area bar and the rating strip.
    int getReducedHeight() const;
    bool isRatingBarVisible() const;

    // Where a rewind that leaves the window puts the play cursor, as a
    // fraction of the width: the mark when it scrolls continuously, else 0.1.
    double getRewindCursorF() const;
    bool isMouseActionActive() const;
    // The area of a target tone with its notes and syllable, full height.
    QRect getSpToneAreaRect(int nInd) const;

    void adaptLayout();
    void adaptPlayMouseCursorX(bool bPlay, bool bMouse);
    void adaptCurrSpTone(bool bRepaint);
    void adaptSpToneRatingsBar();
    void adaptYScroll(double dTime);

    // ---- Metre, score and lyrics (for the columns x0..x1) ----
    void drawMetrBarLines(QPainter* p, const CPaintState& P, int x0, int x1);
    void drawMetrBeats(QPainter* p, const CPaintState& P, int x0, int x1);
    void drawMetrBarNumbers(QPainter* p, const CPaintState& P, int x0, int x1);
    static const int BAR_NUMBER_TOP_PX = 10; // the bar numbers' boxes start this far below the top
    QFont barNumberFont(const CSongDoc& doc, double dBarLen) const;
    void drawScore(QPainter* p, const CPaintState& P, int x0, int x1, int nCurrTone);
    void drawLyrics(QPainter* p, const CPaintState& P, int x0, int x1, int nCurrTone);
    // Horizontal room in pixels of a chord's glyphs.
    void getChordGraphicArea(int nChord, double& x0, double& x1) const;
    void getChordGraphicArea(const CSongDoc& doc, int nChord, double& x0, double& x1) const;
    // How one chord is drawn, in pixels from the left of its room, before
    // squeezing into the room: its accidental (the accidental rule), note or
    // rest glyph, dot and ledger lines.
    struct CChordLayout
    {
        int nPos = 0;         // staff position of the note (0 for a rest)
        int nDir = 1;         // stem direction, +1 up
        int nAccid = INT_MIN; // alteration printed, INT_MIN: none
        QChar accGlyph;       // null: none
        double dAccX = 0;
        QChar glyph;
        double dNoteX = 0;
        QChar dotGlyph; // null: none
        double dDotX = 0;
        int nDotPos = 0;
        std::vector<int> vLedgerPos; // staff positions of the ledger lines
        double dLedger0 = 0, dLedger1 = 0;
        double dWidth = 0;
    };
    CChordLayout getChordLayout(int nChord) const;
    CChordLayout getChordLayout(const CPaintState& P, int nChord) const;
    // The syllables of the lyrics band for the columns x0..x1, from right to
    // left: where each text starts and ends, its hyphen and its extender.
    struct CSyllLayout
    {
        int nSyll = -1;
        int nTone = -1;        // its target tone, -1 none
        QString sText;         // without the trailing "-" or "_"
        double x = 0, e = 0;   // text start and end (after squeezing)
        double dTextScale = 1; // horizontal squeeze of the text
        bool bHyphen = false;  // a hyphen is drawn, centred at dHyphenX
        double dHyphenX = 0, dHyphenScale = 1;
        bool bExtender = false; // an extender line runs from e to dExtEnd
        double dExtEnd = 0;
    };
    void getLyricsLayout(int x0, int x1, std::vector<CSyllLayout>& out) const;
    void getLyricsLayout(const CPaintState& P, int x0, int x1, std::vector<CSyllLayout>& out) const;
    // Pixel size of the lyrics font, 10 .. 40 by the size setting (a stored
    // size outside -2..2 is clamped).
    int getLyricsPixelSize() const;
    static int getLyricsPixelSize(const CDisplaySettings& sett);
    void adaptLyricsY0Pitch();
    double getLyricsY0Pitch() const { return m_dLyricsY0Pitch; }
    // The bottom of the band at the top in which the document's bar numbers
    // stand, in pixels from the top (0 when none show): what lies there is
    // covered.
    int barNumberBandPx(const CSongDoc& doc) const;
    // The lowest and highest staff positions of the notation's note heads
    // (the notes drawn, not their stems); false without a note.
    static bool notationPosRange(const CSongDoc& doc, int& nLow, int& nHigh);

    // ---- State, for the coordinator and for tests ----
    int getDisplPitchMin() const { return m_nDisplPitchMin; }
    int getDisplPitchMax() const { return m_nDisplPitchMax; }
    double getPageTurnF(int nMode) const { return m_dPageTurnF[nMode]; }
    int getHoverKind() const { return m_nHoverKind; }
    int getDragMode() const { return m_nDragMode; }
    ActionZoomWidget* getZoomWidget() const { return m_pZoomWidget; }
    ActionAreaWidget* getAreaWidget() const { return m_pAreaWidget; }

    // A display range read from a file, fitted to white keys inside 21..108
    // (the hidden keyboard refuses any other range).
    static void normDisplRange(int nLow, int nHigh, int& nMin, int& nMax);
    // The tone tooltips' hints (shown for the first two tones of each kind
    // in a run) start anew; for tests.
    static void resetToolTipHints();

public slots:
    void on_update();
    void on_songSampleUpdate(int nSample0, int nSample1);
    void on_recogSettUpdate();
    void on_ratingSettUpdate();
    void on_displaySettUpdate();
    void on_soundSettUpdate();
    void on_noteSettUpdate();
    void on_scrollZoomUpdate();
    void on_spToneRatingUpdate(int nInd);
    void on_playCursorUpdate(double dPos);
    void on_playStartUpdate(double dPos);
    void on_mouseCursorUpdate(double dPos);
    void on_clavMarkPitchUpdate();
    void on_areaUpdate(double dTime0, double dTime1);
    void on_soundStateUpdate(CKernel::SoundState state);
    void on_mouseCursorSuprUpdate(bool bSupress);
    void on_adaptMouseCursor();
    void on_showAlwaysSmoothedCurve(bool bShow);
    void on_showZoomWidget(bool bShow);
    void on_showSpToneRatings(bool bShow);

protected slots:
    void on_timer();
    void on_spToneAlt();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

    void handleMouseMove(int x, int y);
    void initDragMode(int x, int y);
    void execAreaDrag(int x);
    void execAreaRatDrag(int nTone);
    void doAreaAutoXScroll();
    void doMouseAutoXScroll();
    bool isMouseOverCurrSpTone() const;
    bool isMouseOverCurrSpToneRating() const;

private:
    const CDisplaySettings& getDisplaySett() const; // of the current practice mode
    bool isPlayingOrRecording() const;
    int getMode() const; // the current practice mode, 0 or 1
    void adoptDisplayRange();
    void repaintStrip(int nOldX, int nNewX);
    void requestRepaint(const QRect& r);
    void followPlayCursor(double dPos);
    bool isCourseLock(bool CCourseSpecialBehav::*pSwitch) const;
    // Paint layers (ActionWidgetPaint.cpp)
    // What this paint draws: the one place of the paint that reads the kernel.
    CPaintState paintState() const;
    void updateBackgrTile(const CDisplaySettings& sett, int nH);
    void drawBackgrTiles(QPainter* p, int nW, int ex0, int ex1);
    void drawMarkPitches(QPainter* p, const CPaintState& P);
    void drawArea(QPainter* p, const CPaintState& P, int ex0, int ex1);
    void drawPlayStart(QPainter* p, const CPaintState& P, int nH);
    void drawCursors(QPainter* p, const CPaintState& P, int nH, int nRh, bool bClip);
    void drawPageTurnMark(QPainter* p, const CPaintState& P, int nW, int nRh);
    // Rows of a pitch on the hidden keyboard in view coordinates (empty when
    // the tile does not exist or the pitch is not on the keyboard).
    bool getPitchRows(int nPitch, int& y0, int& y1) const;
    // Score layout and its drawing steps (ActionWidgetScore.cpp)
    static void layoutChord(const CSongDoc& doc, const CDisplaySettings& sett, int nChord, CFontCache& widths, double s,
                            const std::vector<int>& vKeyAlter, CChordLayout& L);
    static void getKeyAlterTab(const CSongDoc& doc, std::vector<int>& vKeyAlter);
    void drawStaffLines(QPainter* p, const CPaintState& P, int x0, int x1);
    // The chords drawn for the columns x0..x1: those of the span, widened to
    // whole ties and triplet groups; false when there is none.
    bool getScoreChordSpan(const CSongDoc& doc, int x0, int x1, int& nFirst, int& nLast) const;
    struct CScorePen; // what drawScore's steps share
    void drawChord(QPainter* p, const CPaintState& P, CScorePen& S, int nChord, int nFirst, int nCurrTone);
    void drawTie(QPainter* p, const CScorePen& S, const QColor& col, double tx0, double tx1, double yNote, int nDir);
    void drawTripletBracket(QPainter* p, const CPaintState& P, CScorePen& S, int nStart, int nEnd, double xL,
                            double xR);
    static double nextNoteMidTime(const CSongDoc& doc, int nSyll, int nChord, int nTone);
    // Hover and texts (ActionWidgetMouse.cpp, ActionWidgetTips.cpp)
    int findHoverKind(int x, int y) const;
    QString getStatusText(int nKind) const;
    bool showToneToolTip(int nKind, const QPoint& globalPos);
    void setHoverCursor(int nKind);
    void pressLeftOnPlane(int x, Qt::KeyboardModifiers mods);
    void pressLeftOnTone(int nKind, Qt::KeyboardModifiers mods);
    void releaseToneDrag();
    Qt::KeyboardModifiers queryModifiers() const;

public:
    // Sizes and marks (Part constants)
    const int m_nBackgrTileW = 50;
    const int m_nRatingBarH = 21;
    const double m_dPageTurnThr = 0.5;
    const int m_nCursorHighlightW = 30;
    const int m_nCursorTriangle = 7;
    const int m_nCursorCircleR = 6;
    const int m_nCursorRepaintMargin = 30;

private:
    CGuiHub* m_pHub; // not owned
    int m_nDisplPitchMin = 21, m_nDisplPitchMax = 108;
    int m_nDisplPitchCount = 88;
    double m_dDisplPitchLow = 20.5, m_dDisplPitchHigh = 108.5;
    ActionZoomWidget* m_pZoomWidget = nullptr; // child
    ActionAreaWidget* m_pAreaWidget = nullptr; // in the layout
    SpacerWidget* m_pRatingBarSpacer = nullptr;
    QMenu* m_pMenuAlter = nullptr;
    QAction* m_pActAlterGlobal = nullptr;
    QAction* m_pActAlterSharp = nullptr;
    QAction* m_pActAlterFlat = nullptr;
    Claviature* m_pBackgrClav = nullptr; // hidden, piano-roll mode
    QPixmap* m_pBackgrPixmap = nullptr;  // owned; null: rebuild
    QPixmap m_backgrRow;                 // the tile repeated across the width
    qint64 m_nBackgrRowKey = 0;          // the tile it was made of (cacheKey)
    int m_nBackgrClavLen = 0, m_nBackgrScrollY = 0, m_nBackgrIntens = -1, m_nBackgrOctSep = -1;
    CSongCurvePainter<ActionWidget>* m_pCurvePainter = nullptr; // owned
    uint64_t m_nSceneGeneration = 1;                            // counts the changes of samples and tones
    bool m_bAlwaysSmoothed = false;
    double m_dLyricsY0Pitch = 60.0;
    bool m_bShowZoomWidget = true;
    bool m_bShowSpToneRatings = true;
    double m_dPageTurnF[2] = {0.7, 0.6};
    int m_nMouseX = 0, m_nMouseY = 0;
    double m_dLastMouseMoveTime = 0.0;
    int m_nHoverKind = HOVER_NONE;
    int m_nPlayCursorX = 0, m_nMouseCursorX = 0;
    int m_nCurrSpTone = -1;
    int m_nMouseSpTone = -1;
    bool m_bAreaDrag = false;
    double m_dAreaDragAnchor = 0.0;
    bool m_bAreaDragMoved = false;
    bool m_bAreaDragMouseMode = false;
    bool m_bToneDrag = false;
    int m_nToneDragAnchor = 0;
    bool m_bTonePreview = false;
    CSoundSettings m_soundSettSaved;
    int m_nDragMode = -1; // right-button drag: -1 none, 0 scroll, 1 zoom
    int m_nDragX0 = 0, m_nDragY0 = 0;
    double m_dDragX1 = 0, m_dDragY1 = 0, m_dDragX2 = 0, m_dDragY2 = 0;
    double m_dDragTime = 0, m_dDragPitch = 0;
    double m_dDragZoomX = 1, m_dDragZoomY = 1;
    bool m_bPageTurnDrag = false;
    int m_nPageTurnDragX = 0;
    double m_dPageTurnDragF = 0.0;
    QPixmap* m_pZoomPixmap = nullptr;       // owned
    QPixmap* m_pPageTurnPixmap = nullptr;   // owned
    QTimer* m_pTimer = nullptr;             // child
    CFrameUpdate* m_pFrameUpdate = nullptr; // child; the repaints while sound runs
    mutable CFontCache m_scoreWidths;       // music glyphs at the current staff size
    mutable CFontCache m_lyricsWidths;      // syllables at the lyrics size
    CGlyphStamp m_glyphStamp;               // squeezed notes as pictures
    CFontCache m_lyricsSqueezed;            // squeezed syllables, in grey antialiasing
    CGlyphStamp m_lyricsStamp;              // and as pictures
    bool m_bMouseInside = false;
};
