#pragma once
// COTStruct: the amplitudes of harmonics 1 .. 16 of one tone (index 0 is the
// fundamental). A vector of it is an overtone profile, one structure per
// point of a pitch grid; the pitch recogniser also uses one as its weights.
// Plain value, copied freely, no thread affinity.

class CArchive;

const int OT_COUNT = 16; // harmonics per structure

class COTStruct
{
public:
    COTStruct(); // 1, 0, ..., 0

    double& operator[](int i) { return m_dOt[i]; }
    double operator[](int i) const { return m_dOt[i]; }

    void clear();            // all 0
    void setAllOt(double x); // all x
    void setNat();           // harmonic k = 1 / k
    void mult(double f);     // every value times f

    // Smooths across the harmonics with a window of 2 nSize + 1 weights
    // (CFilterWindow type and parameter), renormalised where the 16 values end;
    // bWithoutCentre leaves each value's own weight out.
    void smooth(int nSize, int nType, double dParam, bool bWithoutCentre);
    // As smooth, then keeps per harmonic the smaller of old and smoothed.
    void smoothMin(int nSize, int nType, double dParam, bool bWithoutCentre);

    void serialize(CArchive& ar); // 16 doubles

    double m_dOt[OT_COUNT];

private:
    void calcSmoothed(int nSize, int nType, double dParam, bool bWithoutCentre, double* pOut) const;
};

COTStruct operator*(double f, const COTStruct& a);
COTStruct operator/(const COTStruct& a, double f);
COTStruct& operator/=(COTStruct& a, double f);
COTStruct operator+(const COTStruct& a, const COTStruct& b);
COTStruct& operator+=(COTStruct& a, const COTStruct& b);
COTStruct operator-(const COTStruct& a, const COTStruct& b);
COTStruct& operator-=(COTStruct& a, const COTStruct& b);
double operator*(const COTStruct& a, const COTStruct& b); // dot product

double getSum(const COTStruct& a);
double getMax(const COTStruct& a); // never below 0
double getMin(const COTStruct& a);
double getMean(const COTStruct& a);    // sum / 16
double abs(const COTStruct& a);        // Euclidean length
COTStruct normSum(const COTStruct& a); // sum 1; the default structure when the sum <= 0.0001
COTStruct norm(const COTStruct& a);    // length 1; the default structure when the length <= 0.0001

// Shape measures. Type 0 sum, 1 length, 2 sum times max(h1, 0.1 h2, 0.1 h3),
// 3 sum of h_k / k, 4 homogeneity times that; other types 0.
double getTonePlausibility(const COTStruct& a, int nType);
double getHomogeneity(const COTStruct& a);  // 1.0625 - sum (v / sum)^2
double getNeighborhood(const COTStruct& a); // 1 / (1 + sum |n_k - n_k-1|) of norm(a)

void debugOut(const COTStruct& a); // information box with the 16 values
