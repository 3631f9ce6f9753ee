#pragma once
// CStarDrawer: paints a row of rating stars (empty, full, half) from the
// pictures ":/include/images/star0.png", "star1.png" and "starH.png".
// GUI thread.

#include <QPixmap>

class QPainter;

class CStarDrawer
{
public:
    CStarDrawer() = default;

    // Loads the pictures scaled to nSize x nSize pixels (at least 1) when the
    // size changes.
    void init(int nSize);
    int getSize() const { return m_nSize; }

    // nCount stars side by side from (x, y), touching: dValue clamped to
    // [0, nCount] and rounded to half stars; full stars, then a half star
    // when the value has a half, then empty ones. ERR before init.
    void drawStars(QPainter* pPainter, int x, int y, int nCount, double dValue) const;

private:
    int m_nSize = 0; // 0: not initialised
    QPixmap m_pixEmpty;
    QPixmap m_pixFull;
    QPixmap m_pixHalf;
};
