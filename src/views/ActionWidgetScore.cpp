// ActionWidget: the score of the practice voice on the pitch axis (staff,
// notes, rests, accidentals, dots, ledger lines, ties, triplet brackets) and
// the lyrics band below the notes. Every staff position is placed on the
// pitch axis through staffLinePitch, so staff and glyphs scale and scroll
// with the pitch zoom. Everything here draws or lays out what the paint
// state hands it.

#include "ActionWidget.h"

#include "ActionWidgetDirectBlend.h"

#include "GlobalConst.h"
#include "Graphics.h"
#include "MirFont.h"
#include "MusicChord.h"
#include "MusicClef.h"
#include "NumTools.h"
#include "SongDoc.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const double LINE_W_F = 0.08203125;    // staff line width in staff spaces (21/256)
const double BRACKET_W_F = 0.08984375; // triplet bracket width (23/256)
const int LYRICS_PX[5] = {10, 15, 20, 30, 40};

// The music font at a staff space of s pixels, in grey antialiasing: a
// squeezed glyph drawn as a picture (CGlyphStamp) gets the same coverage on
// a widget as in a picture only then.
QFont scoreFont(double s)
{
    QFont font = createMirFont(s);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

// The pixel size of the lyrics; a stored size outside -2..2 is clamped.
int lyricsPixelSize(int nSize)
{
    // The clamp comes before the shift by 2, so the index stays within 0..4: size 0 gives 20 px,
    // size 7 counts as 2 and gives 40 px.
    return LYRICS_PX[std::max(-2, std::min(2, nSize)) + 2];
}

} // namespace

// The room for a chord's glyphs runs from 10% to 80% of its time span on screen: a chord from
// pixel 100 to 200 gets 110 to 180. Both ends go through the tempo map, because durations are in
// rhythm time and the axis is in seconds. nChord is used as an index unchecked.
void ActionWidget::getChordGraphicArea(const CSongDoc& doc, int nChord, double& x0, double& x1) const
{
    const double r = doc.m_vSpChordStart[size_t(nChord)];
    const double r1 = r + doc.m_vSpChords[size_t(nChord)].getRhythmDur(true).getD();
    const double xs = timeToPixX(doc.m_tempoMap.rhythmT2Time(r));
    const double xe = timeToPixX(doc.m_tempoMap.rhythmT2Time(r1));
    x0 = xs + 0.1 * (xe - xs);
    x1 = xs + 0.8 * (xe - xs);
}

bool ActionWidget::notationPosRange(const CSongDoc& doc, int& nLow, int& nHigh)
{
    // As layoutChord places them: the chord's first note.
    bool bAny = false;
    for (const CMusicChord& chord : doc.m_vSpChords) {
        if (chord.isRest())
            continue;
        const int nPos = doc.m_noteSett.m_clef.getPitchLinePos(chord.m_notes[0].m_nStep);
        // The first note found sets both bounds, so the caller need not initialise them. If the
        // result is false, they are left untouched.
        nLow = bAny ? std::min(nLow, nPos) : nPos;
        nHigh = bAny ? std::max(nHigh, nPos) : nPos;
        bAny = true;
    }
    return bAny;
}

void ActionWidget::getKeyAlterTab(const CSongDoc& doc, std::vector<int>& vKeyAlter)
{
    const CNoteSettings& ns = doc.m_noteSett;
    // The key is copied, so transposing it leaves the document's settings as they are.
    CMusicKey key = ns.m_key;
    key.transpose(ns.m_nTransp, 0);
    key.getAlterTab(vKeyAlter);
}

