// The strict Standard MIDI File reader: refusals, event decoding, the merged chain.
#include "ErrDeath.h"
#include "MidiParser.h"
#include "MusicKey.h"
#include "MusicTime.h"
#include "test_midifile_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

using smf::Bytes;
using smf::Track;
using smf::operator+;

namespace {

// Faults in the header are reported under this prefix, faults met while looking for or reading a
// track under trackPrefix(). The tests compare whole messages, so both prefixes must match the
// parser's text to the letter.
const QString FILE_PREFIX = "Fehler beim Analysieren der Midi-Datei: ";
// The track number counts from 0: if the second of two announced tracks is missing, the message
// names track 1.
QString trackPrefix(int t)
{
    return QString("Fehler beim Analysieren von Midi-Track %1: ").arg(t);
}

// A file whose one track ends one byte before the chunk end: the last byte
// of the chunk (00) is read as a delta time and the event after it is taken
// from the bytes that follow the chunk, so every "cannot read" case at the
// end of the file can be provoked.
Bytes tailFile(const Bytes& tail)
{
    // The chunk's last three bytes spell FF 2F 00 like a proper end of track, but the text event
    // of length 2 before them takes FF 2F as its payload. That leaves the final 00 as a delta time
    // with no event inside the chunk. With an ordinary ending, the cases built on this would not
    // get as far as the faulty event in the tail.
    const Bytes body = {0x00, 0xFF, 0x01, 0x02, 0xFF, 0x2F, 0x00};
    return smf::header(0, 1, 96) + smf::chunk("MTrk", body) + tail;
}

// Adds no end marker of its own, so the caller must finish the track with end(); the "no end of
// track" case depends on this.
Bytes oneTrack(const Track& t, int nFormat = 0)
{
    return smf::file(nFormat, 96, {t});
}

// One row of the refusal table: bytes holds a whole file, not just a chunk, and sMessage the
// complete error text including its prefix.
struct RefusalCase
{
    const char* pName;
    Bytes bytes;
    QString sMessage;
};

} // namespace

