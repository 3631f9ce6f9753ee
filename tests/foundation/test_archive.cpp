// Stored bytes of the archive forms and their round trips.
#include "Archive.h"
#include "ErrDeath.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// The bytes that one storing pass writes.
QByteArray store(const std::function<void(CArchive&)>& fn)
{
    // The array is declared before the stream and the archive that write into it, so it outlives
    // both. QDataStream writes to it through an unbuffered QBuffer, so the bytes are complete on
    // return.
    QByteArray ba;
    QDataStream st(&ba, QIODevice::WriteOnly);
    // The second argument selects storing, the third asks for the low byte first: 258 becomes 02
    // 01 00 00, while a QDataStream left alone would write 00 00 01 02.
    CArchive ar(&st, true, true);
    fn(ar);
    return ba;
}

// Runs one loading pass over the bytes; returns the stream's final status.
QDataStream::Status load(const QByteArray& ba, const std::function<void(CArchive&)>& fn)
{
    QDataStream st(ba);
    CArchive ar(&st, false, true);
    fn(ar);
    // QDataStream keeps the first error until it is reset, so the status read here also tells of a
    // failure in an early step of fn.
    return st.status();
}

QByteArray hex(const char* sz)
{
    // fromHex skips characters that are not hex digits, so a mistyped digit shortens the result
    // instead of raising an error.
    return QByteArray::fromHex(sz);
}

} // namespace

