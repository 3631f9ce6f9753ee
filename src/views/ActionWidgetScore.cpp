// ActionWidget: the score of the practice voice on the pitch axis (staff,
// notes, rests, accidentals, dots, ledger lines, ties, triplet brackets) and
// the lyrics band below the notes. Every staff position is placed on the
// pitch axis through the kernel's linePosToPitch, so staff and glyphs scale
// and scroll with the pitch zoom.

#include "ActionWidget.h"

#include "Graphics.h"
#include "MirFont.h"
#include "MusicChord.h"
#include "MusicClef.h"
#include "NumTools.h"
#include "GlobalConst.h"
#include "SongDoc.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const double LINE_W_F = 0.08203125;   // staff line width in staff spaces (21/256)
const double BRACKET_W_F = 0.08984375; // triplet bracket width (23/256)
const int LYRICS_PX[5] = {10, 15, 20, 30, 40};
const double MIN_TEXT_W = 3.0;      // pixels; a syllable squeezed narrower is not drawn
const double NARROW_CHORD_W = 4.0;  // pixels; a chord squeezed narrower shows no shape

// The pixel size of the lyrics; a stored size outside -2..2 is clamped.
int lyricsPixelSize(int nSize)
{
    return LYRICS_PX[std::max(-2, std::min(2, nSize)) + 2];
}

} // namespace

void ActionWidget::getChordGraphicArea(int nChord, double& x0, double& x1) const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const double r = pDoc->m_vSpChordStart[size_t(nChord)];
    const double r1 = r + pDoc->m_vSpChords[size_t(nChord)].getRhythmDur(true).getD();
    const double xs = timeToPixX(pDoc->m_tempoMap.rhythmT2Time(r));
    const double xe = timeToPixX(pDoc->m_tempoMap.rhythmT2Time(r1));
    x0 = xs + 0.1 * (xe - xs);
    x1 = xs + 0.8 * (xe - xs);
}

void ActionWidget::getKeyAlterTab(std::vector<int>& vKeyAlter) const
{
    const CNoteSettings& ns = g_pKernel->getDoc()->m_noteSett;
    CMusicKey key = ns.m_key;
    key.transpose(ns.m_nTransp, 0);
    key.getAlterTab(vKeyAlter);
}

