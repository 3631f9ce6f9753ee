#pragma once
// Run-length code of a sequence of elements, as stored in project files:
//   int32 element count, int32 run count, then per run: int32 length L,
//   bool8 repeated, then one element (repeated run: L equal elements) or
//   L elements (literal run).
// Every stretch of at least nMinRepeat equal elements is one repeated run;
// shorter stretches stay inside literal runs; two literal runs are never
// adjacent; the runs cover the sequence in order.
//
// Reading checks the record before it allocates: counts and lengths must be
// positive, the literal elements must fit into the bytes left, and the runs
// must cover the element count exactly; otherwise the stream is marked as
// holding corrupt data, the vector is left empty and false is returned.

#include "Archive.h"
#include "Err.h"

#include <cstdint>
#include <vector>

template <class T>
struct CRLEEntry
{
    int m_nFirst = 0;  // index of the first element
    int m_nLast = 0;   // index of the last element (inclusive)
    int m_nLength = 0; // m_nLast - m_nFirst + 1
    bool m_bRepeated = false;
    T m_value = T(); // the repeated element; 0 in a literal run
};

// Recorded sound rarely repeats a value: from a stretch starting at i, skips
// eight elements at a time while each differs from the one before (every
// stretch among them is a single element); returns where the next starts.
template <class T>
int skipUnrepeated(const T* p, int i, int nEnd)
{
    while (i + 8 < nEnd) {
        bool bEqual = false;
        for (int k = 1; k <= 8; ++k)
            bEqual |= p[i + k] == p[i + k - 1];
        if (bEqual)
            break;
        i += 8;
    }
    return i;
}

template <class T>
void encodeRunLength(const std::vector<T>& vValues, int nMinRepeat, std::vector<CRLEEntry<T>>& vRuns)
{
    if (nMinRepeat < 2)
        ERR("encodeRunLength - Invalid min-repeat-value");
    vRuns.clear();
    const int n = int(vValues.size());
    auto addRun = [&vRuns](int nFirst, int nLast, bool bRepeated, T value) {
        CRLEEntry<T> run;
        run.m_nFirst = nFirst;
        run.m_nLast = nLast;
        run.m_nLength = nLast - nFirst + 1;
        run.m_bRepeated = bRepeated;
        run.m_value = bRepeated ? value : T();
        vRuns.push_back(run);
    };
    int nLastCovered = -1;
    int nStart = 0;
    const T* p = vValues.data();
    for (int i = 1; i <= n; ++i) {
        if (i < n && p[i] == p[nStart])
            continue;
        // the stretch of equal elements nStart .. i - 1 ends here
        if (i - nStart >= nMinRepeat) {
            if (nStart > nLastCovered + 1)
                addRun(nLastCovered + 1, nStart - 1, false, T());
            addRun(nStart, i - 1, true, p[nStart]);
            nLastCovered = i - 1;
        }
        i = skipUnrepeated(p, i, n);
        nStart = i;
    }
    if (nLastCovered < n - 1)
        addRun(nLastCovered + 1, n - 1, false, T());
}

// Writes vValues run-length coded, or reads them into vValues. fnElem writes
// or reads one element (for 16-bit samples serSHORT). nMinRepeat is used only
// when writing. Returns false when a read record is damaged. Reading needs
// nMaxCount >= 0, the most elements the caller expects: a record that codes
// more is damaged, which is tested before anything is allocated (a repeated
// run of a few bytes may claim billions).
template <class T>
bool serializeRunLength(CArchive& ar, std::vector<T>& vValues, int nMinRepeat, void (*fnElem)(CArchive&, T&),
                        int nMaxCount = -1)
{
    if (ar.isStoring()) {
        std::vector<CRLEEntry<T>> vRuns;
        encodeRunLength(vValues, nMinRepeat, vRuns);
        serInt32O(ar, int(vValues.size()));
        serInt32O(ar, int(vRuns.size()));
        for (const CRLEEntry<T>& run : vRuns) {
            serInt32O(ar, run.m_nLength);
            serBool8O(ar, run.m_bRepeated);
            if (run.m_bRepeated) {
                T value = run.m_value;
                fnElem(ar, value);
            } else {
                for (int i = run.m_nFirst; i <= run.m_nLast; ++i) {
                    T value = vValues[size_t(i)];
                    fnElem(ar, value);
                }
            }
        }
        return true;
    }

    if (nMaxCount < 0)
        ERR(QStringLiteral("serializeRunLength - No bound for loading"));
    auto fail = [&ar, &vValues]() {
        ar.rStr()->setStatus(QDataStream::ReadCorruptData);
        vValues.clear();
        return false;
    };
    int nCount = 0, nRuns = 0;
    serInt32(ar, nCount);
    serInt32(ar, nRuns);
    // a run takes at least 4 + 1 + 1 bytes
    if (nCount < 0 || nCount > nMaxCount || !ar.canLoadCount(nRuns, 6))
        return fail();
    struct CRun
    {
        int nLength;
        bool bRepeated;
        size_t nFirstValue; // index into vRead
    };
    std::vector<CRun> vRunList;
    vRunList.reserve(size_t(nRuns));
    std::vector<T> vRead;
    int64_t nCovered = 0;
    for (int r = 0; r < nRuns; ++r) {
        CRun run{0, false, vRead.size()};
        serInt32(ar, run.nLength);
        serBool8(ar, run.bRepeated);
        nCovered += run.nLength;
        if (run.nLength < 1 || nCovered > nCount || ar.rStr()->status() != QDataStream::Ok)
            return fail();
        const int nStored = run.bRepeated ? 1 : run.nLength;
        if (!ar.canLoadCount(nStored, 1))
            return fail();
        for (int i = 0; i < nStored; ++i) {
            T value = T();
            fnElem(ar, value);
            vRead.push_back(value);
        }
        vRunList.push_back(run);
    }
    if (nCovered != nCount || ar.rStr()->status() != QDataStream::Ok)
        return fail();
    vValues.assign(size_t(nCount), T());
    size_t nPos = 0;
    for (const CRun& run : vRunList) {
        for (int i = 0; i < run.nLength; ++i, ++nPos)
            vValues[nPos] = vRead[run.nFirstValue + (run.bRepeated ? 0 : size_t(i))];
    }
    return true;
}
