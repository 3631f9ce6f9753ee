#pragma once
// ClavWidget: the playable keyboard strip beside the main practice view
// (keyboard id 0). Its vertical keyboard lines up key by key with the
// semitone rows of the main view, marks the keys outside the recognition
// range, colours the key of the current discrete pitch, and sounds the keys
// played with the mouse through the kernel. Three hover buttons open the
// volume, instrument and view menus (ClavMenus.h).
//
// The strip reads the document and the coordinator afresh in every update
// slot; the coordinator (GuiHub.h) calls the slots and connects the
// main view's pitch bar to on_scrollZoomUpdate. GUI thread only.

#include "MusicNote.h"
#include "StripForKeys.h"

#include <QWidget>

class CClavMenus;
class Claviature;
class CGuiHub;
class QHBoxLayout;
class QPainter;
class QTimer;

class ClavWidget : public QWidget, public IStripForKeys
{
    Q_OBJECT

public:
    explicit ClavWidget(CGuiHub* pHub, QWidget* pParent = nullptr); // the hub outlives it
    ~ClavWidget() override;

    int getClavID() const { return m_nClavID; }
    Claviature* getClaviature() const { return m_pClav; }
    CClavMenus* getMenus() const { return m_pMenus; }
    QWidget* topButtonRow() const { return m_pTopRow; }
    QWidget* bottomButtonRow() const { return m_pBottomRow; }
    bool areButtonsShown() const { return m_bButtonsShown; }
    // The recognition-range marks: rectangles in keyboard coordinates, each
    // empty when not drawn (of the range taken at the last update).
    void getNoRecogRects(QRectF& rLow, QRectF& rHigh) const;
    // The colour that the current discrete pitch gives its key.
    static QColor getKeyColor(const QColor& col, bool bBlack);

    QSize sizeHint() const override;

    // The hint period (seconds) after the first entry of the mouse.
    const double m_dHintPeriod = 5.0;

    // The hover strip (IStripForKeys).
    bool showStripForKeys() override;

public slots:
    void on_update();
    void on_recogSettUpdate();
    void on_displaySettUpdate();
    void on_clavSettUpdate(int nClavID);
    void on_scrollZoomUpdate();
    void on_clavReset(int nClavID);
    void on_currDiscretePitchUpdate(int nPitch, int nRating, CMusicNote score);

protected slots:
    void on_keyPressed(int nPitch);
    void on_keyReleased(int nPitch);
    void on_timer();

protected:
    bool event(QEvent* pEvent) override;
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    static void paintRecogRange(void* pContext, Claviature* pClav, QPainter* pPainter, const QRect& rect);
    void adaptRange();    // the keyboard over the displayed range, the recognised range
    void adaptClavKey();  // the key of the current discrete pitch
    void adaptControls(); // menus, C markers and octave separators
    void showButtons(bool bShow);

    CGuiHub* m_pHub; // not owned
    const int m_nClavID = 0;
    Claviature* m_pClav = nullptr; // child
    int m_nClavX = 0, m_nClavY = 0;
    int m_nWidth = 0, m_nClavHeight = 0;
    int m_nRecogLow = 0, m_nRecogHigh = 127; // the recognised range the marks show
    QWidget* m_pTopRow = nullptr;            // children, raised above the keyboard
    QWidget* m_pBottomRow = nullptr;
    CClavMenus* m_pMenus = nullptr; // child
    bool m_bMouseInside = false;
    bool m_bButtonsShown = false;
    double m_dFirstEntryTime = 0.0; // program clock; 0 before the first entry
    QTimer* m_pTimer = nullptr;     // child
};
