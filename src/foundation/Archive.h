#pragma once
// CArchive: the one binary format of every stored record, a two-way layer
// over a QDataStream. Each record has one serialize(CArchive&) built from the
// ser* functions below; each writes its variable when the archive stores and
// reads into it when the archive loads, so the order of the calls is the
// format. The archive adds nothing of its own (no header, no version).
//
// Stored forms: little-endian (when constructed so, as every archive of the
// program is); a float always 4 bytes, a double 8; a string a uint32 byte
// count (0xFFFFFFFF for a null string) and UTF-16 code units; a vector an
// int32 count and its elements.
//
// Reading never validates values; a stream that runs out of data yields
// zeros and empty strings and the stream's status says so. A stored count
// that the remaining data cannot hold is treated as damaged data: the vector
// or string is left empty and the stream's status set to ReadCorruptData, so
// callers test rStr()->status() after a record. An archive and its stream
// belong to one thread.

#include <QDataStream>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

class CArchive
{
public:
    // pStream is not owned and must outlive the archive; bLittleEndian sets
    // the stream to little-endian byte order (the setting stays afterwards).
    CArchive(QDataStream* pStream, bool bStoring, bool bLittleEndian);

    bool isStoring() const { return m_bStoring; }
    QDataStream* rStr() const { return m_pStream; } // the stream itself

    // Loading: whether nCount elements of at least nMinBytes each can still
    // be read. A negative or unsatisfiable count marks the stream's status as
    // ReadCorruptData and gives false; so does a stream already in error.
    bool canLoadCount(int nCount, qint64 nMinBytes) const;

private:
    QDataStream* m_pStream;
    bool m_bStoring;
};

// ---- Two-way primitive forms ----
void serInt32(CArchive& ar, int& n);           // int32
void serUINT(CArchive& ar, unsigned int& n);   // uint32
void serBool32(CArchive& ar, bool& b);         // int32 0/1; non-zero reads true
void serShort16(CArchive& ar, short& n);       // int16
void serSHORT(CArchive& ar, short& n);         // int16
void serWORD(CArchive& ar, unsigned short& n); // uint16
void serBool8(CArchive& ar, bool& b);          // byte 0/1; non-zero reads true
void serBYTE(CArchive& ar, unsigned char& n);  // byte
void serInt_as8(CArchive& ar, int& n);         // low 8 bits; read sign-extended
void serShort_as8(CArchive& ar, short& n);     // low 8 bits; read sign-extended
void serSHORT_as8(CArchive& ar, short& n);     // low 8 bits; read sign-extended
void serFloat(CArchive& ar, float& f);         // IEEE single, 4 bytes
void serDouble(CArchive& ar, double& d);       // IEEE double, 8 bytes
void serString(CArchive& ar, QString& s);      // uint32 byte count + UTF-16
void serDateTime(CArchive& ar, QDateTime& dt); // QDataStream form of the stream's version

// ---- Write-only forms: for constants such as magic numbers and versions.
// On a loading archive they end the program through ERR. ----
void serInt32O(CArchive& ar, int n);
void serShort16O(CArchive& ar, short n);
void serSHORTO(CArchive& ar, short n);
void serBool8O(CArchive& ar, bool b);
void serBYTEO(CArchive& ar, unsigned char n);
void serStringO(CArchive& ar, const QString& s);
// nLen raw bytes without a count (nLen < 0: up to the terminating zero);
// storing archives only, like the forms above.
void serCharsO(CArchive& ar, const char* szChars, int nLen);

// Loading: calls fnLoadOne nCount times while the stream stays in order;
// false at the first call that leaves it in error, or when memory runs out
// (the stream's status is then ReadCorruptData): a damaged file never ends
// the program.
bool loadRecords(CArchive& ar, int nCount, const std::function<void(CArchive&)>& fnLoadOne);

// ---- Vectors: int32 count, then the elements. Loading resizes the vector
// to the count and lets each element read itself in place. ----
void serializeVecInt32(CArchive& ar, std::vector<int>& v);
void serializeVecShort16(CArchive& ar, std::vector<short>& v);
void serializeVecBYTE(CArchive& ar, std::vector<unsigned char>& v);
void serializeVecFloat(CArchive& ar, std::vector<float>& v);
void serializeVecDouble(CArchive& ar, std::vector<double>& v);
void serializeVecString(CArchive& ar, std::vector<QString>& v);
// Flags, eight to a byte: flag 8k + j in bit j of byte k; non-zero stores 1,
// loading gives 0 or 1.
void serializeVecByteBool1(CArchive& ar, std::vector<unsigned char>& v);

// Rows each with their own count.
void serializeVec2Int32(CArchive& ar, std::vector<std::vector<int>>& v);
void serializeVec2Short16(CArchive& ar, std::vector<std::vector<short>>& v);
void serializeVec2Float(CArchive& ar, std::vector<std::vector<float>>& v);
void serializeVec2Double(CArchive& ar, std::vector<std::vector<double>>& v);
void serializeVec2String(CArchive& ar, std::vector<std::vector<QString>>& v);
void serializeVec3Int32(CArchive& ar, std::vector<std::vector<std::vector<int>>>& v);
void serializeVec3Short16(CArchive& ar, std::vector<std::vector<std::vector<short>>>& v);
void serializeVec3Float(CArchive& ar, std::vector<std::vector<std::vector<float>>>& v);
void serializeVec3Double(CArchive& ar, std::vector<std::vector<std::vector<double>>>& v);
void serializeVec3String(CArchive& ar, std::vector<std::vector<std::vector<QString>>>& v);

// Packs n flags into (n + 7) / 8 bytes (written through serBYTEO, read as
// serBYTE); nothing for n < 1.
template <class T>
void serializeBoolArray(CArchive& ar, T* pFlags, int n)
{
    for (int k = 0; k * 8 < n; ++k) {
        if (ar.isStoring()) {
            unsigned char nByte = 0;
            for (int j = 0; j < 8 && k * 8 + j < n; ++j) {
                if (pFlags[k * 8 + j] != 0)
                    nByte |= static_cast<unsigned char>(1u << j);
            }
            serBYTEO(ar, nByte);
        } else {
            unsigned char nByte = 0;
            serBYTE(ar, nByte);
            for (int j = 0; j < 8 && k * 8 + j < n; ++j)
                pFlags[k * 8 + j] = static_cast<T>((nByte >> j) & 1u);
        }
    }
}

// Records: int32 count, then each element's serialize(CArchive&). Each
// record class states T::MIN_STORED_BYTES, the fewest bytes that one valid
// record of it takes in the stream: a count that the remaining data cannot
// hold at that size is damaged data (the vector is left empty). Loading
// grows the vector record by record and stops at the first record that
// leaves the stream in error (the vector is then left empty too), so a
// stated count never costs more than the data that backs it.
template <class T>
void serializeVecSer(CArchive& ar, std::vector<T>& v)
{
    static_assert(T::MIN_STORED_BYTES > 0, "a record takes at least one byte");
    int n = static_cast<int>(v.size());
    serInt32(ar, n);
    if (ar.isStoring()) {
        for (T& item : v)
            item.serialize(ar);
        return;
    }
    v.clear();
    if (!ar.canLoadCount(n, T::MIN_STORED_BYTES))
        return;
    v.reserve(static_cast<size_t>(std::min(n, 65536)));
    if (!loadRecords(ar, n, [&v](CArchive& a) {
            v.emplace_back();
            v.back().serialize(a);
        }))
        v.clear();
}
