#pragma once
// CTonaris: the program's side of the score library, loaded at run time.
// It loads and sets up the library, hands it the import switches, loads a
// score, writes it as a MIDI file, lists the score's voices, systems and
// sections, and reads a voice's notation and the sounding key.
//
// The kernel owns the one instance (CKernel::getTonaris), calls init once
// and hands it to the template import and, as its score-voice reader, to the
// document. A failed init is kept: every later call reports its reason. The
// records belong to the library and stay valid until it loads another score
// or is unloaded; this class only keeps pointers to them. GUI thread only.

#include "ScoreVoiceReader.h"
#include "TonarisFlags.h"

#include "rational.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <climits>
#include <vector>

class CMusicChord;
class CMusicClef;
class CMusicKey;
class CMusicTime;

namespace Tonaris {
class PLON;
}

class CTonaris : public CScoreVoiceReader
{
    Q_DECLARE_TR_FUNCTIONS(CTonaris)

public:
    CTonaris();
    ~CTonaris(); // closes a loaded library before unloading it
    CTonaris(const CTonaris&) = delete;
    CTonaris& operator=(const CTonaris&) = delete;

    // Loading and set-up
    bool init();                          // the library of the program's module folder
    bool init(const QString& sModuleDir); // the library and its ini files in that folder
    bool testInit();                      // loaded; else sets the last error
    void setFlags(const CTonarisFlags& flags) override;
    QString getVersion(); // "a.b.c.d", empty when not loaded
    QString getLastError() const { return m_sLastError; }

    // The score
    bool loadMirFile(const QString& sPath) override;
    bool saveAsMidi(const QString& sPath);
    // One entry per voice of the score in the library's order: staff, voice
    // within the staff, transposition (semitones written above sounding) and
    // the MIDI track it was written to (-1 none). Pointers may be null.
    void getVoices(std::vector<int>& vStaffs, std::vector<int>& vVoices, std::vector<int>* pvTransp,
                   std::vector<int>* pvTracks);
    bool hasUpBeat();
    int getNumSystems();
    void resetContent();

    // Notation of a voice (times in whole notes). Every out-pointer may be null.
    void buildSystemVoiceScore(int nSystem, int nStaff, int nVoice, std::vector<CMusicChord>& chords, CMusicClef* pClef,
                               bool* pbClefFound, CMusicKey* pKey, bool* pbKeyFound);
    // The whole piece section by section in playing order, gaps filled with
    // bar-aligned rests; offset is the bar offset of the time signature.
    void buildCompleteVoiceScore(int nStaff, int nVoice, const CMusicTime& time, rational offset,
                                 std::vector<CMusicChord>& chords, CMusicClef* pClef, bool* pbClefFound,
                                 CMusicKey* pKey, bool* pbKeyFound) override;
    // The key of the piece as it sounds, estimated from the voices' key signatures.
    void calcSoundingKey(CMusicKey& key);

    // Counts the values of v[nFirst..nLast] (nLast INT_MAX: to the end):
    // vDistinct ascending, vCounts parallel.
    template <class T>
    static void getEntryFrqs(const std::vector<T>& v, std::vector<T>& vDistinct, std::vector<int>& vCounts, int nFirst,
                             int nLast);

private:
    Tonaris::PLON* m_pPlon;
    bool m_bLoaded = false;
    QString m_sLastError;
    QString m_sLoadError;
    std::vector<const unsigned char*> m_vVoices;
    std::vector<const unsigned char*> m_vSystems;
    std::vector<const unsigned char*> m_vSections;
};

template <class T>
void CTonaris::getEntryFrqs(const std::vector<T>& v, std::vector<T>& vDistinct, std::vector<int>& vCounts, int nFirst,
                            int nLast)
{
    vDistinct.clear();
    vCounts.clear();
    if (nLast == INT_MAX)
        nLast = int(v.size()) - 1;
    if (nLast < nFirst)
        return;
    for (int i = std::max(nFirst, 0); i <= nLast && i < int(v.size()); ++i) {
        const auto it = std::lower_bound(vDistinct.begin(), vDistinct.end(), v[size_t(i)]);
        const auto nPos = it - vDistinct.begin();
        if (it == vDistinct.end() || *it != v[size_t(i)]) {
            vDistinct.insert(it, v[size_t(i)]);
            vCounts.insert(vCounts.begin() + nPos, 0);
        }
        ++vCounts[size_t(nPos)];
    }
}
