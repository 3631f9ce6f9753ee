/*
 * Fills the three device lists either from an installed substitute source or from the MIDI, sound
 * output and capture classes, deciding anew on each call.
 */
#include "WizardDevices.h"

#include "MidiOut.h"
#include "SoundCapture.h"
#include "SoundOutput.h"

namespace {
const CWizardDeviceSource* s_pSource = nullptr;
} // namespace

void setWizardDeviceSource(const CWizardDeviceSource* pSource)
{
    s_pSource = pSource;
}

void readWizardDeviceLists(std::vector<QString>& vMidiOut, std::vector<QString>& vWaveOut,
                           std::vector<QString>& vWaveIn)
{
    if (s_pSource) {
        // Cleared here because an unset function below is skipped, and its list must then come
        // back empty, not with the caller's old entries.
        vMidiOut.clear();
        vWaveOut.clear();
        vWaveIn.clear();
        if (s_pSource->midiOut)
            s_pSource->midiOut(vMidiOut);
        if (s_pSource->waveOut)
            s_pSource->waveOut(vWaveOut);
        if (s_pSource->waveIn)
            s_pSource->waveIn(vWaveIn);
        // Leaves before a CMidiOut is constructed.
        return;
    }
    {
        CMidiOut midiOut; // closed again when it goes
        midiOut.getDeviceList(vMidiOut);
    }
    CSoundOutput::getDeviceList(vWaveOut);
    CSoundCapture::getDeviceList(vWaveIn);
}
