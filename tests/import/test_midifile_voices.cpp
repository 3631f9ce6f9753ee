// Voices of a parsed MIDI file: selection, names, channels, note maps and lyrics.
#include "Archive.h"
#include "ErrDeath.h"
#include "MidiLyricTab.h"
#include "MidiParser.h"
#include "MidiParserAnalysis.h"
#include "MidiSample.h"
#include "test_midifile_builder.h"
#include "test_midifile_import.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <random>
#include <tuple>

using smf::Bytes;
using smf::Track;

namespace {

MidiImport importFile(const Bytes& bytes, double dOffset = 0.0)
{
    CMidiParser parser;
    MidiImport im;
    EXPECT_TRUE(parser.parseBuffer(bytes)) << parser.getLastError().toStdString();
    im.vNames = {"stale"}; // the lists are emptied first
    if (parser.isValidParsed())
        im.run(parser, dOffset);
    return im;
}

// A map as (time, "key/id key/id ...") per entry, for compact comparisons.
using MapText = std::vector<std::pair<double, std::string>>;

MapText mapText(const CMidiSampleMap& map)
{
    MapText v;
    for (int i = 0; i < map.getNumEntries(); ++i) {
        std::string s;
        for (const CMidiSampleNote& n : map.getEntrySample(i).m_notes)
            s += (s.empty() ? "" : " ") + std::to_string(n.m_nKey) + "/" + std::to_string(n.m_nId);
        v.emplace_back(map.getEntryRhythmT(i), s);
    }
    return v;
}

Track namedNotes(const std::string& sName, int nChannel)
{
    Track t;
    if (!sName.empty())
        t.name(sName);
    return t.noteOn(0, nChannel, 60).noteOff(96, nChannel, 60).end();
}

} // namespace

TEST(MidiVoices, FormatZeroMakesOneVoicePerUsedChannel)
{
    Track t;
    t.lyric(0, "la").noteOn(0, 9, 36).ev(0, {0xC3, 5}).noteOn(0, 0, 60).noteOff(96, 0, 60).noteOff(0, 9, 36).end();
    const MidiImport v = importFile(smf::file(0, 96, {t}));
    EXPECT_EQ(v.vNames, (std::vector<QString>{"Kanal 1", "Kanal 4", "Kanal 10"}));
    EXPECT_EQ(v.vChannels, (std::vector<int>{0, 3, 9})); // a program change alone counts
    EXPECT_EQ(v.vTracks, (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(v.vLyrics.size(), 3u);
    for (const CMidiLyricTab& tab : v.vLyrics)
        EXPECT_EQ(tab.m_vSyllables, std::vector<QString>{"la"});
    EXPECT_EQ(mapText(v.vMaps[0]), (MapText{{0.0, "60/1"}, {0.25, ""}}));
    EXPECT_EQ(mapText(v.vMaps[2]), (MapText{{0.0, "36/1"}, {0.25, ""}}));
    EXPECT_EQ(v.vMaps[1].getChordDepth(), 0);
    EXPECT_EQ(v.vMaps[1].getEntrySample(v.vMaps[1].getNumEntries() - 1).m_nProgram, 5);
}

TEST(MidiVoices, FormatOneSkipsTracksWithoutChannelEvents)
{
    Track conductor, programOnly;
    conductor.tempo(0, 500000).meta(0, 0x58, {3, 2, 24, 8}).end();
    programOnly.name("Orgel").ev(0, {0xC4, 19}).end();
    const MidiImport v = importFile(smf::file(1, 96, {conductor, namedNotes("Sopran", 1), programOnly}));
    EXPECT_EQ(v.vNames, (std::vector<QString>{"Sopran", "Orgel"}));
    EXPECT_EQ(v.vChannels, (std::vector<int>{1, 4}));
    EXPECT_EQ(v.vTracks, (std::vector<int>{1, 2}));
    EXPECT_EQ(v.vMaps[1].getChordDepth(), 0);
    EXPECT_EQ(v.vMaps[1].getEntrySample(v.vMaps[1].getNumEntries() - 1).m_nProgram, 19);

    // A file without channel events has no voice; the lists are emptied.
    const MidiImport none = importFile(smf::file(1, 96, {conductor}));
    EXPECT_TRUE(none.vNames.empty());
    EXPECT_TRUE(none.vTracks.empty());
}

TEST(MidiVoices, AtMostSixteenVoicesWithDistinctChannels)
{
    std::vector<Track> vTracks;
    for (int i = 0; i < 20; ++i)
        vTracks.push_back(namedNotes("", 0));
    const MidiImport v = importFile(smf::file(1, 96, vTracks));
    ASSERT_EQ(v.vNames.size(), 16u);
    EXPECT_EQ(v.vNames[0], "Stimme 1");
    EXPECT_EQ(v.vNames[15], "Stimme 16");
    EXPECT_EQ(v.vTracks.back(), 15);
    // Channel 9 (drums) is handed out only when no other channel is left.
    EXPECT_EQ(v.vChannels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 9}));
}

