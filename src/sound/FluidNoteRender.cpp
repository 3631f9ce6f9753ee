/*
 * Turns the notes into MIDI messages stamped with frame numbers, then alternates between sending
 * the messages that are due and rendering up to the next one. Both channels are averaged into the
 * mono pool. If a render step fails, the pool is already sized and may be partly filled.
 */
#include "FluidNoteRender.h"

#include "FluidSynthOut.h"
#include "WavePool.h"

#include <algorithm>
#include <cmath>

namespace {

struct CRenderEvent
{
    long long m_nFrame;
    std::vector<unsigned char> m_vMsg;
};

} // namespace

bool renderNotes(const std::vector<CRenderNote>& vNotes, int nProgram, int nRate, double dTotalSecs, CWavePool& out,
                 QString& sErr)
{
    CFluidSynthOut synth;
    if (!synth.openOffline(nRate)) {
        sErr = synth.getLastError();
        return false;
    }
    std::vector<CRenderEvent> vEvents;
    for (const CRenderNote& n : vNotes) {
        const unsigned char k = (unsigned char)std::clamp(n.m_nKey, 0, 127);
        // At least 1, because MIDI reads a note-on with velocity 0 as a note-off.
        const unsigned char v = (unsigned char)std::clamp(n.m_nVel, 1, 127);
        vEvents.push_back({std::llround(n.m_dStart * nRate), {0x90, k, v}});
        vEvents.push_back({std::llround((n.m_dStart + n.m_dDur) * nRate), {0x80, k, 0}});
    }
    // Note-offs before note-ons at the same frame, so repeated keys strike anew.
    std::stable_sort(vEvents.begin(), vEvents.end(), [](const CRenderEvent& a, const CRenderEvent& b) {
        // The first byte is the status, and 0x80 (off) sorts below 0x90 (on).
        return a.m_nFrame != b.m_nFrame ? a.m_nFrame < b.m_nFrame : a.m_vMsg[0] < b.m_vMsg[0];
    });
    synth.sendEvent({0xC0, (unsigned char)std::clamp(nProgram, 0, 127)});

    const long long nTotal = std::max(0LL, std::llround(dTotalSecs * nRate));
    out.setRate(nRate);
    out.setSize(int(nTotal));
    std::vector<float> vL, vR;
    long long nPos = 0;
    size_t e = 0;
    while (nPos < nTotal) {
        // Sending everything up to nPos leaves the next event strictly later, so each pass renders
        // at least one frame. At 44100 Hz, a lone note from 0 to 0.5 s gives a first piece of
        // 22050 frames. Events at or past nTotal are not sent.
        while (e < vEvents.size() && vEvents[e].m_nFrame <= nPos)
            synth.sendEvent(vEvents[e++].m_vMsg);
        long long nEnd = nTotal;
        if (e < vEvents.size())
            nEnd = std::min(nEnd, vEvents[e].m_nFrame);
        const int n = int(nEnd - nPos);
        vL.assign(size_t(n), 0.0f);
        vR.assign(size_t(n), 0.0f);
        if (!synth.renderFloat(n, vL.data(), vR.data())) {
            sErr = synth.getLastError();
            return false;
        }
        for (int i = 0; i < n; ++i)
            out.m_vValues[size_t(nPos + i)] = 0.5f * (vL[size_t(i)] + vR[size_t(i)]);
        nPos = nEnd;
    }
    return true;
}
