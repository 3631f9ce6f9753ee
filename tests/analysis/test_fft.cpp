// Fourier transform and the per-thread scratch cache.
#include "FourierTransform.h"
#include "UniThreadObj.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

namespace {

using Cplx = std::complex<double>;
using CVec = std::vector<Cplx>;

CVec randomVec(int n, unsigned nSeed)
{
    // A fixed seed gives the same vector on each run, so a failure can be repeated.
    std::mt19937 gen(nSeed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    CVec v(static_cast<size_t>(n));
    for (Cplx& c : v)
        c = Cplx(dist(gen), dist(gen));
    return v;
}

// Direct evaluation of the forward definition (divided by n).
CVec naiveDFT(const CVec& x)
{
    const size_t n = x.size();
    CVec out(n);
    for (size_t k = 0; k < n; ++k) {
        Cplx s;
        // The factor has period n in j * k, so the product is reduced first: for n = 8 and j = k =
        // 7, 49 becomes 1. The angle stays within one turn and loses no precision for large
        // products.
        for (size_t j = 0; j < n; ++j)
            s += x[j] * std::polar(1.0, -2.0 * M_PI * double((j * k) % n) / double(n));
        out[k] = s / double(n);
    }
    return out;
}

// The largest distance between elements at the same index, 0 for empty vectors. b must be at least
// as long as a.
double maxDiff(const CVec& a, const CVec& b)
{
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

} // namespace

TEST(FourierTransform, SizeIsNextPowerOfTwoAtLeastTwo)
{
    // Powers of two from 2 upwards stay as they are, 1025 goes up to 2048, and requests below 2,
    // even negative ones, give 2.
    const struct
    {
        int nReq, nSize;
    } CASES[] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 4}, {4, 4}, {1000, 1024}, {1024, 1024}, {1025, 2048}};
    for (const auto& c : CASES)
        EXPECT_EQ(CFourierTransform(c.nReq).getSize(), c.nSize) << c.nReq;
}

TEST(FourierTransform, MatchesDefinitionAndInvertsForEveryLength)
{
    // One object built for 256 must serve each smaller power of two as well, down to length 1.
    CFourierTransform fft(256);
    for (int n = 1; n <= 256; n *= 2) {
        const CVec x = randomVec(n, unsigned(n));
        // The transforms work in place, so x is kept for the direct formula and for the check of
        // the inverse.
        CVec v = x;
        ASSERT_TRUE(fft.calcFFT(v)) << n;
        EXPECT_LT(maxDiff(v, naiveDFT(x)), 1e-13) << n;
        ASSERT_TRUE(fft.calcInvFFT(v)) << n;
        EXPECT_LT(maxDiff(v, x), 1e-13) << n;
    }
}

TEST(FourierTransform, RoundTripsLargeRandomVectors)
{
    CFourierTransform fft(4096);
    for (int n : {1024, 2048, 4096}) {
        const CVec x = randomVec(n, 7u + unsigned(n));
        CVec v = x;
        ASSERT_TRUE(fft.calcFFT(v));
        ASSERT_TRUE(fft.calcInvFFT(v));
        EXPECT_LT(maxDiff(v, x), 1e-12) << n;
    }
}

TEST(FourierTransform, CosineOnBinGivesHalfAmplitudeAtBothMirrorBins)
{
    const int n = 1024;
    CFourierTransform fft(n);
    // A cosine is the sum of two opposite rotations of half its amplitude, so with the division by
    // n the bins k and n - k each hold 0.4. Bins 0 and 512 are left out, being their own mirror
    // bins; 511 and its mirror 513 are the closest pair.
    for (int k : {1, 5, 100, 511}) {
        const double A = 0.8;
        CVec v(n);
        for (int j = 0; j < n; ++j)
            v[size_t(j)] = A * std::cos(2.0 * M_PI * k * j / n);
        ASSERT_TRUE(fft.calcFFT(v));
        for (int i = 0; i < n; ++i) {
            const double dExpect = (i == k || i == n - k) ? A / 2 : 0.0;
            ASSERT_NEAR(v[size_t(i)].real(), dExpect, 1e-12) << k << " " << i;
            ASSERT_NEAR(v[size_t(i)].imag(), 0.0, 1e-12) << k << " " << i;
        }
    }
    CVec ones(n, Cplx(1.0, 0.0));
    ASSERT_TRUE(fft.calcFFT(ones));
    // A constant has no mirror bin to share with, so bin 0 holds the full value 1.
    EXPECT_NEAR(ones[0].real(), 1.0, 1e-15);
    for (int i = 1; i < n; ++i)
        ASSERT_NEAR(std::abs(ones[size_t(i)]), 0.0, 1e-15);
}

