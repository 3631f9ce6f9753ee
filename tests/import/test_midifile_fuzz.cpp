// Random mutations of valid MIDI files are read or refused, never a crash,
// a hang, an over-read or an allocation driven by a length the file does not hold.
#include "test_midifile_import.h"
#include "test_midifile_mutate.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <random>

using smf::Bytes;
using smf::Track;

namespace {

size_t heapInUse()
{
    return mallinfo2().uordblks; // 0 under AddressSanitizer, which keeps its own heap
}

// The whole import of a parsed file keeps its invariants.
void analyse(const CMidiParser& parser)
{
    MidiImport im;
    im.run(parser, 1.0);
    const auto& vNames = im.vNames;
    const auto& vChannels = im.vChannels;
    const auto& vMaps = im.vMaps;
    const auto& vLyrics = im.vLyrics;
    const auto& vTracks = im.vTracks;
    ASSERT_LE(vNames.size(), 16u);
    ASSERT_EQ(vChannels.size(), vNames.size());
    ASSERT_EQ(vMaps.size(), vNames.size());
    ASSERT_EQ(vLyrics.size(), vNames.size());
    ASSERT_EQ(vTracks.size(), vNames.size());
    for (size_t v = 0; v < vNames.size(); ++v) {
        ASSERT_GE(vChannels[v], 0);
        ASSERT_LT(vChannels[v], 16);
        ASSERT_FALSE(vNames[v].isEmpty());
        ASSERT_EQ(vMaps[v].getEntryRhythmT(0), 0.0);
        for (int e = 1; e < vMaps[v].getNumEntries(); ++e)
            ASSERT_GT(vMaps[v].getEntryRhythmT(e), vMaps[v].getEntryRhythmT(e - 1));
        const CMidiLyricTab& tab = vLyrics[v];
        ASSERT_EQ(tab.m_vRhythmT.size(), tab.m_vSyllables.size());
        for (size_t e = 1; e < tab.m_vRhythmT.size(); ++e)
            ASSERT_GT(tab.m_vRhythmT[e], tab.m_vRhythmT[e - 1]);
    }
    for (size_t v = 1; v < vNames.size(); ++v)
        for (size_t w = 0; w < v; ++w)
            ASSERT_NE(vNames[v], vNames[w]);
}

} // namespace

TEST(MidiParserFuzz, MutatedFilesAreReadOrRefused)
{
    const std::vector<Bytes> vSeeds = smf::seedFiles();
    ASSERT_GE(vSeeds.size(), 17u);
    // Longer runs for a sanitizer build: SORVANTA_MIDI_FUZZ_RUNS and _SEED.
    const int nRuns = qEnvironmentVariableIsSet("SORVANTA_MIDI_FUZZ_RUNS")
                          ? qEnvironmentVariableIntValue("SORVANTA_MIDI_FUZZ_RUNS")
                          : 4000;
    std::mt19937 rng(qEnvironmentVariableIsSet("SORVANTA_MIDI_FUZZ_SEED")
                         ? unsigned(qEnvironmentVariableIntValue("SORVANTA_MIDI_FUZZ_SEED"))
                         : 20240611u);
    int nRead = 0, nRefused = 0;
    for (int i = 0; i < nRuns; ++i) {
        Bytes b = vSeeds[rng() % vSeeds.size()];
        const int nMutations = 1 + int(rng() % 4);
        for (int m = 0; m < nMutations; ++m)
            smf::mutate(b, rng);

        const size_t nHeapBefore = heapInUse();
        CMidiParser parser;
        const bool bOk = parser.parseBuffer(b);
        // What the parser keeps is bounded by the bytes it was given (an
        // event takes at least two bytes of the file, a payload its own bytes).
        const size_t nHeapAfter = heapInUse();
        if (nHeapAfter > nHeapBefore) {
            ASSERT_LE(nHeapAfter - nHeapBefore, 64 * b.size() + 65536) << "mutation " << i;
        }
        if (!bOk) {
            ++nRefused;
            ASSERT_FALSE(parser.getLastError().isEmpty()) << "mutation " << i;
            continue;
        }
        ++nRead;
        size_t nPayload = 0;
        int nEvents = 0;
        for (int t = 0; t < parser.getNumTracks(); ++t) {
            int nLastTick = 0;
            for (int e = 0; e < parser.getNumTrackEvents(t); ++e) {
                const CMidiParserEvent* pEv = parser.getTrackEvent(t, e);
                ASSERT_GE(pEv->m_nTick, nLastTick);
                nLastTick = pEv->m_nTick;
                nPayload += size_t(pEv->getExtraLength());
                ++nEvents;
            }
        }
        ASSERT_LE(nPayload, b.size());
        ASSERT_EQ(parser.getNumTotalEvents(), nEvents);
        for (int e = 1; e < nEvents; ++e)
            ASSERT_LE(parser.getTotalEvent(e - 1)->m_nTick, parser.getTotalEvent(e)->m_nTick);
        analyse(parser);
        if (HasFatalFailure())
            FAIL() << "analysis of mutation " << i;
    }
    RecordProperty("read", nRead);
    RecordProperty("refused", nRefused);
    // Both outcomes occur, so the mutations reach past the header.
    EXPECT_GT(nRead, 100);
    EXPECT_GT(nRefused, 100);
}