// Pins the stored layout byte by byte. A round trip alone would miss a change made alike in
// storing and loading, which would leave existing files unreadable.
TEST(Archive, PrimitiveFormsStoreExactBytes)
{
    struct Case
    {
        const char* name;
        // std::function lets lambdas with values of different types share one table.
        std::function<void(CArchive&)> fn;
        const char* bytes;
    };
    // The forms ending in O take their value directly, so literals can be passed. serCharsO writes
    // bare characters with neither count nor terminator: -1 takes the whole text, 2 takes just
    // "RI".
    const Case cases[] = {
        {"int32 258",
         [](CArchive& ar) {
             // 258 is 0x0102, so its bytes differ and show the order; the -1 below looks the same
             // in either order.
             int n = 258;
             serInt32(ar, n);
         },
         "02010000"},
        {"int32 -1",
         [](CArchive& ar) {
             int n = -1;
             serInt32(ar, n);
         },
         "ffffffff"},
        {"uint32",
         [](CArchive& ar) {
             // A value above the range of int: the top bit must survive, and it lands in the last
             // byte, 80.
             unsigned n = 0x80000001u;
             serUINT(ar, n);
         },
         "01000080"},
        {"bool32",
         [](CArchive& ar) {
             bool b = true;
             serBool32(ar, b);
         },
         "01000000"},
        {"int16 -2",
         [](CArchive& ar) {
             short n = -2;
             serShort16(ar, n);
         },
         "feff"},
        {"SHORT",
         [](CArchive& ar) {
             short n = 0x1234;
             serSHORT(ar, n);
         },
         "3412"},
        {"WORD",
         [](CArchive& ar) {
             unsigned short n = 0xABCD;
             serWORD(ar, n);
         },
         "cdab"},
        {"bool8",
         [](CArchive& ar) {
             bool b = true;
             serBool8(ar, b);
         },
         "01"},
        {"BYTE",
         [](CArchive& ar) {
             unsigned char n = 0xFE;
             serBYTE(ar, n);
         },
         "fe"},
        {"as8 -1",
         [](CArchive& ar) {
             // The one-byte form keeps the low eight bits, so -1 here and 255 in the next case
             // both become ff and cannot be told apart when loaded.
             int n = -1;
             serInt_as8(ar, n);
         },
         "ff"},
        {"as8 255",
         [](CArchive& ar) {
             int n = 255;
             serInt_as8(ar, n);
         },
         "ff"},
        {"short as8",
         [](CArchive& ar) {
             short n = 200;
             serShort_as8(ar, n);
         },
         "c8"},
        {"float 1",
         [](CArchive& ar) {
             float f = 1.0f;
             serFloat(ar, f);
         },
         "0000803f"},
        {"double 1",
         [](CArchive& ar) {
             // 1.0 is 0x3ff0000000000000 as a double, written from its low end.
             double d = 1.0;
             serDouble(ar, d);
         },
         "000000000000f03f"},
        {"string abc",
         [](CArchive& ar) {
             // The leading number counts bytes, not characters: three UTF-16 units give 6, then 61
             // 00, 62 00 and 63 00.
             QString s("abc");
             serString(ar, s);
         },
         "06000000610062006300"},
        {"string empty",
         [](CArchive& ar) {
             QString s("");
             serString(ar, s);
         },
         "00000000"},
        {"string null",
         [](CArchive& ar) {
             // A null string has the count ffffffff and no characters, whereas an empty one has 0.
             // This keeps the two apart in the file.
             QString s;
             serString(ar, s);
         },
         "ffffffff"},
        {"string umlaut",
         [](CArchive& ar) {
             // The two UTF-8 bytes become one UTF-16 unit, e4 00, hence a count of 2.
             QString s = QString::fromUtf8("\xc3\xa4");
             serString(ar, s);
         },
         "02000000e400"},
        {"int32O", [](CArchive& ar) { serInt32O(ar, 7); }, "07000000"},
        {"short16O", [](CArchive& ar) { serShort16O(ar, -2); }, "feff"},
        {"SHORTO", [](CArchive& ar) { serSHORTO(ar, 1); }, "0100"},
        {"bool8O", [](CArchive& ar) { serBool8O(ar, true); }, "01"},
        {"BYTEO", [](CArchive& ar) { serBYTEO(ar, 9); }, "09"},
        {"stringO", [](CArchive& ar) { serStringO(ar, "ab"); }, "0400000061006200"},
        {"chars", [](CArchive& ar) { serCharsO(ar, "RIFF", -1); }, "52494646"},
        {"chars len", [](CArchive& ar) { serCharsO(ar, "RIFF", 2); }, "5249"},
        {"vec int32",
         [](CArchive& ar) {
             std::vector<int> v{1, -1};
             serializeVecInt32(ar, v);
         },
         "0200000001000000ffffffff"},
        {"vec short",
         [](CArchive& ar) {
             // The element count stays four bytes wide even where the elements take two.
             std::vector<short> v{3};
             serializeVecShort16(ar, v);
         },
         "010000000300"},
        {"vec byte",
         [](CArchive& ar) {
             std::vector<unsigned char> v{1, 2};
             serializeVecBYTE(ar, v);
         },
         "020000000102"},
        {"vec float",
         [](CArchive& ar) {
             std::vector<float> v{1.0f};
             serializeVecFloat(ar, v);
         },
         "010000000000803f"},
        {"vec double",
         [](CArchive& ar) {
             std::vector<double> v{};
             serializeVecDouble(ar, v);
         },
         "00000000"},
        {"vec string",
         [](CArchive& ar) {
             // Each string carries its own byte count after the vector's count, so a null element
             // keeps its ffffffff mark.
             std::vector<QString> v{"a", QString()};
             serializeVecString(ar, v);
         },
         "02000000020000006100ffffffff"},
        {"flags 10",
         [](CArchive& ar) {
             // Flags are packed eight to a byte, lowest bit first, after the element count.
             // Elements 0 and 3 give 1 + 8 = 09, element 9 is bit 1 of the second byte, 02. The 7
             // is stored as a plain set bit.
             std::vector<unsigned char> v(10, 0);
             v[0] = 1;
             v[3] = 7;
             v[9] = 1;
             serializeVecByteBool1(ar, v);
         },
         "0a0000000902"},
        {"flags 0",
         [](CArchive& ar) {
             std::vector<unsigned char> v;
             serializeVecByteBool1(ar, v);
         },
         "00000000"},
        {"vec2 rows",
         [](CArchive& ar) {
             // The outer count 2 comes first, then each row with its own count: 1 and the value 1,
             // then 0 for the empty row.
             std::vector<std::vector<int>> v{{1}, {}};
             serializeVec2Int32(ar, v);
         },
         "02000000010000000100000000000000"},
        {"vec3",
         [](CArchive& ar) {
             std::vector<std::vector<std::vector<short>>> v{{{5}}};
             serializeVec3Short16(ar, v);
         },
         "0100000001000000010000000500"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store(c.fn).toHex(), hex(c.bytes).toHex()) << c.name;
}

TEST(Archive, LoadingReadsBackWhatWasStored)
{
    // 200 does not fit a signed byte, so nOne is expected to come back changed.
    int n = -123456, nOne = 200;
    unsigned int u = 4000000000u;
    bool b8 = true, b32 = true;
    short s16 = -30000;
    unsigned short w = 65535;
    unsigned char by = 255;
    float f = 1.5f;
    // Far outside the range of float, so a detour through single precision would show.
    double d = -2.25e300;
    QString str = QString::fromUtf8("Grüße"), sNull, sEmpty("");
    // UTC keeps the value independent of the time zone of the machine that runs the test.
    QDateTime dt(QDate(2023, 5, 17), QTime(13, 14, 15, 16), Qt::UTC);
    std::vector<double> vd{1.0, -0.5};
    std::vector<QString> vs{"x", "", QString()};
    std::vector<std::vector<double>> v2{{1.0}, {2.0, 3.0}, {}};
    std::vector<std::vector<std::vector<QString>>> v3{{{"a"}, {}}, {}};
    // One lambda serves both directions: the functions take references, and the archive decides
    // whether they are read or written. The order of calls is thus the same in both passes, which
    // the format needs, as it holds no field names.
    auto all = [&](CArchive& ar) {
        serInt32(ar, n);
        serInt_as8(ar, nOne);
        serUINT(ar, u);
        serBool8(ar, b8);
        serBool32(ar, b32);
        serShort16(ar, s16);
        serWORD(ar, w);
        serBYTE(ar, by);
        serFloat(ar, f);
        serDouble(ar, d);
        serString(ar, str);
        serString(ar, sNull);
        serString(ar, sEmpty);
        serDateTime(ar, dt);
        serializeVecDouble(ar, vd);
        serializeVecString(ar, vs);
        serializeVec2Double(ar, v2);
        serializeVec3String(ar, v3);
    };
    const QByteArray ba = store(all);

    // nOne is left out because it changes on the way. sNull and sEmpty are left out because
    // QString's == treats null and empty as equal; isNull below tells them apart.
    const auto orig = std::make_tuple(n, u, b8, b32, s16, w, by, f, d, str, dt, vd, vs, v2, v3);
    // Everything is overwritten before loading, so that a match can come from the stored bytes
    // alone and not from values left over.
    n = nOne = 0;
    u = 0;
    b8 = b32 = false;
    s16 = 0;
    w = 0;
    by = 0;
    f = 0;
    d = 0;
    str = sNull = sEmpty = "junk";
    dt = QDateTime();
    vd = {9};
    vs.clear();
    v2.clear();
    v3.clear();
    EXPECT_EQ(load(ba, all), QDataStream::Ok);

    EXPECT_EQ(std::make_tuple(n, u, b8, b32, s16, w, by, f, d, str, dt, vd, vs, v2, v3), orig);
    EXPECT_EQ(nOne, -56); // 200 wraps in the one-byte form
    EXPECT_TRUE(sNull.isNull());
    EXPECT_TRUE(sEmpty.isEmpty());
    EXPECT_FALSE(sEmpty.isNull());
    // The tuple comparison cannot see this, since a null string equals an empty one.
    EXPECT_TRUE(vs[2].isNull());
}

TEST(Archive, NonZeroBoolsAndFlagsReadAsOne)
{
    bool b8 = false, b32 = false;
    std::vector<unsigned char> flags;
    // bool8 7, bool32 2, flags: 10 elements, bytes with stray high bits.
    ASSERT_EQ(load(hex("07020000000a00000009fe"),
                   [&](CArchive& ar) {
                       serBool8(ar, b8);
                       serBool32(ar, b32);
                       serializeVecByteBool1(ar, flags);
                   }),
              QDataStream::Ok);
    EXPECT_TRUE(b8);
    EXPECT_TRUE(b32);
    // 09 sets elements 0 and 3. In fe bit 0 is clear, so element 8 is 0, and bit 1 sets element 9;
    // bits 2 to 7 lie beyond the count of 10 and must be ignored.
    EXPECT_EQ(flags, (std::vector<unsigned char>{1, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
}

TEST(Archive, LoadingResizesVectorsToTheStoredCount)
{
    // One start is longer than the stored two elements and one is shorter: surplus elements must
    // go and missing ones must be made.
    for (const std::vector<int>& start : {std::vector<int>{9, 9, 9, 9}, std::vector<int>{}}) {
        std::vector<int> v = start;
        ASSERT_EQ(load(hex("020000000500000006000000"), [&](CArchive& ar) { serializeVecInt32(ar, v); }),
                  QDataStream::Ok);
        EXPECT_EQ(v, (std::vector<int>{5, 6}));
    }
}

TEST(Archive, FloatWidthIsFixedWhateverTheStreamPrecision)
{
    QByteArray ba;
    QDataStream st(&ba, QIODevice::WriteOnly);
    // With this setting QDataStream itself would write a double in four bytes.
    st.setFloatingPointPrecision(QDataStream::SinglePrecision);
    CArchive ar(&st, true, true);
    double d = 0.1;
    serDouble(ar, d);
    EXPECT_EQ(ba.size(), 8);
    // The precision chosen by the caller must still be in force after the call, as the stream may
    // be used for other data too.
    EXPECT_EQ(st.floatingPointPrecision(), QDataStream::SinglePrecision);
    st.setFloatingPointPrecision(QDataStream::DoublePrecision);
    float f = 0.1f;
    serFloat(ar, f);
    std::vector<float> vf{1.0f, 2.0f};
    serializeVecFloat(ar, vf);
    // The double, the single float, the vector's count and its two floats: 24 bytes in all.
    EXPECT_EQ(ba.size(), 8 + 4 + 4 + 8);
    EXPECT_EQ(st.floatingPointPrecision(), QDataStream::DoublePrecision);
}

TEST(Archive, RunningOutOfDataYieldsZerosAndAStatus)
{
    int n = 5;
    QString s = "x";
    double d = 1;
    // Two bytes are too few for the first int32. It must become 0, neither keeping 5 nor taking
    // the partial value 1, and the reads after it must yield empty values too.
    EXPECT_EQ(load(hex("0100"),
                   [&](CArchive& ar) {
                       serInt32(ar, n);
                       serString(ar, s);
                       serDouble(ar, d);
                   }),
              QDataStream::ReadPastEnd);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(d, 0.0);
}

// A damaged count must neither allocate what the data cannot hold nor read
// outside the data: the vector stays empty and the stream reports it.
TEST(Archive, DamagedCountsAreReadFailures)
{
    struct Case
    {
        const char* name;
        const char* bytes;
        // Returns the size of the container after loading, so that one loop can check vectors and
        // strings alike.
        std::function<size_t(CArchive&)> fn;
    };
    const Case cases[] = {
        {"huge int vector", "ffffff7f01000000",
         [](CArchive& ar) {
             // The count is 2147483647 with four bytes behind it. The vector starts with an
             // element, so a size of 0 shows that old content was dropped.
             std::vector<int> v{1};
             serializeVecInt32(ar, v);
             return v.size();
         }},
        {"negative count", "feffffff",
         [](CArchive& ar) {
             std::vector<double> v{1};
             serializeVecDouble(ar, v);
             return v.size();
         }},
        {"count beyond data", "0300000001000000",
         [](CArchive& ar) {
             // Three ints need 12 bytes and four are there. The one element that could be read
             // must not remain in the vector.
             std::vector<int> v;
             serializeVecInt32(ar, v);
             return v.size();
         }},
        {"string count", "fffffffe6100",
         [](CArchive& ar) {
             // The count reads as 0xfeffffff. It differs from the null mark ffffffff, so it has to
             // be treated as a length.
             QString s("x");
             serString(ar, s);
             return size_t(s.size());
         }},
        {"odd string count", "030000006100",
         [](CArchive& ar) {
             // Three bytes are no whole number of two-byte characters, and just two follow.
             QString s("x");
             serString(ar, s);
             return size_t(s.size());
         }},
        {"string vector", "ffffff7f",
         [](CArchive& ar) {
             std::vector<QString> v;
             serializeVecString(ar, v);
             return v.size();
         }},
        {"flag vector", "ffffff7f00",
         [](CArchive& ar) {
             // 2147483647 flags would need 268435456 bytes. Adding 7 to round up to whole bytes
             // would overflow an int at this count.
             std::vector<unsigned char> v;
             serializeVecByteBool1(ar, v);
             return v.size();
         }},
        {"flag vector -1", "ffffffff00",
         [](CArchive& ar) {
             // Rounding up gives (-1 + 7) / 8 = 0 bytes, which any data can satisfy, so the byte
             // size alone does not reveal the negative count.
             std::vector<unsigned char> v{1};
             serializeVecByteBool1(ar, v);
             return v.size();
         }},
        {"flag vector -7", "f9ffffff00",
         [](CArchive& ar) {
             std::vector<unsigned char> v;
             serializeVecByteBool1(ar, v);
             return v.size();
         }},
        {"flag vector -9", "f7ffffff00",
         [](CArchive& ar) {
             // (-9 + 7) / 8 is also 0, because integer division truncates towards zero; -9 lies
             // just past the range where the sum itself is negative.
             std::vector<unsigned char> v;
             serializeVecByteBool1(ar, v);
             return v.size();
         }},
        {"nested rows", "ffffff0f00000000",
         [](CArchive& ar) {
             // 268435455 rows are announced, yet the four bytes left hold no more than the count
             // of one empty row.
             std::vector<std::vector<double>> v;
             serializeVec2Double(ar, v);
             return v.size();
         }},
    };
    for (const Case& c : cases) {
        // 99 matches no expected size, so a case whose function never ran would fail.
        size_t nSize = 99;
        // The expected status is ReadCorruptData, not the ReadPastEnd of data that merely stops:
        // the count itself is rejected.
        EXPECT_EQ(load(hex(c.bytes), [&](CArchive& ar) { nSize = c.fn(ar); }), QDataStream::ReadCorruptData) << c.name;
        EXPECT_EQ(nSize, 0u) << c.name;
    }
}

namespace {
struct Rec
{
    // Equals the single int32 that serialize writes. The two belong together: a change to the
    // stored fields calls for a look at this number.
    enum { MIN_STORED_BYTES = 4 };
    int n = -1;
    void serialize(CArchive& ar) { serInt32(ar, n); }
};
} // namespace

TEST(Archive, RecordVectorsUseEachRecordsSerialize)
{
    std::vector<Rec> v(2);
    v[0].n = 3;
    v[1].n = 4;
    const QByteArray ba = store([&](CArchive& ar) { serializeVecSer(ar, v); });
    EXPECT_EQ(ba.toHex(), QByteArray("020000000300000004000000"));
    std::vector<Rec> w;
    EXPECT_EQ(load(ba, [&](CArchive& ar) { serializeVecSer(ar, w); }), QDataStream::Ok);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1].n, 4);
    // w still holds the two records of the previous load, so the check below also shows that a
    // rejected count empties the vector.
    EXPECT_EQ(load(hex("ffffff7f"), [&](CArchive& ar) { serializeVecSer(ar, w); }), QDataStream::ReadCorruptData);
    EXPECT_TRUE(w.empty());
}

TEST(Archive, ByteOrderIsLeftAloneWhenNotAsked)
{
    QByteArray ba;
    QDataStream st(&ba, QIODevice::WriteOnly);
    // With the third argument false the stream keeps its own order, for QDataStream the high byte
    // first.
    CArchive ar(&st, true, false);
    int n = 258;
    serInt32(ar, n);
    QString s("a");
    serString(ar, s);
    std::vector<short> v{1, -2};
    serializeVecShort16(ar, v);
    // 258 as 00000102, then the string's byte count 2 and 0061, then the element count 2 with 0001
    // and fffe: counts follow the stream's order just as values do.
    EXPECT_EQ(ba.toHex(), QByteArray("00000102000000020061000000020001fffe"));

    QDataStream in(ba);
    // The flag must match the one used for storing, since the bytes carry no mark of their order.
    CArchive arIn(&in, false, false);
    n = 0;
    s.clear();
    v.clear();
    serInt32(arIn, n);
    serString(arIn, s);
    serializeVecShort16(arIn, v);
    EXPECT_EQ(n, 258);
    EXPECT_EQ(s, "a");
    EXPECT_EQ(v, (std::vector<short>{1, -2}));
}

TEST(ArchiveDeathTest, WriteOnlyFormsEndTheProgramWhenLoading)
{
    // Enough data for each call, so an exit comes from the wrong mode and not from running out of
    // bytes.
    const QByteArray ba(16, '\0');
    auto onLoading = [&](const std::function<void(CArchive&)>& fn) {
        QDataStream st(ba);
        CArchive ar(&st, false, true);
        fn(ar);
    };
    EXPECT_ERR_EXIT(onLoading([](CArchive& ar) { serInt32O(ar, 1); }), ::testing::ExitedWithCode(1),
                    "serInt32O - Storing mode not active");
    EXPECT_ERR_EXIT(onLoading([](CArchive& ar) { serStringO(ar, "x"); }), ::testing::ExitedWithCode(1),
                    "serString32O - Storing mode not active");
    EXPECT_ERR_EXIT(onLoading([](CArchive& ar) { serBYTEO(ar, 1); }), ::testing::ExitedWithCode(1),
                    "serBYTEO - Storing mode not active");
}

TEST(ArchiveDeathTest, RawCharactersAreForStoringOnly)
{
    const QByteArray ba(16, '\0');
    QDataStream st(ba);
    CArchive ar(&st, false, true);
    EXPECT_ERR_EXIT(serCharsO(ar, "RIFF", 4), ::testing::ExitedWithCode(1), "serCharsO - Storing mode not active");
}

TEST(Archive, DateTimeFollowsTheStreamVersion)
{
    QByteArray ba;
    QDataStream st(&ba, QIODevice::WriteOnly);
    // The version must be set before the date is written: from Qt 5 on, newer stream versions
    // store the day number in eight bytes instead of four.
    st.setVersion(12); // as the project and course files set it
    CArchive ar(&st, true, true);
    QDateTime dt(QDate(2000, 1, 1), QTime(0, 0, 1), Qt::UTC);
    serDateTime(ar, dt);
    // Julian day 2451545, 1000 ms since midnight, time-spec code 2 (UTC).
    EXPECT_EQ(ba.toHex(), QByteArray("59682500e803000002"));

    QDataStream in(ba);
    // The reader needs the same version, or it would take the day number at another width and
    // misread the rest.
    in.setVersion(12);
    CArchive arIn(&in, false, true);
    QDateTime back;
    serDateTime(arIn, back);
    EXPECT_EQ(back, dt);
}