TEST(FourierTransform, InvalidLengthsZeroTheVectorAndFail)
{
    CFourierTransform fft(1024);
    // 0, 3 and 1000 are not powers of two; 2048 is one but exceeds the 1024 the object was built
    // for. In each case the vector keeps its length and its contents are zeroed.
    for (int n : {0, 3, 1000, 2048}) {
        CVec v = randomVec(n, 3u);
        EXPECT_FALSE(fft.calcFFT(v)) << n;
        EXPECT_EQ(int(v.size()), n);
        for (const Cplx& c : v)
            ASSERT_EQ(c, Cplx()) << n;
        v = randomVec(n, 4u);
        EXPECT_FALSE(fft.calcInvFFT(v)) << n;
        for (const Cplx& c : v)
            ASSERT_EQ(c, Cplx()) << n;
    }
    // Length 1 is valid, and its transform is the value itself.
    CVec one{Cplx(0.25, -0.5)};
    EXPECT_TRUE(fft.calcFFT(one));
    EXPECT_EQ(one[0], Cplx(0.25, -0.5));
}

// Several threads on one object: each must get exactly the single-thread result.
TEST(FourierTransform, ConcurrentThreadsGiveTheSingleThreadResults)
{
    const int n = 1024, nThreads = 4, nRounds = 300;
    CFourierTransform fft(n);
    std::vector<CVec> vInputs, vExpect;
    for (int t = 0; t < nThreads; ++t) {
        vInputs.push_back(randomVec(n, 100u + unsigned(t)));
        CVec v = vInputs.back();
        // The expected results are computed before any thread starts, so they come from
        // undisturbed use of the object.
        fft.calcFFT(v);
        vExpect.push_back(v);
    }
    // Each thread counts in its own element, so no lock is needed; the counts are read only after
    // the joins.
    std::vector<int> vFailures(nThreads, 0);
    std::vector<std::thread> vThreads;
    for (int t = 0; t < nThreads; ++t) {
        vThreads.emplace_back([&, t] {
            for (int r = 0; r < nRounds; ++r) {
                CVec v = vInputs[size_t(t)];
                fft.calcFFT(v);
                // Compared exactly: the same input through the same steps must give the same bits,
                // so any difference means that threads disturbed each other's scratch data. The
                // inverse below is compared with the input instead, where rounding is expected.
                if (v != vExpect[size_t(t)])
                    ++vFailures[size_t(t)];
                fft.calcInvFFT(v);
                if (maxDiff(v, vInputs[size_t(t)]) > 1e-12)
                    ++vFailures[size_t(t)];
            }
        });
    }
    for (std::thread& th : vThreads)
        th.join();
    for (int t = 0; t < nThreads; ++t)
        EXPECT_EQ(vFailures[size_t(t)], 0) << t;
    EXPECT_GE(fft.getNumScratchThreads(), 1);
}

// ---- Per-thread cache ----

namespace {

// Keeps a balance of constructions and destructions, so a test can tell whether the cache freed
// its objects. m_nValue is a mark: a new object has 0, so another value shows that the same object
// came back.
struct CCounted
{
    static int s_nAlive;
    CCounted() { ++s_nAlive; }
    ~CCounted() { --s_nAlive; }
    int m_nValue = 0;
};
int CCounted::s_nAlive = 0;

// Runs f on a thread of its own and waits for it.
template <class F>
void onOtherThread(F f)
{
    // Joining before the return keeps the caller's variables, captured by reference, valid for the
    // whole run, and any lock taken inside f is released by then.
    std::thread th(f);
    th.join();
}

} // namespace

