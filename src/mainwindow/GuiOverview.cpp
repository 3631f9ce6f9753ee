// The overview pictures behind the windows of the two scroll-and-zoom bars:
// the time bar shows a miniature of the tones (template tones with their
// ratings, or the sung semitones in free practice) or a time scale; the
// pitch bar shows a veiled keyboard. A bar asks for a new picture of its
// length and owns what it gets.

#include "Gui.h"

#include "ActionWidget.h"
#include "Claviature.h"
#include "DisplaySettings.h"
#include "GlobalConst.h"
#include "NumTools.h"
#include "PixelScale.h"
#include "ScrollZoomWidget.h"
#include "SongDoc.h"
#include "SongSample.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

const QColor GREY_FILL(210, 210, 210);
const QColor GREY_END(180, 180, 180);
const QColor GREY_BOX(128, 128, 128);

// Maps the highest pitch to pixel 1 and the lowest to 19, widened by a
// semitone on each side when they are equal.
CPixelScale pitchScale(int nLow, int nHigh)
{
    // Boxes drawn from these pixels reach 9 pixels further down, so the lowest one ends at row 28
    // and stays inside the 30-pixel picture. A single pitch such as 60 gives the range 61 to 59,
    // which avoids a scale of zero length and puts the pitch at row 10, half way.
    CPixelScale s;
    if (nLow == nHigh)
        s.init(1, 19, nHigh + 1, nLow - 1);
    else
        s.init(1, 19, nHigh, nLow);
    return s;
}

} // namespace

std::vector<int> CGui::narrowToneBands(int b, const std::vector<int>& x0, const std::vector<int>& x1,
                                       const std::vector<int>& state)
{
    // A negative length gives an empty vector, and the column loop below then has nothing to run
    // over.
    std::vector<int> cols(size_t(std::max(b, 0)), -1);
    for (size_t i = 0; i < x0.size() && i < x1.size() && i < state.size(); ++i) {
        if (state[i] < 0 || x1[i] - x0[i] >= 4)
            continue;
        // The band reaches two pixels beyond the tone on both sides, cut at the picture's edges.
        // With b = 10, an ok tone from 3 to 5 sets columns 1 to 7 to 0. A wrong tone from 6 to 8
        // then sets columns 4 to 9 to 1, because the maximum lets 1 win over 0 and 0 over -1,
        // whatever the order of the tones.
        for (int x = std::max(0, x0[i] - 2); x <= std::min(b - 1, x1[i] + 2); ++x)
            cols[size_t(x)] = std::max(cols[size_t(x)], state[i]);
    }
    return cols;
}

int CGui::pitchBarWidth(int b, int nPitches)
{
    // Guards the division below against an empty or reversed pitch range.
    if (nPitches < 1)
        nPitches = 1;
    return std::clamp(RND(double(b) / nPitches * Claviature::getIdealKeyWHFactor()), 15, 30);
}

void CGui::on_getXScrZBackgrPixmap(int b, QPixmap*& pPixmap)
{
    // Without a usable length the caller's pointer stays as it was.
    if (b < 1)
        return;
    if (m_xScrZShowState == XSCRZ_TONES) {
        pPixmap = new QPixmap(b, 30);
        pPixmap->fill(GREY_FILL);
        QPainter p(pPixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(GREY_END, 1));
        p.drawLine(QPointF(0.5, 0), QPointF(0.5, 30));
        p.drawLine(QPointF(b - 0.5, 0), QPointF(b - 0.5, 30));
        // Qt allows one active painter per pixmap, so this one must end before the overview
        // functions open their own on the same picture.
        p.end();
        if (g_pKernel->getDoc()->m_nPractMode == 1)
            overviewTones(*pPixmap, b);
        else
            overviewFree(*pPixmap, b);
    } else if (m_xScrZShowState == XSCRZ_TIME) {
        pPixmap = new QPixmap(b, 20);
        pPixmap->fill(Qt::transparent);
        overviewTime(*pPixmap, b);
    }
}

