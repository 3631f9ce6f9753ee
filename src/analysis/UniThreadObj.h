#pragma once
// Per-thread scratch cache: every calling thread gets an object of its own,
// created on its first request and freed once nobody asked for it for a
// while. Lets several threads run one FFT or spectrum routine at once
// without sharing working memory.
//
// Cost: a thread asking again for its own object takes no lock (a look-up
// in a small per-thread table and one atomic increment); giving it back is
// one atomic decrement. Only a thread's first request (and one after its
// object expired) locks the cache's mutex, and only that runs the expiry
// pass. The lock is never held while an object is in use.

#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

// One thread's entry. m_nState counts the hand-outs not yet given back
// (nested use by recursion hands the same object out again); -1 marks an
// entry whose object the expiry freed. Entries themselves live as long as
// their cache, so a thread may still look at its old entry after expiry.
// Each entry has a cache line of its own: threads write their counters at
// every hand-out and must not slow each other down.
template <class T>
struct alignas(64) CUniThreadElem
{
    T* m_pObj = nullptr;                 // owned by the cache
    std::atomic<double> m_dLastUse{0.0}; // program clock (s) of the last hand-out
    std::atomic<int> m_nState{0};
};

// Scope guard of one hand-out: gives the object back when it ends.
class CUniLock
{
public:
    CUniLock() = default;
    ~CUniLock() { release(); }
    CUniLock(const CUniLock&) = delete;
    CUniLock& operator=(const CUniLock&) = delete;

    void set(std::atomic<int>* pState)
    {
        release();
        m_pState = pState;
    }
    void release()
    {
        if (m_pState)
            m_pState->fetch_sub(1, std::memory_order_release);
        m_pState = nullptr;
    }

private:
    std::atomic<int>* m_pState = nullptr;
};

// The calling thread's recent entries of all caches, by cache identity.
struct CUniThreadTls
{
    enum { SLOTS = 8 };
    uint64_t m_nCacheId[SLOTS] = {};
    void* m_pElem[SLOTS] = {};
    int m_nNext = 0;

    static CUniThreadTls& get()
    {
        thread_local CUniThreadTls s_tls;
        return s_tls;
    }
    void* find(uint64_t nId) const
    {
        for (int i = 0; i < SLOTS; ++i)
            if (m_nCacheId[i] == nId)
                return m_pElem[i];
        return nullptr;
    }
    void store(uint64_t nId, void* pElem)
    {
        for (int i = 0; i < SLOTS; ++i) {
            if (m_nCacheId[i] == nId) {
                m_pElem[i] = pElem;
                return;
            }
        }
        m_nCacheId[m_nNext] = nId;
        m_pElem[m_nNext] = pElem;
        m_nNext = (m_nNext + 1) % SLOTS;
    }
};

// Identities are never reused, so an entry of a destroyed cache never matches.
inline uint64_t uniThreadNextId()
{
    static std::atomic<uint64_t> s_nLast{0};
    return ++s_nLast;
}

template <class T>
class CUniThreadObj
{
public:
    // nExpireSecs: an object not handed out for this long is freed at the
    // next request of a thread that has none yet; negative: never.
    explicit CUniThreadObj(int nExpireSecs = 60)
        : m_nExpireSecs(nExpireSecs)
    {}
    ~CUniThreadObj()
    {
        // The owner guarantees that no thread still uses the cache.
        for (auto& entry : m_mElems) {
            delete entry.second->m_pObj;
            delete entry.second;
        }
        for (Elem* pElem : m_vExpired)
            delete pElem;
    }
    CUniThreadObj(const CUniThreadObj&) = delete;
    CUniThreadObj& operator=(const CUniThreadObj&) = delete;

    // The calling thread's object, marked in use until lock ends.
    // *pbCreated (if given) tells whether this call created it.
    T* getObject(CUniLock& lock, bool* pbCreated = nullptr)
    {
        CUniThreadTls& tls = CUniThreadTls::get();
        if (Elem* pElem = static_cast<Elem*>(tls.find(m_nId))) {
            if (tryHandOut(pElem)) {
                if (pbCreated)
                    *pbCreated = false;
                lock.set(&pElem->m_nState);
                return pElem->m_pObj;
            }
        }
        void* pKey = reinterpret_cast<void*>(QThread::currentThreadId());
        const double dNow = getTickSecs();
        QMutexLocker locker(&m_mutex);
        auto it = m_mElems.find(pKey);
        if (it != m_mElems.end() && tryHandOut(it->second)) {
            tls.store(m_nId, it->second);
            if (pbCreated)
                *pbCreated = false;
            lock.set(&it->second->m_nState);
            return it->second->m_pObj;
        }
        if (m_nExpireSecs >= 0)
            expire(dNow);
        if (pbCreated)
            *pbCreated = true;
        auto* pElem = new Elem;
        pElem->m_pObj = new T();
        pElem->m_dLastUse.store(dNow, std::memory_order_relaxed);
        pElem->m_nState.store(1, std::memory_order_relaxed);
        m_mElems[pKey] = pElem;
        tls.store(m_nId, pElem);
        lock.set(&pElem->m_nState);
        return pElem->m_pObj;
    }

    // Number of threads that hold an object (for tests and diagnostics).
    int getNumElems()
    {
        QMutexLocker locker(&m_mutex);
        return int(m_mElems.size());
    }

private:
    using Elem = CUniThreadElem<T>;

    // Marks the entry in use unless the expiry freed its object.
    static bool tryHandOut(Elem* pElem)
    {
        int nState = pElem->m_nState.load(std::memory_order_acquire);
        while (nState >= 0) {
            if (pElem->m_nState.compare_exchange_weak(nState, nState + 1, std::memory_order_acq_rel)) {
                pElem->m_dLastUse.store(getTickSecs(), std::memory_order_relaxed);
                return true;
            }
        }
        return false;
    }

    // Frees the objects not in use and not handed out for the expiry time.
    // Called with the mutex held. An entry is claimed (0 -> -1) before its
    // object goes, so a concurrent hand-out either wins or sees -1.
    void expire(double dNow)
    {
        for (auto it = m_mElems.begin(); it != m_mElems.end();) {
            Elem* pElem = it->second;
            int nIdle = 0;
            if (dNow >= m_nExpireSecs + pElem->m_dLastUse.load(std::memory_order_relaxed) &&
                pElem->m_nState.compare_exchange_strong(nIdle, -1, std::memory_order_acq_rel)) {
                delete pElem->m_pObj;
                pElem->m_pObj = nullptr;
                m_vExpired.push_back(pElem);
                it = m_mElems.erase(it);
            } else {
                ++it;
            }
        }
    }

    const uint64_t m_nId = uniThreadNextId();
    int m_nExpireSecs;
    std::map<void*, Elem*> m_mElems;
    std::vector<Elem*> m_vExpired; // entries whose objects were freed
    QRecursiveMutex m_mutex;
};