TEST(UniThreadObj, SameThreadGetsItsOwnObjectBackOthersGetTheirs)
{
    CUniThreadObj<CCounted> cache(60);
    CCounted* pMine = nullptr;
    {
        // The block ends the use: after it the object is idle but still cached.
        CUniLock lock;
        bool bCreated = false;
        pMine = cache.getObject(lock, &bCreated);
        EXPECT_TRUE(bCreated);
        pMine->m_nValue = 7;
        CUniLock nested; // nested use by the same thread: the same object
        EXPECT_EQ(cache.getObject(nested, &bCreated), pMine);
        EXPECT_FALSE(bCreated);
    }
    CCounted* pOther = nullptr;
    onOtherThread([&] {
        CUniLock lock;
        pOther = cache.getObject(lock);
    });
    // Both objects are still alive, so different addresses do mean different objects.
    EXPECT_NE(pOther, pMine);
    EXPECT_EQ(cache.getNumElems(), 2); // an expiry of 60 s keeps both
    CUniLock lock;
    EXPECT_EQ(cache.getObject(lock)->m_nValue, 7);
}

TEST(UniThreadObj, ExpiredObjectsAreFreedByAnotherThreadsFirstRequest)
{
    // The count is shared by the tests of this program, so it starts from 0 here.
    CCounted::s_nAlive = 0;
    {
        CUniThreadObj<CCounted> cache(0); // every object not in use has expired
        {
            // The lock must go out of scope before the other thread runs: an object still in use
            // would not be freed.
            CUniLock lock;
            cache.getObject(lock);
        }
        onOtherThread([&] {
            CUniLock lock;
            cache.getObject(lock);
        });
        EXPECT_EQ(cache.getNumElems(), 1); // this thread's object went
        bool bCreated = false;
        // Held to the end of the block, so the object stays in use during the next thread's expiry
        // pass. Declared after the cache, it is released before the cache is destroyed.
        CUniLock lock;
        cache.getObject(lock, &bCreated);
        EXPECT_TRUE(bCreated);
        // An object in use survives every expiry pass.
        onOtherThread([&] {
            CUniLock other;
            cache.getObject(other);
        });
        // This thread's object in use and the one of the thread just ended; the first helper
        // thread's object has expired.
        EXPECT_EQ(cache.getNumElems(), 1 + 1);
        cache.getObject(lock, &bCreated);
        EXPECT_FALSE(bCreated);
    }
    EXPECT_EQ(CCounted::s_nAlive, 0); // the destructor freed the rest
}

TEST(UniThreadObj, NegativeExpiryKeepsEverything)
{
    CUniThreadObj<CCounted> cache(-1);
    {
        CUniLock lock;
        cache.getObject(lock);
    }
    // Threads that run at the same time have distinct identifiers.
    std::atomic<int> nGot{0};
    std::vector<std::thread> vThreads;
    for (int i = 0; i < 3; ++i) {
        vThreads.emplace_back([&] {
            CUniLock lock;
            cache.getObject(lock);
            ++nGot;
            // Each thread stays alive until all three have their object. The identifier of a
            // finished thread may be reused, and a later thread could then receive an earlier
            // one's object, leaving fewer than four.
            while (nGot < 3)
                std::this_thread::yield();
        });
    }
    for (std::thread& th : vThreads)
        th.join();
    // Three from the threads and one from this thread, all idle by now.
    EXPECT_EQ(cache.getNumElems(), 4);
}

// Hand-outs without the lock race against expiry passes of new threads:
// an object in use is never freed, and one freed is never handed out.
TEST(UniThreadObj, HandOutsRaceSafelyWithExpiry)
{
    CUniThreadObj<CCounted> cache(0); // everything idle expires at once
    std::atomic<bool> bStop{false};
    std::atomic<int> nBad{0}, nCreated{0};
    std::thread user([&] {
        for (int i = 0; i < 20000; ++i) {
            CUniLock lock;
            bool bCreated = false;
            CCounted* p = cache.getObject(lock, &bCreated);
            if (bCreated)
                ++nCreated;
            // The mark is written, the processor is offered to the other threads, and the mark is
            // read again. Another user of the same object would have left -1, which no i equals.
            p->m_nValue = i;
            std::this_thread::yield();
            if (p->m_nValue != i)
                ++nBad;
        }
        bStop = true;
    });
    while (!bStop) {
        // A new thread each time, because it is a thread's first request that frees expired
        // objects.
        std::thread th([&] {
            CUniLock lock;
            cache.getObject(lock)->m_nValue = -1;
        });
        th.join();
    }
    user.join();
    EXPECT_EQ(nBad, 0);
    // How often the object expires between two rounds depends on scheduling; only the first
    // creation is certain.
    EXPECT_GE(nCreated, 1);
}
