// Claviature: range, layout, colours and geometry queries. Mouse play, the
// hold pedal and the status text are in ClaviaturePlay.cpp, the drawing in
// ClaviaturePaint.cpp.
#include "Claviature.h"

#include "Err.h"
#include "NumTools.h"
#include "PitchTools.h"
#include "PixelScale.h"

#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Turns the pitch range, the layout options and the widget's size into a start, an end and a
// rectangle per key. setPitches sizes the per-key vectors, recalcGraphicValues fills in the
// positions, and the geometry queries and the painting read them. Setters that alter the layout or
// the C markers return early on an unchanged value, else recalculate first and then ask for a
// repaint. Key colour setters leave geometry and cached pictures alone and repaint just the strip
// that changed.
const double STD_FRQ = 440.0;

// Start of a white key within its slot, in slots, by its tone in the octave,
// so that white keys get a real keyboard's proportions.
double whiteKeyShift(int nTone)
{
    // With C at slot 0, D starts at 2 - 0.33 = 1.67, E at 3.34 and F at 5, so three white keys
    // share five slots. G, A and B start at 6.75, 8.5 and 10.25, which makes F to B 1.75 slots
    // wide each.
    switch (nTone) {
    case 2:
        return -0.33; // D
    case 4:
        return -0.66; // E
    case 7:
        return -0.25; // G
    case 9:
        return -0.5; // A
    case 11:
        return -0.75; // B
    default:
        return 0.0; // C, F
    }
}

double frq(double dPitch)
{
    return pitchToFrq(STD_FRQ, dPitch);
}

} // namespace

Claviature::Claviature(QWidget* pParent)
    : QWidget(pParent)
{
    m_cMarkerOctaves = {4};
    m_cMarkerCustom = {CClaviatureCMarker{QColor(255, 0, 0), true}};
    // Force the range in: the members already hold the defaults.
    m_nMinPitch = m_nMaxPitch = INT_MIN;
    setPitches(21, 108);
    setMouseTracking(true);
    // Polls the pedal only while latched keys wait for its release.
    m_pPedalTimer = new QTimer(this);
    m_pPedalTimer->setInterval(100);
    connect(m_pPedalTimer, &QTimer::timeout, this, &Claviature::on_updatePedal);
}

Claviature::~Claviature()
{
    clearCaches();
}

// ---- Range and layout ----

void Claviature::setPitches(int nMin, int nMax)
{
    if (nMax < nMin)
        ERR("Claviature::setPitches - Invalid pitch range");
    if (isToneBlackKey(nMin) || isToneBlackKey(nMax))
        ERR("Claviature::setPitches - Invalid pitch values, must be white keys");
    // Setting the current range again keeps the colours, cursors and played keys.
    if (nMin == m_nMinPitch && nMax == m_nMaxPitch)
        return;
    m_nMinPitch = nMin;
    m_nMaxPitch = nMax;
    m_nNumKeys = nMax - nMin + 1;
    const size_t n = size_t(m_nNumKeys);
    m_black.assign(n, false);
    for (size_t i = 0; i < n; ++i)
        m_black[i] = isToneBlackKey(nMin + int(i));
    // The per-key vectors are indexed by pitch minus m_nMinPitch. They need their new length
    // before the recalculation and the repaint, which walk over m_nNumKeys entries.
    m_keyCols.assign(n, QColor(Qt::transparent));
    m_keyCursors.assign(n, QCursor(Qt::ArrowCursor));
    setCursor(Qt::ArrowCursor);
    m_nMouseKey = -1;
    m_bLeftDown = false;
    m_pressed.assign(n, false);
    adaptPedalTimer();
    recalcGraphicValues();
    update();
}

void Claviature::setOrientation(Qt::Orientation o)
{
    if (o == m_orientation)
        return;
    m_orientation = o;
    recalcGraphicValues();
    update();
}

void Claviature::setLogMode(bool bOn)
{
    if (bOn == m_bLogMode)
        return;
    m_bLogMode = bOn;
    recalcGraphicValues();
    update();
}

void Claviature::setPianoRollMode(bool bOn)
{
    if (bOn == m_bPianoRoll)
        return;
    m_bPianoRoll = bOn;
    recalcGraphicValues();
    update();
}

void Claviature::setCMarkerEnable(bool bOn)
{
    if (bOn == m_bCMarkers)
        return;
    m_bCMarkers = bOn;
    recalcGraphicValues();
    update();
}

