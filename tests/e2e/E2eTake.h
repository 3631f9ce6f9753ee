#pragma once
// A take sung into the running program: the practised voice's tones in
// tune, with every third tone detuned, or an octave lower, recorded through
// the sound bar's record button, and the checks of what the program made of
// it (curve, per-tone ratings, grade, automatic recording octave).

#include "E2eSinger.h"

#include <QString>

#include <vector>

class CSongDoc;

namespace e2e {

const double DETUNE_CENTS = 70.0;
const int MAX_TONES = 16;

// The tones of a take of kind "intune", "detuned" or "octave": the
// template's first tones as sung; vDetuned marks the detuned ones.
std::vector<CSungTone> takeOf(const CSongDoc& doc, const QString& sKind, std::vector<bool>& vDetuned);

struct CTakeCheck
{
    bool m_bRecorded = false; // the program recorded the whole take
    double m_dTotRating = -1.0;
    double m_dGrade = -1.0;
    int m_nSamples = 0;
};

// Presses record, sings the take of that kind, waits for the template's end
// and checks the curve, the ratings, the grade and the octave. nHoldMs holds
// the window's thread up that long once the recording has started, before
// the singer learns of it, as a loaded machine does.
CTakeCheck recordTake(const QString& sKind, int nHoldMs = 0);

// A take in tune started as a singer starts it: on the first note that
// reaches the speakers, with the program set up as it is (uncalibrated after
// a first start). The ear hears the speakers; the offset says how far the
// curve lies behind (positive) or ahead of (negative) the target tones, the
// singer's own reaction (ear to microphone) taken off.
class CSpeakerEar;
struct CHeardTake
{
    bool m_bRecorded = false;
    double m_dOffset = 0.0;   // s, program's error in placing the take
    double m_dReaction = 0.0; // s from the first heard note to the voice entering the microphone
    int m_nMelody = 0, m_nVoiced = 0, m_nWithin = 0;
};
CHeardTake recordHeardTake(CSpeakerEar& ear);

// The grade the window's rating mode gives for the open recording.
double currentGrade();

// What the open project holds of its take: the curve, the tones' ratings
// and the total rating, as text (one value a line) that a later run of the
// program can compare.
QString takeSnapshot();
// Lines where two snapshots differ ("" when they are the same).
QString snapshotDiff(const QString& sWas, const QString& sNow);

} // namespace e2e
