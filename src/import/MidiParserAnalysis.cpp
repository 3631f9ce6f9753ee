/*
 * Answers questions about a parsed MIDI file by scanning the parser's events afresh on each call.
 * Track names and channel counts come from one track's list, while key, metre and tempo come from
 * the chain of all tracks in time order. The parser pointer is the only state kept, so the parser
 * must outlive this object.
 */
#include "MidiParserAnalysis.h"

#include "Err.h"
#include "MidiParser.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "TempoMap.h"

CMidiParserAnalysis::CMidiParserAnalysis(const CMidiParser* pParser)
    : m_pParser(pParser)
{
    if (!pParser || !pParser->isValidParsed())
        ERR("CMidiParserAnalysis::CMidiParserAnalysis - Not valid parsed");
}

bool CMidiParserAnalysis::isValidTrack(int nTrack) const
{
    return nTrack >= 0 && nTrack < m_pParser->getNumTracks();
}

double CMidiParserAnalysis::tickToRhythmT(int nTick) const
{
    return tick2RhythmT(m_pParser->getTicksPerQuarter(), nTick);
}

QString CMidiParserAnalysis::getTrackName(int nTrack) const
{
    if (!isValidTrack(nTrack))
        ERR("CMidiParserAnalysis::getTrackName - Invalid track number");
    const int n = m_pParser->getNumTrackEvents(nTrack);
    for (int i = 0; i < n; ++i) {
        const CMidiParserEvent* pEv = m_pParser->getTrackEvent(nTrack, i);
        if (pEv->isNameEvent())
            return pEv->getName(); // only the first name event counts, even if empty
    }
    return QString();
}

// The chain spans all tracks, so a match at tick 0 in track 1 wins over one at tick 480 in track
// 0. The result still belongs to the parser.
const CMidiParserEvent* CMidiParserAnalysis::findFirstInTime(bool (CMidiParserEvent::*pTest)() const) const
{
    const int n = m_pParser->getNumTotalEvents();
    for (int i = 0; i < n; ++i) {
        const CMidiParserEvent* pEv = m_pParser->getTotalEvent(i);
        if ((pEv->*pTest)())
            return pEv;
    }
    return nullptr;
}

void CMidiParserAnalysis::getKey(CMusicKey& key) const
{
    // Set first, so that the default stands when no event passes the test.
    key = CMusicKey(0, false);
    if (const CMidiParserEvent* pEv = findFirstInTime(&CMidiParserEvent::isKeyEvent))
        pEv->getKey(key);
}

void CMidiParserAnalysis::getTime(CMusicTime& time) const
{
    time = CMusicTime();
    if (const CMidiParserEvent* pEv = findFirstInTime(&CMidiParserEvent::isTimeEvent))
        pEv->getTime(time);
}

void CMidiParserAnalysis::countTrackChannelEvents(int nTrack, std::vector<int>& vCounts) const
{
    if (!isValidTrack(nTrack))
        ERR("CMidiParserAnalysis::countTrackChannelEvents - Invalid track number");
    vCounts.assign(16, 0);
    const int n = m_pParser->getNumTrackEvents(nTrack);
    for (int i = 0; i < n; ++i) {
        const CMidiParserEvent* pEv = m_pParser->getTrackEvent(nTrack, i);
        // Meta and system-exclusive events carry no channel; without this test 0xFF would count
        // for channel 15.
        if (pEv->m_nStatus < 0xF0)
            ++vCounts[pEv->m_nStatus & 0x0F];
    }
}

int CMidiParserAnalysis::getTrackChannel(int nTrack) const
{
    if (!isValidTrack(nTrack))
        ERR("CMidiParserAnalysis::getTrackChannel - Invalid track number");
    std::vector<int> vCounts;
    countTrackChannelEvents(nTrack, vCounts);
    int nBest = -1;
    // The strict comparison keeps the lowest channel on a tie: five events each on channels 2 and
    // 7 give 2.
    for (int c = 0; c < 16; ++c)
        if (vCounts[c] > 0 && (nBest < 0 || vCounts[c] > vCounts[nBest]))
            nBest = c;
    return nBest;
}

void CMidiParserAnalysis::createTempoMap(CTempoMap& tempoMap, double dOffset) const
{
    // Written as a negation so that NaN is refused too.
    if (!(dOffset >= 0.0))
        ERR("CMidiParserAnalysis::createTempoMap - Invalid rhythm-time offset");

    std::vector<double> vRhythmT, vTempo;
    const int n = m_pParser->getNumTotalEvents();
    for (int i = 0; i < n; ++i) {
        const CMidiParserEvent* pEv = m_pParser->getTotalEvent(i);
        if (pEv->isTempoEvent()) {
            vRhythmT.push_back(tickToRhythmT(pEv->m_nTick));
            vTempo.push_back(usPerQu2sPerRhT(pEv->getTempo()));
        }
    }
    // The map has to start at 0. If the first tempo event comes at 0.25, 120 quarters per minute
    // hold until then.
    if (vRhythmT.empty() || vRhythmT[0] != 0.0) {
        vRhythmT.insert(vRhythmT.begin(), 0.0);
        vTempo.insert(vTempo.begin(), quPerMin2sPerRhT(120));
    }
    // Offset 1.0 turns the times 0, 0.25 into 0, 1.0, 1.25, with the first tempo entered twice. At
    // offset 0 this would only double the entry at 0.
    if (dOffset > 0.0) {
        // The count-in runs at the tempo in force at the start of the piece.
        for (double& d : vRhythmT)
            d += dOffset;
        vRhythmT.insert(vRhythmT.begin(), 0.0);
        vTempo.insert(vTempo.begin(), vTempo[0]);
    }
    tempoMap.setFromRhythmT(vRhythmT, vTempo);
}