void Claviature::setCMarkerPrefix(const QString& sPrefix)
{
    if (sPrefix == m_sCMarkerPrefix)
        return;
    // The shared marker font is fitted to this prefix plus one digit, so a longer prefix can need
    // a smaller font.
    m_sCMarkerPrefix = sPrefix;
    recalcGraphicValues();
    update();
}

void Claviature::setCMarkerDef(const CClaviatureCMarker& marker)
{
    if (marker == m_cMarkerDef)
        return;
    m_cMarkerDef = marker;
    recalcGraphicValues();
    update();
}

void Claviature::setCMarkerCustom(const std::vector<int>& octaves, const std::vector<CClaviatureCMarker>& markers)
{
    if (octaves.size() != markers.size())
        ERR("Claviature::setCMarkerCustom - Invalid vector sizes");
    if (octaves == m_cMarkerOctaves && markers == m_cMarkerCustom)
        return;
    // Entry i of one vector belongs to entry i of the other, so the two are replaced together. If
    // an octave is listed twice, its first entry is used.
    m_cMarkerOctaves = octaves;
    m_cMarkerCustom = markers;
    recalcGraphicValues();
    update();
}

void Claviature::getCMarkerCustom(std::vector<int>& octaves, std::vector<CClaviatureCMarker>& markers) const
{
    octaves = m_cMarkerOctaves;
    markers = m_cMarkerCustom;
}

// ---- Colours and cursors ----

void Claviature::updateKeyColors(const std::vector<QColor>& vBefore)
{
    // Along the keys: from the first changed key's start to the last one's
    // end, the shade of a black key and the antialiased edges included.
    double a = 0, b = 0;
    bool bAny = false;
    for (size_t i = 0; i < m_keyCols.size() && i < vBefore.size(); ++i) {
        if (m_keyCols[i] == vBefore[i])
            continue;
        const double dKeyEnd = m_keyEnd[i] + (m_black[i] ? getBlackKeyShadeW(int(m_keyEnd[i] - m_keyStart[i])) : 0);
        const double s = std::min(m_keyStart[i], m_keyStartU[i]) - 2;
        const double e = std::max(dKeyEnd, m_keyEndU[i]) + 2;
        a = bAny ? std::min(a, s) : s;
        b = bAny ? std::max(b, e) : e;
        bAny = true;
    }
    if (!bAny)
        return;
    // Rounded outwards so that partly covered pixels are repainted too. On a vertical keyboard of
    // height 800, positions 100 to 120 become rows 680 to 699.
    const int n0 = int(std::floor(a)), n1 = int(std::ceil(b));
    // The painter turns a vertical keyboard: key position x is row height() - x.
    if (m_orientation == Qt::Vertical)
        update(QRect(0, height() - n1, width(), n1 - n0));
    else
        update(QRect(n0, 0, n1 - n0, height()));
}

void Claviature::setKeyColor(int nPitch, const QColor& col)
{
    if (!isValidPitch(nPitch))
        return;
    QColor& cur = m_keyCols[size_t(nPitch - m_nMinPitch)];
    if (cur == col)
        return;
    // Copied before the write, because updateKeyColors finds the changed keys by comparing old and
    // new colours.
    const std::vector<QColor> vBefore = m_keyCols;
    cur = col;
    updateKeyColors(vBefore);
}

void Claviature::setAloneKeyColor(int nPitch, const QColor& col)
{
    const std::vector<QColor> vBefore = m_keyCols;
    std::fill(m_keyCols.begin(), m_keyCols.end(), QColor(Qt::transparent));
    if (isValidPitch(nPitch))
        m_keyCols[size_t(nPitch - m_nMinPitch)] = col;
    updateKeyColors(vBefore);
}

void Claviature::setAllKeyColors(const std::vector<QColor>& cols)
{
    if (int(cols.size()) != m_nNumKeys)
        return;
    const std::vector<QColor> vBefore = m_keyCols;
    m_keyCols = cols;
    updateKeyColors(vBefore);
}

QColor Claviature::keyColor(int nPitch) const
{
    return isValidPitch(nPitch) ? m_keyCols[size_t(nPitch - m_nMinPitch)] : QColor(Qt::transparent);
}

void Claviature::setOctavSepColor(const QColor& col)
{
    if (col == m_colOctavSep)
        return;
    m_colOctavSep = col;
    update();
}

void Claviature::setKeyCursor(int nPitch, const QCursor& cursor)
{
    if (isValidPitch(nPitch))
        m_keyCursors[size_t(nPitch - m_nMinPitch)] = cursor;
}

void Claviature::setAllKeyCursors(const std::vector<QCursor>& cursors)
{
    if (int(cursors.size()) == m_nNumKeys)
        m_keyCursors = cursors;
}

