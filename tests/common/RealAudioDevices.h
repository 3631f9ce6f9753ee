#pragma once
// The program's own audio output device, made as the wave output makes it
// when no test installs a stand-in (the audio plugin's entry), for the
// device contract tests. Null with the reason in sErr without the plugin.

#include "AudioOutputSink.h"
#include "AudioPlugin.h"

inline CAudioOutputSink* newRealOutputSink(QString& sErr)
{
    using NewSinkFn = CAudioOutputSink* (*)();
    const auto fn = reinterpret_cast<NewSinkFn>(resolveAudioPluginFunction("svNewAudioOutputSink", sErr));
    return fn ? fn() : nullptr;
}
