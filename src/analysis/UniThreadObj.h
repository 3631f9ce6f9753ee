#pragma once
// Per-thread scratch cache: every calling thread gets an object of its own,
// created on its first request and freed once nobody asked for it for a
// while. Lets several threads run one FFT or spectrum routine at once
// without sharing working memory.
//
// Cost: one short lock per hand-out (a map look-up); giving an object back
// takes no lock. The lock is never held while the object is in use.

#include "Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <map>

// One thread's entry. m_nInUse counts the hand-outs not yet given back
// (nested use by recursion hands the same object out again).
template <class T>
struct CUniThreadElem
{
    T* m_pObj = nullptr;          // owned by the cache
    double m_dLastUse = 0.0;      // program clock (s), written under the cache's mutex
    std::atomic<int> m_nInUse{0}; // raised under the mutex, lowered by the guard without it
};

// Scope guard of one hand-out: gives the object back when it ends.
class CUniLock
{
public:
    CUniLock() = default;
    ~CUniLock() { release(); }
    CUniLock(const CUniLock&) = delete;
    CUniLock& operator=(const CUniLock&) = delete;

    void set(std::atomic<int>* pInUse)
    {
        release();
        m_pInUse = pInUse;
    }
    void release()
    {
        if (m_pInUse)
            m_pInUse->fetch_sub(1, std::memory_order_release);
        m_pInUse = nullptr;
    }

private:
    std::atomic<int>* m_pInUse = nullptr;
};

template <class T>
class CUniThreadObj
{
public:
    // nExpireSecs: an object not handed out for this long is freed at the
    // next request of a thread that has none yet; negative: never.
    explicit CUniThreadObj(int nExpireSecs = 60) : m_nExpireSecs(nExpireSecs) {}
    ~CUniThreadObj()
    {
        // The owner guarantees that no thread still uses the cache.
        for (auto& entry : m_mElems) {
            delete entry.second->m_pObj;
            delete entry.second;
        }
    }
    CUniThreadObj(const CUniThreadObj&) = delete;
    CUniThreadObj& operator=(const CUniThreadObj&) = delete;

    void setExpireTime(int nSecs)
    {
        QMutexLocker locker(&m_mutex);
        m_nExpireSecs = nSecs;
    }
    int getExpireTime() const { return m_nExpireSecs; }

    // The calling thread's object, marked in use until lock ends.
    // *pbCreated (if given) tells whether this call created it.
    T* getObject(CUniLock& lock, bool* pbCreated = nullptr)
    {
        void* pKey = reinterpret_cast<void*>(QThread::currentThreadId());
        QMutexLocker locker(&m_mutex);
        const double dNow = getTickSecs();
        auto it = m_mElems.find(pKey);
        if (it != m_mElems.end()) {
            CUniThreadElem<T>* pElem = it->second;
            pElem->m_dLastUse = dNow;
            pElem->m_nInUse.fetch_add(1, std::memory_order_relaxed);
            if (pbCreated)
                *pbCreated = false;
            lock.set(&pElem->m_nInUse);
            return pElem->m_pObj;
        }
        if (m_nExpireSecs >= 0)
            expire(dNow);
        if (pbCreated)
            *pbCreated = true;
        auto* pElem = new CUniThreadElem<T>;
        pElem->m_pObj = new T();
        pElem->m_dLastUse = dNow;
        pElem->m_nInUse.store(1, std::memory_order_relaxed);
        m_mElems[pKey] = pElem;
        lock.set(&pElem->m_nInUse);
        return pElem->m_pObj;
    }

    // Number of threads that hold an object (for tests and diagnostics).
    int getNumElems()
    {
        QMutexLocker locker(&m_mutex);
        return int(m_mElems.size());
    }

private:
    // Frees the objects not in use and not handed out for the expiry time.
    // Called with the mutex held.
    void expire(double dNow)
    {
        for (auto it = m_mElems.begin(); it != m_mElems.end();) {
            CUniThreadElem<T>* pElem = it->second;
            if (pElem->m_nInUse.load(std::memory_order_acquire) <= 0
                && dNow >= m_nExpireSecs + pElem->m_dLastUse) {
                delete pElem->m_pObj;
                delete pElem;
                it = m_mElems.erase(it);
            } else {
                ++it;
            }
        }
    }

    int m_nExpireSecs;
    std::map<void*, CUniThreadElem<T>*> m_mElems;
    QRecursiveMutex m_mutex;
};