QCursor Claviature::keyCursor(int nPitch) const
{
    return isValidPitch(nPitch) ? m_keyCursors[size_t(nPitch - m_nMinPitch)] : QCursor(Qt::ArrowCursor);
}

void Claviature::setPaintCallback(void* pContext, PaintCallback fn)
{
    // The context is handed back as it came and is not deleted here, so it must outlive the
    // callback. A null function turns the callback off.
    m_pPaintContext = pContext;
    m_pPaintFn = fn;
}

void Claviature::setToneNames(const std::vector<QString>& names)
{
    if (!names.empty() && names.size() != 12)
        ERR("Claviature::setToneNames - vector size must be 0 or 12");
    m_toneNames = names;
}

// ---- Geometry ----

void Claviature::recalcGraphicValues()
{
    const bool bHor = m_orientation == Qt::Horizontal;
    m_dLength = std::max(1, bHor ? width() : height());
    m_dDepth = std::max(1, bHor ? height() : width());
    m_nBlackDepth = m_bPianoRoll ? int(m_dDepth) : std::max(1, RND(0.6 * m_dDepth));
    const size_t n = size_t(m_nNumKeys);
    m_dSlot = m_dLength / m_nNumKeys;

    m_keyStartU.assign(n, 0.0);
    m_keyEndU.assign(n, 0.0);
    // A white key's end is set when the loop meets the next white key. The top key has none after
    // it, so its end is set here.
    m_keyEndU[n - 1] = m_dLength;
    for (size_t i = 1; i < n; ++i) {
        if (m_black[i]) {
            m_keyStartU[i] = i * m_dSlot;
            m_keyEndU[i] = (i + 1) * m_dSlot;
        } else {
            const int nTone = getOctaveTone(m_nMinPitch + int(i));
            // From A (21) with 10-pixel slots, key 2 is B and starts at 20 - 7.5 = 12.5. That is
            // also where key 0 ends, half under the black key that spans 10 to 20.
            m_keyStartU[i] = i * m_dSlot + whiteKeyShift(nTone) * m_dSlot;
            m_keyEndU[size_t(prevWhiteKey(int(i)))] = m_keyStartU[i];
        }
    }
    if (m_bLogMode) {
        // Each equal-slot position is read back as a fractional pitch, and that pitch's frequency
        // is scaled to the length. The half semitones beyond both ends make position 0 stay 0 and
        // the far end stay m_dLength. This runs after the loop above because it needs the finished
        // ends.
        const double f0 = frq(m_nMinPitch - 0.5);
        const double fSpan = frq(m_nMaxPitch + 0.5) - f0;
        auto place = [&](double p) {
            const double q = (frq(m_nNumKeys * p / m_dLength + m_nMinPitch - 0.5) - f0) / fSpan * m_dLength;
            return std::max(0.0, std::min(q, m_dLength));
        };
        for (size_t i = 0; i < n; ++i) {
            m_keyStartU[i] = place(m_keyStartU[i]);
            m_keyEndU[i] = place(m_keyEndU[i]);
        }
    }
    m_keyStart.resize(n);
    m_keyEnd.resize(n);
    m_keyRects.resize(n);
    m_keyRectsU.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // A white key's end and the next one's start are the same number, so they round to the
        // same pixel and leave no hole. Key widths may then differ by a pixel: 16.7 to 33.4
        // becomes 17 to 33.
        m_keyStart[i] = RND(m_keyStartU[i]);
        m_keyEnd[i] = RND(m_keyEndU[i]);
        const double h = m_black[i] ? m_nBlackDepth : m_dDepth;
        m_keyRects[i] = QRectF(m_keyStart[i], 0, m_keyEnd[i] - m_keyStart[i], h);
        m_keyRectsU[i] = QRectF(m_keyStartU[i], 0, m_keyEndU[i] - m_keyStartU[i], h);
    }

    m_bCMarkerFontValid = false;
    // One font fitted to the average white key keeps the markers equal in size. In log mode the
    // widths differ too much, so drawCMarkers fits a font per key. The rectangles must be ready by
    // now.
    if (m_bCMarkers && !m_bPianoRoll && !m_bLogMode) {
        m_bCMarkerFontValid = calcRectFont(m_sCMarkerPrefix + QStringLiteral("4"), getCMarkerRect(m_nMinPitch, true),
                                           m_cMarkerDef.m_bItalic, m_cMarkerFont);
    }
    // Pictures are looked up by state and width alone, so after a change of depth or mode an old
    // one would still match.
    clearCaches();
}

