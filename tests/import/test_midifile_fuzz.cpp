// Random mutations of valid MIDI files are read or refused, never a crash,
// a hang, an over-read or an allocation driven by a length the file does not hold.
#include "FileTools.h"
#include "test_midifile_builder.h"
#include "test_midifile_import.h"

#include <QDir>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <malloc.h>
#include <random>

using smf::Bytes;
using smf::Track;

namespace {

std::vector<Bytes> seedFiles()
{
    std::vector<Bytes> v;
    const QDir dir(QString(SORVANTA_TESTDATA_DIR) + "/midi");
    for (const QString& s : dir.entryList({"*.mid"}, QDir::Files, QDir::Name)) {
        Bytes b;
        if (readFileToBuf(dir.filePath(s), b))
            v.push_back(b);
    }
    // A built file with every kind of event, running status and lyrics.
    Track t0, t1;
    t0.name("Conductor")
        .tempo(0, 500000)
        .meta(0, 0x58, {3, 2, 24, 8})
        .meta(0, 0x59, {0xFE, 0})
        .tempo(200, 400000)
        .end();
    t1.name("Sopran").ev(0, {0xC0, 52}).ev(0, {0xB0, 7, 100}).ev(0, {0xE0, 0, 0x50});
    t1.lyric(0, "Hal-").noteOn(0, 0, 60).ev(48, {60, 0}).lyric(0, "le").ev(0, {62, 90});
    t1.ev(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}).ev(48, {62, 0}).text(0, 0x01, "!").noteOn(0, 1, 40).end(10);
    v.push_back(smf::file(1, 96, {t0, t1}));
    return v;
}

void mutate(Bytes& b, std::mt19937& rng)
{
    auto pos = [&](size_t nExtra = 0) { return b.empty() ? 0 : size_t(rng() % (b.size() + nExtra)); };
    static const unsigned char SPECIAL[] = {0x00, 0x01, 0x2F, 0x7F, 0x80, 0x81, 0xF0, 0xF7, 0xF8, 0xFF};
    switch (rng() % 8) {
    case 0: // random byte
        if (!b.empty())
            b[pos()] = static_cast<unsigned char>(rng());
        break;
    case 1: // a byte that matters to the format
        if (!b.empty())
            b[pos()] = SPECIAL[rng() % sizeof(SPECIAL)];
        break;
    case 2: // flip one bit
        if (!b.empty())
            b[pos()] ^= static_cast<unsigned char>(1u << (rng() % 8));
        break;
    case 3: { // insert a few bytes
        const size_t p = pos(1);
        const int n = 1 + int(rng() % 6);
        for (int i = 0; i < n; ++i)
            b.insert(b.begin() + long(p), static_cast<unsigned char>(rng()));
        break;
    }
    case 4: // delete a short range
        if (!b.empty()) {
            const size_t p = pos();
            b.erase(b.begin() + long(p), b.begin() + long(std::min(b.size(), p + 1 + rng() % 8)));
        }
        break;
    case 5: // truncate
        b.resize(pos(1));
        break;
    case 6: { // a huge 32-bit value, as a chunk length would be
        static const unsigned int BIG[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x7FFFFFF0, 0x00FFFFFF};
        if (b.size() >= 4) {
            const size_t p = size_t(rng() % (b.size() - 3));
            const unsigned int v = BIG[rng() % 5];
            for (int i = 0; i < 4; ++i)
                b[p + size_t(i)] = static_cast<unsigned char>(v >> (8 * (3 - i)));
        }
        break;
    }
    default: { // a long variable-length number, as a delta or a meta length would be
        static const Bytes VLQ[] = {{0x87, 0xFF, 0xFF, 0xFF, 0x7F},
                                    {0x8F, 0xFF, 0xFF, 0xFF, 0x7F},
                                    {0xFF, 0xFF, 0xFF, 0x7F},
                                    {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}};
        const Bytes& v = VLQ[rng() % 4];
        const size_t p = pos(1);
        b.insert(b.begin() + long(p), v.begin(), v.end());
        break;
    }
    }
}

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
    const std::vector<Bytes> vSeeds = seedFiles();
    ASSERT_GE(vSeeds.size(), 17u);
    // Longer runs for a sanitizer build: SORVANTA_MIDI_FUZZ_RUNS and _SEED.
    const int nRuns = qEnvironmentVariableIsSet("SORVANTA_MIDI_FUZZ_RUNS")
                          ? qEnvironmentVariableIntValue("SORVANTA_MIDI_FUZZ_RUNS")
                          : 4000;
    std::mt19937 rng(qEnvironmentVariableIsSet("SORVANTA_MIDI_FUZZ_SEED")
                         ? unsigned(qEnvironmentVariableIntValue("SORVANTA_MIDI_FUZZ_SEED"))
                         : 20240611u);
    int nRead = 0, nRefused = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < nRuns; ++i) {
        Bytes b = vSeeds[rng() % vSeeds.size()];
        const int nMutations = 1 + int(rng() % 4);
        for (int m = 0; m < nMutations; ++m)
            mutate(b, rng);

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
    EXPECT_LT(timer.elapsed(), 5 * nRuns); // a few microseconds each; no hang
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
