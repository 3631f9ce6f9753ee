#pragma once
// Radix-2 discrete Fourier transform of complex vectors whose length is a
// power of two, in place, natural order in and out.
//   forward: X[k] = (1/n) * sum_j x[j] * e^(-2 pi i jk/n)   (divided by n)
//   inverse: x[j] = sum_k X[k] * e^(+2 pi i jk/n)            (not scaled)
// so calcInvFFT(calcFFT(x)) gives x back.
//
// Thread safety: after construction the tables are only read; any number of
// threads may transform with one object at once, each in its own scratch
// vector from a per-thread cache. The object must outlive every such use.

#include "UniThreadObj.h"

#include <complex>
#include <vector>

class CFourierTransform
{
public:
    using Cplx = std::complex<double>;

    // Size: the smallest power of two >= n, at least 2 (the largest length
    // this object transforms).
    explicit CFourierTransform(int n);
    virtual ~CFourierTransform();
    CFourierTransform(const CFourierTransform&) = delete;
    CFourierTransform& operator=(const CFourierTransform&) = delete;

    int getSize() const { return m_nSize; }

    // Both return false and zero v when its length is 0, no power of two or
    // larger than the size. Shorter powers of two use every (size/n)-th twiddle.
    bool calcFFT(std::vector<Cplx>& v);
    bool calcInvFFT(std::vector<Cplx>& v);

    // Recomputes both twiddle tables for the current size.
    void calcAlphas();

    // Number of threads currently holding scratch (tests, diagnostics).
    int getNumScratchThreads() { return m_uniScratch.getNumElems(); }

private:
    template <bool FORWARD>
    bool transform(std::vector<Cplx>& v);
    // Twiddle e^(-+2 pi i k / size) for 0 <= k < size.
    Cplx twiddle(int k, bool bForward) const;
    // Offset of the pass twiddles of sub-transform length n in m_vPassFwd/Inv.
    static size_t passOffset(int n) { return size_t(3 * (n - 4) / 4); }

    int m_nSize = 2;
    std::vector<Cplx> m_vForward; // size/2 entries: cos(2 pi k/size) - i sin(2 pi k/size)
    std::vector<Cplx> m_vInverse; // size/2 entries: cos(2 pi k/size) + i sin(2 pi k/size)
    // The same twiddles laid out in pass order, for every power of two
    // 4 <= n <= size: at passOffset(n), per butterfly p < n/4 the three
    // factors W^p, W^2p, W^3p (W = e^(-+2 pi i/n)).
    std::vector<Cplx> m_vPassFwd, m_vPassInv;
    CUniThreadObj<std::vector<Cplx>> m_uniScratch{60};
};
