#pragma once
// The audio devices through Qt Multimedia live in a plugin of their own,
// libsorvanta-audio.so in the module folder (PluginLib.h): the microphone
// source, the output sink and the device lists. The program loads it the
// first time a device is opened or listed, so that Qt Multimedia and the
// libraries it pulls in are not loaded before the main window shows.
//
// The plugin's entry points, each an extern "C" function of that name:
//   svNewAudioInputSource, svNewAudioOutputSink: a new source or sink for
//     one run of a device (the caller owns it);
//   svAudioInputNames, svAudioOutputNames: the names of the devices of the
//     kind, in the system's order (of the inputs those a user can record
//     from: no ALSA plug-in that belongs to no card).
// The output sink's entry is the sound engine's (SoundOutput.cpp).
//
// Threads: any.

#include "PluginLib.h"

#include <QString>

#include <vector>

class CAudioInputSource;

#define SV_AUDIO_PLUGIN_FILE "libsorvanta-audio.so"

using AudioNewInputSourceFn = CAudioInputSource* (*)();
using AudioDeviceNamesFn = void (*)(std::vector<QString>&);

// The plugin's function szName, loading the plugin first; null with the
// reason in sErr when the plugin or the function is missing.
PluginFunction resolveAudioPluginFunction(const char* szName, QString& sErr);

// A new source of the real input device; null with the reason in sErr when
// the plugin cannot be loaded.
CAudioInputSource* newAudioInputDevice(QString& sErr);

// The names of all input or output devices (empty without the plugin).
void getAudioInputNames(std::vector<QString>& vNames);
void getAudioOutputNames(std::vector<QString>& vNames);
