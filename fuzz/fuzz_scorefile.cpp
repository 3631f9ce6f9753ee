// Our score library on arbitrary bytes as a score file (plain or compressed
// MusicXML): refused with an error code, or read, unrolled into its playing
// order, laid out as the records the program reads and written as a MIDI
// file that our MIDI reader accepts. Never a crash, an over-read, undefined
// behaviour or an allocation that the bytes do not justify.
#include "TnConfig.h"
#include "TnContainer.h"
#include "TnErrors.h"
#include "TnOptions.h"
#include "TnPerformance.h"
#include "TnPlayOrder.h"
#include "TnRecords.h"
#include "TnScore.h"
#include "TnSmfWriter.h"
#include "TnVoices.h"
#include "TnXmlReader.h"

#include "MidiParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    QByteArray xml;
    if (tn::extractScoreXml(QByteArray(reinterpret_cast<const char*>(pData), int(nSize)), xml) != tn::OK)
        return 0;
    tn::Score score;
    if (tn::readMusicXml(xml, score) != tn::OK)
        return 0;
    static const tn::Config config;
    const std::vector<tn::ScoreVoice> vVoices = tn::collectVoices(score);
    const int64_t nUpBeat = tn::calcUpBeatUnits(score);
    const unsigned ALL =
        tn::OPT_JUMPS | tn::OPT_REPEATS | tn::OPT_SPECIAL_RHYTHMS | tn::OPT_ORNAMENTS | tn::OPT_DYNAMICS;
    for (const unsigned nOptions : {ALL, unsigned(tn::OPT_NO_TEMPO_CHANGES)}) {
        const std::vector<tn::Played> vOrder =
            tn::calcPlayOrder(score.vMeasures, nOptions & tn::OPT_REPEATS, nOptions & tn::OPT_JUMPS);
        tn::Records records;
        records.build(score, vOrder, vVoices, nUpBeat, config);
        const tn::Performance perf = tn::perform(score, vOrder, vVoices, nUpBeat, config, nOptions);
        const QByteArray smf = tn::writeSmf(perf);
        CMidiParser parser;
        if (!parser.parseBuffer(std::vector<unsigned char>(smf.begin(), smf.end())))
            std::abort(); // the library wrote a MIDI file that the program cannot read
    }
    return 0;
}
