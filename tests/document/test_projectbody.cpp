// The project body: round trips, a frozen body of the current version, and
// hand-made bodies of older versions.

#include "ErrDeath.h"
#include "FuzzSeeds.h"
#include "test_songdoc_tools.h"

#include "ScoreVoiceReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace songdoctest;

namespace {

// The macro has to expand to a string literal, as the path is formed by joining adjacent literals.
const char* const GOLDEN_BODY = SORVANTA_FIXTURE_DIR "/body_v5.bin";

// A file that cannot be opened gives an empty array, so callers must check for that before using
// the bytes.
QByteArray readFixture(const char* szPath)
{
    QFile f(QString::fromUtf8(szPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProjectBody, RoundTripKeepsEveryMemberAndTheAudioAt16Bits)
{
    CSongDoc doc;
    fillDocument(doc);
    ASSERT_TRUE(doc.isConsistent());
    const QByteArray bytes = storeBody(doc);

    CSongDoc back;
    ASSERT_TRUE(loadBody(bytes, back));
    expectEqualDocs(doc, back);
    // The audio itself came back at 16 bits, not as it was.
    EXPECT_NE(back.m_vvRecs[0][0]->m_pWavePool->m_vValues, doc.m_vvRecs[0][0]->m_pWavePool->m_vValues);
    // Storing what was loaded gives the same bytes again: the rounding to 16 bits happens once and
    // does not add up over repeated saves.
    EXPECT_EQ(storeBody(back), bytes);
    EXPECT_TRUE(writeFuzzSeed("projectbody", "filled.bin", bytes));

    // The sample tables are rebuilt, not stored.
    back.m_vSongSampleSpTone.clear();
    ASSERT_TRUE(loadBody(bytes, back));
    EXPECT_EQ(back.m_vSongSampleSpTone, doc.m_vSongSampleSpTone);
    // A sample lasts 10 ms (0.2 s of practice count 20 of them), and its middle decides the tone:
    // (80 + 0.5) * 0.01 s = 0.805 s.
    EXPECT_EQ(back.m_vSongSampleSpTone[80], 0); // 0.805 s lies in the first tone
    EXPECT_EQ(back.m_vSongSampleSpTone[100], 1);

    // A new document comes back as new.
    CSongDoc fresh;
    CSongDoc freshBack;
    // Filled beforehand, so that any content the load failed to replace would show as a difference
    // from the new document.
    fillDocument(freshBack);
    ASSERT_TRUE(loadBody(storeBody(fresh), freshBack));
    expectEqualDocs(fresh, freshBack);
}

// Compares the stored bytes with a second, hand-written writer. A round trip alone would not
// notice two fields swapped in both storing and loading, though existing project files would
// become unreadable.
TEST(ProjectBody, FieldsFollowEachOtherAsListed)
{
    CSongDoc doc;
    fillDocument(doc);
    EXPECT_EQ(storeBody(doc), writeBodyByHand(doc, 5));
    CSongDoc fresh;
    EXPECT_EQ(storeBody(fresh), writeBodyByHand(fresh, 5));
}

TEST(ProjectBody, FrozenBodyOfTheCurrentVersion)
{
    CSongDoc doc;
    fillDocument(doc);
    // With this variable set, the run rewrites the fixture and then compares against its own
    // output, so only a run without it checks compatibility. The block closes the file before it
    // is read again.
    if (qEnvironmentVariableIsSet("SORVANTA_WRITE_GOLDEN")) {
        QFile f(QString::fromUtf8(GOLDEN_BODY));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(storeBody(doc));
    }
    const QByteArray golden = readFixture(GOLDEN_BODY);
    ASSERT_FALSE(golden.isEmpty());
    // version 5, then 0.2 s of free practice with its counts
    EXPECT_EQ(golden.left(20).toHex(' ').toStdString(), "05 00 00 00 9a 99 99 99 99 99 c9 3f 14 00 00 00 3a 11 00 00");
    CSongDoc back;
    ASSERT_TRUE(loadBody(golden, back));
    expectEqualDocs(doc, back);
    EXPECT_EQ(storeBody(back), golden);
}

TEST(ProjectBody, OlderVersionsFillWhatTheyLack)
{
    CSongDoc doc;
    fillDocument(doc);
    doc.m_vVoiceChordDepth = {4, 7}; // not what the maps hold: older bodies compute it
    for (int nVersion = 2; nVersion <= 5; ++nVersion) {
        SCOPED_TRACE(nVersion);
        CSongDoc back;
        ASSERT_TRUE(loadBody(writeBodyByHand(doc, nVersion), back));
        // Versions 2 and 3 get the depths computed from the voice maps, {1, 2}. From version 4 on
        // the stored {4, 7} must come back, even though the maps say otherwise.
        EXPECT_EQ(back.m_vVoiceChordDepth, nVersion > 3 ? doc.m_vVoiceChordDepth : (std::vector<int>{1, 2}));
        EXPECT_EQ(back.m_nPractChordTone, nVersion > 3 ? -1 : 1);
        // The passed flag arrived with version 5, the note settings checked next with version 3.
        // Bodies without them must yield false and default settings.
        EXPECT_EQ(back.m_bExPassed, nVersion > 4);
        EXPECT_TRUE(back.m_noteSett == (nVersion >= 3 ? doc.m_noteSett : CNoteSettings()));
        EXPECT_TRUE(back.m_soundSett == doc.m_soundSett);
        EXPECT_TRUE(back.m_clavSett[1] == doc.m_clavSett[1]);
        EXPECT_EQ(back.m_vSpChordAccid, doc.m_vSpChordAccid);
        EXPECT_EQ(back.m_vvRecs[0].size(), 2u);
    }

    // Fewer keyboards: the missing ones keep their defaults.
    for (int nClavs : {0, 1}) {
        CSongDoc back;
        ASSERT_TRUE(loadBody(writeBodyByHand(doc, 5, nClavs), back));
        EXPECT_TRUE(back.m_clavSett[0] == (nClavs == 1 ? doc.m_clavSett[0] : CClavSettings()));
        EXPECT_TRUE(back.m_clavSett[1] == CClavSettings());
        // The flag stands behind the keyboards in the body, so it also shows that reading went on
        // at the right place after a shorter list.
        EXPECT_TRUE(back.m_bExPassed);
    }
}

// The body sits between two foreign integers, so the load must start at the current stream
// position and stop exactly at its end.
TEST(ProjectBody, ReadFromAFileThatGoesOnBehindTheBody)
{
    CSongDoc doc;
    fillDocument(doc);
    QTemporaryDir dir;
    const QString sPath = dir.filePath("project.sorvt");
    {
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QDataStream stream(&f);
        CArchive ar(&stream, true, true);
        serInt32O(ar, 0x23057801); // what a header might hold
        ASSERT_TRUE(doc.serialize(ar));
        serInt32O(ar, 4711); // and whatever follows
    }
    // The order matters: the second pass damages the file that the first one has read whole.
    for (bool bDamaged : {false, true}) {
        if (bDamaged) {
            QFile f(sPath);
            // ReadWrite keeps the existing content, whereas WriteOnly alone would truncate the
            // file.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // The 4 bytes of the header come on top of the offset 36 within the body. The zero
            // written there is refused, because at least one free recording is required.
            f.seek(36 + 4); // the free recording count
            f.write(QByteArray::fromHex("00000000"));
        }
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QDataStream stream(&f);
        CArchive ar(&stream, false, true);
        int nHeader = 0;
        serInt32(ar, nHeader);
        CSongDoc back;
        EXPECT_EQ(back.serialize(ar), !bDamaged);
        if (bDamaged) {
            // A refusal is also reported through the stream status, and the document still has the
            // single voice of a new one.
            EXPECT_NE(stream.status(), QDataStream::Ok);
            EXPECT_EQ(back.m_vVoiceNames.size(), 1u);
            continue;
        }
        expectEqualDocs(doc, back);
        int nAfter = 0;
        serInt32(ar, nAfter);
        EXPECT_EQ(nAfter, 4711);
        EXPECT_TRUE(stream.atEnd());
    }
}

namespace {

// A reader that is only ever compared, never called.
class CIdleVoiceReader : public CScoreVoiceReader
{
public:
    void setFlags(const CTonarisFlags&) override {}
    bool loadMirFile(const QString&) override { return false; }
    void buildCompleteVoiceScore(int, int, const CMusicTime&, rational, std::vector<CMusicChord>&, CMusicClef*, bool*,
                                 CMusicKey*, bool*) override
    {}
};

} // namespace

TEST(ProjectBody, ADocumentMovesWholeAndKeepsItsReaderWhenItReadsOrResets)
{
    CSongDoc doc;
    fillDocument(doc);
    const QByteArray bytes = storeBody(doc);
    // Remembered as a bare address, to tell a moved recording from an equal copy.
    const CSongRecording* pRec = doc.m_vvRecs[0][1].get();
    CIdleVoiceReader reader;
    doc.setScoreVoiceReader(&reader);

    CSongDoc moved(std::move(doc));
    // Built separately, because doc can no longer serve for comparison once it has been moved
    // from.
    CSongDoc expected;
    fillDocument(expected);
    expectEqualDocs(expected, moved);
    EXPECT_EQ(moved.m_vvRecs[0][1].get(), pRec); // the recordings themselves, not copies
    EXPECT_EQ(moved.getScoreVoiceReader(), &reader);

    CSongDoc assigned;
    assigned = std::move(moved);
    expectEqualDocs(expected, assigned);
    EXPECT_EQ(assigned.m_vvRecs[0][1].get(), pRec);

    // Resetting and reading a body replace the content, not the reader.
    assigned.newDoc(nullptr, nullptr);
    expectEqualDocs(CSongDoc(), assigned);
    EXPECT_EQ(assigned.getScoreVoiceReader(), &reader);
    ASSERT_TRUE(loadBody(bytes, assigned));
    expectEqualDocs(expected, assigned);
    EXPECT_EQ(assigned.getScoreVoiceReader(), &reader);
}

TEST(ProjectBodyDeathTest, StoringADocumentThatWouldNotLoadIsAFault)
{
    const struct
    {
        const char* szCase;
        std::function<void(CSongDoc&)> damage;
    } cases[] = {
        {"practice mode 2", [](CSongDoc& d) { d.m_nPractMode = 2; }},
        {"current recording missing", [](CSongDoc& d) { d.m_nCurrRec[1] = 1; }},
        {"recording shorter than its mode", [](CSongDoc& d) { d.m_vvRecs[0][0]->m_vSongSamples.pop_back(); }},
    };
    for (const auto& c : cases) {
        CSongDoc doc;
        c.damage(doc);
        EXPECT_ERR_DEATH(storeBody(doc), "CSongDoc::serialize - Inconsistent document") << c.szCase;
    }
    // The filled document stores without dying, so the deaths above come from the damage and not
    // from storing as such.
    CSongDoc whole;
    fillDocument(whole);
    EXPECT_FALSE(storeBody(whole).isEmpty());
}
