#pragma once
// CSpecImport: one import of a practice template from a Standard MIDI File
// or from a MusicXML score (compressed or plain, under any of their names;
// the content decides, see ImportFileKind.h), which the score library first
// turns into a MIDI file. Gathers what the kernel builds a document from: time
// signature, key, up-beat, count-in, tempo map and per voice its name,
// channel, notes, lyrics, chord depth and (for a score) its staff, voice and
// transposition. The members are read directly by CKernel::importSpec.
//
// Score files go through the score-library binding given at construction
// (not owned); an import without one reads MIDI files only.
//
// Temporary files (a resource's copy, the converted MIDI file) live in a
// private temporary folder for the duration of one doImport and are removed
// on every way out. GUI thread only.

#include "MidiLyricTab.h"
#include "MidiSample.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "TempoMap.h"
#include "TonarisFlags.h"
#include "rational.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

class CMidiParser;
class CMidiParserAnalysis;
class CTonaris;

class CSpecImport
{
    Q_DECLARE_TR_FUNCTIONS(CSpecImport)

public:
    // Longest template, count-in included: its recording (22050 audio samples
    // a second) must stay of a size that a project can hold and open.
    static constexpr double MAX_TEMPLATE_SECS = 60.0 * 60.0;

    explicit CSpecImport(CTonaris* pTonaris = nullptr);
    ~CSpecImport();
    CSpecImport(const CSpecImport&) = delete;
    CSpecImport& operator=(const CSpecImport&) = delete;

    // Imports the file (a path, or a resource path beginning with ":") with
    // nCountInBars bars of count-in and the score switches; replaces every
    // earlier result. False with the reason in getLastError.
    bool doImport(const QString& sPath, int nCountInBars, const CTonarisFlags& flags);
    // Voice names and chord depths for the import-parameter dialog.
    void getVoices(std::vector<QString>& vNames, std::vector<int>& vChordDepths) const;
    bool isMirFile() const { return m_bMirFile; }
    QString getLastError() const { return m_sLastError; }

public:
    CMidiParser* m_pMidiParser = nullptr;           // owned; null before the first import
    CMidiParserAnalysis* m_pMidiAnalysis = nullptr; // owned; null before the first import
    CMusicTime m_time;
    bool m_bMirFile = false;
    QString m_sMirSuffix;                  // "mirx" (compressed) or "mir" (plain); empty for a MIDI file
    std::vector<unsigned char> m_vMirData; // the score file's bytes; empty for a MIDI file
    CMusicKey m_key;
    bool m_bUpBeat = false;
    rational m_countInOffset; // whole notes
    CTonarisFlags m_flags;
    CTempoMap m_tempoMap;
    std::vector<QString> m_vVoiceNames;
    std::vector<int> m_vVoiceChannels;
    std::vector<CMidiSampleMap> m_vSampleMaps;
    std::vector<CMidiLyricTab> m_vLyricTabs;
    std::vector<int> m_vChordDepths; // at least 1
    std::vector<int> m_vMirStaffs;   // 0 for a MIDI file or an unmatched voice
    std::vector<int> m_vMirVoices;
    std::vector<int> m_vMirTransp; // semitones
    QString m_sLastError;

private:
    CTonaris* m_pTonaris; // the score-library binding, not owned; may be null

    bool importFile(const QString& sPath, int nCountInBars, const QString& sTempDir);
    // Refuses a template that the document would refuse to open once saved.
    bool checkTemplate(double dOffset);
    bool fail(const QString& sError);
};
