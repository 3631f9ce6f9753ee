#pragma once
// CStarDrawer: paints a row of rating stars (empty, full, half) from the
// pictures "star0.png", "star1.png" and "starH.png" of its image folder,
// ":/include/images/" unless told otherwise (tests draw plain-coloured ones).
// GUI thread.

#include <QPixmap>
#include <QString>

class QPainter;

class CStarDrawer
{
public:
    CStarDrawer() = default;

    // The folder (with its trailing slash) the pictures are loaded from; the
    // next init loads them again.
    void setImageFolder(const QString& sFolder);

    // Loads the pictures scaled to nSize x nSize pixels (at least 1) when the
    // size changes.
    void init(int nSize);
    int getSize() const { return m_nSize; }

    // nCount stars side by side from (x, y), touching: dValue clamped to
    // [0, nCount] and rounded to half stars; full stars, then a half star
    // when the value has a half, then empty ones. ERR before init.
    void drawStars(QPainter* pPainter, int x, int y, int nCount, double dValue) const;

private:
    QString m_sFolder = QStringLiteral(":/include/images/");
    int m_nSize = 0; // 0: not initialised
    QPixmap m_pixEmpty;
    QPixmap m_pixFull;
    QPixmap m_pixHalf;
};
