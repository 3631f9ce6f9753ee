// Every MIDI file of the shared test data is read or refused as its README
// says: structure, voices, their notes, lyrics, key and tempo.
#include "test_midifile_import.h"

#include <QDir>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString MIDI_DIR = QString(SORVANTA_TESTDATA_DIR) + "/midi";
const std::vector<int> C_MAJOR_SCALE = {60, 62, 64, 65, 67, 69, 71, 72};

struct VoiceExp
{
    QString sName;
    int nChannel;
    int nTrack;
    int nStrokes;                // notes struck
    std::vector<int> vFirstKeys; // the first keys struck, in order (may be fewer)
};

struct FileExp
{
    QString sRefusal; // not empty: the file must be refused with this message
    int nFormat = 0;
    int nTracks = 0;
    int nDivision = 0;
    std::vector<VoiceExp> vVoices;
    CMusicKey key;
    std::vector<double> vQuartersPerMinute = {120.0}; // tempo segments in order
    std::vector<QString> vLyrics;                     // of the first voice
};

// The keys of the strokes of a voice, in the order of their ids.
std::vector<int> strokeKeys(const CMidiSampleMap& map)
{
    std::map<int, int> keyById;
    for (int i = 0; i < map.getNumEntries(); ++i)
        for (const CMidiSampleNote& n : map.getEntrySample(i).m_notes)
            keyById[n.m_nId] = n.m_nKey;
    std::vector<int> v;
    for (const auto& p : keyById)
        v.push_back(p.second);
    return v;
}

std::map<QString, FileExp> expectations()
{
    const QString sFile = "Fehler beim Analysieren der Midi-Datei: ";
    std::map<QString, FileExp> m;
    m["MIDIBadHeaderSMTPE.mid"].sRefusal = sFile + "Ungültiges Zeitformat. Unterstützt werden nur positive "
                                                   "Werte für Ticks-per-Quarter-Note (kein SMPTE).";
    m["test-2-tracks-type-2.mid"].sRefusal = sFile + "Ungültiges Format. Unterstützt wird nur SMF-0 und SMF-1.";
    // The chunk claims one byte more than the file holds.
    m["test-corrupt-file-missing-byte.mid"].sRefusal = "Fehler beim Analysieren von Midi-Track 0: Track-Länge zu groß.";

    FileExp e;
    e = FileExp{};
    e.nFormat = 0, e.nTracks = 1, e.nDivision = 96;
    e.vVoices = {{"Kanal 1", 0, 0, 8, C_MAJOR_SCALE}};
    m["test-c-major-scale.mid"] = e;
    m["test-running-status-metaevent.mid"] = e; // running status across a text event
    m["test-vlq-4-byte.mid"] = e;               // padded delta times

    e = FileExp{};
    e.nFormat = 1, e.nTracks = 2, e.nDivision = 96;
    e.vVoices = {{"Standard MIDI file type 1", 0, 0, 8, C_MAJOR_SCALE}, {"Stimme 2", 1, 1, 8, {}}};
    m["test-2-tracks-type-1.mid"] = e;

    e = FileExp{};
    e.nFormat = 1, e.nTracks = 4, e.nDivision = 96;
    e.vVoices = {{"Stimme 1", 0, 1, 1, {76}}, {"Stimme 2", 1, 2, 1, {67}}, {"Stimme 3", 2, 3, 2, {48, 60}}};
    m["MIDIOkFormat1.mid"] = e;

    e = FileExp{};
    e.nFormat = 0, e.nTracks = 1, e.nDivision = 96; // a SysEx and no notes: no voice
    m["test-sysex-7e-09-01-gm1-enable.mid"] = e;

    e = FileExp{};
    e.nFormat = 1, e.nTracks = 1, e.nDivision = 96;
    e.vVoices = {{"Stimme 1", 1, 0, 6, {}}};
    e.vLyrics = {"He", "llo", "\\Ka", "ra", "o", "ke"};
    m["MIDIOkFormat1-lyrics.mid"] = e;

    e = FileExp{}; // karaoke text events (FF01) are not lyric events
    e.nFormat = 1, e.nTracks = 3, e.nDivision = 100;
    e.vVoices = {{"Stimme 1", 0, 2, 29, {}}};
    e.vQuartersPerMinute = {90.0};
    m["test-karaoke-kar.mid"] = e;

    e = FileExp{};
    e.nFormat = 1, e.nTracks = 2, e.nDivision = 480;
    e.vVoices = {{QString::fromUtf8("\xE9\x9F\xB3\xE8\xBD\xA8"
                                    "1"),
                  0,
                  1,
                  34,
                  {}}};
    e.vLyrics = {QString::fromUtf8("\xE6\x98\x8E"), QString::fromUtf8("\xE5\xB1\xB1")}; // first two of 34
    m["music21-test18-lyrics-utf8.mid"] = e;

    e = FileExp{}; // notes on channels 0 and 1 in track 0: the main channel wins
    e.nFormat = 1, e.nTracks = 2, e.nDivision = 96;
    e.vVoices = {{"Multi-channel chords Test 2", 0, 0, 8, {}}, {"Stimme 2", 2, 1, 8, {}}};
    m["test-multichannel-chords-2.mid"] = e;

    e = FileExp{};
    e.nFormat = 1, e.nTracks = 5, e.nDivision = 256;
    e.vVoices = {{"SOPRANO", 0, 1, 3, {}}, {"ALTO", 1, 2, 3, {}}, {"TENOR", 2, 3, 3, {}}, {"BASS", 3, 4, 3, {}}};
    e.vQuartersPerMinute = {100.0};
    m["music21-test12-satb.mid"] = e;

    e = FileExp{}; // three tracks all named "Inst 1" on channel 0
    e.nFormat = 1, e.nTracks = 4, e.nDivision = 480;
    e.vVoices = {{"Inst 1 (1. Stimme)", 0, 1, 16, {53}},
                 {"Inst 1 (2. Stimme)", 1, 2, 16, {53}},
                 {"Inst 1 (3. Stimme)", 2, 3, 16, {53}}};
    e.vQuartersPerMinute = {120.0, 110.0, 90.0, 60.0};
    m["music21-test11-conductor-tempo.mid"] = e;

    e = FileExp{}; // the first of three key signatures
    e.nFormat = 0, e.nTracks = 1, e.nDivision = 480;
    e.vVoices = {{"Kanal 1", 0, 0, 17, {}}};
    e.key = CMusicKey(-3, false);
    m["music21-test08-keysig-changes.mid"] = e;
    return m;
}

} // namespace