// The rows follow the way through a file: header fields first, then the chunks around and at the
// tracks, then the events inside a track.
TEST(MidiParser, RefusesEveryStructuralFaultWithItsMessage)
{
    // A valid track put behind faulty headers, so that the header alone can be the reason for the
    // refusal.
    const Bytes okTrack = smf::chunk("MTrk", Track().noteOn(0, 0, 60).noteOff(96, 0, 60).end().m_v);
    // An identifier and the length 6 without the six bytes. The rows append 1, 3 or 5 bytes to cut
    // the file in the middle of the format, the track count or the division.
    const Bytes header6 = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    // The third argument of smf::chunk() is the length written to the file, whatever the data's
    // real size. Delta bytes carry seven bits each: 88 80 80 80 00 is 8 << 28 = 2^31, just beyond
    // int, and 90 80 80 80 00 is 16 << 28 = 2^32, which 32-bit arithmetic would turn into a
    // harmless-looking 0. In the tick sum row the first delta is 2^31-1 and still fits; the
    // following delta of 1 is what goes too far.
    const std::vector<RefusalCase> cases = {
        {"three bytes", {'M', 'T', 'h'}, FILE_PREFIX + "Datei ist keine Midi-Datei (ungültige Header-ID)."},
        {"RIFF file",
         {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0},
         FILE_PREFIX + "Datei ist keine Midi-Datei (ungültige Header-ID)."},
        {"header cut in length", {'M', 'T', 'h', 'd', 0, 0}, FILE_PREFIX + "Ungültige Header-Größe."},
        {"header length 7", smf::chunk("MThd", {0, 0, 0, 1, 0, 96, 0}) + okTrack,
         FILE_PREFIX + "Ungültige Header-Größe."},
        {"header cut in format", header6 + Bytes{0},
         FILE_PREFIX + "Ungültiges Format. Unterstützt wird nur SMF-0 und SMF-1."},
        {"format 2", smf::header(2, 1, 96) + okTrack,
         FILE_PREFIX + "Ungültiges Format. Unterstützt wird nur SMF-0 und SMF-1."},
        {"header cut in track count", header6 + Bytes{0, 0, 0}, FILE_PREFIX + "Kann Track-Anzahl nicht lesen."},
        {"no track", smf::header(0, 0, 96), FILE_PREFIX + "Kein Track vorhanden."},
        {"header cut in division", header6 + Bytes{0, 0, 0, 1, 0},
         FILE_PREFIX + "Kann zeitliche Auflösung nicht lesen."},
        {"SMPTE division", smf::header(0, 1, 0xE728) + okTrack,
         FILE_PREFIX +
             "Ungültiges Zeitformat. Unterstützt werden nur positive Werte für Ticks-per-Quarter-Note (kein SMPTE)."},
        {"division 0", smf::header(0, 1, 0) + okTrack,
         FILE_PREFIX +
             "Ungültiges Zeitformat. Unterstützt werden nur positive Werte für Ticks-per-Quarter-Note (kein SMPTE)."},
        {"format 0 with two tracks", smf::header(0, 2, 96) + okTrack + okTrack,
         FILE_PREFIX + "Ungültige Track-Anzahl. Eine SMF-0-Datei hat genau einen Track, diese gibt 2 an."},
        {"foreign chunk longer than file", smf::header(1, 2, 96) + smf::chunk("XFIH", {1, 2, 3}, 4),
         trackPrefix(0) + "Länge eines unbekannten Chunks ungültig."},
        {"foreign chunk of 4 GB", smf::header(1, 1, 96) + smf::chunk("XFIH", {1, 2, 3}, 0xFFFFFFF0LL) + okTrack,
         trackPrefix(0) + "Länge eines unbekannten Chunks ungültig."},
        {"binary bytes in place of a track", smf::header(1, 2, 96) + okTrack + smf::chunk("\x01\x02Tk", {}) + okTrack,
         trackPrefix(1) + "Ungültige Header-ID."},
        {"second header in place of a track", smf::header(1, 2, 96) + okTrack + smf::header(1, 1, 96) + okTrack,
         trackPrefix(1) + "Ungültige Header-ID."},
        {"missing second track", smf::header(1, 2, 96) + okTrack, trackPrefix(1) + "Ungültige Header-ID."},
        {"chunk cut in length", smf::header(0, 1, 96) + Bytes{'M', 'T', 'r', 'k', 0, 0},
         trackPrefix(0) + "Kann Track-Länge nicht lesen."},
        {"chunk length 3", smf::header(0, 1, 96) + smf::chunk("MTrk", {0xFF, 0x2F, 0}, 3),
         trackPrefix(0) + "Track-Länge zu klein."},
        {"negative chunk length", smf::header(0, 1, 96) + smf::chunk("MTrk", {0, 0xFF, 0x2F, 0}, 0xFFFFFFF0LL),
         trackPrefix(0) + "Track-Länge zu klein."},
        {"chunk longer than file", smf::header(0, 1, 96) + smf::chunk("MTrk", {0, 0xFF, 0x2F, 0}, 5),
         trackPrefix(0) + "Track-Länge zu groß."},
        {"chunk length 2^31-1", smf::header(0, 1, 96) + smf::chunk("MTrk", {0, 0xFF, 0x2F, 0}, 0x7FFFFFFF),
         trackPrefix(0) + "Track-Länge zu groß."},
        {"no end of track", oneTrack(Track().noteOn(0, 0, 60).noteOff(10, 0, 60)),
         trackPrefix(0) + "Ungültiges Track-Ende."},
        {"two ends of track", oneTrack(Track().end().noteOn(0, 0, 60).end()),
         trackPrefix(0) + "Ungültige Anzahl von Track-Ende-Markierungen."},
        {"delta of 2^31", oneTrack(Track().raw({0x88, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1}).end()),
         trackPrefix(0) + "Ungültiger Delta-Tick-Wert."},
        {"delta of 2^32 (wraps to 0)", oneTrack(Track().raw({0x90, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 1}).end()),
         trackPrefix(0) + "Ungültiger Delta-Tick-Wert."},
        {"tick sum beyond int",
         oneTrack(Track().raw({0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 1, 0x01, 0x80, 60, 0}).end()),
         trackPrefix(0) +
             "Zeitpunkt des Events liegt jenseits des darstellbaren Bereichs (Summe der Delta-Ticks zu groß)."},
        {"no status at end", tailFile({}), trackPrefix(0) + "Kann Event-Kommando-Byte nicht lesen."},
        {"system real-time status", tailFile({0xF8}), trackPrefix(0) + "Ungültiges Event-Kommando-Byte."},
        {"system common status", oneTrack(Track().ev(0, {0xF2, 0, 0}).end()),
         trackPrefix(0) + "Ungültiges Event-Kommando-Byte."},
        {"data byte without running status", oneTrack(Track().ev(0, {60, 100}).end()),
         trackPrefix(0) + "Ungültiges Event-Kommando-Byte."},
        // A meta event is no running status of its own: a data byte after it needs a channel status.
        {"data byte after a meta event only", oneTrack(Track().text(0, 0x01, "x").ev(0, {0x01, 0x00}).end()),
         trackPrefix(0) + "Ungültiges Event-Kommando-Byte."},
        {"data byte missing", tailFile({0x90, 60}), trackPrefix(0) + "Kann Event-Daten-Byte nicht lesen."},
        {"data byte with top bit", oneTrack(Track().ev(0, {0x90, 60, 0x80}).end()),
         trackPrefix(0) + "Ungültige Event-Daten-Bytes."},
        {"meta type missing", tailFile({0xFF}), trackPrefix(0) + "Kann Meta-Event-Kommando-Byte nicht lesen."},
        {"meta length missing", tailFile({0xFF, 0x01}), trackPrefix(0) + "Kann Länge von Meta-Event nicht lesen."},
        {"meta length cut", tailFile({0xFF, 0x01, 0x81}), trackPrefix(0) + "Kann Länge von Meta-Event nicht lesen."},
        {"meta data past end", tailFile({0xFF, 0x01, 0x05, 'a'}), trackPrefix(0) + "Länge von Meta-Event ungültig."},
        {"meta length 2^31-1", tailFile({0xFF, 0x01, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),
         trackPrefix(0) + "Länge von Meta-Event ungültig."},
        {"meta length beyond int", tailFile({0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),
         trackPrefix(0) + "Länge von Meta-Event ungültig."},
        {"SysEx length missing", tailFile({0xF0}), trackPrefix(0) + "Kann Länge von SysEx-Event nicht lesen."},
        {"SysEx data past end", tailFile({0xF0, 0x05, 0x7E}), trackPrefix(0) + "Länge von SysEx-Event ungültig."},
        {"SysEx length 2^31-1", tailFile({0xF7, 0x87, 0xFF, 0xFF, 0xFF, 0x7F, 0x01}),
         trackPrefix(0) + "Länge von SysEx-Event ungültig."},
    };
    for (const RefusalCase& c : cases) {
        // A new parser for each row, because the last error outlives later calls and a message
        // from an earlier row could otherwise be mistaken for this one's.
        CMidiParser parser;
        EXPECT_FALSE(parser.parseBuffer(c.bytes)) << c.pName;
        EXPECT_FALSE(parser.isValidParsed()) << c.pName;
        // The exact text shows which check refused the file. A check that moved or vanished might
        // still end in a refusal, but with another message.
        EXPECT_EQ(parser.getLastError(), c.sMessage) << c.pName;
    }
}

// Loading fails before there are any bytes to analyse, so the message carries neither of the two
// analysis prefixes.
TEST(MidiParser, UnreadableFileNamesThePath)
{
    CMidiParser parser;
    const QString sPath = "/nonexistent/folder/song.mid";
    EXPECT_FALSE(parser.parse(sPath));
    EXPECT_EQ(parser.getLastError(), "Fehler beim Laden der Datei '/nonexistent/folder/song.mid'.");
}

// One parser goes through failure, success and failure again, since the test is about what each
// call leaves behind for the next.
TEST(MidiParser, ReadsFileFromDiskAndKeepsErrorAfterSuccess)
{
    // The directory and the file in it are deleted when this object goes out of scope, also when
    // an ASSERT leaves the test early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sPath = dir.filePath("a.mid");
    const Bytes bytes = oneTrack(Track().noteOn(0, 0, 60).noteOff(96, 0, 60).end());
    QFile f(sPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    // QFile buffers its writes; without closing it first, the parser might open a file that is
    // still empty or incomplete.
    f.close();

    CMidiParser parser;
    // A single byte cannot be a header, so this reliably leaves an error text to compare with
    // after the successful parse.
    EXPECT_FALSE(parser.parseBuffer({'x'}));
    const QString sError = parser.getLastError();
    ASSERT_TRUE(parser.parse(sPath));
    EXPECT_TRUE(parser.isValidParsed());
    EXPECT_EQ(parser.getLastError(), sError); // a success does not clear the last error
    // Note-on, note-off and the end marker: the end of track counts as an event like the others.
    EXPECT_EQ(parser.getNumTotalEvents(), 3);

    // A failed parse makes the earlier result unusable.
    EXPECT_FALSE(parser.parseBuffer({'x'}));
    // The accessors depend on this state, so a failure must reset it; otherwise callers would go
    // on reading the events of the file before.
    EXPECT_FALSE(parser.isValidParsed());
}

TEST(MidiParser, HeaderValuesAndSkippedChunksOfUnknownTypes)
{
    // Two events: a note at tick 0 and the end marker at tick 5. The same chunk serves as every
    // track here, so tracks can be told apart by their number, not by their content.
    const Bytes t = smf::chunk("MTrk", Track().noteOn(0, 2, 60).end(5).m_v);
    CMidiParser parser;
    // The header announces two tracks, and reading ends with the second one: the XTRA chunk and
    // the third MTrk chunk behind it are accepted but not counted.
    ASSERT_TRUE(parser.parseBuffer(smf::header(1, 2, 480) + t + t + smf::chunk("XTRA", {1, 2}) + t));
    EXPECT_EQ(parser.getFormat(), 1);
    EXPECT_EQ(parser.getTicksPerQuarter(), 480);
    EXPECT_EQ(parser.getNumTracks(), 2);
    EXPECT_EQ(parser.getNumTrackEvents(1), 2);
    // Event 1 is the end marker; its delta of 5 is added to the note's tick 0.
    EXPECT_EQ(parser.getTrackEvent(1, 1)->m_nTick, 5);
    EXPECT_EQ(parser.getTrackEvent(1, 1)->m_nTrack, 1);
    // Two tracks with two events each; the surplus third track adds nothing to the merged chain.
    EXPECT_EQ(parser.getNumTotalEvents(), 4);

    // Chunks of unknown types before, between and after the tracks are
    // skipped; the tracks keep their numbers.
    ASSERT_TRUE(parser.parseBuffer(smf::header(1, 2, 96) + smf::chunk("XFIH", {1, 2, 3}) + t + smf::chunk("abcd", {}) +
                                   smf::chunk("Meta", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + t))
        << parser.getLastError().toStdString();
    // The second parse on the same object replaces the first result. An empty chunk such as "abcd"
    // must be skipped too, and none of the unknown chunks uses up a track number.
    EXPECT_EQ(parser.getNumTracks(), 2);
    EXPECT_EQ(parser.getNumTrackEvents(0), 2);
    EXPECT_EQ(parser.getNumTrackEvents(1), 2);
    // Finding the note here shows that reading resumed exactly at the MTrk identifier after the
    // twelve data bytes of the "Meta" chunk.
    EXPECT_EQ(parser.getTrackEvent(1, 0)->m_nData1, 60);

    // The largest tick-per-quarter value that is not SMPTE.
    ASSERT_TRUE(parser.parseBuffer(smf::file(0, 0x7FFF, {Track().end()})));
    // One more would be 0x8000, whose top bit marks the SMPTE form that the reader refuses.
    EXPECT_EQ(parser.getTicksPerQuarter(), 32767);
}

TEST(MidiParser, RunningStatusSurvivesMetaAndSysExEvents)
{
    // 90 3C 64, then data bytes only; a text event and a SysEx interrupt the
    // run, and the note messages go on with the last channel status.
    Track t;
    // Where ev() gets data bytes without a status, the file holds just those bytes after the
    // delta, and the reader has to supply the last channel status. Neither the FF of the text nor
    // the F0 of the SysEx may take its place.
    t.ev(0, {0x90, 60, 100})
        .ev(10, {60, 0}) // running note-on, velocity 0: a note-off
        .text(0, 0x01, "break")
        .ev(0, {62, 90}) // still note-on on channel 0
        .ev(0, {0xF0, 0x02, 0x7E, 0xF7})
        .ev(10, {62, 0})
        .ev(0, {0xC3, 5}) // program change: one data byte
        .ev(3, {7})       // running program change
        .end();
    CMidiParser parser;
    ASSERT_TRUE(parser.parseBuffer(oneTrack(t))) << parser.getLastError().toStdString();
    // Text, SysEx and end marker are counted as well. This has to be an ASSERT because the loop
    // below reads the indices 0 to 8.
    ASSERT_EQ(parser.getNumTrackEvents(0), 9);

    using E = std::tuple<int, int, int, int>; // tick, status, data1, data2
    // A note-on with velocity 0 is stored as 0x80, yet the running status must stay 0x90: event 1
    // becomes a note-off, while event 3, again without a status byte, is a note-on. Meta events
    // keep their type in data1, the SysEx has zero in both data fields, and the deltas add up to
    // 10, 20 and 23.
    const std::vector<E> expected = {{0, 0x90, 60, 100}, {10, 0x80, 60, 0}, {10, 0xFF, 0x01, 0},
                                     {10, 0x90, 62, 90}, {10, 0xF0, 0, 0},  {20, 0x80, 62, 0},
                                     {20, 0xC3, 5, 0},   {23, 0xC3, 7, 0},  {23, 0xFF, 0x2F, 0}};
    for (int i = 0; i < 9; ++i) {
        const CMidiParserEvent* e = parser.getTrackEvent(0, i);
        EXPECT_EQ(E(e->m_nTick, e->m_nStatus, e->m_nData1, e->m_nData2), expected[i]) << "event " << i;
    }
    const CMidiParserEvent* pOff = parser.getTrackEvent(0, 1);
    EXPECT_TRUE(pOff->isNoteOffEvent());
    EXPECT_FALSE(pOff->isNoteOnEvent());
    EXPECT_EQ(pOff->getChannel(), 0);
    const CMidiParserEvent* pSysEx = parser.getTrackEvent(0, 4);
    // The payload leaves out F0 and the length byte but includes the closing F7. The ASSERT also
    // protects the two-byte buffer below.
    ASSERT_EQ(pSysEx->getExtraLength(), 2);
    unsigned char sysex[2] = {};
    // The call is given no buffer size, so the target must have room for getExtraLength() bytes.
    pSysEx->getExtraData(sysex);
    EXPECT_EQ(sysex[0], 0x7E);
    EXPECT_EQ(sysex[1], 0xF7);
    // The five letters of "break"; no terminating zero is stored or counted.
    EXPECT_EQ(parser.getTrackEvent(0, 2)->getExtraLength(), 5);
}

// Leading 0x80 bytes add nothing to a delta, so a padded number is valid as long as its value
// fits, whatever its length.
TEST(MidiParser, AcceptsPaddedDeltaTimesAndCountsOnlyEmptyEndMarkers)
{
    Track t;
    t.raw({0x80, 0x80, 0x80, 0x00, 0x90, 60, 100})        // 4-byte delta 0
        .raw({0x80, 0x80, 0x80, 0x80, 0x60, 0x80, 60, 0}) // 5-byte delta 96
        .raw({0x87, 0xFF, 0xFF, 0xFF, 0x00, 0xB0, 7, 99}) // large, still in range
        .meta(0, 0x2F, {1})                               // not an end marker: it has data
        .end();
    CMidiParser parser;
    ASSERT_TRUE(parser.parseBuffer(oneTrack(t))) << parser.getLastError().toStdString();
    EXPECT_EQ(parser.getTrackEvent(0, 0)->m_nTick, 0);
    EXPECT_EQ(parser.getTrackEvent(0, 1)->m_nTick, 96);
    // 87 FF FF FF 00 has its lowest seven bits clear, which makes it 0x7FFFFF80. Together with the
    // 96 ticks before it the sum is 0x7FFFFFE0, 31 below the largest int, and the remaining deltas
    // are 0.
    EXPECT_EQ(parser.getTrackEvent(0, 2)->m_nTick, 96 + 0x7FFFFF80);
    // If this event counted as an end marker, the track would have two of them and be refused.
    // With its one data byte it is kept as an ordinary meta event.
    EXPECT_EQ(parser.getTrackEvent(0, 3)->m_nData1, 0x2F);
    EXPECT_EQ(parser.getNumTrackEvents(0), 5);
}

TEST(MidiParser, ChainMergesTracksByTickLowerTrackFirst)
{
    Track t0, t1, t2;
    t0.noteOn(0, 0, 60).noteOn(10, 0, 61).end(0);                  // ticks 0, 10, 10
    t1.noteOn(0, 1, 62).noteOn(5, 1, 63).noteOn(5, 1, 64).end(20); // 0, 5, 10, 30
    t2.noteOn(10, 2, 65).end(0);                                   // 10, 10
    CMidiParser parser;
    ASSERT_TRUE(parser.parseBuffer(smf::file(1, 96, {t0, t1, t2})));
    std::vector<std::pair<int, int>> chain; // (track, tick)
    for (int i = 0; i < parser.getNumTotalEvents(); ++i)
        chain.emplace_back(parser.getTotalEvent(i)->m_nTrack, parser.getTotalEvent(i)->m_nTick);
    // The tick decides first, then the track number. At tick 10, track 0 delivers both of its
    // events, including its end marker, before track 1 and then track 2 get their turn; the end of
    // track 1 comes last because of its tick 30.
    const std::vector<std::pair<int, int>> expected = {{0, 0},  {1, 0},  {1, 5},  {0, 10}, {0, 10},
                                                       {1, 10}, {2, 10}, {2, 10}, {1, 30}};
    EXPECT_EQ(chain, expected);
    // Events of one track at one tick keep their file order.
    EXPECT_EQ(parser.getTotalEvent(3)->m_nStatus, 0x90);
    // Both entries read (0, 10) in the list above, so the status is what shows that the note comes
    // before the end marker.
    EXPECT_EQ(parser.getTotalEvent(4)->m_nStatus, 0xFF);
}

TEST(MidiParser, ChainEqualsStableSortOnManyRandomTracks)
{
    // Many tracks with clustered ticks: the merge must match a stable sort
    // by (tick, track) and stay fast (no work per track per event).
    std::mt19937 rng(7);
    // Up to 21 events per track make at most 63000 in all. A merge that looked at all 3000 tracks
    // for each event would need up to 189 million steps, which would show in the running time.
    const int nTracks = 3000;
    std::vector<Track> vTracks(nTracks);
    for (Track& t : vTracks) {
        // Between 1 and 20 notes with deltas of 0 to 2 keep all ticks within 0 to 40, so a great
        // many events of different tracks share a tick.
        const int n = 1 + int(rng() % 20);
        for (int i = 0; i < n; ++i)
            t.noteOn(rng() % 3, int(rng() % 16), 60);
        t.end();
    }
    CMidiParser parser;
    ASSERT_TRUE(parser.parseBuffer(smf::file(1, 96, vTracks)));
    std::vector<std::tuple<int, int, int>> ref; // tick, track, index
    for (int t = 0; t < nTracks; ++t)
        for (int i = 0; i < parser.getNumTrackEvents(t); ++i)
            ref.emplace_back(parser.getTrackEvent(t, i)->m_nTick, t, i);
    // The index within the track is part of the tuple, so no two entries are equal and the
    // reference order is unambiguous.
    std::stable_sort(ref.begin(), ref.end());
    ASSERT_EQ(parser.getNumTotalEvents(), int(ref.size()));
    // This compares pointers: the chain must hand out the very same event objects as the track
    // lists, not equal copies. ASSERT ends the test at the first difference instead of reporting
    // thousands that follow from it.
    for (int i = 0; i < int(ref.size()); ++i)
        ASSERT_EQ(parser.getTotalEvent(i), parser.getTrackEvent(std::get<1>(ref[i]), std::get<2>(ref[i])))
            << "chain position " << i;
}

// The readers work on the bytes of the last parsed file. They take value and position by reference
// and move the position past what they have read.
TEST(MidiParser, ByteReadersStopAtTheEnd)
{
    CMidiParser parser;
    ASSERT_TRUE(parser.parseBuffer(smf::file(0, 96, {Track().raw({0x81, 0x00, 0xFF, 0x2F, 0x00})})));
    // The file: MThd 00000006 0000 0001 0060 MTrk 00000005 81 00 FF 2F 00
    int nValue = -5, nPos = 4;
    ASSERT_TRUE(parser.extract4BValue(nValue, nPos));
    EXPECT_EQ(nValue, 6);
    EXPECT_EQ(nPos, 8);
    ASSERT_TRUE(parser.extract2BValue(nValue, nPos));
    EXPECT_EQ(nPos, 10);
    // The file header takes 14 bytes and the chunk header 8, so the first delta time starts at 22.
    // Its bytes 81 00 give (1 << 7) + 0 = 128.
    nPos = 22;
    ASSERT_TRUE(parser.extractVarLenValue(nValue, nPos));
    EXPECT_EQ(nValue, 128);
    EXPECT_EQ(nPos, 24);
    nPos = 24;
    // A marker value: the failed read below must leave both the value and the position untouched,
    // so a caller can try something shorter from the same place.
    nValue = 77;
    EXPECT_FALSE(parser.extract4BValue(nValue, nPos)); // only 3 bytes left
    EXPECT_EQ(nValue, 77);
    EXPECT_EQ(nPos, 24);
    ASSERT_TRUE(parser.extract2BValue(nValue, nPos));
    // Big-endian and unsigned: the set top bit must not turn the result negative.
    EXPECT_EQ(nValue, 0xFF2F);
    // The position is now 26 and one byte is left, which is not enough for two.
    EXPECT_FALSE(parser.extract2BValue(nValue, nPos));
    nPos = 27;
    EXPECT_FALSE(parser.extractVarLenValue(nValue, nPos)); // nothing left
}

TEST(MidiParserEvent, TypedTestsAndValues)
{
    // Builds a meta event the way the reader stores it: FF as status, the type in data1 and the
    // rest as extra data.
    auto meta = [](int nType, const Bytes& payload) {
        CMidiParserEvent e;
        e.m_nStatus = 0xFF;
        e.m_nData1 = static_cast<unsigned char>(nType);
        // The event outlives the payload passed in, so it needs its own copy of the bytes. An
        // empty payload may come with a null pointer and length 0.
        e.setExtraData(payload.data(), int(payload.size()));
        return e;
    };
    auto chan = [](int nStatus, int d1, int d2) {
        CMidiParserEvent e;
        e.m_nStatus = static_cast<unsigned char>(nStatus);
        e.m_nData1 = static_cast<unsigned char>(d1);
        e.m_nData2 = static_cast<unsigned char>(d2);
        return e;
    };

    const CMidiParserEvent def;
    // A default event is a note-off on channel 0 without extra data.
    EXPECT_EQ(def.m_nStatus, 0x80);
    EXPECT_EQ(def.getExtraLength(), 0);

    // All of these are control changes (Bn) and differ just in the controller number in data1: 7
    // volume, 11 expression, 10 panorama. The value is in data2.
    EXPECT_TRUE(chan(0xB3, 7, 90).isVolumeEvent());
    EXPECT_EQ(chan(0xB3, 7, 90).getVolume(), 90);
    EXPECT_TRUE(chan(0xB3, 11, 90).isExprEvent());
    EXPECT_TRUE(chan(0xB3, 10, 90).isPanoramaEvent());
    EXPECT_FALSE(chan(0xB3, 10, 90).isVolumeEvent());
    // data1 holds the low seven bits and data2 the high ones: 0x7F + (0x7F << 7) = 16383, and the
    // centre is 0x40 << 7 = 8192.
    EXPECT_EQ(chan(0xE1, 0x7F, 0x7F).getPitchBend(), 16383);
    EXPECT_EQ(chan(0xE1, 0x00, 0x40).getPitchBend(), 8192);
    EXPECT_EQ(chan(0xC5, 20, 0).getInstr(), 20);
    // For channel messages the length is the number of data bytes, one for Cn and Dn and two for
    // An; for meta events it is the size of the payload.
    EXPECT_EQ(chan(0xC5, 20, 0).getLength(), 1);
    EXPECT_EQ(chan(0xD5, 20, 0).getLength(), 1);
    EXPECT_EQ(chan(0xA5, 20, 0).getLength(), 2);
    EXPECT_EQ(chan(0xC5, 20, 0).getChannel(), 5);
    EXPECT_EQ(meta(1, {1, 2, 3}).getLength(), 3);
    // The low four bits of FF would read as channel 15, so meta events need the special value -1.
    // The type is still the high four bits, 15.
    EXPECT_EQ(meta(1, {}).getChannel(), -1);
    EXPECT_EQ(meta(1, {}).getType(), 15);

    // Texts: UTF-8 when valid, Latin-1 otherwise; no payload gives an empty text.
    EXPECT_EQ(meta(0x03, {0xC3, 0xA4}).getName(), QString::fromUtf8("\xC3\xA4"));
    // A lone E4 is not valid UTF-8, so it is read as Latin-1 and gives the same "ä" as C3 A4
    // above.
    EXPECT_EQ(meta(0x03, {0xE4}).getName(), QString::fromUtf8("\xC3\xA4"));
    EXPECT_TRUE(meta(0x05, {}).isLyricEvent());
    EXPECT_TRUE(meta(0x05, {}).getLyric().isEmpty());

    // Key: fifths as a signed byte, clamped to -6..+6; exactly two bytes.
    CMusicKey key;
    ASSERT_TRUE(meta(0x59, {7, 0}).isKeyEvent());
    meta(0x59, {7, 0}).getKey(key);
    EXPECT_EQ(key.m_nFifths, 6);
    meta(0x59, {0xFD, 1}).getKey(key); // -3, minor
    // FD is 253, as a signed byte 253 - 256 = -3. Read unsigned, it would be clamped to +6
    // instead.
    EXPECT_EQ(key.m_nFifths, -3);
    EXPECT_TRUE(key.m_bMinor);
    EXPECT_FALSE(meta(0x59, {1, 0, 0}).isKeyEvent());

    // Time signature: numerator 1..32, denominator exponent up to 5.
    CMusicTime time;
    ASSERT_TRUE(meta(0x58, {6, 3, 24, 8}).isTimeEvent());
    meta(0x58, {6, 3, 24, 8}).getTime(time);
    // The second byte is an exponent of two: 2^3 = 8, hence 6/8. The largest permitted exponent,
    // 5, stands for 32nds.
    EXPECT_EQ(time, CMusicTime(6, 8));
    EXPECT_TRUE(meta(0x58, {32, 5, 24, 8}).isTimeEvent());
    EXPECT_FALSE(meta(0x58, {4, 6, 24, 8}).isTimeEvent());
    EXPECT_FALSE(meta(0x58, {0, 2, 24, 8}).isTimeEvent());
    EXPECT_FALSE(meta(0x58, {33, 2, 24, 8}).isTimeEvent());
    EXPECT_FALSE(meta(0x58, {4, 2, 24}).isTimeEvent());

    // Tempo: three bytes, 1..0x7FFFFF microseconds per quarter note.
    EXPECT_TRUE(meta(0x51, {0x07, 0xA1, 0x20}).isTempoEvent());
    // Big-endian: 0x07A120 = 500000 microseconds per quarter note, that is 120 quarters per
    // minute.
    EXPECT_EQ(meta(0x51, {0x07, 0xA1, 0x20}).getTempo(), 500000);
    EXPECT_TRUE(meta(0x51, {0x7F, 0xFF, 0xFF}).isTempoEvent());
    EXPECT_FALSE(meta(0x51, {0x80, 0x00, 0x00}).isTempoEvent());
    EXPECT_FALSE(meta(0x51, {0, 0, 0}).isTempoEvent());
    EXPECT_FALSE(meta(0x51, {0x07, 0xA1, 0x20, 0}).isTempoEvent());

    // Copies are deep; setting new data replaces the old.
    CMidiParserEvent a = meta(0x01, {1, 2, 3});
    CMidiParserEvent b = a;
    // Null with length 0 is the way to drop the payload. If the two events shared one buffer, b
    // would lose its bytes here as well.
    a.setExtraData(nullptr, 0);
    EXPECT_EQ(a.getExtraLength(), 0);
    EXPECT_EQ(b.getExtraLength(), 3);
}

TEST(MidiParserDeathTest, AccessorsNeedASuccessfulParseAndValidIndices)
{
    CMidiParser parser;
    EXPECT_ERR_DEATH(parser.getFormat(), "CMidiParser::getFormat - Call only allowed after seccessful parsing");
    EXPECT_ERR_DEATH(parser.getTotalEvent(0),
                     "CMidiParser::getTotalEvent - Call only allowed after seccessful parsing");
    // One track with a single event, so 0 is the one valid index everywhere below: 1 is the first
    // beyond the end, and -1 tests the lower bound.
    ASSERT_TRUE(parser.parseBuffer(smf::file(0, 96, {Track().end()})));
    EXPECT_ERR_DEATH(parser.getNumTrackEvents(1), "CMidiParser::getNumTrackEvents - Invalid track number");
    EXPECT_ERR_DEATH(parser.getTrackEvent(-1, 0), "CMidiParser::getTrackEvent - Invalid track number");
    EXPECT_ERR_DEATH(parser.getTrackEvent(0, 1), "CMidiParser::getTrackEvent - Invalid event number");
    EXPECT_ERR_DEATH(parser.getTotalEvent(1), "CMidiParser::getTotalEvent - Invalid event number");
}
