// Damaged project bodies: truncated, with counts, indices and values out of
// range, and with random bytes changed. Each is refused without a crash and
// leaves the document that tried to read it as it was.

#include "MusicArchiveTools.h"
#include "test_course_tools.h"
#include "test_songdoc_tools.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

using namespace songdoctest;

namespace {

// Overwrites eight bytes with the bit pattern of d, lowest byte first whatever the byte order of
// the machine, as the body stores it. The array is taken by value, so the caller's body stays
// whole.
QByteArray withDoubleAt(QByteArray bytes, int nOffset, double d)
{
    qint64 n = 0;
    std::memcpy(&n, &d, 8);
    for (int i = 0; i < 8; ++i)
        bytes[nOffset + i] = char((n >> (8 * i)) & 0xFF);
    return bytes;
}

// A document of its own that must stay as it is whatever it tries to read.
class DamagedBody : public ::testing::Test
{
protected:
    // The filled document is both the source of the intact body and the target of the damaged
    // ones, so a load that touches it before refusing can be noticed.
    void SetUp() override
    {
        fillDocument(m_doc);
        m_body = storeBody(m_doc);
        m_pFirstRec = m_doc.m_vvRecs[0][0].get();
    }

    // A quick check for use in loops: the first recording must still be the same object, and the
    // two voice names must be there. Tests wanting more compare the whole document once at their
    // end.
    void expectRefused(const QByteArray& bytes, const char* szCase)
    {
        EXPECT_FALSE(loadBody(bytes, m_doc)) << szCase;
        EXPECT_EQ(m_doc.m_vvRecs[0][0].get(), m_pFirstRec) << szCase;
        EXPECT_EQ(m_doc.m_vVoiceNames.size(), 2u) << szCase;
    }

    // Offset of the template mode's recording count.
    int specCountOffset()
    {
        int nOffset = 40;
        for (const std::unique_ptr<CSongRecording>& pRec : m_doc.m_vvRecs[0])
            nOffset += storeRecord(*pRec).size();
        return nOffset;
    }

    CSongDoc m_doc;
    QByteArray m_body;
    // Not owned, only compared; m_doc holds the recording.
    CSongRecording* m_pFirstRec = nullptr;
};

} // namespace

TEST_F(DamagedBody, TruncatedAnywhere)
{
    const int n = m_body.size();
    // Tries each length within 600 bytes of either end, where many short fields lie, and one in
    // seven between them to save time. The full length is left out, since it must load.
    for (int nLen = 0; nLen < n; nLen += (nLen < 600 || nLen > n - 600) ? 1 : 7) {
        EXPECT_FALSE(loadBody(m_body.left(nLen), m_doc)) << nLen;
        // Stops at the first change, because later lengths would be tested against a document that
        // is no longer the expected one.
        ASSERT_EQ(m_doc.m_vvRecs[0][0].get(), m_pFirstRec) << nLen;
    }
    CSongDoc expected;
    fillDocument(expected);
    expectEqualDocs(expected, m_doc);
    // The same body loads when complete, so the refusals above were due to the missing bytes.
    EXPECT_TRUE(loadBody(m_body, m_doc));
}

TEST_F(DamagedBody, CountsOfRecordingsAndKeyboards)
{
    const int nSpec = specCountOffset();
    // Guards the computed offset: if the layout changes, the test fails here instead of damaging
    // some other field and passing for the wrong reason.
    ASSERT_EQ(m_body.mid(nSpec, 4), QByteArray::fromHex("01000000"));
    // Counted from the end: one byte for the passed flag, two keyboards of 18 bytes, and the 4
    // bytes of the count itself.
    const int nClavs = m_body.size() - 1 - 2 * 18 - 4;
    ASSERT_EQ(m_body.mid(nClavs, 4), QByteArray::fromHex("02000000"));
    // Zero recordings are refused in either mode. Keyboards differ: fewer than two are allowed and
    // leave defaults, but the document has room for no more than two.
    const struct
    {
        const char* szCase;
        int nOffset;
        int nValue;
    } cases[] = {
        {"no free recording", 36, 0},
        {"negative free count", 36, -1},
        {"a million free recordings", 36, 1000000},
        {"largest free count", 36, INT_MAX},
        {"no template recording", nSpec, 0},
        {"a million template recordings", nSpec, 1000000},
        {"three keyboards", nClavs, 3},
        {"negative keyboard count", nClavs, -2},
    };
    for (const auto& c : cases)
        expectRefused(coursetest::withInt32(m_body, c.nOffset, c.nValue), c.szCase);
}

