#pragma once
// What only the singer may change: the take's samples (what the microphone
// gave, and whether each was above the threshold) and the document's
// notation (the staff head's settings and the notes the staff shows). The
// walk takes a print of both before each action and compares it after: an
// action that neither recorded nor edited the notation through a control
// that had the focus must leave both as they were. An action that chose
// another take, another practice mode or another octave shift of the take
// is not compared: the print then stands for another curve.

#include "NoteSettings.h"

#include <QString>

#include <memory>
#include <vector>

namespace e2e {

class CWalk;

struct CDocPrint
{
    // Which take it is, and its octave shift.
    const void* m_pRec = nullptr;
    int m_nMode = -1;
    int m_nRec = -1;
    int m_nOctShift = 0;
    // Level, strength, pitch and above-threshold flag of each sample.
    std::vector<float> m_take;
    // The notation.
    CNoteSettings m_note;
    std::vector<double> m_chordStarts;
    std::vector<short> m_chordAccids;
    std::vector<int> m_chordTones;
    std::vector<int> m_tonePitches;
};

// The document's print now. GUI thread.
CDocPrint docPrint();
// The take's part of the print now. GUI thread.
std::vector<float> takeSamples();

// Watches one action of the walk (from the script thread): the print at
// its start, whether the kernel recorded during it.
class CActionGuard
{
public:
    CActionGuard();
    ~CActionGuard();
    CActionGuard(const CActionGuard&) = delete;
    CActionGuard& operator=(const CActionGuard&) = delete;

    // At the action's end: fails the walk when the take or the notation
    // changed that the action had no right to change.
    void check(CWalk& w);
    // Whether the kernel recorded during the action.
    bool recorded() const;

private:
    struct CState;
    std::shared_ptr<CState> m_pState;
};

// With the sound off and its stop announced: fails the walk when a part of
// the window still shows the sound running (the staff head's controls
// disabled, a panel following the play cursor).
void checkPartsFollowTheSound(CWalk& w);

// After an action that recorded: waits until a stop of the recording has
// been announced (the program writes the last analysed samples until then)
// and the take's samples stay as they are, or returns at once while the
// recording still runs. Fails the walk when the stop is not announced
// within a minute.
void settleTake(CWalk& w);

} // namespace e2e
