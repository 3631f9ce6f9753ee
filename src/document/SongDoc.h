#pragma once
// CSongDoc: the practice document, everything a project file holds and the
// views draw. Two practice modes, 0 free practice and 1 practice with a
// template; [2] members are indexed by mode. For practice with a template it
// holds the imported template (voices as MIDI channel-state maps with their
// lyrics, key, up-beat, count-in, tempo map, the stored score file) and,
// derived from the practice voice, the target tones, their notation and the
// lyric syllables; and every settings record of the document.
//
// Owned by the kernel, which performs every change; everybody else reads the
// public members through CKernel::getDoc. It sends no notifications. Times
// in seconds, musical time in whole notes, pitches MIDI numbers. GUI thread
// only, no locks. Not copied; moved whole (every member, the recordings by
// their owning pointers). Each member is listed once, with its default,
// below: the constructors, newDoc and the replacement by a read body build
// on these defaults and on moves.
//
//   SongDoc.cpp           new document, recordings, sample-to-tone tables
//   SongDocTemplate.cpp   target tones, notation and lyrics of the practice voice
//   SongDocSerialize.cpp  the project body
//   SongDocCheck.cpp      the checks of a read body

#include "ClavSettings.h"
#include "DisplaySettings.h"
#include "MidiLyricTab.h"
#include "MidiSample.h"
#include "MusicChord.h"
#include "MusicKey.h"
#include "NoteSettings.h"
#include "QuantSettings.h"
#include "RatingSettings.h"
#include "RecogSettings.h"
#include "SongDocGuiValues.h"
#include "SongRecording.h"
#include "SoundSettings.h"
#include "TempoMap.h"
#include "TonarisFlags.h"
#include "rational.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <vector>

class CArchive;
class CDisplaySettManager;
class CMusicClef;
class CRecogSettManager;
class CScoreVoiceReader;

class CSongDoc
{
    Q_DECLARE_TR_FUNCTIONS(CSongDoc)

public:
    enum { MODE_FREE = 0, MODE_SPEC = 1 };
    enum { BODY_VERSION = 5 };
    enum { NO_ACCID = -32768 }; // m_vSpChordAccid: no accidental printed

    CSongDoc(); // a new document (newDoc without profile managers)
    CSongDoc(const CSongDoc&) = delete;
    CSongDoc& operator=(const CSongDoc&) = delete;
    CSongDoc(CSongDoc&&) = default;
    CSongDoc& operator=(CSongDoc&&) = default;

    // ---- Document (SongDoc.cpp) ----
    // Resets to an empty document: one recording per mode, no template, all
    // settings at their defaults; the managers (either may be null) give the
    // default recognition profile and the display profiles of the two modes.
    // The score-voice reader stays.
    void newDoc(CRecogSettManager* pRecogManager, CDisplaySettManager* pDisplayManager);
    // Duration of a mode and its sample counts; recordings are not resized.
    void setDocDuration(int nMode, double dSecs);
    // A new recording of the mode's size, not yet in any list, its audio
    // all silence and none of it held. An empty name gives the mode's
    // default name.
    std::unique_ptr<CSongRecording> createRecording(const QString& sName, int nMode) const;
    CSongRecording* getRec() const; // the current recording of the current mode
    // Some recording of the mode holds a take (CSongRecording::hasTake).
    bool hasTake(int nMode) const;
    double getSpecTempo(int nMode) const { return nMode == MODE_SPEC ? m_dSpecTempo : 1.0; }
    // Number of the template's first bar: 0 with an up-beat, else 1, less
    // the count-in bars (which get the numbers below it).
    int getFirstBarNr() const;
    // Length of the template in seconds: the longest voice (at least one
    // whole note) through the tempo map.
    double calcSpecDocDuration() const;

