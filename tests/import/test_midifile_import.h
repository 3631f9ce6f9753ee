#pragma once
// Everything the template import asks of a parsed MIDI file, in its order.

#include "MidiLyricTab.h"
#include "MidiParser.h"
#include "MidiParserAnalysis.h"
#include "MidiSample.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "TempoMap.h"

#include <vector>

struct MidiImport
{
    CMusicTime time;
    CMusicKey key;
    CTempoMap tempoMap;
    std::vector<QString> vNames;
    std::vector<int> vChannels, vTracks;
    std::vector<CMidiSampleMap> vMaps;
    std::vector<CMidiLyricTab> vLyrics;

    // The parser must be validly parsed; dOffset is the count-in in whole notes.
    void run(const CMidiParser& parser, double dOffset)
    {
        CMidiParserAnalysis analysis(&parser);
        analysis.getTime(time);
        analysis.getKey(key);
        analysis.createTempoMap(tempoMap, dOffset);
        analysis.createVoices(vNames, vChannels, vMaps, vLyrics, &vTracks, dOffset);
    }
};
