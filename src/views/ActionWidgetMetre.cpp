// ActionWidget: the metre of practice with a template: bar lines, the beat
// shading and the bar numbers, from the time signature, the bar offset and
// the tempo map. Only the bars and beats of the repainted span are visited.

#include "ActionWidget.h"

#include "ActionWidgetLineStamp.h"

#include "GlobalConst.h"
#include "Graphics.h"
#include "NumTools.h"
#include "SongDoc.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Caps each loop, since a very short bar or a very long visible span could otherwise stall a
// repaint. Skipped items count too, and the loops simply stop at the cap.
const int MAX_METRE_ITEMS = 100000; // bars or beats visited in one call

// The bar length and the bar offset in whole notes; false when a stored time
// signature gives no usable bar.
bool getBar(const CSongDoc* pDoc, double& B, double& O)
{
    const CMusicTime& time = pDoc->m_noteSett.m_time;
    if (time.m_nNum <= 0 || time.m_nDenom <= 0)
        return false;
    // The cast avoids integer division: 3/4 and 6/8 both give 0.75. The test above keeps B
    // positive, which callers rely on because they divide by it.
    B = double(time.m_nNum) / time.m_nDenom;
    O = pDoc->m_noteSett.getTimeOffset().getD();
    return std::isfinite(O);
}

} // namespace

void ActionWidget::drawMetrBarLines(QPainter* p, const CPaintState& P, int x0, int x1)
{
    const CSongDoc* pDoc = &P.doc();
    const CDisplaySettings& sett = P.sett();
    double B = 0, O = 0;
    if (P.nMode != 1 || !sett.metr || !sett.metrBarLines || !getBar(pDoc, B, O))
        return;
    const CTempoMap& tempo = pDoc->m_tempoMap;
    const double s = linePosToPixY(P, 0) - linePosToPixY(P, 2);
    // The width follows the staff spacing and so the pitch zoom: s = 16 gives 1.3125 pixels.
    const double w = s * 0.08203125;
    // Bars are evenly spaced in whole notes, not in pixels, so the span is converted through time
    // to rhythm. It is widened by the line width, because a line centred just outside still
    // reaches into it.
    const double r0 = tempo.time2RhythmT(pixXToTime(x0 - 1 - w));
    const double r1 = tempo.time2RhythmT(pixXToTime(x1 + 2 + w));
    // Only bar lines inside the span count. With B = 0.75, O = 0.25 and a span of 1 to 3, i runs
    // from 1 to 3 and the lines lie at 1, 1.75 and 2.5.
    const double i0 = std::ceil((r0 - O) / B), i1 = std::floor((r1 - O) / B);

    const int a = sett.score ? std::max(0, std::min(255, RND(sett.scoreLineIntens * 255 / 100.0))) : 0;
    const int b = sett.backgrClav ? std::max(0, std::min(255, RND(sett.backgrClavIntens * 500 / 100.0))) : 0;
    // The staff line is drawn over the full-height line, so the latter gets only the alpha by
    // which b exceeds a: a = 40 and b = 100 leave 60, while a = 102 and b = 100 leave no full
    // line.
    const int nFull = std::max(0, b - a);
    const bool bFull = sett.backgrClav && sett.backgrClavIntens > 0 && nFull > 0;
    const bool bStaff = sett.score && sett.scoreLineIntens > 0;
    const bool bRating = isRatingBarVisible();
    const double yTop = linePosToPixY(P, 4), yBottom = linePosToPixY(P, -4);
    const int H = height();

    // Lines of width w, filled as rectangles: square caps reach w / 2 beyond
    // both ends, flat caps end there.
    AntiAlias aa(p, true);
    QColor colStaff = COL_SCORE, colFull = COL_SCORE;
    colStaff.setAlpha(a);
    colFull.setAlpha(nFull);
    CLineStamp stamp(p);
    auto line = [&stamp, w](double x, double y0, double y1, bool bSquare, const QColor& col) {
        const double c = bSquare ? w / 2 : 0;
        stamp.fill(QRectF(x - w / 2, y0 - c, w, y1 - y0 + 2 * c), col);
    };
    const double dEnd = pDoc->m_dSpChordsDur;
    int n = 0;
    for (double i = i0; i <= i1 && n < MAX_METRE_ITEMS; i++, n++) {
        const double r = i * B + O;
        if (r <= 0)
            continue;
        // The tolerance keeps the closing bar line at the end of the notation despite rounding.
        // Positions rise with i, so the loop can end here.
        if (r > dEnd + 1e-9)
            break;
        const double x = timeToPixX(tempo.rhythmT2Time(r));
        if (bFull)
            line(x, 0, H, true, colFull);
        if (bStaff)
            line(x, yTop, yBottom, true, colStaff);
        if (bRating && a > 0)
            line(x, H - m_nRatingBarH, H, false, colStaff);
    }
}

