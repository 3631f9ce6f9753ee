/*
 * Stores, compares and blends the points of a pitch curve. Two writers share one record layout:
 * serialize moves a sample field by field through the archive in either direction, while
 * storeSongSamples assembles the same bytes for a whole curve in memory and writes them at once. A
 * field added to or moved in one therefore has to change in the other as well. The blending
 * function builds a sample between two neighbours and leaves some fields of its output alone when
 * the result carries no usable pitch.
 */
#include "SongSample.h"

#include "Archive.h"
#include "NumTools.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// A plain comparison is false for NaN against NaN, so a sample without a smoothed pitch would
// differ even from its own copy.
bool sameFloat(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

float interpF(float a, float b, double x)
{
    return float(interpValue(a, b, x));
}

} // namespace

void CSongSample::serialize(CArchive& ar)
{
    unsigned short nVersion = 2;
    serWORD(ar, nVersion);
    serFloat(ar, m_fLevel);
    serFloat(ar, m_fStrength);
    serFloat(ar, m_fPitch);
    serializeVecFloat(ar, m_vOtAmpl);
    serBool8(ar, m_bInterpolated);
    serBool8(ar, m_bAboveThr);
    serBool8(ar, m_bValid);
    serFloat(ar, m_fCorrPitch);
    serShort16(ar, m_nDiscrPitch);
    serShort16(ar, m_nCurrDiscrPitch);
    serFloat(ar, m_fSmPitch);
}

namespace {

// Little-endian bytes of plain values, appended.
class CLeBytes
{
public:
    explicit CLeBytes(size_t nReserve) { m_v.reserve(nReserve); }
    template <class T>
    void put(T x)
    {
        static_assert(std::is_integral<T>::value, "");
        // Low byte first, whatever the machine's own order. The unsigned cast makes negative
        // values shift as bit patterns: a qint16 of -2 gives fe, then ff.
        for (size_t i = 0; i < sizeof(T); ++i)
            m_v.push_back(char((typename std::make_unsigned<T>::type(x) >> (8 * i)) & 0xff));
    }
    void putFloat(float f)
    {
        quint32 n = 0;
        // Copies the bit pattern instead of converting the value, so NaN survives; 1.0 becomes
        // 3f800000 and is stored as 00 00 80 3f.
        std::memcpy(&n, &f, 4);
        put(n);
    }
    const std::vector<char>& bytes() const { return m_v; }

private:
    std::vector<char> m_v;
};

} // namespace

void storeSongSamples(CArchive& ar, const std::vector<CSongSample>& v, double dPitchShift)
{
    auto pitch = [dPitchShift](float f) { return dPitchShift == 0.0 ? f : float(double(f) + dPitchShift); };
    // The block below is little-endian only. A stream with another byte order takes the
    // field-by-field path, on a copy because v is const and the pitches must be shifted first.
    if (ar.rStr()->byteOrder() != QDataStream::LittleEndian) {
        std::vector<CSongSample> copy = v;
        for (CSongSample& s : copy)
            s.m_fPitch = pitch(s.m_fPitch);
        serializeVecSer(ar, copy);
        return;
    }
    // Exact size, so the buffer never regrows: 4 bytes of count, then 33 per sample and 4 per
    // amplitude. Two samples with 10 amplitudes each need 4 + 2 * (33 + 40) = 150 bytes.
    size_t nBytes = 4;
    for (const CSongSample& s : v)
        nBytes += CSongSample::MIN_STORED_BYTES + 4 * s.m_vOtAmpl.size();
    CLeBytes b(nBytes);
    b.put(qint32(v.size()));
    for (const CSongSample& s : v) {
        // Order and widths from here on must match CSongSample::serialize, which reads these bytes
        // back.
        b.put(quint16(2));
        b.putFloat(s.m_fLevel);
        b.putFloat(s.m_fStrength);
        b.putFloat(pitch(s.m_fPitch));
        b.put(qint32(s.m_vOtAmpl.size()));
        for (float f : s.m_vOtAmpl)
            b.putFloat(f);
        b.put(quint8(s.m_bInterpolated ? 1 : 0));
        b.put(quint8(s.m_bAboveThr ? 1 : 0));
        b.put(quint8(s.m_bValid ? 1 : 0));
        b.putFloat(s.m_fCorrPitch);
        b.put(qint16(s.m_nDiscrPitch));
        b.put(qint16(s.m_nCurrDiscrPitch));
        b.putFloat(s.m_fSmPitch);
    }
    // writeRawData adds no length prefix, so the stream holds just the count and the records.
    ar.rStr()->writeRawData(b.bytes().data(), int(b.bytes().size()));
}