// The accidental rule: none on a note tied from its predecessor; with bar
// lines the notation's bar-wise accidental; without them the note's own
// alteration unless the key signature gives its step that alteration.
void ActionWidget::layoutChord(int nChord, CFontCache& widths, double s, const std::vector<int>& vKeyAlter,
                               CChordLayout& L) const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const CDisplaySettings& sett = getDisplaySett();
    const CMusicChord& chord = pDoc->m_vSpChords[size_t(nChord)];
    auto glyphW = [&widths](QChar c) { return widths.width(c); };
    L = CChordLayout();
    if (!chord.isRest()) {
        const CMusicNote& note = chord.m_notes[0];
        L.nPos = pDoc->m_noteSett.m_clef.getPitchLinePos(note.m_nStep);
        L.nDir = L.nPos < 0 ? 1 : -1;
        int nAccid = INT_MIN;
        if (!(chord.m_nFlags & CMusicChord::FLAG_TIE_PREV)) {
            if (sett.metr && sett.metrBarLines) {
                if (size_t(nChord) < pDoc->m_vSpChordAccid.size() &&
                    pDoc->m_vSpChordAccid[size_t(nChord)] != CSongDoc::NO_ACCID)
                    nAccid = pDoc->m_vSpChordAccid[size_t(nChord)];
            } else if (note.m_nAlter != vKeyAlter[size_t(CMusicNote::getOctavePitch(note.m_nStep))]) {
                nAccid = note.m_nAlter;
            }
        }
        if (nAccid >= -2 && nAccid <= 2) {
            int nAccW = 0;
            L.nAccid = nAccid;
            CMusicChord::getDrawInfoAcc(nAccid, L.accGlyph, nAccW);
            L.dNoteX = nAccW * s / 2;
        }
        L.glyph = CMusicChord::getDrawInfoNote(chord.m_nValue, L.nDir);
        const double dNoteW = L.accGlyph.isNull()
                                  ? std::max(glyphW(CMusicChord::getDrawInfoNote(chord.m_nValue, 1)),
                                             glyphW(CMusicChord::getDrawInfoNote(chord.m_nValue, -1)))
                                  : glyphW(L.glyph);
        L.dWidth = L.dNoteX + dNoteW;
        if (std::abs(L.nPos) >= 6) {
            const int nStep = L.nPos > 0 ? 2 : -2;
            for (int nPos = 3 * nStep; std::abs(nPos) <= std::abs(L.nPos); nPos += nStep)
                L.vLedgerPos.push_back(nPos);
            L.dLedger0 = L.dNoteX - 0.2 * s;
            L.dLedger1 = L.dNoteX + (chord.m_nValue == 1 ? 1.8 : 1.3) * s;
            L.dWidth = std::max(L.dWidth, L.dLedger1);
            if (L.dLedger0 < 0) {
                const double d = -L.dLedger0;
                L.dAccX += d;
                L.dNoteX += d;
                L.dLedger0 += d;
                L.dLedger1 += d;
                L.dWidth += d;
            }
        }
    } else {
        L.glyph = CMusicChord::getDrawInfoRest(chord.m_nValue);
        L.dNoteX = s / 4;
        L.dWidth = L.dNoteX + glyphW(L.glyph) + s / 4;
    }
    if (chord.m_nFlags & CMusicChord::FLAG_DOT) {
        int nOffset = 0;
        CMusicChord::getDrawInfoDot(chord.m_nValue, L.dotGlyph, nOffset);
        L.dDotX = L.dNoteX + nOffset * s / 2;
        L.nDotPos = chord.isRest() ? 1 : (L.nPos % 2 == 0 ? L.nPos + 1 : L.nPos);
        L.dWidth = std::max(L.dWidth, L.dDotX + glyphW(L.dotGlyph));
    }
}

ActionWidget::CChordLayout ActionWidget::getChordLayout(int nChord) const
{
    const double s = linePosToPixY(0) - linePosToPixY(2);
    std::vector<int> vKeyAlter;
    getKeyAlterTab(vKeyAlter);
    CChordLayout L;
    m_scoreWidths.setFont(createMirFont(s));
    layoutChord(nChord, m_scoreWidths, s, vKeyAlter, L);
    return L;
}