TEST_F(DamagedBody, DurationsAndSampleCounts)
{
    // mode 0: duration at 4, counts at 12 and 16
    const struct
    {
        const char* szCase;
        double dDur;
        int nSongs;
        int nAudio;
    } cases[] = {
        {"counts that do not follow the duration", 0.2, 21, 4410},
        {"an audio count that does not follow", 0.2, 20, 4411},
        {"a duration the counts cannot hold", 1e7, INT_MAX, INT_MAX},
        {"two and a half hours the recordings lack", 9000.0, 900000, 198450000},
        {"a negative duration", -1.0, 1, 1},
        {"no duration", std::nan(""), 1, 1},
    };
    for (const auto& c : cases) {
        QByteArray bytes = withDoubleAt(m_body, 4, c.dDur);
        bytes = coursetest::withInt32(bytes, 12, c.nSongs);
        expectRefused(coursetest::withInt32(bytes, 16, c.nAudio), c.szCase);
    }
}

// A flag count of -1 .. -7 or -9 .. -15 rounds to a byte count the data can
// hold; it must still be refused, not reach the vector.
TEST_F(DamagedBody, NegativeFlagCountsOfTheSoundSettings)
{
    // Finds the sound settings by searching for their stored bytes, so the fields ahead of them
    // need not be counted. A result of -1 is caught by the next line.
    const int nSound = m_body.indexOf(storeRecord(m_doc.m_soundSett));
    ASSERT_GT(nSound, 0);
    // Adds up the sizes of the fields ahead of the flag count, 26 bytes in all. The check below
    // confirms the place by its value, 2, one flag for each voice.
    const int nFlags = nSound + 4 + 1 + 1 + 4 + 1 + 4 + 1 + 4 + 1 + 1 + 4;
    ASSERT_EQ(m_body.mid(nFlags, 4), QByteArray::fromHex("02000000"));
    for (int n : {-1, -7, -8, -9, -15, INT_MIN})
        expectRefused(coursetest::withInt32(m_body, nFlags, n), qPrintable(QString::number(n)));
}