TEST(MidiVoices, NamesAndChannelsOfFormatOneVoices)
{
    struct Case
    {
        const char* pName;
        std::vector<std::pair<std::string, int>> vTracks; // name, channel
        std::vector<QString> vNames;
        std::vector<int> vChannels;
    };
    const std::vector<Case> cases = {
        {"two Alt, then unnamed",
         {{"Alt", 0}, {"Alt", 0}, {"", 1}},
         {"Alt (1. Stimme)", "Alt (2. Stimme)", "Stimme 3"},
         {0, 2, 1}},
        {"three Sopran",
         {{"Sopran", 0}, {"Sopran", 1}, {"Sopran", 2}},
         {"Sopran (1. Stimme)", "Sopran (2. Stimme)", "Sopran (3. Stimme)"},
         {0, 1, 2}},
        {"two pairs",
         {{"A", 3}, {"B", 3}, {"A", 3}, {"B", 4}},
         {"A (1. Stimme)", "B (1. Stimme)", "A (2. Stimme)", "B (2. Stimme)"},
         {3, 0, 1, 4}},
        {"default name taken", {{"", 0}, {"Stimme 1", 1}}, {"Stimme 1 (1. Stimme)", "Stimme 1 (2. Stimme)"}, {0, 1}},
        {"drum track keeps channel 9", {{"Drums", 9}, {"Bass", 9}}, {"Drums", "Bass"}, {9, 0}},
        {"distinct names stay", {{"Tenor", 2}, {"Bass", 5}}, {"Tenor", "Bass"}, {2, 5}},
    };
    for (const Case& c : cases) {
        std::vector<Track> vTracks;
        for (const auto& t : c.vTracks)
            vTracks.push_back(namedNotes(t.first, t.second));
        const MidiImport v = importFile(smf::file(1, 96, vTracks));
        EXPECT_EQ(v.vNames, c.vNames) << c.pName;
        EXPECT_EQ(v.vChannels, c.vChannels) << c.pName;
    }
}

TEST(MidiVoices, NoteMapFollowsOneChannelOfOneTrack)
{
    Track t;
    t.noteOn(0, 2, 60, 90)
        .noteOn(0, 3, 50) // another channel: not in this voice
        .noteOn(48, 2, 64, 70)
        .noteOn(48, 2, 60, 80) // struck again without a note-off: a new id
        .ev(0, {0xB2, 7, 100})
        .ev(0, {0xB2, 11, 90})
        .ev(0, {0xB2, 10, 30})
        .ev(0, {0xB2, 64, 127}) // sustain: ignored
        .ev(0, {0xE2, 0x10, 0x50})
        .ev(0, {0xA2, 60, 20}) // pressure changes nothing
        .ev(0, {0x92, 64, 0})  // note-on velocity 0 ends the note
        .noteOff(48, 2, 60)
        .end();
    const MidiImport v = importFile(smf::file(1, 96, {t, Track().noteOn(0, 2, 40).end()}));
    ASSERT_EQ(v.vMaps.size(), 2u);
    const CMidiSampleMap& map = v.vMaps[0];
    EXPECT_EQ(mapText(map), (MapText{{0.0, "60/1"}, {0.125, "60/1 64/2"}, {0.25, "60/3"}, {0.375, ""}}));
    // Several events at one tick leave only their final state.
    const CMidiSample& s = map.getEntrySample(2);
    EXPECT_EQ(s.m_nVolume, 100);
    EXPECT_EQ(s.m_nExpr, 90);
    EXPECT_EQ(s.m_nPan, 30);
    EXPECT_EQ(s.m_nBend, 0x50 * 128 + 0x10);
    EXPECT_EQ(s.m_notes[0].m_nVel, 80);
    EXPECT_EQ(s.m_nBendRange, 2);
    EXPECT_EQ(s.m_fTuning, 0.0f);
    EXPECT_EQ(map.getChordDepth(), 2);
    // The second track's voice moved off the shared channel 2.
    EXPECT_EQ(v.vChannels, (std::vector<int>{2, 0}));
}