void CGui::overviewTones(QPixmap& pm, int b) const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const size_t n = pDoc->m_vSpTonePitch.size();
    const double dDur = pDoc->m_dDocDur[1];
    // Returning here leaves the plain grey strip with its end lines. The duration must be positive
    // because it is the length of the time scale.
    if (n == 0 || b < 2 || dDur <= 0)
        return;
    CPixelScale xs;
    xs.init(0, b - 1, 0, dDur);
    const auto mm = std::minmax_element(pDoc->m_vSpTonePitch.begin(), pDoc->m_vSpTonePitch.end());
    const CPixelScale ys = pitchScale(*mm.first, *mm.second);

    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // Rated tones too narrow to show their colour get a full-height band;
    // wrong wins where bands overlap.
    const int nRatings = g_pKernel->getNumSpToneRatings();
    // There can be fewer ratings than tones; those without one keep -1 and get no band.
    std::vector<int> x0(n), x1(n), state(n, -1);
    for (size_t i = 0; i < n; ++i) {
        x0[i] = xs.dToPix(pDoc->m_vSpToneStart[i]);
        x1[i] = xs.dToPix(pDoc->m_vSpToneEnd[i]);
        if (int(i) < nRatings) {
            CSpToneRating r;
            g_pKernel->getSpToneRating(int(i), r);
            if (r.m_bRated)
                state[i] = r.m_dRating > 0.5 ? 1 : 0;
        }
    }
    const std::vector<int> cols = narrowToneBands(b, x0, x1, state);
    // The bands are painted before the boxes, so the outlines and fills of the tones lie on top of
    // them.
    for (int x = 0; x < b; ++x)
        if (cols[size_t(x)] >= 0)
            p.fillRect(x, 0, 1, 30, cols[size_t(x)] ? m_colNok : m_colOk);

    p.setPen(QPen(GREY_BOX, 1));
    for (size_t i = 0; i < n; ++i) {
        // The half pixel puts the one-pixel pen on pixel centres, which keeps the antialiased
        // lines sharp.
        const double xa = xs.dToPix(pDoc->m_vSpToneStart[i]) + 0.5, xb = xs.dToPix(pDoc->m_vSpToneEnd[i]) + 0.5;
        const double ya = ys.dToPix(pDoc->m_vSpTonePitch[i]) + 0.5, yb = ya + 9;
        // The outline stops short of its corners, which gives the box a rounded look. A tone less
        // than two pixels wide has no room for horizontal lines and shows as its upright ends
        // alone.
        if (xa + 1 <= xb - 1) {
            p.drawLine(QPointF(xa + 0.99, ya), QPointF(xb - 0.99, ya));
            p.drawLine(QPointF(xa + 0.99, yb), QPointF(xb - 0.99, yb));
        }
        p.drawLine(QPointF(xa, ya + 1), QPointF(xa, yb - 1));
        p.drawLine(QPointF(xb, ya + 1), QPointF(xb, yb - 1));
        // The fill covers only the inside: a tone from pixel 10 to 14 is coloured in columns 11 to
        // 13. Unrated tones stay white.
        if (xa + 0.5 < xb - 0.5) {
            QColor col(Qt::white);
            if (int(i) < nRatings) {
                CSpToneRating r;
                g_pKernel->getSpToneRating(int(i), r);
                if (r.m_bRated)
                    col = r.m_dRating > 0.5 ? m_colNok : m_colOk;
            }
            p.fillRect(QRectF(QPointF(xa + 0.5, ya + 0.5), QPointF(xb - 0.5, yb - 0.5)), col);
        }
    }
}

