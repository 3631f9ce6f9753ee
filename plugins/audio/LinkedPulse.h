#pragma once
// The audio plugin links PulseAudio's client library (Qt Multimedia brings
// it in anyway); the code it shares with the program (src/sound/
// PulseConnect.h) calls it through the program's table, which this fills
// with the linked functions.

#include "PulseApi.h"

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
