// The entry points of the audio plugin (src/analysis/AudioPlugin.h), the
// only symbols it exports.

#include "AudioDeviceTools.h"
#include "AudioPlugin.h"
#include "DeviceInputSource.h"
#include "DeviceOutputSink.h"

#include <type_traits>

#define SV_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

SV_PLUGIN_EXPORT CAudioInputSource* svNewAudioInputSource()
{
    return new CDeviceInputSource;
}

SV_PLUGIN_EXPORT CAudioOutputSink* svNewAudioOutputSink()
{
    return new CDeviceOutputSink;
}

SV_PLUGIN_EXPORT void svAudioInputNames(std::vector<QString>& vNames)
{
    getAudioDeviceNames(QAudio::AudioInput, vNames);
}

SV_PLUGIN_EXPORT void svAudioOutputNames(std::vector<QString>& vNames)
{
    getAudioDeviceNames(QAudio::AudioOutput, vNames);
}

// The program calls them through these types.
static_assert(std::is_same_v<decltype(&svNewAudioInputSource), AudioNewInputSourceFn>);
static_assert(std::is_same_v<decltype(&svAudioInputNames), AudioDeviceNamesFn>);
static_assert(std::is_same_v<decltype(&svAudioOutputNames), AudioDeviceNamesFn>);
