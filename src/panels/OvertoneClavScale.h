#pragma once
// OvertoneClavScale: the bottom strip of the overtone panel, a piano
// keyboard laid out along the panel's axis and played as keyboard id 1. It
// marks the partials 1 to 8 of the current discrete pitch, veils the keys
// above the highest displayed pitch, and offers volume, instrument and view
// menus (ClavMenus.h) on three hover buttons in its top right corner.
// GUI thread only.

#include "StripForKeys.h"

#include <QWidget>

class CClavMenus;
class Claviature;
class OvertoneWidget;
class QPainter;
class QTimer;

class OvertoneClavScale : public QWidget, public IStripForKeys
{
    Q_OBJECT

public:
    explicit OvertoneClavScale(OvertoneWidget* pWidget);

    int getClavID() const { return m_nClavID; }
    void adaptClav();           // height, layout along the axis, partial marks
    void adaptConfigElems();    // menus from the settings
    void adaptClavView();       // C markers and octave separators
    void adaptClavDiscrPitch(); // partial marks of the current discrete pitch
    void resetPlay();           // pressed keys cleared without release signals
    bool isContextOpen() const; // a menu of the ruler is open

    Claviature* getClaviature() const { return m_pClav; }
    CClavMenus* getMenus() const { return m_pMenus; }
    // The veil's stretch in keyboard coordinates (empty: none).
    QRectF getVeilRect() const;

    // The keys of partials 1..8 above a pitch, and their colours.
    static const int PARTIAL_OFFSETS[8];
    static QColor getPartialColor(int nPartial, bool bBlack);

    static void paintCallback(void* pContext, Claviature* pClav, QPainter* pPainter, const QRect& rect);

    QSize sizeHint() const override { return QSize(0, m_nHeight); }

    // The hover strip (IStripForKeys).
    bool showStripForKeys() override;

protected slots:
    void on_keyPressed(int nPitch);
    void on_keyReleased(int nPitch);
    void on_timer();

protected:
    void enterEvent(QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void showButtons(bool bShow);

    const int m_nClavID = 1;
    OvertoneWidget* m_pWidget;     // the owner
    Claviature* m_pClav = nullptr; // child
    int m_nHeight = 0;
    QWidget* m_pButtonStrip = nullptr;
    CClavMenus* m_pMenus = nullptr;
    bool m_bMouseInside = false, m_bButtonsShown = false;
    QTimer* m_pTimer = nullptr;
};
