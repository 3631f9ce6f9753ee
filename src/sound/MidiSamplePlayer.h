#pragma once
// Channel states into MIDI messages: keeps the state of the 16 channels of one
// output and sends only what leads from the current state to a new one.

#include "MidiSample.h"

class CMidiOut;

// Thread: the thread that owns the output (the MIDI player thread). No lock.
class CMidiSamplePlayer
{
public:
    enum { NUM_CHANNELS = 16 };

    CMidiSamplePlayer() = default; // no output, 16 silent default states

    // Not owned; null records the states and sends nothing.
    void setMidiOut(CMidiOut* pOut) { m_pOut = pOut; }

    // Sends the difference to the channel's current state, then keeps the new
    // one. Note-offs come before the controllers and note-ons after them; a
    // new program releases the old notes first. A channel outside 0..15 is fatal.
    void setCurrSample(int nChannel, const CMidiSample& sample);
    void getCurrSample(int nChannel, CMidiSample& sample) const;

    // Sends the whole stored state of one channel, or of all 16 for nChannel < 0:
    // all notes off without release, the controllers and program, the notes.
    void sendCompleteSample(int nChannel);

private:
    void sendControllers(int nChannel, const CMidiSample& cur, const CMidiSample& next);
    void sendComplete(int nChannel);

    CMidiOut* m_pOut = nullptr;
    CMidiSample m_samples[NUM_CHANNELS];
};
