#pragma once
// CSongRecording: one recording of the practice document: its name, its
// pitch curve (100 samples a second), its audio (mono, 22050 Hz), its octave
// shift and its rating. The document owns its recordings by pointer and
// sizes their samples and audio to the practice mode's duration when it
// creates them. Not copied; GUI thread (the sound engine writes into the
// current recording from the GUI thread too).
//
// The audio of a take is as long as the practice (ten minutes are 53 MB of
// float) but is written only as the take grows: m_pWavePool holds the
// samples up to the furthest one written, and the rest of the length reads
// as silence without taking memory.

#include "RecordRating.h"
#include "SongSample.h"

#include <QString>

#include <vector>

class CArchive;
class CWavePool;

class CSongRecording
{
public:
    enum { SAMPLE_RATE = 22050, SONG_SAMPLES_PER_SEC = 100 };
    // Run length from which equal audio samples are stored as one run.
    enum { AUDIO_MIN_RUN = 20 };

    // Name "XXX", no samples, a silent default audio buffer at 22050 Hz
    // (its 20000 samples are the length, and held).
    CSongRecording();
    ~CSongRecording(); // deletes the audio buffer
    CSongRecording(const CSongRecording&) = delete;
    CSongRecording& operator=(const CSongRecording&) = delete;

    // Stored form: int32 version 1 (read and ignored), the name, the samples
    // as a record vector (their pitches at the stored shift), the audio
    // run-length coded, int32 octave shift, bool automatic octave, the
    // rating. Read so, without a document's sizes, the audio may span the
    // pitch curve (a new recording's 20000 samples at least), no more.
    void serialize(CArchive& ar);
    // Reading with the sizes that the document's practice mode demands: a
    // stored recording with another number of pitch or audio samples is
    // refused before anything is allocated for it (the stream is then marked
    // corrupt). The stored form is that of serialize.
    void loadSized(CArchive& ar, int nSongSamples, int nAudioSamples);

    // ---- The audio's length ----
    int getAudioLength() const { return m_nAudioLength; }
    // A new length; held samples beyond it go.
    void setAudioLength(int n);
    // Makes samples up to nEnd - 1 (at most the length) writable: the held
    // part grows to them with silence. The first growth reserves the whole
    // length, so the samples move only then.
    void growAudio(int nEnd);
    // The whole length, the silence after the held part included.
    void getWholeAudio(CWavePool& out) const;

    // Something was sung: some sample is valid, or was heard at some octave
    // shift. A shift that moves the whole take out of the recognisable range
    // leaves its samples invalid while it lasts, and the take is still there.
    bool hasTake() const;

    // ---- The octave shift: octaves added to every incoming pitch ----
    // The samples keep the pitches they were recorded or read with: a change
    // of the shift only notes how far the curve now lies from them. So a
    // shift and its reverse leave the take exactly as it was, and a sample
    // that a shift moves out of the recognisable range comes back with the
    // shift that moves it back in.
    int getOctShift() const { return m_nOctShift; }
    // A shift at which the stored pitches stand (a new or freshly read take).
    void setOctShift(int nOct);
    // A shift that moves the curve of the take.
    void changeOctShift(int nOct);
    // A stored pitch (CSongSample::m_fPitch) at the current shift; it may lie
    // outside PITCH_LOW..PITCH_HIGH.
    double getShiftedPitch(float fStored) const { return double(fStored) - 12.0 * double(m_nStoredOctDiff); }
    // The pitch to store for one recognised at the current shift.
    float toStoredPitch(double dShifted) const { return float(dShifted + 12.0 * double(m_nStoredOctDiff)); }
    // The sample is part of what was heard: above the input threshold and,
    // at the current shift, within the recognisable range.
    bool isHeard(const CSongSample& s) const;

    // The recognisable pitches (MIDI), both ends included.
    static constexpr double PITCH_LOW = 20.5, PITCH_HIGH = 108.5;

    // The smallest stored size of a recording with n pitch samples.
    static qint64 minStoredBytes(int nSongSamples);

public:
    QString m_sName;                         // shown to the user
    std::vector<CSongSample> m_vSongSamples; // the pitch curve
    CWavePool* m_pWavePool;                  // owned; the recorded audio as far as it is held
    bool m_bOctAuto = false;                 // the octave shift follows the sung pitch
    CRecordRating m_rating;

private:
    int m_nAudioLength = 0; // samples of the audio, held or silent
    int m_nOctShift = 0;    // octaves added to every incoming pitch
    // The octave shift in which the stored pitches stand, less m_nOctShift.
    // Wide, as a shift read from a file may lie anywhere.
    qint64 m_nStoredOctDiff = 0;

    void serializeImpl(CArchive& ar, int nSongSamples, int nAudioSamples);
};
