// Stored counts that the bytes behind them cannot back ("count bombs"): a
// few bytes stating millions of voice maps, lyric tables, chords, map
// states, notes or course states. Each is refused at once, without
// allocating what it claims and without reading on after the first damaged
// record.
#include "Archive.h"
#include "CourseState.h"
#include "MidiLyricTab.h"
#include "MidiSample.h"
#include "MusicChord.h"
#include "PeakMemory.h"
#include "QuantSettings.h"

#include <QDataStream>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const int FILLER_BYTES = 4 * 1024 * 1024;

// A little-endian stream: the prefix, the count, then nFiller bytes of cFill.
QByteArray bomb(const QByteArray& prefix, qint32 nCount, int nFiller, char cFill)
{
    QByteArray ba = prefix;
    QDataStream st(&ba, QIODevice::WriteOnly | QIODevice::Append);
    st.setByteOrder(QDataStream::LittleEndian);
    st << nCount;
    ba.append(QByteArray(nFiller, cFill));
    return ba;
}

QByteArray le(std::initializer_list<qint32> ints, std::initializer_list<double> doubles = {})
{
    QByteArray ba;
    QDataStream st(&ba, QIODevice::WriteOnly);
    st.setByteOrder(QDataStream::LittleEndian);
    st.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (qint32 n : ints)
        st << n;
    for (double d : doubles)
        st << d;
    return ba;
}

struct CBombKind
{
    const char* szName;
    QByteArray prefix;                     // what stands before the count
    std::function<void(CArchive&)> fnRead; // the program's reader
    std::function<size_t()> fnSize;        // what the reader kept
    char cDamaged;                         // a filler byte no record reads; 0: none
};

std::vector<CBombKind> kinds()
{
    static std::vector<CMidiSampleMap> s_vMaps;
    static std::vector<CMidiLyricTab> s_vLyrics;
    static std::vector<CToneScoreSettings> s_vToneSett;
    static std::vector<CMusicChord> s_vChords;
    static CMidiSampleMap s_map;
    static CMidiSample s_sample;
    static CCourseState s_state;
    // A map's version and its one rhythm time; a state's fixed fields; a
    // course state's version and its empty name list.
    const QByteArray sampleFields = QByteArray::fromHex("0100"
                                                        "50"
                                                        "7f"
                                                        "40"
                                                        "00000000"
                                                        "02"
                                                        "0020"
                                                        "00");
    return {
        {"voice maps", {}, [](CArchive& ar) { serializeVecSer(ar, s_vMaps); }, [] { return s_vMaps.size(); }, '\xff'},
        {"lyric tables",
         {},
         [](CArchive& ar) { serializeVecSer(ar, s_vLyrics); },
         [] { return s_vLyrics.size(); },
         '\xff'},
        {"tone score settings",
         {},
         [](CArchive& ar) { serializeVecSer(ar, s_vToneSett); },
         [] { return s_vToneSett.size(); },
         '\xfe'},
        {"chords", {}, [](CArchive& ar) { serializeVecSer(ar, s_vChords); }, [] { return s_vChords.size(); }, '\xff'},
        {"states of a map", le({1, 1}, {0.0}), [](CArchive& ar) { s_map.serialize(ar); },
         [] { return size_t(s_map.getNumEntries()); }, '\xff'},
        {"notes of a state", sampleFields, [](CArchive& ar) { s_sample.serialize(ar); },
         [] { return s_sample.m_notes.size(); }, '\xff'},
        {"course states", le({1, 0}), [](CArchive& ar) { s_state.serialize(ar); },
         [] { return s_state.m_vExStates.size(); }, '\0'},
    };
}

} // namespace

// The count claims one record per byte that follows (the old bound), with
// bytes that are zeros or all ones: refused before a single record is read
// (the time it takes, milliseconds against minutes before, is a figure of
// bench_kernel_file), the peak memory a small fraction of what the records
// would take.
TEST(CountBombs, AreRefusedQuicklyWithASmallPeak)
{
    for (const CBombKind& k : kinds()) {
        for (char cFill : {'\0', '\xff'}) {
            const QByteArray ba = bomb(k.prefix, FILLER_BYTES, FILLER_BYTES, cFill);
            QDataStream st(ba);
            CArchive ar(&st, false, true);
            CPeakMemory peak;
            const bool bPeak = peak.start();
            k.fnRead(ar);
            EXPECT_NE(st.status(), QDataStream::Ok) << k.szName;
            EXPECT_LE(k.fnSize(), 1u) << k.szName; // a map keeps its one default entry
            EXPECT_EQ(st.device()->pos(), k.prefix.size() + 4) << k.szName << ": refused right after the count";
            if (bPeak) {
                EXPECT_LT(peak.growthKb(), 32 * 1024) << k.szName; // hundreds of MB before
            }
        }
    }
}

// A count that the bytes could hold, over records that are damaged from the
// first: reading stops there instead of going through every record.
TEST(CountBombs, ReadingStopsAtTheFirstDamagedRecord)
{
    for (const CBombKind& k : kinds()) {
        if (k.cDamaged == '\0')
            continue; // every byte pattern is a state
        const QByteArray ba = bomb(k.prefix, FILLER_BYTES / 64, FILLER_BYTES, k.cDamaged);
        QDataStream st(ba);
        CArchive ar(&st, false, true);
        k.fnRead(ar);
        EXPECT_NE(st.status(), QDataStream::Ok) << k.szName;
        EXPECT_LE(k.fnSize(), 1u) << k.szName;
        // The stream stands right after the first damaged record, far
        // before the end.
        EXPECT_LT(st.device()->pos(), 1024) << k.szName;
    }
}
