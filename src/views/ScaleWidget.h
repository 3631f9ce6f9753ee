#pragma once
// ScaleWidget: the thin time ruler below the main practice view: ticks and
// minutes:seconds labels for the time bar's window, and over them the
// practice area, the last play start and the play and listening cursors in
// the main view's colours. The scale is drawn into a cached picture that is
// redrawn only when the ruler's size or its window changes; a cursor
// notification repaints only when the cursor's pixel column changed.
// Labels show the template's own times (tempo factor applied), the marks
// line up with the main view. The paint reads the kernel once, into a
// CPaintState, and draws only what that hands it. GUI thread only.

#include "GuiHub.h"
#include "Kernel.h"

#include <QString>
#include <QWidget>

#include <climits>
#include <functional>
#include <vector>

class QPainter;
class QPixmap;

class ScaleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScaleWidget(CGuiHub* pHub); // the hub outlives the ruler
    ~ScaleWidget() override;

    ScrollZoomWidget* xScrZ() const { return m_pHub->xScrZ(); }
    double timeToPixX(double t) const; // truncate for the column
    double pixXToTime(double x) const;

    QSize sizeHint() const override { return QSize(0, m_nHeight); }

    // The main lines whose labels fit on a ruler nW pixels wide showing the
    // label times t0..t1 (their columns and texts), with labels measured in
    // nLabelW(text) pixels; the rest of the lines in pix/levels.
    struct CScaleLines
    {
        std::vector<int> vPix, vLevel; // every line
        std::vector<int> vLabelPix;    // the labelled main lines
        std::vector<QString> vLabel;
    };
    static void calcScaleLines(int nW, double t0, double t1, int nWidestLabel,
                               const std::function<int(const QString&)>& labelW, CScaleLines& out);
    // The cached scale picture's identity (0: none); a new picture has another.
    qint64 pictureKey() const;

public slots:
    void on_update();
    void on_scrollZoomUpdate();
    void on_areaUpdate(double dTime0, double dTime1);
    void on_soundStateUpdate(CKernel::SoundState state);
    void on_mouseCursorSuprUpdate(bool bSupress);
    void on_playCursorUpdate(double dPos);
    void on_playStartUpdate(double dPos);
    void on_mouseCursorUpdate(double dPos);

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int column(double t) const { return int(timeToPixX(t)); }
    void buildPicture(int nW, int nH, double t0, double t1);
    // What one paint draws, gathered once per paint (paintState()).
    struct CPaintState
    {
        int nMode = 0;                                            // practice mode: 0 free, 1 with a template
        double dTempoF = 1;                                       // the template's tempo factor of the labels
        bool bArea = false;                                       // a practice area exists
        double dAreaStart = 0, dAreaEnd = 0;                      // seconds
        double dPlayStart = 0, dPlayCursor = 0, dMouseCursor = 0; // seconds
        bool bRec = false;                                        // recording
        bool bMouseSupr = false;                                  // the listening cursor is hidden
    };
    CPaintState paintState() const;
    void drawMarks(QPainter* p, const CPaintState& P, int nH);

    CGuiHub* m_pHub; // not owned
    const int m_nHeight = 20;
    QPixmap* m_pPixmap = nullptr; // owned
    double m_dPixmapT0 = 0, m_dPixmapT1 = 0;
    int m_nPlayCursorX = INT_MIN;
    int m_nPlayStartX = INT_MIN;
    int m_nMouseCursorX = INT_MIN;
};
