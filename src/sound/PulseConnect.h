#pragma once
// Opening a PulseAudio playback stream on a main loop that the caller's
// thread runs itself (pa_mainloop: the library starts no thread and takes
// no lock of its own). The synthesizer's stream (FluidPulseOut.h) and the
// audio plugin's output device open theirs here. Every call goes through a
// table of the client library's functions (PulseApi.h): the program's, which
// it loads on first use, or the plugin's, which links the library.
//
// Threads: the one that runs the loop.

#include "PulseApi.h"

#include <QString>

#include <algorithm>
#include <chrono>

// How long the server may take for one step of the connection or the
// stream (it takes four), each from the last.
constexpr int PULSE_CONNECT_MS = 5000;
// The same for a device that the GUI thread waits for (the program's input
// and output): a server that is held up (stopped, suspended) must not
// freeze the window for long; a local server's step takes milliseconds.
constexpr int PULSE_DEVICE_STEP_MS = 1000;

// Runs the loop until nState() is nReady or no longer good (bGood), true
// when it is nReady. A loaded server answers late, but it answers: the time
// runs out only when it has taken no step for nStepMs (false then, as on an
// error of the loop).
template <class FState, class FGood>
bool pulseIterateUntil(const CPulseApi& api, pa_mainloop* pLoop, FState nState, int nReady, FGood bGood,
                       int nStepMs = PULSE_CONNECT_MS)
{
    auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nStepMs);
    int nLast = nState();
    while (nLast != nReady && bGood(nLast)) {
        if (std::chrono::steady_clock::now() > tEnd)
            return false;
        // In steps of 100 ms at most, to see the time run out.
        if (api.pa_mainloop_prepare(pLoop, 100000) < 0 || api.pa_mainloop_poll(pLoop) < 0 ||
            api.pa_mainloop_dispatch(pLoop) < 0)
            return false;
        const int n = nState();
        if (n != nLast)
            tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(nStepMs);
        nLast = n;
    }
    return nLast == nReady;
}

// A context and its playback stream, both null when closed.
struct CPulsePlayback
{
    pa_context* pContext = nullptr;
    pa_stream* pStream = nullptr;
};

inline void closePulsePlayback(const CPulseApi& api, CPulsePlayback& pb)
{
    if (pb.pStream) {
        api.pa_stream_disconnect(pb.pStream);
        api.pa_stream_unref(pb.pStream);
    }
    if (pb.pContext) {
        api.pa_context_disconnect(pb.pContext);
        api.pa_context_unref(pb.pContext);
    }
    pb = CPulsePlayback();
}

// Connects the client szClient to the server of the environment, running
// pLoop until the context is ready (pb.pContext, with no stream yet). False
// with sErr, and everything closed, when that fails: bNoServer tells that no
// server runs at all (rather than one that failed or did not answer).
inline bool connectPulseContext(const CPulseApi& api, pa_mainloop* pLoop, const char* szClient, CPulsePlayback& pb,
                                QString& sErr, bool& bNoServer, int nStepMs = PULSE_CONNECT_MS)
{
    closePulsePlayback(api, pb);
    bNoServer = false;
    pb.pContext = api.pa_context_new(api.pa_mainloop_get_api(pLoop), szClient);
    auto fail = [&](const QString& sWhat) {
        sErr = sWhat;
        if (pb.pContext && api.pa_context_errno(pb.pContext) != PA_OK)
            sErr += QStringLiteral(": ") + QString::fromLocal8Bit(api.pa_strerror(api.pa_context_errno(pb.pContext)));
        closePulsePlayback(api, pb);
        return false;
    };
    // The furthest step the connection took: once it is authorizing, a
    // server has accepted it.
    int nContextBest = PA_CONTEXT_UNCONNECTED;
    const auto contextState = [&] {
        const pa_context_state_t s = api.pa_context_get_state(pb.pContext);
        if (PA_CONTEXT_IS_GOOD(s))
            nContextBest = std::max(nContextBest, int(s));
        return int(s);
    };
    if (!pb.pContext || api.pa_context_connect(pb.pContext, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        bNoServer = true;
        return fail(QStringLiteral("no connection to the sound server"));
    }
    if (!pulseIterateUntil(
            api, pLoop, contextState, PA_CONTEXT_READY, [](int n) { return PA_CONTEXT_IS_GOOD(pa_context_state_t(n)); },
            nStepMs)) {
        // Refused before any answer: no server runs. Anything else is a
        // server that failed or did not answer in time.
        bNoServer = nContextBest < PA_CONTEXT_AUTHORIZING && api.pa_context_get_state(pb.pContext) == PA_CONTEXT_FAILED;
        return fail(bNoServer ? QStringLiteral("no connection to the sound server")
                              : QStringLiteral("the sound server does not answer"));
    }
    return true;
}

// Connects the client szClient to the server of the environment and its
// stream szStream to the sink szDevice (null: the server's default), running
// pLoop until the stream is ready. False with sErr, and everything closed,
// when that fails: bNoServer tells that no server runs at all (rather than
// one that failed, did not answer, or refused the stream). nStepMs: as
// pulseIterateUntil's.
inline bool openPulsePlayback(const CPulseApi& api, pa_mainloop* pLoop, const char* szClient, const char* szStream,
                              const pa_sample_spec& spec, const pa_buffer_attr& attr, pa_stream_flags_t flags,
                              const char* szDevice, CPulsePlayback& pb, QString& sErr, bool& bNoServer,
                              int nStepMs = PULSE_CONNECT_MS)
{
    if (!connectPulseContext(api, pLoop, szClient, pb, sErr, bNoServer, nStepMs))
        return false;
    pb.pStream = api.pa_stream_new(pb.pContext, szStream, &spec, nullptr);
    if (!pb.pStream || api.pa_stream_connect_playback(pb.pStream, szDevice, &attr, flags, nullptr, nullptr) < 0 ||
        !pulseIterateUntil(
            api, pLoop, [&] { return int(api.pa_stream_get_state(pb.pStream)); }, PA_STREAM_READY,
            [](int n) { return PA_STREAM_IS_GOOD(pa_stream_state_t(n)); }, nStepMs)) {
        sErr = QStringLiteral("no playback stream");
        if (api.pa_context_errno(pb.pContext) != PA_OK)
            sErr += QStringLiteral(": ") + QString::fromLocal8Bit(api.pa_strerror(api.pa_context_errno(pb.pContext)));
        closePulsePlayback(api, pb);
        return false;
    }
    return true;
}
