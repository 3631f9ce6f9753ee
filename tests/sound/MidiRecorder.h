#pragma once
// A recording MIDI output for tests: a sink for CMidiOut that keeps every
// message it is given. Thread-safe, so a player thread may send while the
// test reads.

#include "MidiOut.h"

#include <mutex>
#include <vector>

typedef std::vector<unsigned char> MidiMsg;

class CMidiRecorder
{
public:
    void attach(CMidiOut& out) { out.setSink(this, &CMidiRecorder::sinkFunc); }
    static bool sinkFunc(void* pUser, const MidiMsg& vMsg) { return static_cast<CMidiRecorder*>(pUser)->receive(vMsg); }

    // Accepts nCount more messages, then refuses every further one (< 0: all).
    void setAcceptCount(int nCount)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nAccept = nCount;
    }
    int getAttempts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nAttempts;
    }
    std::vector<MidiMsg> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<MidiMsg> v;
        v.swap(m_vMsgs);
        return v;
    }
    std::vector<MidiMsg> peek()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vMsgs;
    }

private:
    bool receive(const MidiMsg& vMsg)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nAttempts;
        if (m_nAccept == 0)
            return false;
        if (m_nAccept > 0)
            --m_nAccept;
        m_vMsgs.push_back(vMsg);
        return true;
    }

    std::mutex m_mutex;
    std::vector<MidiMsg> m_vMsgs;
    int m_nAccept = -1;
    int m_nAttempts = 0;
};