TEST_F(DamagedBody, IndicesLinksAndValuesOutOfRange)
{
    // A case should break one rule and leave the rest of the document intact, otherwise the
    // refusal could come from a different check than the one named.
    const struct
    {
        const char* szCase;
        std::function<void(CSongDoc&)> damage;
    } cases[] = {
        {"practice mode 2", [](CSongDoc& d) { d.m_nPractMode = 2; }},
        {"current recording beyond the list", [](CSongDoc& d) { d.m_nCurrRec[0] = 2; }},
        {"negative current recording", [](CSongDoc& d) { d.m_nCurrRec[1] = -1; }},
        {"practice voice beyond the voices", [](CSongDoc& d) { d.m_nPractVoice = 2; }},
        {"negative practice voice", [](CSongDoc& d) { d.m_nPractVoice = -1; }},
        {"one voice name more", [](CSongDoc& d) { d.m_vVoiceNames.push_back("x"); }},
        {"one voice map less", [](CSongDoc& d) { d.m_vVoiceMaps.pop_back(); }},
        {"no voice at all",
         [](CSongDoc& d) {
             // The lists for the voices are emptied together, along with the sound settings and
             // the practice voice. They still agree with each other, so the lack of any voice is
             // what remains to be refused.
             for (auto* pv : {&d.m_vVoiceChannel, &d.m_vVoiceChordDepth, &d.m_vVoiceInstr, &d.m_vVoiceStaff,
                              &d.m_vVoiceStaffVoice, &d.m_vVoiceScoreTransp, &d.m_vVoiceTransp})
                 pv->clear();
             d.m_vVoiceNames.clear();
             d.m_vVoiceMaps.clear();
             d.m_vVoiceLyrics.clear();
             d.m_soundSett.initAccVecs(0);
             d.m_nPractVoice = 0;
         }},
        {"sound settings of another voice count", [](CSongDoc& d) { d.m_soundSett.initAccVecs(3); }},
        {"MIDI channel 16", [](CSongDoc& d) { d.m_vVoiceChannel[1] = 16; }},
        {"program 128", [](CSongDoc& d) { d.m_vVoiceInstr[0] = 128; }},
        {"chord depth 0", [](CSongDoc& d) { d.m_vVoiceChordDepth[0] = 0; }},
        {"negative score staff", [](CSongDoc& d) { d.m_vVoiceStaff[0] = -1; }},
        {"tone pitch 128", [](CSongDoc& d) { d.m_vSpTonePitch[0] = 128; }},
        {"one tone end less", [](CSongDoc& d) { d.m_vSpToneEnd.pop_back(); }},
        {"tone notation settings missing", [](CSongDoc& d) { d.m_vSpToneScoreSett.clear(); }},
        {"tone ending before its start", [](CSongDoc& d) { d.m_vSpToneEnd[1] = d.m_vSpToneStart[1] - 0.1; }},
        {"tones out of order", [](CSongDoc& d) { std::swap(d.m_vSpToneStart[0], d.m_vSpToneStart[1]); }},
        {"tone linked to a chord beyond the notation",
         [](CSongDoc& d) { d.m_vSpToneChordLast[0] = int(d.m_vSpChords.size()); }},
        {"tone linked from a negative chord",
         [](CSongDoc& d) {
             // The last chord is set to a valid 0, so the negative first chord is the only thing
             // wrong with the link.
             d.m_vSpToneChordFirst[0] = -2;
             d.m_vSpToneChordLast[0] = 0;
         }},
        {"tone linked to a syllable beyond the lyrics", [](CSongDoc& d) { d.m_vSpToneSyllable[0] = 9; }},
        {"chord linked to a tone beyond the tones", [](CSongDoc& d) { d.m_vSpChordTone[0] = 99; }},
        {"accidental of three sharps", [](CSongDoc& d) { d.m_vSpChordAccid[0] = 3; }},
        {"chord start missing", [](CSongDoc& d) { d.m_vSpChordStart.pop_back(); }},
        {"syllable linked beyond the tones",
         [](CSongDoc& d) {
             // The first tone is valid, and the last one lies beyond the tones.
             d.m_vSyllToneFirst[0] = 0;
             d.m_vSyllToneLast[0] = 50;
         }},
        {"syllable text missing", [](CSongDoc& d) { d.m_vSyllText.pop_back(); }},
        {"marked key 200", [](CSongDoc& d) { d.m_vClavMarkPitches.push_back(200); }},
        {"negative count-in", [](CSongDoc& d) { d.m_countInOffset = rational(-1, 4); }},
        {"count-in beyond the voices", [](CSongDoc& d) { d.m_countInOffset = rational(1000000, 1); }},
        {"no tuning", [](CSongDoc& d) { d.m_dStdPitchFrq = 0.0; }},
        {"template tempo zero", [](CSongDoc& d) { d.m_dSpecTempo = 0.0; }},
        {"play cursor not a number", [](CSongDoc& d) { d.m_dPlayCursor[1] = std::nan(""); }},
        {"area end infinite", [](CSongDoc& d) { d.m_dAreaEnd[0] = INFINITY; }},
        {"key of nine sharps", [](CSongDoc& d) { d.m_key.m_nFifths = 9; }},
        {"key signature of nine flats", [](CSongDoc& d) { d.m_noteSett.m_key.m_nFifths = -9; }},
        {"clef type 7", [](CSongDoc& d) { d.m_noteSett.m_clef.m_nType = 7; }},
        {"time signature 0/4", [](CSongDoc& d) { d.m_noteSett.m_time.m_nNum = 0; }},
        {"bar offset over 0",
         [](CSongDoc& d) {
             d.m_noteSett.m_timeOffset = {1, 0};
         }},
        {"note value 3", [](CSongDoc& d) { d.m_vSpChords[1].m_nValue = 3; }},
        {"metronome every 0/4", [](CSongDoc& d) { d.m_soundSett.m_nMetrIntervalP = 0; }},
        {"metronome interval over 0", [](CSongDoc& d) { d.m_soundSett.m_nMetrIntervalQ = 0; }},
        {"tolerance 0", [](CSongDoc& d) { d.m_ratingSett.m_nTolCent[1] = 0; }},
        {"negative tolerance", [](CSongDoc& d) { d.m_ratingSett.m_nTolCent[0] = -20; }},
        {"zoom 0", [](CSongDoc& d) { d.m_guiValues.m_dXZoom[0] = 0.0; }},
        {"recognised range reversed", [](CSongDoc& d) { d.m_recogSett.m_nRecogPitchLow = 110; }},
        {"display enumeration 7", [](CSongDoc& d) { d.m_displaySett[1].discrPitchRating = 7; }},
        {"keyboard program 300", [](CSongDoc& d) { d.m_clavSett[1].m_nInstr = 300; }},
        {"recording shorter than its mode", [](CSongDoc& d) { d.m_vvRecs[0][1]->m_vSongSamples.pop_back(); }},
        {"audio longer than its mode", [](CSongDoc& d) { d.m_vvRecs[1][0]->setAudioLength(200000); }},
        {"audio rate 0", [](CSongDoc& d) { d.m_vvRecs[0][1]->m_pWavePool->setRate(0); }},
        {"negative audio rate", [](CSongDoc& d) { d.m_vvRecs[1][0]->m_pWavePool->setRate(-22050); }},
        {"a note key 200",
         [](CSongDoc& d) {
             // The note is built with the valid key 60 and then overwritten, so the bad key does
             // not pass through the constructor. It must be found inside the voice map, a level
             // deeper than the plain lists.
             CMidiSample s;
             s.m_notes.push_back(CMidiSampleNote(60, 80, 1));
             s.m_notes[0].m_nKey = 200;
             d.m_vVoiceMaps[0].addSample(10.0, s);
         }},
        {"lyrics out of order", [](CSongDoc& d) { d.m_vVoiceLyrics[0].m_vRhythmT[1] = 0.1; }},
    };
    // fillDocument starts from a new document: one object serves every case.
    CSongDoc bad;
    for (const auto& c : cases) {
        fillDocument(bad);
        c.damage(bad);
        // The bytes must come from the hand-written writer: storing through CSongDoc::serialize
        // ends the program when the document is inconsistent.
        expectRefused(writeBodyByHand(bad, CSongDoc::BODY_VERSION), c.szCase);
    }
    // After the whole table, a full comparison covers what the quick check in expectRefused does
    // not look at.
    CSongDoc expected;
    fillDocument(expected);
    expectEqualDocs(expected, m_doc);
}

