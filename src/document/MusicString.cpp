/*
 * Measures and draws note names whose "#" and "b" are replaced by music-font signs. The text is
 * split into runs with a parallel list of widths, and both getWidth and draw parse afresh, so the
 * run getters and getTotalW describe the text of the latest call. init must come first because
 * parsing needs the font metrics and the pixel size.
 */
#include "MusicString.h"

#include "Err.h"
#include "Graphics.h"
#include "MirFont.h"
#include "MusicGlyphs.h"
#include "NumTools.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

// At 20 pixels a sharp takes up 7.6 and a flat 6.8.
const double SHARP_WIDTH = 0.38; // of the text font's pixel size
const double FLAT_WIDTH = 0.34;
const double MUSIC_FONT_SCALE = 1.3;

} // namespace

CMusicString::~CMusicString()
{
    delete m_pMetrics;
}

void CMusicString::init(const QFont& font)
{
    m_font = font;
    // A font sized in points has no pixel size of its own: take the one it gets.
    const int nPixelSize = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    m_nPixelSize = std::max(1, nPixelSize);
    // init may be called again for another font, so the earlier metrics are released first; on the
    // first call the pointer is null.
    delete m_pMetrics;
    m_pMetrics = new QFontMetricsF(m_font);
    m_bInit = true;
}

void CMusicString::parse(const QString& sText)
{
    m_runs.clear();
    m_runWidths.clear();
    int nStart = 0;
    const int nLen = sText.length();
    for (int i = 0; i < nLen; i++) {
        const QChar c = sText[i];
        if (c != '#' && c != 'b')
            continue;
        // Skips empty text between neighbouring signs. "F#/Gb" gives the runs "F", "#", "/G" and
        // "b".
        if (i > nStart)
            m_runs.push_back(sText.mid(nStart, i - nStart));
        m_runs.push_back(QString(c));
        nStart = i + 1;
    }
    if (nStart < nLen)
        m_runs.push_back(sText.mid(nStart));
    for (const QString& sRun : m_runs) {
        // A run equal to "#" or "b" must be a sign, since the loop above cuts the text at each of
        // them.
        if (sRun == "#")
            m_runWidths.push_back(SHARP_WIDTH * m_nPixelSize);
        else if (sRun == "b")
            m_runWidths.push_back(FLAT_WIDTH * m_nPixelSize);
        else
            m_runWidths.push_back(m_pMetrics->horizontalAdvance(sRun));
    }
    m_nRuns = static_cast<int>(m_runs.size());
}

double CMusicString::getWidth(const QString& sText)
{
    if (!m_bInit)
        ERR("CMusicString::getWidth - Not init");
    parse(sText);
    return getTotalW();
}

double CMusicString::getTotalW() const
{
    return std::accumulate(m_runWidths.begin(), m_runWidths.end(), 0.0);
}

void CMusicString::draw(QPainter* pPainter, double x, double y, const QString& sText, Qt::Alignment flags)
{
    if (!m_bInit)
        ERR("CMusicString::draw - Not init");
    parse(sText);
    const double dWidth = getTotalW();
    // Right alignment is the fallback: without a left or centre flag, x is taken as the right end.
    if (!(flags & Qt::AlignLeft))
        x -= (flags & Qt::AlignHCenter) ? dWidth / 2 : dWidth;
    y = getBaseLineYForAlignment(y, *m_pMetrics, flags);

    QFont musicFont(MIR_FONT_FAMILY);
    musicFont.setPixelSize(std::max(1, RND(MUSIC_FONT_SCALE * m_nPixelSize)));
    Font fontGuard(pPainter, m_font);
    const double s = m_nPixelSize;
    for (int i = 0; i < m_nRuns; i++) {
        const QString& sRun = m_runs[static_cast<size_t>(i)];
        if (sRun == "#" || sRun == "b") {
            const bool bSharp = sRun == "#";
            fontGuard.set(musicFont);
            const QString sGlyph(musicGlyph(bSharp ? GLYPH_SHARP : GLYPH_FLAT));
            // The sign is shifted by fractions of the text size, so it scales with the font: at 20
            // pixels a sharp moves 2 right and 8 up from the text baseline.
            if (bSharp)
                pPainter->drawText(QPointF(x + 0.1 * s, y - 0.4 * s), sGlyph);
            else
                pPainter->drawText(QPointF(x + 0.05 * s, y - 0.25 * s), sGlyph);
            // Back to the text font, which the next text run expects.
            fontGuard.set(m_font);
        } else {
            pPainter->drawText(QPointF(x, y), sRun);
        }
        // Advances by the width from parse, not by the glyph's own, so the drawn length matches
        // getWidth and the alignment above.
        x += m_runWidths[static_cast<size_t>(i)];
    }
}