    // ---- Target tones and the sample-to-tone tables (SongDoc.cpp) ----
    int getSpToneFromTime(double t) const; // start <= t < end, else -1
    // t lies in the central area of tone k: 25..75 % of it, or at least
    // 0.3 s from both ends. k must be a tone.
    bool isTimeInSpToneCentralArea(double t, int k) const;
    // The tone at pitch-sample i of the template mode (-1 none) and, when
    // pbInCentral is given, whether the sample lies in its central area. i
    // must lie in 0..m_nNumSongSamples[1] - 1.
    int getSpToneFromSongSampleIndex(int i, bool* pbInCentral) const;
    // Tolerance factor of tone k: with soft tolerance 2 for tones of at most
    // 0.2 s, 1 from 0.3 s on, linear between; 1 without soft tolerance.
    double getSpToneSoftTolF(int k) const;
    void updateSongSampleSpToneTable();

    // ---- Template tones, notation and lyrics (SongDocTemplate.cpp) ----
    // The score library's reader of a voice's notation (not owned; may be
    // null). The kernel sets its binding; it is no part of the stored
    // content: newDoc and reading a body keep it, a move carries it along.
    // Without it, the notation of a score-based template holds only the
    // count-in rests.
    void setScoreVoiceReader(CScoreVoiceReader* pReader) { m_pScoreVoiceReader = pReader; }
    CScoreVoiceReader* getScoreVoiceReader() const { return m_pScoreVoiceReader; }
    // The target tones of a voice: chord tone nChordTone of each new onset
    // (1 highest, 2 second highest, ...; -1 lowest, ...), each ending where
    // the next starts or its pitch stops; then the sample tables.
    void setSpTonesFromMidiVoice(int nVoice, int nChordTone);
    // The notation of the practice voice, from the stored score through the
    // score library or transcribed from the target tones, with the tone and
    // chord links and the accidentals; pClef (may be null) receives the clef
    // to use.
    void buildSpChords(CMusicClef* pClef);
    // Treble, treble an octave down or bass, whichever puts the mean note
    // nearest to the middle line.
    void calcOptimalClef(CMusicClef& clef) const;
    // The lyric syllables under the target tones and their links.
    void buildSpLyrics();
    // Which of n notes, ordered from the highest, a chord tone picks.
    static int getChordToneIndex(int nNotes, int nChordTone);

    // ---- Project body (SongDocSerialize.cpp) ----
    // Writes the body (version 5), or reads one. A read body is checked as a
    // whole before it replaces anything: a damaged one (counts, indices,
    // links or values that the document cannot hold) leaves this document as
    // it was, marks the stream corrupt and gives false. A document that is
    // stored must load again: storing one that breaks isConsistent is a
    // fault of our own code and ends the program through ERR.
    bool serialize(CArchive& ar);
    // The invariants that a read body must meet (SongDocCheck.cpp).
    bool isConsistent() const;

public:
    // Durations and recordings
    double m_dDocDur[2] = {0.0, 0.0};    // duration of each mode (s)
    int m_nNumSongSamples[2] = {1, 1};   // pitch samples of a recording: RND(duration x 100), at least 1
    int m_nNumRecordSamples[2] = {1, 1}; // audio samples of a recording: RND(duration x 22050), at least 1
    std::vector<std::vector<std::unique_ptr<CSongRecording>>> m_vvRecs; // recordings of each mode

    // Template
    double m_dStdPitchFrq = 440.0;           // tuning: a' in Hz
    bool m_bScoreFile = false;               // imported from a score file (else a MIDI file)
    QString m_sScoreSuffix;                  // "mirx" or "mir"
    std::vector<unsigned char> m_vScoreFile; // the whole score file as imported
    CMusicKey m_key;                         // key of the template as imported
    bool m_bUpBeat = false;
    rational m_countInOffset; // whole notes of count-in bars before the template
    CTonarisFlags m_importFlags;
    CTempoMap m_tempoMap;      // musical time to seconds
    double m_dSpecTempo = 1.0; // tempo factor of the template