int Claviature::prevWhiteKey(int nKey) const
{
    // Two black keys never adjoin, so one step back over a black key is enough. Key 0 gives -1.
    return (nKey >= 1 && m_black[size_t(nKey - 1)]) ? nKey - 2 : nKey - 1;
}

QRectF Claviature::toWidget(const QRectF& r) const
{
    if (m_orientation == Qt::Horizontal)
        return r;
    // With height 800, a key from 0 to 16 and 100 deep becomes x 0, y 784, width 100, height 16.
    return QRectF(r.y(), height() - (r.x() + r.width()), r.height(), r.width());
}

QRectF Claviature::getKeyRect(int nPitch, bool bFrontOnly) const
{
    if (!isValidPitch(nPitch))
        ERR("Claviature::getKeyRect - Invalid pitch");
    const size_t i = size_t(nPitch - m_nMinPitch);
    QRectF r = m_keyRects[i];
    // The strip keeps the full depth and is narrowed by the black neighbours. A D from 17 to 33
    // between black keys ending at 20 and starting at 30 gives 20 to 30.
    if (bFrontOnly && !m_black[i]) {
        if (i > 0 && m_black[i - 1])
            r.setLeft(m_keyRects[i - 1].right());
        if (i + 1 < m_black.size() && m_black[i + 1])
            r.setRight(m_keyRects[i + 1].left());
    }
    return toWidget(r);
}

int Claviature::getPitchFromPos(int x, int y) const
{
    QPointF pt(x, y);
    if (m_orientation == Qt::Vertical)
        pt = QPointF(height() - 1 - y, x);
    // Tests the pixel's centre, since QRectF::contains counts the edges as inside and a
    // whole-number point could lie on two keys. Black keys go first because their rectangles
    // overlap the white ones.
    pt += QPointF(0.5, 0.5);
    for (int nPass = 0; nPass < 2; ++nPass) {
        const bool bBlack = nPass == 0;
        for (size_t i = 0; i < m_keyRects.size(); ++i) {
            if (m_black[i] == bBlack && m_keyRects[i].contains(pt))
                return m_nMinPitch + int(i);
        }
    }
    return INT_MIN;
}

void Claviature::getOctavSepLines(std::vector<double>& pos, std::vector<double>& widths) const
{
    pos.clear();
    widths.clear();
    for (int i = 0; i + 1 < m_nNumKeys; ++i) {
        if (getOctaveTone(m_nMinPitch + i) != 11)
            continue;
        const size_t k = size_t(i);
        // In log mode the slot is estimated from the B key, as a white key averages 12/7 slots.
        // The pen is 0.3 slots wide within 0.5 to 3 pixels, so a 5-pixel slot gives 1.5.
        const double d = m_bLogMode ? 7.0 / 12.0 * (m_keyEndU[k] - m_keyStartU[k]) : m_dSlot;
        widths.push_back(std::max(0.5, std::min(0.3 * d, 3.0)));
        pos.push_back(d < 2 ? m_keyEndU[k] : m_keyEnd[k]);
    }
}

void Claviature::getConfigForScale(double dPitch0, double dPitch1, int nPixels, bool bLog, int& nMinPitch,
                                   int& nMaxPitch, int& nSize, int& nOffset)
{
    nPixels = std::max(1, nPixels);
    // Takes the pitch whose slot, half a semitone to either side, holds dPitch0. A black key is
    // swapped for the white one below, as setPitches demands white ends.
    nMinPitch = int(std::floor(dPitch0 + 0.5));
    if (isToneBlackKey(nMinPitch))
        --nMinPitch;
    nMaxPitch = int(std::ceil(dPitch1 - 0.5));
    if (isToneBlackKey(nMaxPitch))
        ++nMaxPitch;
    auto val = [bLog](double p) { return bLog ? frq(p) : p; };
    CPixelScale scale;
    // For 60 to 72 over 1200 pixels a semitone is 100 pixels. The outer key edges at 59.5 and 72.5
    // fall on -50 and 1250, which gives nSize 1300 and nOffset 50.
    scale.init(0, nPixels, val(dPitch0), val(dPitch1));
    const double p0 = scale.dToPixD(val(nMinPitch - 0.5));
    const double p1 = scale.dToPixD(val(nMaxPitch + 0.5));
    const int nStart = std::min(0, RND(p0));
    const int nEnd = std::max(nPixels, RND(p1));
    nSize = nEnd - nStart;
    nOffset = -nStart;
}

void Claviature::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    recalcGraphicValues();
}
