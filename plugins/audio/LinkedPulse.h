#pragma once
// The audio plugin links PulseAudio's client library (Qt Multimedia brings
// it in anyway); the code it shares with the program (src/sound/
// PulseConnect.h) calls it through the program's table, which this fills
// with the linked functions.

#include "PulseApi.h"

#include <algorithm>

inline const CPulseApi& linkedPulse()
{
    static const CPulseApi s_api = [] {
        CPulseApi api;
#define SV_PULSE_LINKED(name) api.name = &::name;
        SV_PULSE_FUNCTIONS(SV_PULSE_LINKED)
#undef SV_PULSE_LINKED
        return api;
    }();
    return s_api;
}

// The stream format of our devices: 16-bit signed little-endian PCM. A count
// out of range gives a spec that pa_sample_spec_valid refuses.
inline pa_sample_spec pcm16Spec(int nChannels, int nRate)
{
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16LE;
    spec.channels = uint8_t(std::clamp(nChannels, 0, int(PA_CHANNELS_MAX) + 1));
    spec.rate = uint32_t(std::max(0, nRate));
    return spec;
}
