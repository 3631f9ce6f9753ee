// The voices of a parsed MIDI file: which tracks or channels become voices,
// their names and channels, their note maps and their lyric syllables.
#include "MidiParserAnalysis.h"

#include "Err.h"
#include "MidiLyricTab.h"
#include "MidiParser.h"
#include "MidiSample.h"
#include "TextTools.h"

#include <algorithm>

namespace {

const int MAX_VOICES = 16;
const int PERCUSSION_CHANNEL = 9; // General MIDI drums: never handed out as a free channel

// Sets the velocity and id of one key in a state's notes, which stay in
// ascending key order with one note per sounding key (velocity 0 removes
// the key): the same list as CMidiSample::setComplNoteVec builds from the
// 128-entry tables, kept up to date event by event.
void setNote(CMidiSample& state, int nKey, int nVel, int nId)
{
    auto& notes = state.m_notes;
    auto it = std::lower_bound(notes.begin(), notes.end(), nKey,
                               [](const CMidiSampleNote& note, int k) { return note.m_nKey < k; });
    const bool bFound = it != notes.end() && it->m_nKey == nKey;
    if (nVel == 0) {
        if (bFound)
            notes.erase(it);
    } else if (bFound) {
        *it = CMidiSampleNote(uint8_t(nKey), uint8_t(nVel), nId);
    } else {
        notes.insert(it, CMidiSampleNote(uint8_t(nKey), uint8_t(nVel), nId));
    }
}

// Whether a lyric text only adds marks (punctuation, blanks) to the syllable
// before it. A text that is not valid UTF-8 was read as Latin-1 and most
// likely comes from a legacy multi-byte encoding (GBK, EUC-KR ...): its
// characters above 127 are halves of syllables, not marks, and only ASCII
// marks count there.
bool isJoiningMarks(const CMidiParserEvent& ev, const QString& sText)
{
    if (isAllNoLetterOrNumber(sText, "-_"))
        return testCodec("UTF-8", ev.extraData(), ev.getExtraLength(), nullptr) ||
               std::all_of(sText.begin(), sText.end(), [](QChar c) { return c.unicode() < 128; });
    return false;
}

} // namespace

void CMidiParserAnalysis::createSampleMap(int nTrack, int nChannel, CMidiSampleMap& map, double dOffset) const
{
    if (!isValidTrack(nTrack))
        ERR("CMidiParserAnalysis::createSampleMap - Invalid track number");
    if (!(dOffset >= 0.0))
        ERR("CMidiParserAnalysis::createSampleMap - Invalid rhythm-time offset");

    map.clear();
    CMidiSample state;
    int nStroke = 0;
    const int n = m_pParser->getNumTrackEvents(nTrack);
    for (int i = 0; i < n; ++i) {
        const CMidiParserEvent& ev = *m_pParser->getTrackEvent(nTrack, i);
        if (ev.m_nStatus >= 0xF0 || (ev.m_nStatus & 0x0F) != nChannel)
            continue;
        switch (ev.getType()) {
        case 0x9:
            if (ev.m_nData2 > 0) {
                // A key struck again while it sounds gets a new id: the player strikes it anew.
                setNote(state, ev.m_nData1, ev.m_nData2, ++nStroke);
            } else {
                setNote(state, ev.m_nData1, 0, 0);
            }
            break;
        case 0x8:
            setNote(state, ev.m_nData1, 0, 0);
            break;
        case 0xB:
            if (ev.isVolumeEvent())
                state.m_nVolume = static_cast<uint8_t>(ev.getVolume());
            else if (ev.isExprEvent())
                state.m_nExpr = static_cast<uint8_t>(ev.getExpr());
            else if (ev.isPanoramaEvent())
                state.m_nPan = static_cast<uint8_t>(ev.getPanorama());
            break;
        case 0xC:
            state.m_nProgram = static_cast<uint8_t>(ev.getInstr());
            break;
        case 0xE:
            state.m_nBend = static_cast<uint16_t>(ev.getPitchBend());
            break;
        default: // key and channel pressure change nothing
            break;
        }
        // addSample ignores a repeated state and replaces one at an equal time,
        // so several events at one tick leave only their final state.
        map.addSample(tickToRhythmT(ev.m_nTick) + dOffset, state);
    }
}

void CMidiParserAnalysis::createLyricTab(int nTrack, CMidiLyricTab& tab, double dOffset) const
{
    if (!isValidTrack(nTrack))
        ERR("CMidiParserAnalysis::createLyricTab - Invalid track number");
    if (!(dOffset >= 0.0))
        ERR("CMidiParserAnalysis::createLyricTab - Invalid rhythm-time offset");

    tab.clear();
    const int n = m_pParser->getNumTrackEvents(nTrack);
    for (int i = 0; i < n; ++i) {
        const CMidiParserEvent& ev = *m_pParser->getTrackEvent(nTrack, i);
        if (!ev.isLyricEvent())
            continue;
        const QString sText = ev.getLyric();
        if (sText.isEmpty())
            continue;
        const double dT = tickToRhythmT(ev.m_nTick) + dOffset;
        if (tab.getNumEntries() == 0 || (dT != tab.m_vRhythmT.back() && !isJoiningMarks(ev, sText))) {
            tab.append(dT, sText);
            continue;
        }
        // Punctuation, or a second text at the same time, belongs to the last
        // syllable, unless that one is hyphenated or held ("-", "_").
        QString& sLast = tab.m_vSyllables.back();
        if (!sLast.endsWith('-') && !sLast.endsWith('_'))
            sLast += sText;
    }
}

