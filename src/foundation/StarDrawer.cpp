/*
 * Caches three pictures scaled to one size and paints a rating from them. A folder change takes
 * effect only at the next init, which must also run before the first drawStars.
 */
#include "StarDrawer.h"

#include "Err.h"
#include "NumTools.h"

#include <QPainter>

#include <algorithm>

namespace {
QPixmap loadStar(const QString& sFolder, const char* szName, int nSize)
{
    return QPixmap(sFolder + QLatin1String(szName))
        .scaled(nSize, nSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
} // namespace

void CStarDrawer::setImageFolder(const QString& sFolder)
{
    m_sFolder = sFolder;
    // No request equals 0, since init raises sizes to at least 1, so even the same size loads
    // again.
    m_nSize = 0;
}

void CStarDrawer::init(int nSize)
{
    nSize = std::max(1, nSize);
    if (nSize == m_nSize)
        return;
    m_nSize = nSize;
    m_pixEmpty = loadStar(m_sFolder, "star0.png", nSize);
    m_pixFull = loadStar(m_sFolder, "star1.png", nSize);
    m_pixHalf = loadStar(m_sFolder, "starH.png", nSize);
}

void CStarDrawer::drawStars(QPainter* pPainter, int x, int y, int nCount, double dValue) const
{
    if (m_nSize == 0)
        ERR("CStarDrawer::drawStars - Not init");
    const int n = std::max(0, nCount);
    const double v = std::min(double(n), std::max(0.0, dValue));
    // With nCount 5 and dValue 3.3, 6.6 rounds to 7 and h is 3.5: stars 0 to 2 full, 3 half, 4
    // empty.
    const double h = RND(v * 2) * 0.5;
    for (int i = 0; i < n; ++i) {
        const QPixmap& pix = i < int(h) ? m_pixFull : (i < h ? m_pixHalf : m_pixEmpty);
        pPainter->drawPixmap(x + m_nSize * i, y, pix);
    }
}
