#pragma once
// Finding a Qt Multimedia audio device and the program's sample format, for
// the microphone capture and the wave output alike.

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QString>

#include <vector>

// The device of that exact name, or the system's default one for an empty
// name; a null info when there is none (no such name, no sound server).
QAudioDeviceInfo findAudioDevice(QAudio::Mode mode, const QString& sName);

// 16-bit signed little-endian PCM.
QAudioFormat makePcm16Format(int nChannels, int nRate);

// Names of the devices of the mode, in the system's order; of the inputs
// only those a user can record from (AudioDeviceFilter.h).
void getAudioDeviceNames(QAudio::Mode mode, std::vector<QString>& vNames);
