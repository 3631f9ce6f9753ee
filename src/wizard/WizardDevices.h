#pragma once
// Where the sound set-up wizard reads its three device lists: by default the
// MIDI outputs (the built-in synthesizer first, then the ALSA sequencer
// ports), the audio outputs and inputs of the audio plugin. Tests install lists of
// their own (setWizardDeviceSource) before they build the dialog.

#include <QString>

#include <functional>
#include <vector>

struct CWizardDeviceSource
{
    using ListFunc = std::function<void(std::vector<QString>&)>;
    ListFunc midiOut, waveOut, waveIn; // each replaces the list's contents
};

// Null restores the real devices. The source must outlive its use.
void setWizardDeviceSource(const CWizardDeviceSource* pSource);
void readWizardDeviceLists(std::vector<QString>& vMidiOut, std::vector<QString>& vWaveOut,
                           std::vector<QString>& vWaveIn);
