/*
 * Compares, stores and reads the view state of a project. One routine serves both directions:
 * storing writes the present values in the newest layout, while reading starts from the defaults,
 * takes the fields that the record's version holds and checks the numbers at the end. The order of
 * the calls is the stored format, so a new field needs a higher version and a test of it.
 */
#include "SongDocGuiValues.h"

#include "Archive.h"
#include "MusicReadCheck.h"

#include <cmath>

namespace {

const int GUI_VALUES_VERSION = 6;

// The finite test is needed beside the sign test, because infinity is also greater than zero.
bool isZoom(double d)
{
    return std::isfinite(d) && d > 0.0;
}

} // namespace

bool CSongDocGuiValues::operator==(const CSongDocGuiValues& o) const
{
    for (int m = 0; m < 2; ++m) {
        if (m_dXScroll[m] != o.m_dXScroll[m] || m_dXZoom[m] != o.m_dXZoom[m] || m_dYPos[m] != o.m_dYPos[m] ||
            m_dYZoom[m] != o.m_dYZoom[m] || m_dOtXScroll[m] != o.m_dOtXScroll[m] || m_dOtXZoom[m] != o.m_dOtXZoom[m])
            return false;
    }
    for (int i = 0; i < NUM_DISPLAY_SECTIONS; ++i) {
        if (m_bDisplayExpanded[i] != o.m_bDisplayExpanded[i])
            return false;
    }
    for (int i = 0; i < NUM_SOUND_SECTIONS; ++i) {
        if (m_bSoundExpanded[i] != o.m_bSoundExpanded[i])
            return false;
    }
    return m_dMagnXZoom == o.m_dMagnXZoom && m_nMagnYZoom == o.m_nMagnYZoom && m_bOtExpanded == o.m_bOtExpanded &&
           m_nOtAxis == o.m_nOtAxis && m_nOtScaleMix == o.m_nOtScaleMix && m_nOtBrightness == o.m_nOtBrightness &&
           m_bOtAntiFlicker == o.m_bOtAntiFlicker && m_dOtYZoom == o.m_dOtYZoom;
}

void CSongDocGuiValues::serialize(CArchive& ar)
{
    // Fields that an older record lacks keep these defaults; a version 1 record ends after the
    // magnifier zooms.
    if (!ar.isStoring())
        *this = CSongDocGuiValues();
    int nVersion = GUI_VALUES_VERSION;
    serInt32(ar, nVersion);
    for (int m = 0; m < 2; ++m) {
        serDouble(ar, m_dXScroll[m]);
        serDouble(ar, m_dXZoom[m]);
        serDouble(ar, m_dYPos[m]);
        serDouble(ar, m_dYZoom[m]);
    }
    // This has to wait until the y zoom is read, as it follows the position in the record. At a
    // zoom of 20 the position drops by 12.5 semitones. A zoom of zero is caught by the check at
    // the end.
    if (!ar.isStoring() && nVersion <= 5) {
        for (int m = 0; m < 2; ++m)
            m_dYPos[m] -= 250.0 / m_dYZoom[m];
    }
    serDouble(ar, m_dMagnXZoom);
    serInt32(ar, m_nMagnYZoom);
    if (nVersion >= 2) {
        for (bool& b : m_bDisplayExpanded)
            serBool8(ar, b);
    }
    if (nVersion >= 5) {
        for (bool& b : m_bSoundExpanded)
            serBool8(ar, b);
    }
    if (nVersion >= 3) {
        if (nVersion != 3)
            serBool8(ar, m_bOtExpanded);
        // The axis goes through a bool, so a read value can only be 0 or 1, which keeps it a valid
        // index for the per-axis arrays.
        bool bAxis = m_nOtAxis != 0;
        serBool8(ar, bAxis);
        if (!ar.isStoring())
            m_nOtAxis = bAxis ? 1 : 0;
        serInt32(ar, m_nOtScaleMix);
        serInt32(ar, m_nOtBrightness);
        serBool8(ar, m_bOtAntiFlicker);
        for (int a = 0; a < 2; ++a) {
            serDouble(ar, m_dOtXScroll[a]);
            serDouble(ar, m_dOtXZoom[a]);
        }
        serDouble(ar, m_dOtYZoom);
    }
    if (ar.isStoring())
        return;
    bool bOk = isZoom(m_dMagnXZoom) && m_nMagnYZoom > 0 && isZoom(m_dOtYZoom);
    for (int m = 0; m < 2; ++m) {
        bOk = bOk && std::isfinite(m_dXScroll[m]) && isZoom(m_dXZoom[m]) && std::isfinite(m_dYPos[m]) &&
              isZoom(m_dYZoom[m]) && std::isfinite(m_dOtXScroll[m]) && isZoom(m_dOtXZoom[m]);
    }
    // One bad value discards the whole record, so scrolls and zooms from different sources never
    // mix.
    if (!bOk) {
        markReadCorrupt(ar);
        *this = CSongDocGuiValues();
    }
}
