#pragma once
// Documents for the view tests: a template built from a note list (with
// notation and lyrics), free practice of a given length, and sung curves
// written straight into the current recording.

#include "Kernel.h"
#include "SongDoc.h"

#include <QString>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace viewtest {

// One note of the practice voice in whole notes, with an optional syllable.
struct TNote
{
    double dStart;
    double dEnd;
    int nKey;
    const char* szSyllable = nullptr;
};

inline CMidiSampleMap buildMap(const std::vector<TNote>& notes)
{
    std::set<double> times;
    for (const TNote& n : notes) {
        times.insert(n.dStart);
        times.insert(n.dEnd);
    }
    CMidiSampleMap map;
    for (double t : times) {
        CMidiSample sample;
        std::vector<int> vel(128, 0), id(128, 0);
        for (size_t k = 0; k < notes.size(); ++k) {
            const TNote& n = notes[k];
            if (n.dStart <= t && t < n.dEnd) {
                vel[size_t(n.nKey)] = 80;
                id[size_t(n.nKey)] = int(k) + 1;
            }
        }
        sample.setComplNoteVec(vel, id);
        map.addSample(t, sample);
    }
    return map;
}

// Gives mode nMode a new empty recording of the mode's current length.
inline void renewRecording(CSongDoc& doc, int nMode)
{
    doc.m_vvRecs[size_t(nMode)].clear();
    doc.m_vvRecs[size_t(nMode)].push_back(doc.createRecording(QString(), nMode));
    doc.m_nCurrRec[nMode] = 0;
}

// Practice with a template of one voice at dSecsPerWhole seconds per whole
// note, 4/4 from the start; notation transcribed, lyrics from the notes'
// syllables; an empty recording; practice mode 1.
inline void makeSpecDoc(CSongDoc& doc, const std::vector<TNote>& notes, double dSecsPerWhole = 2.0)
{
    doc.newDoc(nullptr, nullptr);
    doc.m_tempoMap = CTempoMap(dSecsPerWhole);
    doc.m_vVoiceMaps.assign(1, buildMap(notes));
    CMidiLyricTab lyrics;
    for (const TNote& n : notes) {
        if (n.szSyllable)
            lyrics.append(n.dStart, QString::fromUtf8(n.szSyllable));
    }
    doc.m_vVoiceLyrics.assign(1, lyrics);
    doc.m_bHasLyrics = lyrics.getNumEntries() > 0;
    doc.m_bSpecLoaded = true;
    doc.setDocDuration(CSongDoc::MODE_SPEC, doc.calcSpecDocDuration());
    renewRecording(doc, CSongDoc::MODE_SPEC);
    doc.m_nPractMode = CSongDoc::MODE_SPEC;
    doc.setSpTonesFromMidiVoice(0, 1);
    CMusicClef clef;
    doc.calcOptimalClef(clef);
    doc.m_noteSett.m_clef = clef;
    doc.buildSpChords(nullptr);
    doc.buildSpLyrics();
    g_pKernel->calcSpToneRating(-1);
}

// Free practice of dSecs with an empty recording.
inline void makeFreeDoc(CSongDoc& doc, double dSecs)
{
    doc.newDoc(nullptr, nullptr);
    doc.setDocDuration(CSongDoc::MODE_FREE, dSecs);
    renewRecording(doc, CSongDoc::MODE_FREE);
    doc.m_nPractMode = CSongDoc::MODE_FREE;
}

// A sung stretch of the current recording: samples i0..i1 valid with the
// pitch f(t) (t in seconds) as corrected and smoothed pitch, their semitone
// the nearest one.
inline void sing(CSongDoc& doc, int i0, int i1, const std::function<double(double)>& f)
{
    std::vector<CSongSample>& v = doc.getRec()->m_vSongSamples;
    for (int i = std::max(0, i0); i <= i1 && i < int(v.size()); ++i) {
        const double p = f((i + 0.5) / 100);
        CSongSample& s = v[size_t(i)];
        s.m_bValid = true;
        s.m_fPitch = s.m_fCorrPitch = s.m_fSmPitch = float(p);
        s.m_nDiscrPitch = s.m_nCurrDiscrPitch = short(std::lround(p));
        s.m_fLevel = 0.3f;
        s.m_fStrength = 0.8f;
    }
}

inline void singConst(CSongDoc& doc, int i0, int i1, double dPitch)
{
    sing(doc, i0, i1, [dPitch](double) { return dPitch; });
}

} // namespace viewtest