void ActionWidget::drawScore(QPainter* p, int x0, int x1, int nCurrTone)
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const CDisplaySettings& sett = getDisplaySett();
    if (!sett.score)
        return;
    const double s = linePosToPixY(0) - linePosToPixY(2);
    const double w = s * LINE_W_F;
    AntiAlias aa(p, true);
    if (sett.scoreLineIntens > 0) {
        // Lines of width w with square caps, filled as rectangles (faster).
        Opacity op(p, std::max(0, std::min(100, sett.scoreLineIntens)) / 100.0);
        for (int nPos = -4; nPos <= 4; nPos += 2) {
            const double y = linePosToPixY(nPos);
            p->fillRect(QRectF(x0 - 1 - w / 2, y - w / 2, x1 - x0 + 3 + w, w), COL_SCORE);
        }
    }
    if (getMode() != 1)
        return;

    // The chords of the span, widened to whole ties and triplet groups.
    const std::vector<CMusicChord>& vChords = pDoc->m_vSpChords;
    const std::vector<double>& vStart = pDoc->m_vSpChordStart;
    const int nChords = int(std::min(vChords.size(), vStart.size()));
    const CTempoMap& tempo = pDoc->m_tempoMap;
    const double r0 = tempo.time2RhythmT(pixXToTime(x0 - 1));
    const double r1 = tempo.time2RhythmT(pixXToTime(x1 + 2));
    const int k0 = int(std::upper_bound(vStart.begin(), vStart.begin() + nChords, r0) - vStart.begin());
    const int k1 = int(std::upper_bound(vStart.begin(), vStart.begin() + nChords, r1) - vStart.begin());
    int nFirst = std::max(0, k0 - 1);
    if (k0 >= 2 && (vChords[size_t(nFirst)].m_nFlags & CMusicChord::FLAG_TIE_PREV))
        nFirst--;
    int nLast = k1 - 1;
    if (nLast >= 0 && nLast + 1 < nChords && (vChords[size_t(nLast)].m_nFlags & CMusicChord::FLAG_TIE_NEXT))
        nLast++;
    auto inTriplet = [&](int i) { return (vChords[size_t(i)].m_nFlags & CMusicChord::FLAG_TRIPLET) != 0; };
    if (nFirst < nChords && inTriplet(nFirst) && !(vChords[size_t(nFirst)].m_nFlags & CMusicChord::FLAG_TRIPLET_START)) {
        for (int i = nFirst - 1; i >= std::max(0, nFirst - 10); i--) {
            if (vChords[size_t(i)].m_nFlags & CMusicChord::FLAG_TRIPLET_START) {
                nFirst = i;
                break;
            }
        }
    }
    if (nLast >= 0 && inTriplet(nLast) && !(vChords[size_t(nLast)].m_nFlags & CMusicChord::FLAG_TRIPLET_END)) {
        for (int i = nLast + 1; i <= std::min(nChords - 1, nLast + 10); i++) {
            if (vChords[size_t(i)].m_nFlags & CMusicChord::FLAG_TRIPLET_END) {
                nLast = i;
                break;
            }
        }
    }
    if (nFirst > nLast)
        return;

    const CMusicClef& clef = pDoc->m_noteSett.m_clef;
    std::vector<int> vKeyAlter;
    getKeyAlterTab(vKeyAlter);
    const QFont font = createMirFont(s);
    m_scoreWidths.setFont(font);
    CFontCache& widths = m_scoreWidths;
    const QColor colGood = getMixRGBColor(0.5, COL_RATING_OK, Qt::black, 255);
    const QColor colBad = getMixRGBColor(0.2, COL_RATING_NOK, Qt::black, 255);
    const double dNoteOpacity = std::max(0, std::min(100, sett.scoreNoteIntens)) / 100.0;
    const double dEmphOpacity = std::min(1.0, 0.5 + dNoteOpacity);
    auto glyphW = [&widths](QChar c) { return widths.width(c); };

    Font fontGuard(p, font);
    Pen pen(p, COL_SCORE, w);
    Brush brush(p, NO_BRUSH);
    Opacity opacity(p, p->opacity());
    const double dBaseOpacity = p->opacity();
    double dTieStart = 0;
    double dTripletLeft = 0;
    int nTripletStart = -1;
    for (int i = nFirst; i <= nLast; i++) {
        const CMusicChord& chord = vChords[size_t(i)];
        const int nTone = size_t(i) < pDoc->m_vSpChordTone.size() ? pDoc->m_vSpChordTone[size_t(i)] : -1;
        QColor col = COL_SCORE;
        if (nTone >= 0 && sett.scoreRating != CDisplaySettings::RATING_NONE) {
            CSpToneRating rating;
            if (nTone < g_pKernel->getNumSpToneRatings())
                g_pKernel->getSpToneRating(nTone, rating);
            if (rating.m_bRated) {
                if (sett.scoreRating == CDisplaySettings::RATING_TWO_COLORS)
                    col = rating.m_dRating <= 0.5 ? colGood : colBad;
                else
                    col = getMixRGBColor(rating.m_dRating, colGood, colBad, 255);
            }
        }
        const double dOpacity = dBaseOpacity * (nTone >= 0 && nTone == nCurrTone ? dEmphOpacity : dNoteOpacity);
        opacity.set(dOpacity);
        pen.set(col, w);
        double gx0 = 0, gx1 = 0;
        getChordGraphicArea(i, gx0, gx1);

        CChordLayout L;
        layoutChord(i, widths, s, vKeyAlter, L);

        // Squeezed into the chord's room, never stretched. A chord squeezed
        // to a few pixels shows no shape: its squeeze is rounded down to a
        // few steps, so that its glyphs repeat and come from the glyph cache
        // instead of being rendered anew for every chord.
        double S = L.dWidth > gx1 - gx0 && L.dWidth > 0 ? std::max(0.0, gx1 - gx0) / L.dWidth : 1.0;
        const bool bNarrow = S * L.dWidth < NARROW_CHORD_W;
        if (bNarrow && S > 0)
            S = std::pow(2.0, std::floor(std::log2(S) * 4) / 4);
        p->save();
        p->translate(gx0, 0);
        p->scale(S, 1);
        for (int nPos : L.vLedgerPos) {
            const double y = linePosToPixY(nPos);
            drawLineD(p, L.dLedger0, y, L.dLedger1, y);
        }
        const double yNote = linePosToPixY(L.nPos);
        auto glyph = [p, &widths](QChar c, double x, double y) { widths.drawText(p, QPointF(x, y), c); };
        // Squeezed to a few pixels, accidental and dot would be specks.
        if (!bNarrow)
            glyph(L.accGlyph, L.dAccX, yNote);
        glyph(L.glyph, L.dNoteX, yNote);
        if (!bNarrow)
            glyph(L.dotGlyph, L.dDotX, linePosToPixY(L.nDotPos));
        p->restore();

        // A tie from the previous chord: a filled crescent below or above the notes.
        if (i > nFirst && (chord.m_nFlags & CMusicChord::FLAG_TIE_PREV) &&
            (vChords[size_t(i - 1)].m_nFlags & CMusicChord::FLAG_TIE_NEXT) && !chord.isRest()) {
            const double tx1 = gx0 + S * (L.dNoteX + 0.4 * s);
            const double tx0 = std::min(tx1, dTieStart);
            const double d = L.nDir;
            const double y = yNote + d * 0.6 * s;
            const double dx = tx1 - tx0;
            QPainterPath path;
            path.moveTo(tx0, y);
            path.cubicTo(tx0 + 0.25 * dx, y + d * 0.6 * s, tx0 + 0.75 * dx, y + d * 0.6 * s, tx1, y);
            path.cubicTo(tx0 + 0.75 * dx, y + d * 0.4 * s, tx0 + 0.25 * dx, y + d * 0.4 * s, tx0, y);
            p->fillPath(path, col);
        }
        dTieStart = gx0 + S * (L.dNoteX + (chord.m_nValue == 1 ? 1.0 : 0.7) * s);

        // Triplet brackets, in the score colour whatever the ratings.
        if (chord.m_nFlags & CMusicChord::FLAG_TRIPLET_START) {
            nTripletStart = i;
            dTripletLeft = gx0 + S * L.dNoteX;
        }
        if ((chord.m_nFlags & CMusicChord::FLAG_TRIPLET_END) && nTripletStart >= 0) {
            const std::vector<CMusicChord> group(vChords.begin() + nTripletStart, vChords.begin() + i + 1);
            bool bBelow = false, bForceAbove = false;
            double dLine = 0, dHook = 0;
            QChar numGlyph;
            const bool bLyrics = sett.lyrics && pDoc->m_bHasLyrics;
            CMusicChord::getDrawInfoTripletBracket(clef, group, bBelow, dLine, dHook, numGlyph,
                                                   bLyrics ? &bForceAbove : nullptr);
            const double xR = gx0 + S * (L.dNoteX + 1.1 * s);
            const double xL = std::min(xR, dTripletLeft);
            const double y0 = linePosToPixY(0);
            const double yL = y0 - dLine * s / 2, yH = y0 - dHook * s / 2;
            const double dMid = (xL + xR) / 2, dHalf = (xR - xL) / 2;
            const double dNumW = glyphW(numGlyph);
            const double dGap = std::min(dHalf, 1.5 * dNumW);
            Opacity opBracket(p, dBaseOpacity * dNoteOpacity);
            Pen penBracket(p, QPen(QBrush(COL_SCORE), BRACKET_W_F * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            const QPointF left[3] = {{xL, yH}, {xL, yL}, {dMid - dGap / 2, yL}};
            const QPointF right[3] = {{xR, yH}, {xR, yL}, {dMid + dGap / 2, yL}};
            p->drawPolyline(left, 3);
            p->drawPolyline(right, 3);
            if (!numGlyph.isNull()) {
                const double f = dNumW > 0 ? dHalf / (1.5 * dNumW) : 1.0;
                p->save();
                p->translate(dMid - dGap / 3, yL);
                if (f < 1)
                    p->scale(std::max(0.0, f), 1);
                p->setPen(QPen(COL_SCORE));
                widths.drawText(p, QPointF(0, 0), numGlyph);
                p->restore();
            }
            nTripletStart = -1;
        }
    }
}

void ActionWidget::adaptLyricsY0Pitch()
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (pDoc->m_vSpTonePitch.empty()) {
        m_dLyricsY0Pitch = (m_nDisplPitchMin + m_nDisplPitchMax) / 2.0;
        return;
    }
    double dBase = *std::min_element(pDoc->m_vSpTonePitch.begin(), pDoc->m_vSpTonePitch.end()) - 1.5;
    if (pDoc->m_displaySett[CSongDoc::MODE_SPEC].score) {
        const double p0 = g_pKernel->linePosToPitch(0);
        const double q = g_pKernel->linePosToPitch(2) - p0;
        dBase = std::min(dBase, p0 - 3.5 * q - 1);
        int nLowest = INT_MAX;
        for (const CMusicChord& chord : pDoc->m_vSpChords) {
            if (!chord.isRest())
                nLowest = std::min(nLowest, pDoc->m_noteSett.m_clef.getPitchLinePos(chord.m_notes[0].m_nStep));
        }
        if (nLowest != INT_MAX)
            dBase = std::min(dBase, p0 + (nLowest - 3) * q / 2 - 0.2);
    }
    m_dLyricsY0Pitch = dBase;
}