TEST(MidiVoices, NoteMapEqualsStatesRebuiltFromKeyTables)
{
    // The map kept event by event equals the one made by rebuilding every
    // state from 128-entry velocity and id tables, as the player expects.
    std::mt19937 rng(11);
    for (int nRun = 0; nRun < 50; ++nRun) {
        Track t;
        std::vector<std::tuple<int, int, int>> vEvents; // tick, key, velocity (0: off)
        int nTick = 0;
        for (int i = 0; i < 300; ++i) {
            const int nDelta = rng() % 3 == 0 ? int(rng() % 50) : 0;
            const int nKey = 55 + int(rng() % 12);
            const int nVel = rng() % 2 ? 1 + int(rng() % 127) : 0;
            nTick += nDelta;
            vEvents.emplace_back(nTick, nKey, nVel);
            if (nVel > 0 || rng() % 2)
                t.noteOn(unsigned(nDelta), 4, nKey, nVel);
            else
                t.noteOff(unsigned(nDelta), 4, nKey);
        }
        const MidiImport im = importFile(smf::file(0, 96, {t.end()}));
        ASSERT_EQ(im.vMaps.size(), 1u);

        CMidiSampleMap expected;
        CMidiSample state;
        std::vector<int> vVel(128, 0), vId(128, 0);
        int nStroke = 0;
        for (const auto& e : vEvents) {
            const int nKey = std::get<1>(e), nVel = std::get<2>(e);
            vVel[size_t(nKey)] = nVel;
            if (nVel > 0)
                vId[size_t(nKey)] = ++nStroke;
            state.setComplNoteVec(vVel, vId);
            expected.addSample(std::get<0>(e) / 96.0 * 0.25, state);
        }
        ASSERT_EQ(mapText(im.vMaps[0]), mapText(expected)) << "run " << nRun;
        for (int i = 0; i < expected.getNumEntries(); ++i)
            ASSERT_EQ(im.vMaps[0].getEntrySample(i), expected.getEntrySample(i)) << "run " << nRun << " entry " << i;
    }
}

TEST(MidiVoices, CountInOffsetMovesMapsAndSyllables)
{
    Track t;
    t.lyric(0, "Ah").noteOn(0, 0, 60).noteOff(96, 0, 60).lyric(0, "oh").end();
    const MidiImport v = importFile(smf::file(1, 96, {t}), 2.0);
    ASSERT_EQ(v.vMaps.size(), 1u);
    EXPECT_EQ(mapText(v.vMaps[0]), (MapText{{0.0, ""}, {2.0, "60/1"}, {2.25, ""}}));
    EXPECT_EQ(v.vMaps[0].getEntrySample(0), CMidiSample());
    EXPECT_EQ(v.vLyrics[0].m_vRhythmT, (std::vector<double>{2.0, 2.25}));
}

TEST(MidiVoices, LyricSyllablesAreJoined)
{
    Track t;
    t.lyric(0, "Hal-")
        .lyric(0, "xx") // same time as Hal-: dropped, Hal- is hyphenated
        .noteOn(0, 0, 60)
        .lyric(96, "le-")
        .lyric(96, "lu-")
        .lyric(96, "ja")
        .lyric(0, "hm")    // same time as ja: appended without a blank
        .lyric(96, "")     // empty text: nothing
        .meta(0, 0x05, {}) // no payload: nothing
        .lyric(0, "!")     // punctuation at a later time: joined
        .lyric(96, "-")    // a hyphen alone is a syllable of its own
        .lyric(96, "la_")
        .lyric(96, ".") // joined to nothing: la_ is held
        .lyric(96, "Fin")
        .end();
    const MidiImport v = importFile(smf::file(1, 96, {t}));
    ASSERT_EQ(v.vLyrics.size(), 1u);
    const CMidiLyricTab& tab = v.vLyrics[0];
    EXPECT_EQ(tab.m_vSyllables, (std::vector<QString>{"Hal-", "le-", "lu-", "jahm!", "-", "la_", "Fin"}));
    EXPECT_EQ(tab.m_vRhythmT, (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.25, 1.5, 2.0}));
    EXPECT_EQ(tab.getNumEntries(), 7);
}