TEST(MidiTestData, EveryFileIsReadOrRefusedAsDocumented)
{
    const std::map<QString, FileExp> exp = expectations();
    const QStringList files = QDir(MIDI_DIR).entryList({"*.mid"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), int(exp.size())) << "a test file without expectations, or one missing";

    for (const QString& sFile : files) {
        SCOPED_TRACE(sFile.toStdString());
        ASSERT_EQ(exp.count(sFile), 1u);
        const FileExp& e = exp.at(sFile);
        CMidiParser parser;
        const bool bOk = parser.parse(MIDI_DIR + "/" + sFile);
        if (!e.sRefusal.isEmpty()) {
            EXPECT_FALSE(bOk);
            EXPECT_EQ(parser.getLastError(), e.sRefusal);
            continue;
        }
        ASSERT_TRUE(bOk) << parser.getLastError().toStdString();
        EXPECT_EQ(parser.getFormat(), e.nFormat);
        EXPECT_EQ(parser.getNumTracks(), e.nTracks);
        EXPECT_EQ(parser.getTicksPerQuarter(), e.nDivision);

        MidiImport im;
        im.run(parser, 0.0);
        EXPECT_EQ(im.key, e.key);
        EXPECT_EQ(im.time, CMusicTime(4, 4)); // every file is in 4/4
        ASSERT_EQ(im.tempoMap.getNumSegments(), int(e.vQuartersPerMinute.size()));
        for (int i = 0; i < im.tempoMap.getNumSegments(); ++i)
            EXPECT_NEAR(240.0 / im.tempoMap.getTempo()[size_t(i)], e.vQuartersPerMinute[size_t(i)], 1e-3);

        const auto& vNames = im.vNames;
        const auto& vChannels = im.vChannels;
        const auto& vTracks = im.vTracks;
        const auto& vMaps = im.vMaps;
        const auto& vLyrics = im.vLyrics;
        ASSERT_EQ(vNames.size(), e.vVoices.size());
        for (size_t v = 0; v < vNames.size(); ++v) {
            const VoiceExp& ve = e.vVoices[v];
            EXPECT_EQ(vNames[v], ve.sName);
            EXPECT_EQ(vChannels[v], ve.nChannel);
            EXPECT_EQ(vTracks[v], ve.nTrack);
            const std::vector<int> vKeys = strokeKeys(vMaps[v]);
            EXPECT_EQ(int(vKeys.size()), ve.nStrokes) << "voice " << v;
            ASSERT_GE(vKeys.size(), ve.vFirstKeys.size());
            EXPECT_EQ(std::vector<int>(vKeys.begin(), vKeys.begin() + long(ve.vFirstKeys.size())), ve.vFirstKeys);
            // Every voice ends in silence.
            EXPECT_TRUE(vMaps[v].getEntrySample(vMaps[v].getNumEntries() - 1).m_notes.empty()) << "voice " << v;
        }
        if (!e.vLyrics.empty()) {
            const std::vector<QString>& vSyl = vLyrics[0].m_vSyllables;
            ASSERT_GE(vSyl.size(), e.vLyrics.size());
            EXPECT_EQ(std::vector<QString>(vSyl.begin(), vSyl.begin() + long(e.vLyrics.size())), e.vLyrics);
        }
    }
}

TEST(MidiTestData, SpecialEventsOfRealFiles)
{
    // The GM1 System On message is kept as a SysEx payload.
    CMidiParser sysex;
    ASSERT_TRUE(sysex.parse(MIDI_DIR + "/test-sysex-7e-09-01-gm1-enable.mid"));
    bool bFound = false;
    for (int i = 0; i < sysex.getNumTotalEvents(); ++i) {
        const CMidiParserEvent* pEv = sysex.getTotalEvent(i);
        if (pEv->m_nStatus != 0xF0)
            continue;
        ASSERT_EQ(pEv->getExtraLength(), 5);
        unsigned char data[5];
        pEv->getExtraData(data);
        EXPECT_EQ(std::vector<unsigned char>(data, data + 5),
                  (std::vector<unsigned char>{0x7E, 0x7F, 0x09, 0x01, 0xF7}));
        bFound = true;
    }
    EXPECT_TRUE(bFound);

    // All 34 syllables of the UTF-8 song, each at its own time.
    CMidiParser song;
    ASSERT_TRUE(song.parse(MIDI_DIR + "/music21-test18-lyrics-utf8.mid"));
    CMidiParserAnalysis analysis(&song);
    CMidiLyricTab tab;
    analysis.createLyricTab(1, tab, 0.0);
    EXPECT_EQ(tab.getNumEntries(), 34);
    for (int i = 1; i < tab.getNumEntries(); ++i)
        EXPECT_GT(tab.m_vRhythmT[size_t(i)], tab.m_vRhythmT[size_t(i - 1)]);
}