int ActionWidget::getPageTurnMarkBottom() const
{
    const int nRh = getReducedHeight();
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (getMode() != 1 || !getDisplaySett().lyrics || pDoc->m_vSyllText.empty())
        return nRh;
    const double yT = pitchToPixY(m_dLyricsY0Pitch);
    const double yB = yT + 1.4 * getLyricsPixelSize();
    const int ph = m_pPageTurnPixmap->height();
    if (yB <= nRh - ph || yT >= nRh)
        return nRh;
    return std::max(ph, int(std::floor(yT)));
}

int ActionWidget::getLyricsPixelSize() const
{
    return lyricsPixelSize(getDisplaySett().lyricsSize);
}

// Right to left, so that each syllable knows where its right neighbour's
// text starts: its hyphen is centred between the two, its extender runs to
// the neighbour or to the middle of the next note, whichever comes first.
void ActionWidget::getLyricsLayout(int x0, int x1, std::vector<CSyllLayout>& out) const
{
    out.clear();
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const CDisplaySettings& sett = getDisplaySett();
    const int nSyll = int(std::min({pDoc->m_vSyllStart.size(), pDoc->m_vSyllEnd.size(), pDoc->m_vSyllText.size(),
                                    pDoc->m_vSyllToneFirst.size(), pDoc->m_vSyllToneLast.size()}));
    if (getMode() != 1 || !sett.lyrics || nSyll == 0)
        return;
    const std::vector<double>& vStart = pDoc->m_vSyllStart;
    const std::vector<double>& vEnd = pDoc->m_vSyllEnd;
    const double t0 = pixXToTime(x0 - 1), t1 = pixXToTime(x1 + 2);
    const int j0 = std::max(0, int(std::upper_bound(vEnd.begin(), vEnd.begin() + nSyll, t0) - vEnd.begin()) - 1);
    const int j1 = std::min(nSyll - 1, int(std::upper_bound(vStart.begin(), vStart.begin() + nSyll, t1) - vStart.begin()));

    QFont font("Arial");
    font.setPixelSize(getLyricsPixelSize());
    m_lyricsWidths.setFont(font);
    CFontCache& widths = m_lyricsWidths;
    const CTempoMap& tempo = pDoc->m_tempoMap;
    const std::vector<CMusicChord>& vChords = pDoc->m_vSpChords;
    const int nTones = int(pDoc->m_vSpToneStart.size());
    double xRight = 0;
    bool bRight = false;
    for (int j = j1; j >= j0; j--) {
        CSyllLayout L;
        L.nSyll = j;
        const double xs = timeToPixX(vStart[size_t(j)]), xe = timeToPixX(vEnd[size_t(j)]);
        const int tf = pDoc->m_vSyllToneFirst[size_t(j)], tl = pDoc->m_vSyllToneLast[size_t(j)];
        L.nTone = tf >= 0 && tf <= tl && tf < nTones ? tf : -1;
        int nChord = -1;
        if (L.nTone >= 0) {
            const int c0 = pDoc->m_vSpToneChordFirst[size_t(L.nTone)], c1 = pDoc->m_vSpToneChordLast[size_t(L.nTone)];
            if (c0 >= 0 && c0 <= c1 && c0 < int(vChords.size()))
                nChord = c0;
        }
        L.x = xs + std::min(10.0, 0.1 * (xe - xs));
        if (sett.score && nChord >= 0) {
            double gx0 = 0, gx1 = 0;
            getChordGraphicArea(nChord, gx0, gx1);
            if (xs < gx0 && gx0 < xe)
                L.x = gx0;
        }
        L.sText = pDoc->m_vSyllText[size_t(j)];
        const bool bHyphen = L.sText.endsWith('-');
        L.bExtender = !bHyphen && L.sText.endsWith('_');
        if (bHyphen || L.bExtender)
            L.sText.chop(1);
        L.e = L.x;
        if (!L.sText.isEmpty()) {
            const double dWBlank = widths.width(L.sText + ' ');
            L.dTextScale = dWBlank > xe - L.x ? std::max(0.0, xe - L.x) / dWBlank : 1.0;
            L.e = L.x + widths.width(L.sText) * L.dTextScale;
        }
        if (bHyphen && bRight && xRight - L.e >= 1) {
            const double dW = widths.width(QStringLiteral("-"));
            L.bHyphen = true;
            L.dHyphenX = (L.e + xRight) / 2;
            L.dHyphenScale = dW > xRight - L.e ? (xRight - L.e) / dW : 1.0;
        }
        if (L.bExtender) {
            bool bEnd = bRight;
            double xEnd = xRight;
            double dMidT = -1;
            if (pDoc->m_bScoreFile) {
                const std::vector<double>& vCStart = pDoc->m_vSpChordStart;
                const int nC = int(std::min(vChords.size(), vCStart.size()));
                const double rs = tempo.time2RhythmT(vStart[size_t(j)]);
                int c = int(std::upper_bound(vCStart.begin(), vCStart.begin() + nC, rs + 0.0001) - vCStart.begin());
                if (nChord >= 0)
                    c = std::max(c, nChord + 1);
                for (; c < nC; c++) {
                    if (!vChords[size_t(c)].isRest()) {
                        dMidT = tempo.rhythmT2Time(vCStart[size_t(c)] + vChords[size_t(c)].getRhythmDur(true).getD() / 2);
                        break;
                    }
                }
            } else if (L.nTone >= 0 && L.nTone + 1 < nTones) {
                dMidT = (pDoc->m_vSpToneStart[size_t(L.nTone + 1)] + pDoc->m_vSpToneEnd[size_t(L.nTone + 1)]) / 2;
            }
            if (dMidT >= 0) {
                const double xMid = timeToPixX(dMidT);
                xEnd = bEnd ? std::min(xEnd, xMid) : xMid;
                bEnd = true;
            }
            L.bExtender = bEnd && xEnd > L.e;
            L.dExtEnd = xEnd;
        }
        xRight = L.x;
        bRight = true;
        out.push_back(L);
    }
}