double CSongSample::getOtAmpl(int i) const
{
    if (i < 0 || i >= int(m_vOtAmpl.size()))
        return 0.0;
    return m_vOtAmpl[size_t(i)];
}

bool CSongSample::operator==(const CSongSample& o) const
{
    // NaN stands for "no value" here, so two NaNs are equal.
    return sameFloat(m_fLevel, o.m_fLevel) && sameFloat(m_fStrength, o.m_fStrength) &&
           sameFloat(m_fPitch, o.m_fPitch) && m_vOtAmpl == o.m_vOtAmpl && m_bInterpolated == o.m_bInterpolated &&
           m_bAboveThr == o.m_bAboveThr && m_bValid == o.m_bValid && sameFloat(m_fCorrPitch, o.m_fCorrPitch) &&
           m_nDiscrPitch == o.m_nDiscrPitch && m_nCurrDiscrPitch == o.m_nCurrDiscrPitch &&
           sameFloat(m_fSmPitch, o.m_fSmPitch);
}

void interpolate(const CSongSample& a, const CSongSample& b, double x, CSongSample& out, bool bWithOtAmpl)
{
    // Writing into out while it is also an input would feed changed values into later steps. The
    // temporary starts as a copy of out so that the fields an invalid result keeps are still the
    // old ones.
    if (&out == &a || &out == &b) {
        // The result is built from both inputs to the end.
        CSongSample result = out;
        interpolate(a, b, x, result, bWithOtAmpl);
        out = std::move(result);
        return;
    }
    x = std::max(0.0, std::min(1.0, x));
    // After this snap the exact comparisons with 0.0 and 1.0 below are reliable: 0.0004 counts as
    // a and 0.9995 as b.
    if (x < 0.001)
        x = 0.0;
    else if (x > 0.999)
        x = 1.0;

    out.m_fLevel = interpF(a.m_fLevel, b.m_fLevel, x);
    out.m_fStrength = interpF(a.m_fStrength, b.m_fStrength, x);
    out.m_fPitch = interpF(a.m_fPitch, b.m_fPitch, x);
    out.m_fCorrPitch = interpF(a.m_fCorrPitch, b.m_fCorrPitch, x);

    if (!bWithOtAmpl) {
        out.m_vOtAmpl.clear();
    } else if (x == 0.0) {
        out.m_vOtAmpl = a.m_vOtAmpl;
    } else if (x == 1.0) {
        out.m_vOtAmpl = b.m_vOtAmpl;
    } else {
        // The shorter vector counts as padded with zeros, since getOtAmpl returns 0 past its end.
        // With 3 amplitudes in a and 5 in b, entry 4 at x = 0.5 is half of b's.
        const size_t n = std::max(a.m_vOtAmpl.size(), b.m_vOtAmpl.size());
        std::vector<float> v(n);
        for (size_t i = 0; i < n; ++i)
            v[i] = interpF(float(a.getOtAmpl(int(i))), float(b.getOtAmpl(int(i))), x);
        out.m_vOtAmpl.swap(v);
    }

    if (x == 0.0 || x == 1.0) {
        const CSongSample& end = x == 0.0 ? a : b;
        out.m_bInterpolated = end.m_bInterpolated;
        out.m_bAboveThr = end.m_bAboveThr;
        out.m_bValid = end.m_bValid;
    } else {
        out.m_bInterpolated = true;
        out.m_bAboveThr = a.m_bAboveThr && b.m_bAboveThr;
        out.m_bValid = a.m_bValid && b.m_bValid;
    }

    // This also applies at the snapped ends: with x = 0 and an invalid a, out does not become a
    // full copy of a.
    if (!out.m_bValid)
        return;
    const CSongSample& nearer = x <= 0.5 ? a : b;
    out.m_nDiscrPitch = nearer.m_nDiscrPitch;
    out.m_nCurrDiscrPitch = nearer.m_nCurrDiscrPitch;
    // Blending across two different semitones would give a pitch belonging to neither. With
    // semitones 60 and 62, smoothed pitches 60.1 and 61.9 and x = 0.4, the result is 60.1, not
    // 60.82.
    if (a.m_nCurrDiscrPitch == b.m_nCurrDiscrPitch)
        out.m_fSmPitch = interpF(a.m_fSmPitch, b.m_fSmPitch, x);
    else
        out.m_fSmPitch = nearer.m_fSmPitch;
}