void CMidiParserAnalysis::createVoices(std::vector<QString>& vNames, std::vector<int>& vChannels,
                                       std::vector<CMidiSampleMap>& vMaps, std::vector<CMidiLyricTab>& vLyricTabs,
                                       std::vector<int>* pvTracks, double dOffset) const
{
    vNames.clear();
    vChannels.clear();
    vMaps.clear();
    vLyricTabs.clear();
    std::vector<int> vTracks;
    if (m_pParser->getFormat() == 0) {
        createVoicesFormat0(vNames, vChannels, vMaps, vLyricTabs, vTracks, dOffset);
    } else {
        createVoicesFormat1(vNames, vChannels, vMaps, vLyricTabs, vTracks, dOffset);
        makeNamesUnique(vNames);
        makeChannelsDistinct(vChannels);
    }
    if (pvTracks)
        *pvTracks = vTracks;
}

void CMidiParserAnalysis::createVoicesFormat0(std::vector<QString>& vNames, std::vector<int>& vChannels,
                                              std::vector<CMidiSampleMap>& vMaps,
                                              std::vector<CMidiLyricTab>& vLyricTabs, std::vector<int>& vTracks,
                                              double dOffset) const
{
    // All channels lie in track 0: one voice per used channel, all with the same lyrics.
    std::vector<int> vCounts;
    countTrackChannelEvents(0, vCounts);
    CMidiLyricTab lyrics;
    createLyricTab(0, lyrics, dOffset);
    for (int c = 0; c < 16; ++c) {
        if (vCounts[c] == 0)
            continue;
        vNames.push_back(tr("Kanal %1").arg(c + 1));
        vChannels.push_back(c);
        vTracks.push_back(0);
        vMaps.emplace_back();
        createSampleMap(0, c, vMaps.back(), dOffset);
        vLyricTabs.push_back(lyrics);
    }
}

void CMidiParserAnalysis::createVoicesFormat1(std::vector<QString>& vNames, std::vector<int>& vChannels,
                                              std::vector<CMidiSampleMap>& vMaps,
                                              std::vector<CMidiLyricTab>& vLyricTabs, std::vector<int>& vTracks,
                                              double dOffset) const
{
    // One voice per track with channel events, on the track's main channel.
    const int nTracks = m_pParser->getNumTracks();
    for (int t = 0; t < nTracks && int(vNames.size()) < MAX_VOICES; ++t) {
        const int nChannel = getTrackChannel(t);
        if (nChannel < 0)
            continue;
        vNames.push_back(getTrackName(t));
        vChannels.push_back(nChannel);
        vTracks.push_back(t);
        vMaps.emplace_back();
        createSampleMap(t, nChannel, vMaps.back(), dOffset);
        vLyricTabs.emplace_back();
        createLyricTab(t, vLyricTabs.back(), dOffset);
    }
    for (size_t j = 0; j < vNames.size(); ++j)
        if (vNames[j].isEmpty())
            vNames[j] = tr("Stimme %1").arg(j + 1);
}

void CMidiParserAnalysis::makeNamesUnique(std::vector<QString>& vNames)
{
    // Equal names get a number: three voices Sopran become Sopran (1. Stimme),
    // Sopran (2. Stimme) and Sopran (3. Stimme).
    const QString sPrefix = tr(" ("), sSuffix = tr(". Stimme)");
    const std::vector<QString> vFirst = vNames;
    std::vector<bool> vMarked(vNames.size(), false);
    for (int j = 1; j < int(vNames.size()); ++j) {
        for (int k = 0; k < j; ++k) {
            if (vNames[k] != vNames[j] && vFirst[k] != vNames[j])
                continue;
            if (!vMarked[k]) {
                vNames[k] = calcUniqueStr(vNames[k], vNames, sPrefix, sSuffix, 1, 0, j - 1, true);
                vMarked[k] = true;
            }
            vNames[j] = calcUniqueStr(vNames[j], vNames, sPrefix, sSuffix, 1, 0, j - 1, true);
            break;
        }
    }
}

void CMidiParserAnalysis::makeChannelsDistinct(std::vector<int>& vChannels)
{
    // A voice that shares the channel of an earlier one moves to the lowest
    // free channel, so that the voices can be played and muted apart.
    bool bUsed[16] = {};
    for (int c : vChannels)
        if (c >= 0 && c < 16)
            bUsed[c] = true;
    bUsed[PERCUSSION_CHANNEL] = true;
    for (size_t j = 1; j < vChannels.size(); ++j) {
        bool bShared = false;
        for (size_t k = 0; k < j && !bShared; ++k)
            bShared = vChannels[k] == vChannels[j];
        if (!bShared)
            continue;
        int nFree = PERCUSSION_CHANNEL;
        for (int c = 0; c < 16; ++c)
            if (!bUsed[c]) {
                nFree = c;
                break;
            }
        vChannels[j] = nFree;
        bUsed[nFree] = true;
    }
}
