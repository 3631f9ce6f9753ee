#pragma once
// The owner's side of the MIDI player for tests: a modification callback that
// records every state it is handed (with the clock time) and may decorate it,
// locking its own mutex as the sound manager does.

#include "Clock.h"
#include "MidiSample.h"

#include <mutex>
#include <vector>

struct CFakeMidiCall
{
    double m_dTick = 0.0; // program clock when the callback ran
    int m_nChannel = 0;
    int m_nKind = 0;
    double m_dRhythmT = 0.0;
    CMidiSample m_sample; // as handed over, before decoration
};

class CFakeMidiOwner
{
public:
    static void callback(void* pUser, int nChannel, int nKind, double dRhythmT, CMidiSample& s)
    {
        static_cast<CFakeMidiOwner*>(pUser)->handle(nChannel, nKind, dRhythmT, s);
    }

    // >= 0: every state leaves with this volume.
    void setDecorVolume(int nVolume)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nDecorVolume = nVolume;
    }
    std::vector<CFakeMidiCall> calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<CFakeMidiCall> callsOn(int nChannel)
    {
        std::vector<CFakeMidiCall> v;
        for (const CFakeMidiCall& c : calls())
            if (c.m_nChannel == nChannel)
                v.push_back(c);
        return v;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

private:
    void handle(int nChannel, int nKind, double dRhythmT, CMidiSample& s)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        CFakeMidiCall call;
        call.m_dTick = getTickSecs();
        call.m_nChannel = nChannel;
        call.m_nKind = nKind;
        call.m_dRhythmT = dRhythmT;
        call.m_sample = s;
        m_calls.push_back(call);
        if (m_nDecorVolume >= 0)
            s.m_nVolume = static_cast<uint8_t>(m_nDecorVolume);
    }

    std::mutex m_mutex;
    std::vector<CFakeMidiCall> m_calls;
    int m_nDecorVolume = -1;
};