TEST_F(DamagedBody, RandomlyChangedBytesNeverCrash)
{
    // The fixed seed repeats the same changes from run to run, at least with the same standard
    // library, as the distributions may differ between implementations.
    std::mt19937 rng(20240611);
    // Both bounds are inclusive, hence the size minus 1. One to four bytes are written per try,
    // and a write may hit the same place twice or leave a byte at its old value.
    std::uniform_int_distribution<int> pos(0, m_body.size() - 1), byte(0, 255), count(1, 4);
    int nAccepted = 0;
    // One document for every try: a load either replaces the whole document
    // or leaves it as it was.
    CSongDoc doc;
    for (int i = 0; i < 1500; ++i) {
        QByteArray bytes = m_body;
        const int n = count(rng);
        for (int k = 0; k < n; ++k)
            bytes[pos(rng)] = char(byte(rng));
        // Taken anew in each round, because an accepted load replaces the recordings and with them
        // this address.
        const CSongRecording* pBefore = doc.m_vvRecs[0][0].get();
        if (loadBody(bytes, doc)) {
            ++nAccepted; // a changed sample value or name: still a whole document
            EXPECT_TRUE(doc.isConsistent());
            // The sample table is not stored but rebuilt on loading, so its size must match the
            // template mode's sample count from the body just read.
            EXPECT_EQ(doc.m_vSongSampleSpTone.size(), size_t(doc.m_nNumSongSamples[1]));
        } else {
            ASSERT_EQ(doc.m_vvRecs[0][0].get(), pBefore) << "a refused load leaves the document as it was";
        }
    }
    // Without an accepted body the checks in the first branch would never have run, and the test
    // would pass having shown only half of what it should.
    EXPECT_GT(nAccepted, 0);
}