void ActionWidget::drawLyrics(QPainter* p, int x0, int x1, int nCurrTone)
{
    std::vector<CSyllLayout> vLayout;
    getLyricsLayout(x0, x1, vLayout);
    if (vLayout.empty())
        return;
    const CDisplaySettings& sett = getDisplaySett();
    const int F = getLyricsPixelSize();
    QFont font("Arial");
    font.setPixelSize(F);
    const QFontMetricsF fm(font);
    const double dIntens = std::max(0, std::min(100, sett.lyricsIntens)) / 100.0;
    const double yT = pitchToPixY(m_dLyricsY0Pitch);

    AntiAlias aa(p, true);
    Font fontGuard(p, font);
    Pen pen(p, NO_PEN);
    Opacity opacity(p, p->opacity());
    const double dBaseOpacity = p->opacity();
    opacity.set(dBaseOpacity * std::min(1.0, 1.2 * dIntens));
    p->fillRect(QRectF(0, yT, width(), 1.4 * F), QColor(255, 255, 200));
    pen.set(QColor(200, 200, 200), 1);
    drawLineD(p, 0, std::trunc(yT) + 0.5, width(), std::trunc(yT) + 0.5);
    drawLineD(p, 0, std::trunc(yT + 1.4 * F) + 0.5, width(), std::trunc(yT + 1.4 * F) + 0.5);

    // Texts are drawn on their baseline (the top of the text at yTop), each
    // squeezed by its own horizontal scale.
    const double yTop = yT + 0.15 * F;
    const double dAscent = fm.ascent();
    const double yBase = std::trunc(dAscent + yTop) + 0.5;
    const QTransform trans = p->worldTransform();
    CFontCache& glyphs = m_lyricsWidths; // the font of getLyricsLayout
    const double dHyphenW = glyphs.width(QStringLiteral("-"));
    for (const CSyllLayout& L : vLayout) {
        // A text squeezed narrower than a few pixels cannot be read: it is
        // left out (the view zoomed far out).
        if (!L.sText.isEmpty() && L.dTextScale > 0 && L.e - L.x >= MIN_TEXT_W) {
            const bool bCurr = L.nTone >= 0 && L.nTone == nCurrTone;
            pen.set(bCurr && sett.lyricsColAccent ? COL_LYRICS_COL_ACCENT : COL_LYRICS, 1);
            opacity.set(dBaseOpacity * (bCurr ? std::min(1.0, 0.5 + dIntens) : dIntens));
            p->setWorldTransform(QTransform(L.dTextScale, 0, 0, 1, L.x, yTop) * trans);
            glyphs.drawText(p, QPointF(0, dAscent), L.sText);
            p->setWorldTransform(trans);
        }
        opacity.set(dBaseOpacity * dIntens);
        pen.set(COL_LYRICS, 1);
        if (L.bHyphen && dHyphenW > 0) {
            // A hyphen squeezed to a few pixels, like a chord, in a few steps.
            double dW = dHyphenW * L.dHyphenScale;
            if (dW < NARROW_CHORD_W && L.dHyphenScale > 0)
                dW = dHyphenW * std::pow(2.0, std::floor(std::log2(L.dHyphenScale) * 4) / 4);
            p->setWorldTransform(QTransform(dW / dHyphenW, 0, 0, 1, L.dHyphenX - dW / 2, yTop) * trans);
            glyphs.drawText(p, QPointF(0, dAscent), QStringLiteral("-"));
            p->setWorldTransform(trans);
        }
        if (L.bExtender)
            drawLineD(p, L.e, yBase, L.dExtEnd, yBase);
    }
}