TEST(MidiParserFuzz, RandomWellFormedFilesAreReadAndAnalysed)
{
    // Well-formed files of random events (odd key, time and tempo values,
    // random texts, running status, notes without ends, large ticks) are
    // always read, and their analysis keeps its invariants.
    std::mt19937 rng(5);
    for (int i = 0; i < 1500; ++i) {
        const int nTracks = 1 + int(rng() % 20);
        std::vector<Track> vTracks(static_cast<size_t>(nTracks));
        for (Track& t : vTracks) {
            const int nEvents = int(rng() % 40);
            int nRunning = 0;
            for (int e = 0; e < nEvents; ++e) {
                const unsigned nDelta = rng() % 5 == 0 ? rng() % 0x1000000 : rng() % 100;
                const unsigned nChoice = rng() % 6;
                switch (nChoice == 1 && nRunning == 0 ? 2 : nChoice) {
                case 0: {
                    Bytes payload(rng() % 6);
                    for (unsigned char& c : payload)
                        c = static_cast<unsigned char>(rng());
                    static const int TYPES[] = {0x03, 0x05, 0x51, 0x58, 0x59, 0x2F, 0x7F};
                    const int nType = TYPES[rng() % 7];
                    if (nType == 0x2F && payload.empty())
                        payload.push_back(0); // an empty one would end the track
                    t.meta(nDelta, nType, payload);
                    break;
                }
                case 1: // running status, when there is one
                    if ((nRunning >> 4) == 0xC || (nRunning >> 4) == 0xD)
                        t.ev(nDelta, {int(rng() % 128)});
                    else
                        t.ev(nDelta, {int(rng() % 128), int(rng() % 128)});
                    break;
                default: {
                    const int nStatus = 0x80 | int(rng() % 0x70);
                    const int nKind = nStatus >> 4;
                    nRunning = nStatus;
                    if (nKind == 0xC || nKind == 0xD)
                        t.ev(nDelta, {nStatus, int(rng() % 128)});
                    else
                        t.ev(nDelta, {nStatus, int(rng() % 128), int(rng() % 128)});
                    break;
                }
                }
            }
            t.end();
        }
        CMidiParser parser;
        const int nFormat = int(rng() % 2);
        if (nFormat == 0)
            vTracks.resize(1); // format 0 holds one track
        const Bytes b = smf::file(nFormat, 1 + int(rng() % 1000), vTracks);
        ASSERT_TRUE(parser.parseBuffer(b)) << "file " << i << ": " << parser.getLastError().toStdString();
        analyse(parser);
        if (HasFatalFailure())
            FAIL() << "analysis of file " << i;
    }
}
