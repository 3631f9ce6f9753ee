#pragma once
// The state of the score library behind its exported entries: settings,
// option bits, the loaded score with its playing order and its records.
// One instance per process; used from one thread (the program's GUI thread).

#include "TnConfig.h"
#include "TnPlayOrder.h"
#include "TnRecords.h"
#include "TnScore.h"
#include "TnVoices.h"

#include <QString>

namespace tn {

constexpr unsigned LIBRARY_VERSION = 0x01000000; // 1.0.0.0, highest byte first

class Library
{
public:
    static Library& instance();

    // Each returns an ErrorCode.
    int loadIni(int nKind, const QString& sPath); // 4 dynamics, 7 MIDI
    int loadScore(const QString& sPath);          // replaces the score and its records
    int saveMidi(const QString& sPath) const;

    // Sets the option bits in nMask to those of nValues (TnOptions.h).
    void setOptions(unsigned nMask, unsigned nValues) { m_nOptions = (m_nOptions & ~nMask) | (nValues & nMask); }
    unsigned options() const { return m_nOptions; }
    void setLanguage(int nLanguage) { m_nLanguage = nLanguage; }
    void open();
    void close(); // forgets the score and its records

    const unsigned char* firstVoice() const { return m_records.firstVoice(); }
    const unsigned char* firstSystem() const { return m_records.firstSystem(); }
    const unsigned char* firstSection() const { return m_records.firstSection(); }

private:
    Library();
    void unload();

    Config m_config;
    unsigned m_nOptions;
    int m_nLanguage = 0;
    bool m_bLoaded = false;
    Score m_score;
    std::vector<Played> m_vOrder;
    std::vector<ScoreVoice> m_vVoices;
    int64_t m_nUpBeat = 0;
    Records m_records;
};

} // namespace tn
