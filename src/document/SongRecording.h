#pragma once
// CSongRecording: one recording of the practice document: its name, its
// pitch curve (100 samples a second), its audio (mono, 22050 Hz), its octave
// shift and its rating. The document owns its recordings by pointer and
// sizes their samples and audio to the practice mode's duration when it
// creates them. Not copied; GUI thread (the sound engine writes into the
// current recording from the GUI thread too).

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

    CSongRecording();  // name "XXX", no samples, a silent default audio buffer at 22050 Hz
    ~CSongRecording(); // deletes the audio buffer
    CSongRecording(const CSongRecording&) = delete;
    CSongRecording& operator=(const CSongRecording&) = delete;

    // Stored form: int32 version 1 (read and ignored), the name, the samples
    // as a record vector, the audio run-length coded, int32 octave shift,
    // bool automatic octave, the rating.
    void serialize(CArchive& ar);
    // Reading with the sizes that the document's practice mode demands: a
    // stored recording with another number of pitch or audio samples is
    // refused before anything is allocated for it (the stream is then marked
    // corrupt). The stored form is that of serialize.
    void loadSized(CArchive& ar, int nSongSamples, int nAudioSamples);

    // Some pitch sample carries a valid pitch.
    bool hasValidSongSamples() const;

    // The smallest stored size of a recording with n pitch samples.
    static qint64 minStoredBytes(int nSongSamples);

public:
    QString m_sName;                        // shown to the user
    std::vector<CSongSample> m_vSongSamples; // the pitch curve
    CWavePool* m_pWavePool;                 // owned; the recorded audio
    int m_nOctShift = 0;                    // octaves added to every incoming pitch
    bool m_bOctAuto = false;                // the octave shift follows the sung pitch
    CRecordRating m_rating;

private:
    void serializeImpl(CArchive& ar, int nSongSamples, int nAudioSamples);
};
