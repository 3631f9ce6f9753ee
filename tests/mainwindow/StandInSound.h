#pragma once
// The real sound manager on the sound tests' stand-in devices, for window
// tests: a stand-in microphone (a test may make it fail to open), a sink
// that takes whatever is played, and MIDI that goes nowhere. Lives as long
// as the kernel whose sound layer it makes.

#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "Kernel.h"
#include "SoundDeviceSeams.h"
#include "SoundManagerLayer.h"

#include <memory>
#include <vector>

class CStandInSound
{
public:
    // The kernel created next makes its sound layer on these devices.
    void install()
    {
        m_seams.inputFactory = m_mic.makeFactory();
        m_seams.outputFactory = makeFakeSinkFactory(std::make_shared<CFakeSinkState>());
        m_seams.fnMidiSink = &dropMidi;
        CKernel::setSoundLayerFactory([this]() { return new CSoundManagerLayer(&m_seams); });
    }

    CFakeInputDevice m_mic;
    CSoundDeviceSeams m_seams;

private:
    static bool dropMidi(void*, const std::vector<unsigned char>&) { return true; }
};