void CGui::overviewFree(QPixmap& pm, int b) const
{
    const CSongDoc* pDoc = g_pKernel->getDoc();
    const double dDur = pDoc->m_dDocDur[0];
    if (b < 2 || dDur <= 0)
        return;
    CPixelScale xs;
    xs.init(0, b - 1, 0, dDur);
    // One sample is taken for each pixel column, and NO_PITCH marks a column without a valid one,
    // which later becomes a gap.
    std::vector<int> pitch(size_t(b), NO_PITCH);
    std::vector<double> rating(size_t(b), 1.0);
    int nLow = INT_MAX, nHigh = INT_MIN;
    CSongSample sam;
    for (int j = 0; j < b; ++j) {
        g_pKernel->getInterpolSongSample(xs.pixToD(j), sam, false, -1, -1);
        if (!sam.m_bValid)
            continue;
        pitch[size_t(j)] = sam.m_nCurrDiscrPitch;
        rating[size_t(j)] = pDoc->m_ratingSett.getSamRatingForModeFree(sam);
        nLow = std::min(nLow, int(sam.m_nCurrDiscrPitch));
        nHigh = std::max(nHigh, int(sam.m_nCurrDiscrPitch));
    }
    // The limits still hold their start values, so no column had a valid sample and there is no
    // range to scale.
    if (nLow > nHigh)
        return;
    const CPixelScale ys = pitchScale(nLow, nHigh);
    const CDisplaySettings& ds = pDoc->m_displaySett[0];
    // With the discrete pitch display off, the rating still shows in two colours, split at 0.5 as
    // for the template tones. Otherwise discrPitchRating chooses: 0 is one neutral colour, 1 the
    // two colours, other values the graded table.
    const bool bTwoCols = !ds.discrPitch || ds.discrPitchRating == 1;

    // The boxes are set pixel by pixel in a transparent image, so the grey strip already in the
    // pixmap shows wherever nothing is sung.
    QImage img(b, 30, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    const QRgb box = GREY_BOX.rgb();
    auto setPix = [&img](int x, int y, QRgb c) {
        if (y >= 0 && y < 30)
            img.setPixel(x, y, c);
    };
    auto boxEnd = [&](int x, int nPitch) {
        const int y = ys.dToPix(nPitch);
        for (int r = y + 1; r <= y + 8; ++r)
            setPix(x, r, box);
    };
    for (int j = 0; j < b; ++j) {
        const int np = pitch[size_t(j)];
        if (np == NO_PITCH)
            continue;
        QRgb c;
        const double r = rating[size_t(j)];
        if (bTwoCols)
            c = (r <= 0.5 ? m_colOk : m_colNok).rgb();
        else if (ds.discrPitchRating == 0)
            c = m_colDiscrPitch.rgb();
        else
            c = m_ratingColors[std::clamp(RND(r * 255), 0, 255)];
        const int y = ys.dToPix(np);
        for (int row = y + 1; row <= y + 8; ++row)
            setPix(j, row, c);
        // Top and bottom edges are left out in a box's first column and in the picture's outer
        // columns, so the corners stay open.
        if (j > 0 && j < b - 1 && pitch[size_t(j - 1)] == np) {
            setPix(j, y, box);
            setPix(j, y + 9, box);
        }
    }
    for (int j = 0; j < b; ++j) {
        const int np = pitch[size_t(j)];
        if (j == 0) {
            if (np != NO_PITCH)
                boxEnd(j, np);
            continue;
        }
        const int prev = pitch[size_t(j - 1)];
        // A change of pitch closes the old box and opens the new one in the same column. For 60,
        // 60, 62, 62 the ends fall in column 0, twice in column 2 (at both heights) and in column
        // 3, where the last column closes a box that is still running.
        if (np != prev || j == b - 1) {
            if (prev != NO_PITCH)
                boxEnd(j, prev);
            if (np != NO_PITCH)
                boxEnd(j, np);
        }
    }
    QPainter p(&pm);
    p.drawImage(0, 0, img);
}

void CGui::overviewTime(QPixmap& pm, int b) const
{
    if (b < 2 || !m_pXScrZ)
        return;
    // The scale's end depends on the current mode's tempo, so the same bar length gets other
    // labels when the tempo differs.
    const double dEnd = m_pXScrZ->x3() * g_pKernel->getDoc()->getSpecTempo(g_pKernel->getDoc()->m_nPractMode);
    if (dEnd <= 0)
        return;
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(10);
    p.setFont(f);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    const QFontMetrics fm(f);
    CPixelScale xs;
    xs.init(0, b - 1, 0, dEnd);
    std::vector<int> pix, levels;
    std::vector<QString> labels;
    xs.calcTimeScaleLines(3, fm.horizontalAdvance(QStringLiteral("00:00,000")) + 5, pix, levels, labels);
    p.drawLine(QPointF(0, 19.5), QPointF(b, 19.5));
    for (size_t i = 0; i < pix.size(); ++i) {
        const int x = pix[i];
        // Ticks are 5, 3 or 1 pixels high by level, and only level 0 carries labels.
        const int L = levels[i] == 0 ? 5 : (levels[i] == 1 ? 3 : 1);
        p.drawLine(QPointF(x + 0.5, 19 - L + 0.5), QPointF(x + 0.5, 19.5));
        if (levels[i] == 0 && !labels[i].isEmpty()) {
            const int w = fm.horizontalAdvance(labels[i]);
            // A label is centred on its tick and dropped if it would cross an edge. With b = 200
            // and a label 40 pixels wide, ticks from 21 to 178 keep theirs.
            if (w / 2.0 < x && x < b - 1 - w / 2.0)
                p.drawText(QPointF(x + 0.5 - w / 2.0, 19 - L + 0.5 - fm.descent()), labels[i]);
        }
    }
    p.drawLine(QPointF(0.5, 7.5), QPointF(0.5, 19.5));
    p.drawLine(QPointF(b - 0.5, 7.5), QPointF(b - 0.5, 19.5));
}

void CGui::on_getYScrZBackgrPixmap(int b, QPixmap*& pPixmap)
{
    if (b < 1)
        return;
    int nLow, nHigh;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    ActionWidget::normDisplRange(pDoc->m_recogSett.m_nDisplPitchLow, pDoc->m_recogSett.m_nDisplPitchHigh, nLow, nHigh);
    // Both limits are displayed pitches, hence the one added: 48 to 72 makes 25.
    const int w = pitchBarWidth(b, nHigh - nLow + 1);
    Claviature clav;
    clav.setOrientation(Qt::Vertical);
    clav.setPitches(nLow, nHigh);
    clav.setKeyColor(60, COL_CLAV_SCROLL_C4);
    // The keyboard is never shown; it needs its size set here because render() paints the widget
    // at its current size.
    clav.resize(w, b);
    pPixmap = new QPixmap(w, b);
    pPixmap->fill(Qt::white);
    // DrawChildren alone leaves out the widget's window background, so the white fill stays behind
    // the keys.
    clav.render(pPixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    QPainter p(pPixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-transparent white goes on last and fades the keys: black turns into a grey of about
    // 150.
    p.fillRect(pPixmap->rect(), QColor(255, 255, 255, 150));
}