TEST(MidiVoices, LyricsInLegacyEncodingsKeepOneSyllableANote)
{
    // Korean in EUC-KR and Chinese in GBK are no valid UTF-8 and read as
    // Latin-1; some syllables then consist of Latin-1 signs alone (EUC-KR
    // "ga" B0 A1 reads as the degree sign and the inverted exclamation mark).
    // They stay syllables of their own; ASCII punctuation still joins, and
    // so does punctuation of a text in UTF-8.
    Track t;
    t.meta(0, 0x05, {0xB0, 0xA1}) // EUC-KR ga
        .noteOn(0, 0, 60)
        .meta(96, 0x05, {0xB3, 0xAA}) // EUC-KR na
        .meta(96, 0x05, {0xB0, 0xA1}) // EUC-KR ga
        .lyric(96, "!")
        .meta(96, 0x05, {0xA1, 0xB0}) // GBK opening quotation mark
        .meta(96, 0x05, {0xC4, 0xE3}) // GBK ni
        .lyric(96, "\xC2\xBF")        // an inverted question mark in UTF-8: joined
        .lyric(96, "\xE2\x80\xA6")    // an ellipsis in UTF-8: joined
        .end();
    const MidiImport v = importFile(smf::file(1, 96, {t}));
    ASSERT_EQ(v.vLyrics.size(), 1u);
    const CMidiLyricTab& tab = v.vLyrics[0];
    const std::vector<QString> expected{QString::fromLatin1("\xB0\xA1"), QString::fromLatin1("\xB3\xAA"),
                                        QString::fromLatin1("\xB0\xA1!"), QString::fromLatin1("\xA1\xB0"),
                                        QString::fromLatin1("\xC4\xE3") + QString::fromUtf8("\xC2\xBF\xE2\x80\xA6")};
    EXPECT_EQ(tab.m_vSyllables, expected);
    EXPECT_EQ(tab.m_vRhythmT, (std::vector<double>{0.0, 0.25, 0.5, 1.0, 1.25}));
}

TEST(MidiLyricTab, StoredFormAndDamagedRecords)
{
    CMidiLyricTab tab;
    EXPECT_EQ(tab.getNumEntries(), 0);
    tab.append(0.5, "Ka");
    tab.append(0.75, QString::fromUtf8("r\xC3\xA4"));

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        CArchive ar(&out, true, true);
        tab.serialize(ar);
    }
    const QByteArray expected = QByteArray::fromHex("01000000" // version
                                                    "02000000"
                                                    "000000000000e03f"
                                                    "000000000000e83f" // times 0.5, 0.75
                                                    "02000000"
                                                    "04000000"
                                                    "4b006100"
                                                    "04000000"
                                                    "7200e400"); // "Ka", "rä"
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    CMidiLyricTab back;
    {
        QDataStream in(bytes);
        CArchive ar(&in, false, true);
        back.serialize(ar);
        EXPECT_EQ(in.status(), QDataStream::Ok);
    }
    EXPECT_EQ(back.m_vRhythmT, tab.m_vRhythmT);
    EXPECT_EQ(back.m_vSyllables, tab.m_vSyllables);

    // Damaged: one time but two texts, or falling times.
    for (const char* pHex : {"01000000"
                             "01000000"
                             "000000000000e03f"
                             "02000000"
                             "00000000"
                             "00000000",
                             "01000000"
                             "02000000"
                             "000000000000e83f"
                             "000000000000e03f"
                             "02000000"
                             "00000000"
                             "00000000"}) {
        CMidiLyricTab damaged;
        damaged.append(1.0, "old");
        QDataStream in(QByteArray::fromHex(pHex));
        CArchive ar(&in, false, true);
        damaged.serialize(ar);
        EXPECT_EQ(in.status(), QDataStream::ReadCorruptData) << pHex;
        EXPECT_EQ(damaged.getNumEntries(), 0) << pHex;
        EXPECT_TRUE(damaged.m_vSyllables.empty()) << pHex;
    }
}

TEST(MidiVoicesDeathTest, PreconditionsAreFatal)
{
    CMidiParser parser;
    ASSERT_TRUE(parser.parseBuffer(smf::file(0, 96, {Track().end()})));
    CMidiParserAnalysis analysis(&parser);
    CMidiSampleMap map;
    CMidiLyricTab tab;
    EXPECT_ERR_DEATH(analysis.createSampleMap(1, 0, map, -1.0),
                     "CMidiParserAnalysis::createSampleMap - Invalid track number");
    EXPECT_ERR_DEATH(analysis.createSampleMap(0, 0, map, -1.0),
                     "CMidiParserAnalysis::createSampleMap - Invalid rhythm-time offset");
    EXPECT_ERR_DEATH(analysis.createLyricTab(-1, tab, 0.0),
                     "CMidiParserAnalysis::createLyricTab - Invalid track number");
    EXPECT_ERR_DEATH(analysis.createLyricTab(0, tab, -0.5),
                     "CMidiParserAnalysis::createLyricTab - Invalid rhythm-time offset");
}