// Shades each beat with black that fades from alpha A at its start to nothing at the next beat.
// The first index is rounded down, so a beat that began left of the repainted span is drawn too.
void ActionWidget::drawMetrBeats(QPainter* p, const CPaintState& P, int x0, int x1)
{
    const CSongDoc* pDoc = &P.doc();
    const CDisplaySettings& sett = P.sett();
    double B = 0, O = 0;
    if (P.nMode != 1 || !sett.metr || sett.metrBeatIntens == 0 || !getBar(pDoc, B, O))
        return;
    const CTempoMap& tempo = pDoc->m_tempoMap;
    // The beat is the denominator's note value: 6/8 has six beats of 0.125 to the bar.
    const double dBeat = 1.0 / pDoc->m_noteSett.m_time.m_nDenom;
    const double r0 = tempo.time2RhythmT(pixXToTime(x0 - 1));
    const double r1 = tempo.time2RhythmT(pixXToTime(x1 + 2));
    const double i0 = std::floor((r0 - O) / dBeat);
    const double i1 = std::max(i0, std::floor((r1 - O) / dBeat));
    const int A = std::max(0, std::min(255, RND(sett.metrBeatIntens * 80 / 100.0)));

    AntiAlias aa(p, true);
    Pen pen(p, NO_PEN);
    int n = 0;
    for (double i = i0; i <= i1 && n < MAX_METRE_ITEMS; i++, n++) {
        const double r = i * dBeat + O;
        if (r < 0)
            continue;
        // Both edges are cut to whole pixels in the same way, so that neighbouring beats meet
        // without a doubly shaded column. A beat that stays within one column is skipped.
        const int G = int(timeToPixX(tempo.rhythmT2Time(r)));
        const int nNext = int(timeToPixX(tempo.rhythmT2Time(r + dBeat)));
        if (G >= nNext)
            continue;
        QLinearGradient grad(G, 0, nNext, 0);
        grad.setColorAt(0, QColor(0, 0, 0, A));
        grad.setColorAt(1, QColor(0, 0, 0, 0));
        p->fillRect(QRect(G, 0, nNext - G, height()), QBrush(grad));
    }
}

// Takes a fifth of the mean bar width, between 1 and 20 pixels: 8 bars over 480 pixels are 60 wide
// and give size 12. The mean keeps one size for the whole piece even where the tempo changes.
QFont ActionWidget::barNumberFont(const CSongDoc& doc, double B) const
{
    // An empty notation sizes the font by one bar.
    const CTempoMap& tempo = doc.m_tempoMap;
    const double dNoteEnd = doc.m_dSpChordsDur;
    const double dEnd = dNoteEnd > 0 ? dNoteEnd : B;
    const double dBarW = (timeToPixX(tempo.rhythmT2Time(dEnd)) - timeToPixX(0)) / (dEnd / B);
    QFont font("Arial");
    font.setPixelSize(std::max(1, std::min(20, RND(dBarW * 0.2))));
    return font;
}

