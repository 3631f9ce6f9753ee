#include "FourierTransform.h"

#include <cmath>

namespace {

using Cplx = CFourierTransform::Cplx;

// Plain complex product: std::complex's operator* guards against infinities
// through a library call on every multiplication.
inline Cplx mul(const Cplx& a, const Cplx& w)
{
    return Cplx(a.real() * w.real() - a.imag() * w.imag(), a.real() * w.imag() + a.imag() * w.real());
}

// (b) turned by -90 degrees (forward) or +90 degrees (inverse).
template <bool FORWARD>
inline Cplx turn(const Cplx& b)
{
    return FORWARD ? Cplx(b.imag(), -b.real()) : Cplx(-b.imag(), b.real());
}

bool isPow2(size_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

// Radix-4 decimation-in-frequency pass of the autosorting (Stockham) form:
// each of the s interleaved sub-sequences of length n (elements q + s*j of
// x) is split into four of length n/4, written to y at q + s*(4p + r).
// tw holds W^p, W^2p, W^3p per butterfly p.
template <bool FORWARD>
void pass4(int n, int s, const Cplx* x, Cplx* y, const Cplx* tw)
{
    const int m = n / 4;
    if (s == 1) {
        for (int p = 0; p < m; ++p, tw += 3) {
            const Cplx a = x[p], b = x[p + m], c = x[p + 2 * m], d = x[p + 3 * m];
            const Cplx apc = a + c, amc = a - c, bpd = b + d;
            const Cplx jbmd = turn<FORWARD>(b - d);
            y[4 * p] = apc + bpd;
            y[4 * p + 1] = mul(amc + jbmd, tw[0]);
            y[4 * p + 2] = mul(apc - bpd, tw[1]);
            y[4 * p + 3] = mul(amc - jbmd, tw[2]);
        }
        return;
    }
    for (int p = 0; p < m; ++p, tw += 3) {
        const Cplx w1 = tw[0], w2 = tw[1], w3 = tw[2];
        const Cplx* x0 = x + s * p;
        const Cplx* x1 = x0 + s * m;
        const Cplx* x2 = x1 + s * m;
        const Cplx* x3 = x2 + s * m;
        Cplx* y0 = y + s * (4 * p);
        Cplx* y1 = y0 + s;
        Cplx* y2 = y1 + s;
        Cplx* y3 = y2 + s;
        if (p == 0) { // all factors 1
            for (int q = 0; q < s; ++q) {
                const Cplx a = x0[q], b = x1[q], c = x2[q], d = x3[q];
                const Cplx apc = a + c, amc = a - c, bpd = b + d;
                const Cplx jbmd = turn<FORWARD>(b - d);
                y0[q] = apc + bpd;
                y1[q] = amc + jbmd;
                y2[q] = apc - bpd;
                y3[q] = amc - jbmd;
            }
            continue;
        }
        for (int q = 0; q < s; ++q) {
            const Cplx a = x0[q], b = x1[q], c = x2[q], d = x3[q];
            const Cplx apc = a + c, amc = a - c, bpd = b + d;
            const Cplx jbmd = turn<FORWARD>(b - d);
            y0[q] = apc + bpd;
            y1[q] = mul(amc + jbmd, w1);
            y2[q] = mul(apc - bpd, w2);
            y3[q] = mul(amc - jbmd, w3);
        }
    }
}

// The last pass when log2(n) is odd: s sub-sequences of length 2.
void pass2(int s, const Cplx* x, Cplx* y)
{
    for (int q = 0; q < s; ++q) {
        const Cplx a = x[q], b = x[q + s];
        y[q] = a + b;
        y[q + s] = a - b;
    }
}

} // namespace

CFourierTransform::CFourierTransform(int n)
{
    m_nSize = 2;
    while (m_nSize < n)
        m_nSize *= 2;
    calcAlphas();
}

CFourierTransform::~CFourierTransform() = default;

void CFourierTransform::calcAlphas()
{
    const int nHalf = m_nSize / 2;
    m_vForward.assign(nHalf, Cplx());
    m_vInverse.assign(nHalf, Cplx());
    for (int k = 0; k < nHalf; ++k) {
        const double dAngle = 2.0 * M_PI * k / m_nSize;
        const double dCos = std::cos(dAngle), dSin = std::sin(dAngle);
        m_vForward[k] = Cplx(dCos, -dSin);
        m_vInverse[k] = Cplx(dCos, dSin);
    }
    const size_t nPass = m_nSize >= 4 ? passOffset(2 * m_nSize) : 0;
    m_vPassFwd.assign(nPass, Cplx());
    m_vPassInv.assign(nPass, Cplx());
    for (int n = 4; n <= m_nSize; n *= 2) {
        const int nStep = m_nSize / n;
        size_t i = passOffset(n);
        for (int p = 0; p < n / 4; ++p) {
            for (int r = 1; r <= 3; ++r, ++i) {
                m_vPassFwd[i] = twiddle(r * p * nStep, true);
                m_vPassInv[i] = twiddle(r * p * nStep, false);
            }
        }
    }
}

bool CFourierTransform::calcFFT(std::vector<Cplx>& v)
{
    return transform<true>(v);
}

bool CFourierTransform::calcInvFFT(std::vector<Cplx>& v)
{
    return transform<false>(v);
}

CFourierTransform::Cplx CFourierTransform::twiddle(int k, bool bForward) const
{
    const std::vector<Cplx>& vTab = bForward ? m_vForward : m_vInverse;
    const int nHalf = m_nSize / 2;
    return k < nHalf ? vTab[k] : -vTab[k - nHalf]; // W^(size/2) = -1
}

// Radix-4 passes (and one radix-2 pass when log2(n) is odd) go back and
// forth between v and the calling thread's scratch vector; the output lands
// in natural order without a bit-reversal pass.
template <bool FORWARD>
bool CFourierTransform::transform(std::vector<Cplx>& v)
{
    const size_t nLen = v.size();
    if (!isPow2(nLen) || nLen > size_t(m_nSize)) {
        for (Cplx& c : v)
            c = Cplx();
        return false;
    }
    const int n = int(nLen);
    if (n == 1)
        return true;

    CUniLock lock;
    std::vector<Cplx>* pScratch = m_uniScratch.getObject(lock);
    if (int(pScratch->size()) != m_nSize)
        pScratch->resize(m_nSize);

    const std::vector<Cplx>& vTw = FORWARD ? m_vPassFwd : m_vPassInv;
    Cplx* pSrc = v.data();
    Cplx* pDst = pScratch->data();
    int nSub = n, nStride = 1;
    while (nSub >= 4) {
        pass4<FORWARD>(nSub, nStride, pSrc, pDst, vTw.data() + passOffset(nSub));
        std::swap(pSrc, pDst);
        nSub /= 4;
        nStride *= 4;
    }
    if (nSub == 2) {
        pass2(nStride, pSrc, pDst);
        std::swap(pSrc, pDst);
    }

    const double dScale = FORWARD ? 1.0 / n : 1.0;
    if (pSrc != v.data()) {
        for (int i = 0; i < n; ++i)
            v[i] = pSrc[i] * dScale;
    } else if (FORWARD) {
        for (int i = 0; i < n; ++i)
            v[i] *= dScale;
    }
    return true;
}
