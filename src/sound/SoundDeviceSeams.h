#pragma once
// Where the devices of a sound owner (the sound manager, the sound set-up
// engine) come from. Empty members mean the real devices; tests and tools
// install stand-ins before the owner starts anything.

#include "MidiOut.h"
#include "SoundCapture.h"
#include "SoundOutput.h"

struct CSoundDeviceSeams
{
    CSoundCapture::SourceFactory inputFactory; // the microphone
    CSoundOutput::SinkFactory outputFactory;   // the wave-output device
    void* pMidiSinkUser = nullptr;             // with fnMidiSink: every MIDI
    CMidiOut::SinkFunc fnMidiSink = nullptr;   // message instead of a device
};