// Gives the height the numbers take up from the top edge, or 0 when they are switched off. It must
// use the same font and box height as drawMetrBarNumbers, or the band and the drawn boxes would
// differ.
int ActionWidget::barNumberBandPx(const CSongDoc& doc) const
{
    const int nMode = doc.m_nPractMode;
    const CDisplaySettings& sett = doc.m_displaySett[nMode];
    double B = 0, O = 0;
    if (nMode != 1 || !sett.metr || !sett.metrBarNumbers || !getBar(&doc, B, O))
        return 0;
    const QFontMetricsF fm(barNumberFont(doc, B));
    return BAR_NUMBER_TOP_PX + RND(0.1 * fm.height() + fm.height());
}

void ActionWidget::drawMetrBarNumbers(QPainter* p, const CPaintState& P, int x0, int x1)
{
    const CSongDoc* pDoc = &P.doc();
    const CDisplaySettings& sett = P.sett();
    double B = 0, O = 0;
    if (P.nMode != 1 || !sett.metr || !sett.metrBarNumbers || !getBar(pDoc, B, O))
        return;
    const CTempoMap& tempo = pDoc->m_tempoMap;
    const double r0 = tempo.time2RhythmT(pixXToTime(x0 - 1));
    const double r1 = tempo.time2RhythmT(pixXToTime(x1 + 2));
    // Truncation includes the bar already running at the left edge: 3.4 gives 3. The lower limit
    // of 0 leaves the stretch before the first full bar without a number.
    const int nFirst = std::max(0, int(std::trunc((r0 - O) / B)));
    const int nLast = std::max(nFirst, int(std::trunc((r1 - O) / B)));

    // An empty notation shows no number.
    const double dNoteEnd = pDoc->m_dSpChordsDur;
    const QFont font = barNumberFont(*pDoc, B);
    const QFontMetricsF fm(font);
    const double dPad = 0.1 * fm.height();
    const int nBoxH = RND(dPad + fm.height());

    AntiAlias aa(p, true);
    Font fontGuard(p, font);
    Pen pen(p, COL_BAR_NUMBER_BORDER, 1);
    Brush brush(p, QBrush(COL_BAR_NUMBER_FILL));
    const int nFirstBarNr = pDoc->getFirstBarNr();
    for (int i = nFirst; i <= nLast && i - nFirst < MAX_METRE_ITEMS; i++) {
        const double r = i * B + O;
        const int nNr = i + nFirstBarNr;
        if (nNr <= 0 || r < 0)
            continue;
        // A bar that would start at the end of the notation gets no number, although
        // drawMetrBarLines still draws the line there.
        if (r >= dNoteEnd - 1e-9)
            break;
        const int xa = int(timeToPixX(tempo.rhythmT2Time(r)));
        const int xb = int(timeToPixX(tempo.rhythmT2Time(r + B)));
        // The box runs from xa + 10 to at most xb - 10 and needs 5 pixels:
        // a narrower bar is passed before its number is measured.
        if (xb - xa - 20 < 5)
            continue;
        const QString sText = QString::number(nNr);
        const int nBoxW = RND(5 * dPad + fm.horizontalAdvance(sText));
        // A bar from 100 to 130 limits the box to 110 to 120, even if the number asks for more.
        const int nRight = std::min(xb - 10, xa + 10 + nBoxW);
        const int nW = nRight - (xa + 10);
        if (nW < 5)
            continue;
        // The half pixel puts the one-pixel border on pixel centres, so with the reduced size the
        // outline covers nW by nBoxH pixels.
        const QRectF box(xa + 10.5, BAR_NUMBER_TOP_PX + 0.5, nW - 1, nBoxH - 1);
        pen.set(COL_BAR_NUMBER_BORDER, 1);
        p->drawRect(box);
        pen.set(COL_BAR_NUMBER_TEXT, 1);
        p->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, sText);
    }
}