// The accidental rule: none on a note tied from its predecessor; with bar
// lines the notation's bar-wise accidental; without them the note's own
// alteration unless the key signature gives its step that alteration.
void ActionWidget::layoutChord(const CSongDoc& doc, const CDisplaySettings& sett, int nChord, CFontCache& widths,
                               double s, const std::vector<int>& vKeyAlter, CChordLayout& L)
{
    const CSongDoc* pDoc = &doc;
    const CMusicChord& chord = pDoc->m_vSpChords[size_t(nChord)];
    auto glyphW = [&widths](QChar c) { return widths.width(c); };
    // The reset lets one layout be reused: glyphs and offsets not set below keep their defaults,
    // and a null glyph is not drawn. Offsets are unsqueezed pixels from the chord's left edge;
    // drawChord shifts and squeezes them.
    L = CChordLayout();
    if (!chord.isRest()) {
        const CMusicNote& note = chord.m_notes[0];
        L.nPos = pDoc->m_noteSett.m_clef.getPitchLinePos(note.m_nStep);
        // Position 0 is the middle staff line and positions grow upwards. Notes below it get
        // direction 1, the others -1; the value picks the note glyph and later the side of the
        // tie.
        L.nDir = L.nPos < 0 ? 1 : -1;
        // INT_MIN stands for no accidental and fails the range test below, as 0 is a real value
        // there.
        int nAccid = INT_MIN;
        if (!(chord.m_nFlags & CMusicChord::FLAG_TIE_PREV)) {
            if (sett.metr && sett.metrBarLines) {
                if (size_t(nChord) < pDoc->m_vSpChordAccid.size() &&
                    pDoc->m_vSpChordAccid[size_t(nChord)] != CSongDoc::NO_ACCID)
                    nAccid = pDoc->m_vSpChordAccid[size_t(nChord)];
            } else if (note.m_nAlter != vKeyAlter[size_t(CMusicNote::getOctavePitch(note.m_nStep))]) {
                // Example: if the key raises a step by 1 and the note has alteration 0, the two
                // differ and nAccid becomes 0, which passes the range test and gets its own glyph.
                nAccid = note.m_nAlter;
            }
        }
        if (nAccid >= -2 && nAccid <= 2) {
            int nAccW = 0;
            L.nAccid = nAccid;
            CMusicChord::getDrawInfoAcc(nAccid, L.accGlyph, nAccW);
            // The accidental's width comes in half staff spaces: 3 at a staff space of 10 px moves
            // the note 15 px to the right.
            L.dNoteX = nAccW * s / 2;
        }
        L.glyph = CMusicChord::getDrawInfoNote(chord.m_nValue, L.nDir);
        // Without an accidental the wider of the two directions counts, so notes of one value are
        // squeezed alike whichever way they point.
        const double dNoteW = L.accGlyph.isNull() ? std::max(glyphW(CMusicChord::getDrawInfoNote(chord.m_nValue, 1)),
                                                             glyphW(CMusicChord::getDrawInfoNote(chord.m_nValue, -1)))
                                                  : glyphW(L.glyph);
        L.dWidth = L.dNoteX + dNoteW;
        // The staff covers positions -4 to 4, so the first ledger line lies at 6 or -6. A note at
        // 9 gets lines at 6 and 8, one at -8 gets -6 and -8.
        if (std::abs(L.nPos) >= 6) {
            const int nStep = L.nPos > 0 ? 2 : -2;
            for (int nPos = 3 * nStep; std::abs(nPos) <= std::abs(L.nPos); nPos += nStep)
                L.vLedgerPos.push_back(nPos);
            L.dLedger0 = L.dNoteX - 0.2 * s;
            L.dLedger1 = L.dNoteX + (chord.m_nValue == 1 ? 1.8 : 1.3) * s;
            L.dWidth = std::max(L.dWidth, L.dLedger1);
            // A ledger line that would begin left of zero pushes the whole layout to the right, so
            // that nothing sticks out of the chord's room. At a staff space of 10 px a line from
            // -2 to 13 becomes 0 to 15, and the note moves by 2 as well.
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

ActionWidget::CChordLayout ActionWidget::getChordLayout(const CPaintState& P, int nChord) const
{
    const double s = linePosToPixY(P, 0) - linePosToPixY(P, 2);
    std::vector<int> vKeyAlter;
    getKeyAlterTab(P.doc(), vKeyAlter);
    CChordLayout L;
    // layoutChord measures with whatever font the cache holds, so the font for this staff space
    // has to be set first. drawScore uses the same cache and sets its own font again.
    m_scoreWidths.setFont(scoreFont(s));
    layoutChord(P.doc(), P.sett(), nChord, m_scoreWidths, s, vKeyAlter, L);
    return L;
}

// What the steps of one drawScore share: sizes, colours, the painter's
// guards and the state carried from chord to chord.
struct ActionWidget::CScorePen
{
    double s = 0; // staff space, pixels
    double w = 0; // staff line width, pixels
    // Computed once per drawScore, since the key is the same for all chords.
    std::vector<int> vKeyAlter;
    CFontCache* pWidths = nullptr; // the music font at this staff space
    QColor colGood, colBad;        // the rating colours of the notes
    double dNoteOpacity = 1, dEmphOpacity = 1, dBaseOpacity = 1;
    // These point to guards on drawScore's stack and are valid only while its chord loop runs.
    Pen* pPen = nullptr;
    Opacity* pOpacity = nullptr;
    double dTieStart = 0;           // where a tie to the next chord starts
    double dTripletLeft = 0;        // the left end of the open triplet bracket
    int nTripletStart = -1;         // the chord that opened it, -1 none
    CDirectBlend* pBlend = nullptr; // the squeezed glyphs' pictures go through it
};

void ActionWidget::drawStaffLines(QPainter* p, const CPaintState& P, int x0, int x1)
{
    const CDisplaySettings& sett = P.sett();
    if (sett.scoreLineIntens <= 0)
        return;
    const double s = linePosToPixY(P, 0) - linePosToPixY(P, 2);
    const double w = s * LINE_W_F;
    // Lines of width w with square caps, filled as rectangles (faster).
    Opacity op(p, std::max(0, std::min(100, sett.scoreLineIntens)) / 100.0);
    for (int nPos = -4; nPos <= 4; nPos += 2) {
        const double y = linePosToPixY(P, nPos);
        // The rectangle covers x0 - 1 to x1 + 2 plus half a line width at each end for the caps:
        // with x0 = 0, x1 = 100 and w = 1 it runs from -1.5 to 102.5.
        p->fillRect(QRectF(x0 - 1 - w / 2, y - w / 2, x1 - x0 + 3 + w, w), COL_SCORE);
    }
}

// Finds the chords to draw for the pixels x0..x1 by binary search, so the start times must be
// ascending. The range is then widened to chords outside the view whose ties or triplet brackets
// reach into it.
bool ActionWidget::getScoreChordSpan(const CSongDoc& doc, int x0, int x1, int& nFirst, int& nLast) const
{
    const std::vector<CMusicChord>& vChords = doc.m_vSpChords;
    const std::vector<double>& vStart = doc.m_vSpChordStart;
    const int nChords = int(std::min(vChords.size(), vStart.size()));
    const CTempoMap& tempo = doc.m_tempoMap;
    const double r0 = tempo.time2RhythmT(pixXToTime(x0 - 1));
    const double r1 = tempo.time2RhythmT(pixXToTime(x1 + 2));
    // k0 counts the chords starting at or before the left edge, so k0 - 1 is the one that may
    // still last across it. With starts 0, 1, 2, 3 and a view from 1.5 to 2.5, k0 is 2 and k1 is
    // 3, which gives chords 1 to 2.
    const int k0 = int(std::upper_bound(vStart.begin(), vStart.begin() + nChords, r0) - vStart.begin());
    const int k1 = int(std::upper_bound(vStart.begin(), vStart.begin() + nChords, r1) - vStart.begin());
    nFirst = std::max(0, k0 - 1);
    // drawChord draws a tie only if the predecessor was drawn in the same pass, so that chord is
    // taken in too. k0 >= 2 keeps the index from going below 0.
    if (k0 >= 2 && (vChords[size_t(nFirst)].m_nFlags & CMusicChord::FLAG_TIE_PREV))
        nFirst--;
    nLast = k1 - 1;
    // A tie is drawn by the chord at its right end, so that chord is needed even when it lies
    // beyond the view.
    if (nLast >= 0 && nLast + 1 < nChords && (vChords[size_t(nLast)].m_nFlags & CMusicChord::FLAG_TIE_NEXT))
        nLast++;
    auto inTriplet = [&](int i) { return (vChords[size_t(i)].m_nFlags & CMusicChord::FLAG_TRIPLET) != 0; };
    // A bracket is drawn only if its opening chord was passed in the same loop. The search goes
    // back at most 10 chords; if it finds no start, nFirst stays as it is.
    if (nFirst < nChords && inTriplet(nFirst) &&
        !(vChords[size_t(nFirst)].m_nFlags & CMusicChord::FLAG_TRIPLET_START)) {
        for (int i = nFirst - 1; i >= std::max(0, nFirst - 10); i--) {
            if (vChords[size_t(i)].m_nFlags & CMusicChord::FLAG_TRIPLET_START) {
                nFirst = i;
                break;
            }
        }
    }
    // The closing chord draws the bracket, so a group cut off at the right edge is completed in
    // the same way, again within 10 chords.
    if (nLast >= 0 && inTriplet(nLast) && !(vChords[size_t(nLast)].m_nFlags & CMusicChord::FLAG_TRIPLET_END)) {
        for (int i = nLast + 1; i <= std::min(nChords - 1, nLast + 10); i++) {
            if (vChords[size_t(i)].m_nFlags & CMusicChord::FLAG_TRIPLET_END) {
                nLast = i;
                break;
            }
        }
    }
    // False when no chord has started by the right edge: k1 is then 0 and nLast is -1.
    return nFirst <= nLast;
}

// Draws the staff first, which appears even without notes, then in mode 1 the visible chords from
// left to right. The order matters, because CScorePen carries tie starts and open brackets from
// one chord to the next.
void ActionWidget::drawScore(QPainter* p, const CPaintState& P, int x0, int x1, int nCurrTone)
{
    const CDisplaySettings& sett = P.sett();
    if (!sett.score)
        return;
    CScorePen S;
    S.s = linePosToPixY(P, 0) - linePosToPixY(P, 2);
    S.w = S.s * LINE_W_F;
    AntiAlias aa(p, true);
    drawStaffLines(p, P, x0, x1);
    int nFirst = 0, nLast = -1;
    if (P.nMode != 1 || !getScoreChordSpan(P.doc(), x0, x1, nFirst, nLast))
        return;

    getKeyAlterTab(P.doc(), S.vKeyAlter);
    const QFont font = scoreFont(S.s);
    m_scoreWidths.setFont(font);
    S.pWidths = &m_scoreWidths;
    // showToneToolTip mixes the same two colours for its rating text; change them together.
    S.colGood = getMixRGBColor(0.5, COL_RATING_OK, Qt::black, 255);
    S.colBad = getMixRGBColor(0.2, COL_RATING_NOK, Qt::black, 255);
    S.dNoteOpacity = std::max(0, std::min(100, sett.scoreNoteIntens)) / 100.0;
    // The current tone stands out by half the full opacity, capped at 1: a note intensity of 30
    // gives 0.3 and 0.8, one of 70 gives 0.7 and 1.
    S.dEmphOpacity = std::min(1.0, 0.5 + S.dNoteOpacity);

    Font fontGuard(p, font);
    Pen pen(p, COL_SCORE, S.w);
    Brush brush(p, NO_BRUSH);
    Opacity opacity(p, p->opacity());
    S.dBaseOpacity = p->opacity();
    S.pPen = &pen;
    S.pOpacity = &opacity;
    CDirectBlend blend(p);
    S.pBlend = &blend;
    for (int i = nFirst; i <= nLast; i++)
        drawChord(p, P, S, i, nFirst, nCurrTone);
}

// One chord squeezed into its room, the tie from its predecessor and the
// triplet bracket it closes.
void ActionWidget::drawChord(QPainter* p, const CPaintState& P, CScorePen& S, int i, int nFirst, int nCurrTone)
{
    const CSongDoc* pDoc = &P.doc();
    const CDisplaySettings& sett = P.sett();
    const std::vector<CMusicChord>& vChords = pDoc->m_vSpChords;
    const CMusicChord& chord = vChords[size_t(i)];
    const double s = S.s;
    CFontCache& widths = *S.pWidths;
    // A chord without a tone entry gets -1 and so keeps the plain score colour.
    const int nTone = size_t(i) < pDoc->m_vSpChordTone.size() ? pDoc->m_vSpChordTone[size_t(i)] : -1;
    QColor col = COL_SCORE;
    if (nTone >= 0 && sett.scoreRating != CDisplaySettings::RATING_NONE) {
        CSpToneRating rating;
        if (size_t(nTone) < P.sc.pRatings->size())
            rating = (*P.sc.pRatings)[size_t(nTone)];
        if (rating.m_bRated) {
            if (sett.scoreRating == CDisplaySettings::RATING_TWO_COLORS)
                col = rating.m_dRating <= 0.5 ? S.colGood : S.colBad;
            else
                col = getMixRGBColor(rating.m_dRating, S.colGood, S.colBad, 255);
        }
    }
    // The test for nTone >= 0 is needed because nCurrTone may be -1 too; otherwise chords without
    // a tone would be emphasised whenever no tone is current.
    const double dOpacity = S.dBaseOpacity * (nTone >= 0 && nTone == nCurrTone ? S.dEmphOpacity : S.dNoteOpacity);
    S.pOpacity->set(dOpacity);
    S.pPen->set(col, S.w);
    double gx0 = 0, gx1 = 0;
    getChordGraphicArea(*pDoc, i, gx0, gx1);

    CChordLayout L;
    layoutChord(*pDoc, sett, i, widths, s, S.vKeyAlter, L);

    // Squeezed into the chord's room, never stretched.
    const double Sx = L.dWidth > gx1 - gx0 && L.dWidth > 0 ? std::max(0.0, gx1 - gx0) / L.dWidth : 1.0;
    p->save();
    // The shift comes before the scale, so a layout offset x lands at gx0 + Sx * x. With a width
    // of 40 in a room of 30, Sx is 0.75 and offset 20 lands at gx0 + 15. Heights are not scaled.
    p->translate(gx0, 0);
    p->scale(Sx, 1);
    for (int nPos : L.vLedgerPos) {
        const double y = linePosToPixY(P, nPos);
        drawLineD(p, L.dLedger0, y, L.dLedger1, y);
    }
    const double yNote = linePosToPixY(P, L.nPos);
    // Squeezed glyphs come by the hundred with the whole take in view: they
    // are drawn as pictures of the coverage kept for their squeeze.
    const bool bSqueezed = Sx < 1;
    auto glyph = [this, p, &widths, bSqueezed, &S](QChar c, double x, double y) {
        if (c.isNull())
            return;
        // The stamp is tried only for squeezed glyphs; if it returns false, the glyph is drawn as
        // ordinary text instead.
        if (!bSqueezed || !m_glyphStamp.draw(p, QPointF(x, y), widths.glyphRuns(c), S.pBlend))
            widths.drawText(p, QPointF(x, y), c);
    };
    glyph(L.accGlyph, L.dAccX, yNote);
    glyph(L.glyph, L.dNoteX, yNote);
    glyph(L.dotGlyph, L.dDotX, linePosToPixY(P, L.nDotPos));
    // Ties and brackets span several chords with different squeezes, so they are drawn in unscaled
    // coordinates, with gx0 and Sx applied by hand.
    p->restore();

    // Both chords must carry their tie flag, and the predecessor must belong to this pass, since
    // dTieStart comes from it.
    if (i > nFirst && (chord.m_nFlags & CMusicChord::FLAG_TIE_PREV) &&
        (vChords[size_t(i - 1)].m_nFlags & CMusicChord::FLAG_TIE_NEXT) && !chord.isRest()) {
        const double tx1 = gx0 + Sx * (L.dNoteX + 0.4 * s);
        drawTie(p, S, col, std::min(tx1, S.dTieStart), tx1, yNote, L.nDir);
    }
    // Set only after the incoming tie has been drawn, which still needs the value of the previous
    // chord.
    S.dTieStart = gx0 + Sx * (L.dNoteX + (chord.m_nValue == 1 ? 1.0 : 0.7) * s);

    // The start is handled before the end, so a chord with both flags opens and closes its own
    // bracket.
    if (chord.m_nFlags & CMusicChord::FLAG_TRIPLET_START) {
        S.nTripletStart = i;
        S.dTripletLeft = gx0 + Sx * L.dNoteX;
    }
    if ((chord.m_nFlags & CMusicChord::FLAG_TRIPLET_END) && S.nTripletStart >= 0) {
        const double xR = gx0 + Sx * (L.dNoteX + 1.1 * s);
        drawTripletBracket(p, P, S, S.nTripletStart, i, std::min(xR, S.dTripletLeft), xR);
        S.nTripletStart = -1;
    }
}

// A tie from the previous chord: a filled crescent below or above the notes.
void ActionWidget::drawTie(QPainter* p, const CScorePen& S, const QColor& col, double tx0, double tx1, double yNote,
                           int nDir)
{
    const double s = S.s;
    // Pixel y grows downwards, so direction 1 bows the tie below the note and -1 above it.
    const double d = nDir;
    const double y = yNote + d * 0.6 * s;
    const double dx = tx1 - tx0;
    QPainterPath path;
    path.moveTo(tx0, y);
    // Two curves with the same end points enclose the crescent. In the middle they reach 0.75 of
    // their control heights, 0.45 and 0.3 staff spaces, so at 10 px per space the tie is 1.5 px
    // thick there and pointed at both ends.
    path.cubicTo(tx0 + 0.25 * dx, y + d * 0.6 * s, tx0 + 0.75 * dx, y + d * 0.6 * s, tx1, y);
    path.cubicTo(tx0 + 0.75 * dx, y + d * 0.4 * s, tx0 + 0.25 * dx, y + d * 0.4 * s, tx0, y);
    p->fillPath(path, col);
}

// The bracket of the triplet group nStart..nEnd between xL and xR, in the
// score colour whatever the ratings.
void ActionWidget::drawTripletBracket(QPainter* p, const CPaintState& P, CScorePen& S, int nStart, int nEnd, double xL,
                                      double xR)
{
    const CSongDoc& doc = P.doc();
    const std::vector<CMusicChord>& vChords = doc.m_vSpChords;
    const double s = S.s;
    // The chord nEnd belongs to the group, hence the + 1.
    const std::vector<CMusicChord> group(vChords.begin() + nStart, vChords.begin() + nEnd + 1);
    bool bBelow = false, bForceAbove = false;
    double dLine = 0, dHook = 0;
    QChar numGlyph;
    const bool bLyrics = P.sett().lyrics && doc.m_bHasLyrics;
    CMusicChord::getDrawInfoTripletBracket(doc.m_noteSett.m_clef, group, bBelow, dLine, dHook, numGlyph,
                                           bLyrics ? &bForceAbove : nullptr);
    const double y0 = linePosToPixY(P, 0);
    // Bracket heights are staff positions of half a staff space each: 8 at 10 px per space lies 40
    // px above the middle line.
    const double yL = y0 - dLine * s / 2, yH = y0 - dHook * s / 2;
    const double dMid = (xL + xR) / 2, dHalf = (xR - xL) / 2;
    const double dNumW = S.pWidths->width(numGlyph);
    // The gap for the number is 1.5 times its width, but at most half the bracket. A bracket of
    // 100 px with a number of 10 px leaves 15 px open, one of 20 px leaves 10, so both arms keep
    // some length.
    const double dGap = std::min(dHalf, 1.5 * dNumW);
    Opacity opBracket(p, S.dBaseOpacity * S.dNoteOpacity);
    Pen penBracket(p, QPen(QBrush(COL_SCORE), BRACKET_W_F * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QPointF left[3] = {{xL, yH}, {xL, yL}, {dMid - dGap / 2, yL}};
    const QPointF right[3] = {{xR, yH}, {xR, yL}, {dMid + dGap / 2, yL}};
    p->drawPolyline(left, 3);
    p->drawPolyline(right, 3);
    if (!numGlyph.isNull()) {
        // The number shrinks once the gap has hit its cap: for a bracket of 20 px and a number of
        // 10 px, f is 10 / 15. As the gap is then 1.5 times the squeezed number, starting a third
        // of the gap left of the middle centres it in both cases.
        const double f = dNumW > 0 ? dHalf / (1.5 * dNumW) : 1.0;
        p->save();
        p->translate(dMid - dGap / 3, yL);
        if (f < 1)
            p->scale(std::max(0.0, f), 1);
        p->setPen(QPen(COL_SCORE));
        S.pWidths->drawText(p, QPointF(0, 0), numGlyph);
        p->restore();
    }
}

int ActionWidget::getLyricsPixelSize(const CDisplaySettings& sett)
{
    return lyricsPixelSize(sett.lyricsSize);
}

// The middle of the note after syllable nSyll (its first chord nChord and
// tone nTone, -1 none), in seconds; -1 when there is none.
double ActionWidget::nextNoteMidTime(const CSongDoc& doc, int nSyll, int nChord, int nTone)
{
    const std::vector<CMusicChord>& vChords = doc.m_vSpChords;
    const int nTones = int(doc.m_vSpToneStart.size());
    if (doc.m_bScoreFile) {
        const CTempoMap& tempo = doc.m_tempoMap;
        const std::vector<double>& vCStart = doc.m_vSpChordStart;
        const int nC = int(std::min(vChords.size(), vCStart.size()));
        const double rs = tempo.time2RhythmT(doc.m_vSyllStart[size_t(nSyll)]);
        // The small margin absorbs rounding in the time conversion, so a chord that starts with
        // the syllable is not taken for the next one: with starts 0, 1, 2 and rs = 0.99995 the
        // search yields chord 2.
        int c = int(std::upper_bound(vCStart.begin(), vCStart.begin() + nC, rs + 0.0001) - vCStart.begin());
        if (nChord >= 0)
            c = std::max(c, nChord + 1);
        for (; c < nC; c++) {
            // The middle is taken in rhythm time and only then converted to seconds. Rests are
            // passed over.
            if (!vChords[size_t(c)].isRest())
                return tempo.rhythmT2Time(vCStart[size_t(c)] + vChords[size_t(c)].getRhythmDur(true).getD() / 2);
        }
    } else if (nTone >= 0 && nTone + 1 < nTones) {
        return (doc.m_vSpToneStart[size_t(nTone + 1)] + doc.m_vSpToneEnd[size_t(nTone + 1)]) / 2;
    }
    return -1;
}

// Right to left, so that each syllable knows where its right neighbour's
// text starts: its hyphen is centred between the two, its extender runs to
// the neighbour or to the middle of the next note, whichever comes first.
void ActionWidget::getLyricsLayout(const CPaintState& P, int x0, int x1, std::vector<CSyllLayout>& out) const
{
    // Cleared before any return, as drawLyrics takes an empty list to mean that there is nothing
    // to draw, not even the band.
    out.clear();
    const CSongDoc* pDoc = &P.doc();
    const CDisplaySettings& sett = P.sett();
    // The five lists are read in parallel, so only the length they share is used.
    const int nSyll = int(std::min({pDoc->m_vSyllStart.size(), pDoc->m_vSyllEnd.size(), pDoc->m_vSyllText.size(),
                                    pDoc->m_vSyllToneFirst.size(), pDoc->m_vSyllToneLast.size()}));
    if (P.nMode != 1 || !sett.lyrics || nSyll == 0)
        return;
    const std::vector<double>& vStart = pDoc->m_vSyllStart;
    const std::vector<double>& vEnd = pDoc->m_vSyllEnd;
    const double t0 = pixXToTime(x0 - 1), t1 = pixXToTime(x1 + 2);
    // One syllable beyond each edge is included: the left one may have a hyphen or extender
    // reaching into the view, the right one tells its neighbour where to stop. With ends 1, 2, 3,
    // 4 and t0 = 2.5, j0 is 1.
    const int j0 = std::max(0, int(std::upper_bound(vEnd.begin(), vEnd.begin() + nSyll, t0) - vEnd.begin()) - 1);
    const int j1 =
        std::min(nSyll - 1, int(std::upper_bound(vStart.begin(), vStart.begin() + nSyll, t1) - vStart.begin()));

    QFont font("Arial");
    font.setPixelSize(getLyricsPixelSize(sett));
    // drawLyrics relies on this cache still holding the lyrics font after the layout.
    m_lyricsWidths.setFont(font);
    CFontCache& widths = m_lyricsWidths;
    const std::vector<CMusicChord>& vChords = pDoc->m_vSpChords;
    const int nTones = int(pDoc->m_vSpToneStart.size());
    double xRight = 0;
    bool bRight = false;
    for (int j = j1; j >= j0; j--) {
        CSyllLayout L;
        L.nSyll = j;
        const double xs = timeToPixX(vStart[size_t(j)]), xe = timeToPixX(vEnd[size_t(j)]);
        const int tf = pDoc->m_vSyllToneFirst[size_t(j)], tl = pDoc->m_vSyllToneLast[size_t(j)];
        // An empty or invalid tone range leaves the syllable without a tone, so it is never drawn
        // as the current one.
        L.nTone = tf >= 0 && tf <= tl && tf < nTones ? tf : -1;
        int nChord = -1;
        if (L.nTone >= 0) {
            const int c0 = pDoc->m_vSpToneChordFirst[size_t(L.nTone)], c1 = pDoc->m_vSpToneChordLast[size_t(L.nTone)];
            if (c0 >= 0 && c0 <= c1 && c0 < int(vChords.size()))
                nChord = c0;
        }
        // The text is inset by a tenth of the syllable, at most 10 px. With the score shown it
        // starts at the left edge of its first chord's room instead, if that lies inside the
        // syllable.
        L.x = xs + std::min(10.0, 0.1 * (xe - xs));
        if (sett.score && nChord >= 0) {
            double gx0 = 0, gx1 = 0;
            getChordGraphicArea(*pDoc, nChord, gx0, gx1);
            if (xs < gx0 && gx0 < xe)
                L.x = gx0;
        }
        L.sText = pDoc->m_vSyllText[size_t(j)];
        // A final '-' or '_' is a mark, not text: "la_" shows "la" with an extender line. Just one
        // character is removed.
        const bool bHyphen = L.sText.endsWith('-');
        L.bExtender = !bHyphen && L.sText.endsWith('_');
        if (bHyphen || L.bExtender)
            L.sText.chop(1);
        L.e = L.x;
        if (!L.sText.isEmpty()) {
            // Measured with a blank, so that a squeezed text keeps some distance from what
            // follows: 50 px with blank in a room of 40 gives a scale of 0.8.
            const double dWBlank = widths.width(L.sText + ' ');
            L.dTextScale = dWBlank > xe - L.x ? std::max(0.0, xe - L.x) / dWBlank : 1.0;
            L.e = L.x + widths.width(L.sText) * L.dTextScale;
        }
        // A hyphen needs a right neighbour and at least 1 px between the texts. In a gap narrower
        // than itself it is squeezed to fit.
        if (bHyphen && bRight && xRight - L.e >= 1) {
            const double dW = widths.width(QStringLiteral("-"));
            L.bHyphen = true;
            L.dHyphenX = (L.e + xRight) / 2;
            L.dHyphenScale = dW > xRight - L.e ? (xRight - L.e) / dW : 1.0;
        }
        if (L.bExtender) {
            // With the neighbour at pixel 200 and the next note's middle at 180 the line ends at
            // 180. If neither exists, or the end is not right of the text, the extender is
            // dropped.
            bool bEnd = bRight;
            double xEnd = xRight;
            const double dMidT = nextNoteMidTime(*pDoc, j, nChord, L.nTone);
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

void ActionWidget::drawLyrics(QPainter* p, const CPaintState& P, int x0, int x1, int nCurrTone)
{
    std::vector<CSyllLayout> vLayout;
    // Has to run before the drawing below, because it also sets the font in m_lyricsWidths.
    getLyricsLayout(P, x0, x1, vLayout);
    if (vLayout.empty())
        return;
    const CDisplaySettings& sett = P.sett();
    const int F = getLyricsPixelSize(sett);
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
    // The band is a little stronger than its text: intensity 50 gives 0.6, and from about 84 it is
    // opaque relative to the painter's own opacity.
    opacity.set(dBaseOpacity * std::min(1.0, 1.2 * dIntens));
    p->fillRect(QRectF(0, yT, width(), 1.4 * F), QColor(255, 255, 200));
    pen.set(QColor(200, 200, 200), 1);
    // Truncating and adding 0.5 puts the 1 px line on the middle of a pixel row, so antialiasing
    // does not spread it over two: 33.7 becomes 33.5.
    drawLineD(p, 0, std::trunc(yT) + 0.5, width(), std::trunc(yT) + 0.5);
    drawLineD(p, 0, std::trunc(yT + 1.4 * F) + 0.5, width(), std::trunc(yT + 1.4 * F) + 0.5);

    // Texts are drawn on their baseline (the top of the text at yTop), each
    // squeezed by its own horizontal scale.
    const double yTop = yT + 0.15 * F;
    const double dAscent = fm.ascent();
    const double yBase = std::trunc(dAscent + yTop) + 0.5;
    const QTransform trans = p->worldTransform();
    CFontCache& glyphs = m_lyricsWidths; // the font of getLyricsLayout
    // Squeezed syllables come by the hundred with the whole take in view:
    // they are drawn in grey antialiasing, as pictures of the coverage kept
    // for their squeeze (as the squeezed notes are).
    QFont fontSqueezed = glyphs.font();
    fontSqueezed.setStyleStrategy(QFont::NoSubpixelAntialias);
    m_lyricsSqueezed.setFont(fontSqueezed);
    CFontCache& squeezed = m_lyricsSqueezed;
    CDirectBlend blend(p);
    const double dHyphenW = glyphs.width(QStringLiteral("-"));
    for (const CSyllLayout& L : vLayout) {
        // A scale of 0 means no room was left, so the text is skipped.
        if (!L.sText.isEmpty() && L.dTextScale > 0) {
            const bool bCurr = L.nTone >= 0 && L.nTone == nCurrTone;
            pen.set(bCurr && sett.lyricsColAccent ? COL_LYRICS_COL_ACCENT : COL_LYRICS, 1);
            opacity.set(dBaseOpacity * (bCurr ? std::min(1.0, 0.5 + dIntens) : dIntens));
            // The left factor applies first: the text is squeezed about its own left edge and
            // moved to its place, then the painter's former transform follows. That one is set
            // again afterwards, so the scales do not pile up.
            p->setWorldTransform(QTransform(L.dTextScale, 0, 0, 1, L.x, yTop) * trans);
            if (L.dTextScale >= 1)
                glyphs.drawText(p, QPointF(0, dAscent), L.sText);
            else if (!m_lyricsStamp.draw(p, QPointF(0, dAscent), squeezed.glyphRuns(L.sText), &blend))
                squeezed.drawText(p, QPointF(0, dAscent), L.sText);
            p->setWorldTransform(trans);
        }
        // Hyphen and extender go back to normal opacity and colour, even for the current syllable.
        opacity.set(dBaseOpacity * dIntens);
        pen.set(COL_LYRICS, 1);
        if (L.bHyphen && dHyphenW > 0) {
            const double dW = dHyphenW * L.dHyphenScale;
            const QString sHyphen = QStringLiteral("-");
            // The width ratio equals dHyphenScale, and going back half the drawn width centres the
            // hyphen on dHyphenX.
            p->setWorldTransform(QTransform(dW / dHyphenW, 0, 0, 1, L.dHyphenX - dW / 2, yTop) * trans);
            if (L.dHyphenScale >= 1)
                glyphs.drawText(p, QPointF(0, dAscent), sHyphen);
            else if (!m_lyricsStamp.draw(p, QPointF(0, dAscent), squeezed.glyphRuns(sHyphen), &blend))
                squeezed.drawText(p, QPointF(0, dAscent), sHyphen);
            p->setWorldTransform(trans);
        }
        if (L.bExtender)
            drawLineD(p, L.e, yBase, L.dExtEnd, yBase);
    }
}
