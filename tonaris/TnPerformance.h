#pragma once
// The score as it is played: per voice its notes with velocities and its
// lyric syllables, plus tempo, metre and key over time, all in 1/1536 whole
// notes (= MIDI ticks at 384 a quarter) from the start of the first bar.

#include <QString>

#include <cstdint>
#include <vector>

namespace tn {

struct Score;
struct Played;
struct ScoreVoice;
class Config;

struct PerfNote
{
    int64_t nStart = 0;
    int64_t nEnd = 0;
    int nKey = 60;
    int nVelocity = 80;
};

struct PerfText
{
    int64_t nTime = 0;
    QString sText;
};

struct PerfTrack
{
    QString sName;
    int nChannel = 0;
    int nProgram = 0;
    int nVolume = 100;
    int nPan = 64;
    std::vector<PerfNote> vNotes;  // by start; no two of one key overlap
    std::vector<PerfText> vLyrics; // by time
};

struct PerfTempo
{
    int64_t nTime;
    double dQuarterPerMin;
};
struct PerfTime
{
    int64_t nTime;
    int nNum;
    int nDen;
};
struct PerfKey
{
    int64_t nTime;
    int nFifths;
    bool bMinor;
};

struct Performance
{
    QString sTitle;
    std::vector<PerfTrack> vTracks; // one per score voice, in voice order
    std::vector<PerfTempo> vTempi;
    std::vector<PerfTime> vTimes;
    std::vector<PerfKey> vKeys;
};

// nOptions: the library's option bits (TnOptions.h); nUpBeat: the rests
// before the first measure of an up-beat, in units.
Performance perform(const Score& score, const std::vector<Played>& vOrder, const std::vector<ScoreVoice>& vVoices,
                    int64_t nUpBeat, const Config& config, unsigned nOptions);

} // namespace tn
