// The MIDI reader and its analysis on arbitrary bytes: read or refused,
// never a crash, an over-read, undefined behaviour or an allocation that the
// bytes do not justify.
#include "MidiLyricTab.h"
#include "MidiParser.h"
#include "MidiParserAnalysis.h"
#include "MidiSample.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "TempoMap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CMidiParser parser;
    if (!parser.parseBuffer(std::vector<unsigned char>(pData, pData + nSize)))
        return 0;
    CMidiParserAnalysis analysis(&parser);
    CMusicTime time;
    analysis.getTime(time);
    CMusicKey key;
    analysis.getKey(key);
    const double dOffset = time.getRhythmDur().getD(); // one bar of count-in
    CTempoMap tempoMap;
    analysis.createTempoMap(tempoMap, dOffset);
    std::vector<QString> vNames;
    std::vector<int> vChannels, vTracks;
    std::vector<CMidiSampleMap> vMaps;
    std::vector<CMidiLyricTab> vLyrics;
    analysis.createVoices(vNames, vChannels, vMaps, vLyrics, &vTracks, dOffset);
    for (const CMidiSampleMap& map : vMaps)
        tempoMap.rhythmT2Time(map.getRhythmDur());
    return 0;
}