    // Voices, parallel
    std::vector<QString> m_vVoiceNames;
    std::vector<int> m_vVoiceChannel; // MIDI channel (9 percussion)
    std::vector<CMidiSampleMap> m_vVoiceMaps;
    std::vector<CMidiLyricTab> m_vVoiceLyrics;
    std::vector<int> m_vVoiceChordDepth;  // most notes at once, at least 1
    std::vector<int> m_vVoiceInstr;       // most used General MIDI program
    std::vector<int> m_vVoiceStaff;       // staff in the score file
    std::vector<int> m_vVoiceStaffVoice;  // voice within that staff
    std::vector<int> m_vVoiceScoreTransp; // transposition written in the score (semitones)
    std::vector<int> m_vVoiceTransp;      // transposition applied since the import (semitones)
    bool m_bHasLyrics = false;            // some voice has a syllable

    // Target tones of the practice voice, parallel, ordered by start
    std::vector<double> m_vSpToneStart, m_vSpToneEnd;
    std::vector<int> m_vSpTonePitch;
    std::vector<int> m_vSpToneChordFirst, m_vSpToneChordLast; // chords showing the tone (0 and -1: none)
    std::vector<int> m_vSpToneSyllable;                       // its syllable, -1 none
    std::vector<CToneScoreSettings> m_vSpToneScoreSett;

    // Notation of the practice voice, parallel, one note per chord at most
    std::vector<CMusicChord> m_vSpChords;
    std::vector<short> m_vSpChordAccid;  // accidental to print, NO_ACCID none
    std::vector<int> m_vSpChordTone;     // the tone shown, -1 none
    std::vector<double> m_vSpChordStart; // start in whole notes
    double m_dSpChordsDur = 0.0;         // length of the notation in whole notes

    // Lyric syllables of the practice voice, parallel, ordered by start
    std::vector<double> m_vSyllStart, m_vSyllEnd;
    std::vector<QString> m_vSyllText;
    std::vector<int> m_vSyllToneFirst, m_vSyllToneLast; // its tones (0 and -1: none)

    // Current state
    int m_nPractMode = MODE_FREE;
    int m_nCurrRec[2] = {0, 0};
    bool m_bSpecLoaded = false; // a template has been imported
    int m_nPractVoice = 0;
    int m_nPractChordTone = 1; // 1 highest, 2 second highest, ...; -1 lowest, ...
    double m_dPlayCursor[2] = {0.0, 0.0};
    double m_dPlayStart[2] = {0.0, 0.0};
    std::vector<int> m_vClavMarkPitches; // keyboard pitches the user marked
    double m_dAreaStart[2] = {0.0, 0.0}; // marked area; exists when end > start
    double m_dAreaEnd[2] = {-1.0, -1.0};

    // Settings and tables
    CSongDocGuiValues m_guiValues;
    CRecogSettings m_recogSett;
    CRatingSettings m_ratingSett;
    CDisplaySettings m_displaySett[2];
    CSoundSettings m_soundSett; // per-voice vectors have the voice count as length
    CNoteSettings m_noteSett;
    CClavSettings m_clavSett[2];
    bool m_bExPassed = false;                          // the course exercise held here has been passed
    std::vector<int> m_vSongSampleSpTone;              // per pitch sample of the template mode: its tone, -1 none
    std::vector<unsigned char> m_vSongSampleInCentral; // per pitch sample: 1 in its tone's central area

private:
    CScoreVoiceReader* m_pScoreVoiceReader = nullptr;

    struct CBare
    {
    };
    // Every member at its default, no recordings; a body is read into it.
    explicit CSongDoc(CBare) {}

    bool hasConsistentDurations() const;
    bool serializeBody(CArchive& ar);
    void buildSpChordsFromScore(std::vector<CMusicChord>& chords, CMusicClef& scoreClef, bool& bClefFound,
                                CMusicKey& scoreKey) const;
    void linkChordsToTones(bool bFromScore);
    void setChordAccidentals(const CMusicKey& key);
};
