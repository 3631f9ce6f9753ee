/*
 * Moves numbers, strings, dates and nested vectors between memory and a QDataStream. One function
 * serves both directions: the archive's storing flag decides whether the referenced value is
 * written or overwritten. Vectors are stored as an int32 count followed by their content, and
 * deeper nestings pass the function of the next level down as row serialiser. When loading, a
 * count is checked against what the device can supply before memory is claimed; a refused count
 * leaves an empty vector and an error in the stream status. Read errors are reported through that
 * status, so callers have to test it, while the write-only forms raise ERR on an archive that is
 * not storing.
 */
#include "Archive.h"

#include "Err.h"

#include <QIODevice>
#include <QSysInfo>
#include <QtEndian>

#include <cstring>
#include <new>

namespace {

// Upper bound of what one count may claim on a sequential device, whose
// remaining length is unknown.
const qint64 MAX_SEQUENTIAL_BYTES = 256 * 1024 * 1024;

// Sets the stream's floating-point precision for a scope.
class PrecisionScope
{
public:
    // The old precision is saved in the initialiser list, before the body replaces it. The
    // destructor restores it on every way out, exceptions included, so later users of the stream
    // are unaffected.
    PrecisionScope(QDataStream& s, QDataStream::FloatingPointPrecision prec)
        : m_s(s)
        , m_old(s.floatingPointPrecision())
    {
        m_s.setFloatingPointPrecision(prec);
    }
    ~PrecisionScope() { m_s.setFloatingPointPrecision(m_old); }

private:
    QDataStream& m_s;
    QDataStream::FloatingPointPrecision m_old;
};

template <class T>
void serPlain(CArchive& ar, T& x)
{
    // The stored width follows from T, so the callers below first copy into fixed-width Qt types
    // where the size of a C++ type could vary.
    if (ar.isStoring())
        *ar.rStr() << x;
    else
        *ar.rStr() >> x;
}

// Reads the int32 count of a vector and resizes it; false when the count is
// damaged (the vector is then empty).
template <class V>
bool serCount(CArchive& ar, V& v, qint64 nMinBytes)
{
    // When storing, this is the value written; when loading, it is overwritten by the count read.
    int n = static_cast<int>(v.size());
    serInt32(ar, n);
    if (ar.isStoring())
        return true;
    // nMinBytes is the least an element can occupy in the stream, not its size in memory. Too
    // large a value here would refuse valid data.
    if (!ar.canLoadCount(n, nMinBytes)) {
        v.clear();
        return false;
    }
    // Elements already present survive the resize, so the caller has to load every element
    // afterwards.
    v.resize(static_cast<size_t>(n));
    return true;
}

template <class T, class F>
void serVec(CArchive& ar, std::vector<T>& v, qint64 nMinBytes, F serElem)
{
    if (!serCount(ar, v, nMinBytes))
        return;
    for (T& x : v)
        serElem(ar, x);
}

// Numbers whose stored form is their memory image when the stream's byte
// order is the machine's: moved as one block, element by element otherwise.
template <class T, class F>
void serNumVec(CArchive& ar, std::vector<T>& v, F serElem)
{
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8, "");
    QDataStream& st = *ar.rStr();
    const QDataStream::ByteOrder host =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;
    // Single bytes have no order and can go as a block on any machine. An int vector in a
    // big-endian stream on a little-endian machine takes the element path, which swaps each value.
    if (sizeof(T) > 1 && st.byteOrder() != host) {
        serVec(ar, v, sizeof(T), serElem);
        return;
    }
    // An empty vector is complete once its count has been moved.
    if (!serCount(ar, v, sizeof(T)) || v.empty())
        return;
    char* pData = reinterpret_cast<char*>(v.data());
    const int nBytes = static_cast<int>(v.size() * sizeof(T));
    if (ar.isStoring()) {
        st.writeRawData(pData, nBytes);
        return;
    }
    const int nRead = st.readRawData(pData, nBytes);
    // readRawData returns -1 on an error, hence the qMax: the whole block is then zeroed. With 6
    // of 16 bytes read, bytes 6 to 15 are.
    if (nRead != nBytes) {
        // Like element-wise reading past the end: zeros and the status.
        std::memset(pData + qMax(nRead, 0), 0, size_t(nBytes - qMax(nRead, 0)));
        st.setStatus(QDataStream::ReadPastEnd);
    }
}

template <class T, class F>
void serVec2(CArchive& ar, std::vector<std::vector<T>>& v, F serRow)
{
    // Each row begins with its own int32 count, so even an empty row takes 4 bytes.
    if (!serCount(ar, v, 4))
        return;
    for (auto& row : v)
        serRow(ar, row);
}

void writeWithCheck(CArchive& ar, const char* szName)
{
    if (!ar.isStoring())
        ERR(QString::fromLatin1(szName) + QStringLiteral(" - Storing mode not active"));
}

} // namespace

CArchive::CArchive(QDataStream* pStream, bool bStoring, bool bLittleEndian)
    : m_pStream(pStream)
    , m_bStoring(bStoring)
{
    // The setting stays on the stream itself. Without the flag, the stream keeps whatever byte
    // order it had.
    if (bLittleEndian)
        m_pStream->setByteOrder(QDataStream::LittleEndian);
}

// Guards an allocation against a damaged count: negative, read from a stream already in error, or
// claiming more bytes than the device can deliver. A count of 0 passes even without a device. On
// refusal the stream is put into an error state, so the caller need not do so.
bool CArchive::canLoadCount(int nCount, qint64 nMinBytes) const
{
    bool bOk = nCount >= 0 && m_pStream->status() == QDataStream::Ok;
    if (bOk && nCount > 0) {
        const QIODevice* pDev = m_pStream->device();
        // Multiplied in 64 bits, as a large count times 8 would overflow an int.
        const qint64 nNeed = qint64(nCount) * nMinBytes;
        // On a sequential device bytesAvailable covers just what has arrived so far, so a larger
        // need is still accepted up to the fixed limit. Otherwise it is the true remainder, and
        // the bound is exact.
        if (!pDev)
            bOk = false;
        else if (pDev->isSequential())
            bOk = nNeed <= qMax(pDev->bytesAvailable(), MAX_SEQUENTIAL_BYTES);
        else
            bOk = nNeed <= pDev->bytesAvailable();
    }
    if (!bOk)
        m_pStream->setStatus(QDataStream::ReadCorruptData); // keeps an earlier error
    return bOk;
}

bool loadRecords(CArchive& ar, int nCount, const std::function<void(CArchive&)>& fnLoadOne)
{
    // Stops at the first record that leaves the stream in error; records loaded before it stay
    // with the caller. A count of 0 or less succeeds without reading. Exceptions other than
    // bad_alloc pass through.
    QDataStream& st = *ar.rStr();
    try {
        for (int i = 0; i < nCount; ++i) {
            fnLoadOne(ar);
            if (st.status() != QDataStream::Ok)
                return false;
        }
    } catch (const std::bad_alloc&) {
        // The standard containers report a failed allocation this way only.
        st.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    return true;
}

// ---- Primitive forms ----

void serInt32(CArchive& ar, int& n)
{
    qint32 x = n;
    serPlain(ar, x);
    n = x;
}

void serUINT(CArchive& ar, unsigned int& n)
{
    quint32 x = n;
    serPlain(ar, x);
    n = x;
}

void serBool32(CArchive& ar, bool& b)
{
    // Stored as 1 or 0, but any nonzero value is read as true.
    qint32 x = b ? 1 : 0;
    serPlain(ar, x);
    b = x != 0;
}

void serShort16(CArchive& ar, short& n)
{
    qint16 x = n;
    serPlain(ar, x);
    n = x;
}

void serSHORT(CArchive& ar, short& n)
{
    serShort16(ar, n);
}

void serWORD(CArchive& ar, unsigned short& n)
{
    quint16 x = n;
    serPlain(ar, x);
    n = x;
}

void serBool8(CArchive& ar, bool& b)
{
    quint8 x = b ? 1 : 0;
    serPlain(ar, x);
    b = x != 0;
}

void serBYTE(CArchive& ar, unsigned char& n)
{
    quint8 x = n;
    serPlain(ar, x);
    n = x;
}

void serInt_as8(CArchive& ar, int& n)
{
    // Just -128..127 survives the trip: 200 is stored as the byte 0xC8 and comes back as -56.
    qint8 x = static_cast<qint8>(n & 0xFF);
    serPlain(ar, x);
    n = x;
}

void serShort_as8(CArchive& ar, short& n)
{
    int x = n;
    serInt_as8(ar, x);
    n = static_cast<short>(x);
}

void serSHORT_as8(CArchive& ar, short& n)
{
    serShort_as8(ar, n);
}

void serFloat(CArchive& ar, float& f)
{
    // QDataStream chooses the stored width of a float by its precision setting, not by the C++
    // type. Under double precision this value would take 8 bytes.
    PrecisionScope scope(*ar.rStr(), QDataStream::SinglePrecision);
    serPlain(ar, f);
}

void serDouble(CArchive& ar, double& d)
{
    PrecisionScope scope(*ar.rStr(), QDataStream::DoublePrecision);
    serPlain(ar, d);
}

// Format: a quint32 length in bytes, then UTF-16 units in the stream's byte order. A null string
// is stored as the length 0xFFFFFFFF, which keeps it distinct from an empty one of length 0.
void serString(CArchive& ar, QString& s)
{
    QDataStream& st = *ar.rStr();
    const bool bLE = st.byteOrder() == QDataStream::LittleEndian;
    if (ar.isStoring()) {
        if (s.isNull()) {
            st << quint32(0xFFFFFFFFu);
            return;
        }
        const int n = s.size();
        // Bytes, not characters: three units give the length 6.
        st << quint32(n) * 2u;
        std::vector<quint16> units(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const quint16 u = s.at(i).unicode();
            // writeRawData does no swapping, so the units are put into stream order first.
            units[size_t(i)] = bLE ? qToLittleEndian(u) : qToBigEndian(u);
        }
        st.writeRawData(reinterpret_cast<const char*>(units.data()), n * 2);
        return;
    }
    // Starts at 0 so that a failed read is handled as an empty string.
    quint32 nBytes = 0;
    st >> nBytes;
    if (nBytes == 0xFFFFFFFFu) {
        s = QString();
        return;
    }
    s = QLatin1String("");
    if (nBytes == 0)
        return;
    // An odd length cannot be made of 16-bit units, and the upper limit keeps n * 2 within int.
    // The available bytes are checked before the buffer is allocated.
    if ((nBytes & 1u) != 0 || nBytes > 0x7FFFFFFEu || !ar.canLoadCount(int(nBytes / 2), 2)) {
        st.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    const int n = int(nBytes / 2);
    std::vector<quint16> units(static_cast<size_t>(n));
    // Read into a separate buffer, so a short read never leaves half a string in s.
    if (st.readRawData(reinterpret_cast<char*>(units.data()), n * 2) != n * 2) {
        st.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    s.resize(n);
    QChar* pData = s.data();
    for (int i = 0; i < n; ++i)
        pData[i] = QChar(bLE ? qFromLittleEndian(units[size_t(i)]) : qFromBigEndian(units[size_t(i)]));
}

void serDateTime(CArchive& ar, QDateTime& dt)
{
    // Uses Qt's own QDateTime format, which depends on the version set on the stream; reader and
    // writer must agree on it.
    serPlain(ar, dt);
}

// ---- Write-only forms ----

void serInt32O(CArchive& ar, int n)
{
    // The write-only forms take their argument by value or const reference, so constants and
    // temporaries can be passed. The check comes first because a loading archive would read from
    // the stream into the local copy and lose the data.
    writeWithCheck(ar, "serInt32O");
    serInt32(ar, n);
}

void serShort16O(CArchive& ar, short n)
{
    writeWithCheck(ar, "serShort16O");
    serShort16(ar, n);
}

void serSHORTO(CArchive& ar, short n)
{
    writeWithCheck(ar, "serSHORTO");
    serSHORT(ar, n);
}

void serBool8O(CArchive& ar, bool b)
{
    writeWithCheck(ar, "serBool8O");
    serBool8(ar, b);
}

void serBYTEO(CArchive& ar, unsigned char n)
{
    writeWithCheck(ar, "serBYTEO");
    serBYTE(ar, n);
}

void serStringO(CArchive& ar, const QString& s)
{
    writeWithCheck(ar, "serString32O");
    // serString needs a modifiable reference, which a const argument cannot provide.
    QString sCopy = s;
    serString(ar, sCopy);
}

void serCharsO(CArchive& ar, const char* szChars, int nLen)
{
    writeWithCheck(ar, "serCharsO");
    // A negative length means a zero-terminated text. Neither length nor terminator is written, so
    // the reader has to know the size beforehand.
    if (nLen < 0)
        nLen = static_cast<int>(std::strlen(szChars));
    ar.rStr()->writeRawData(szChars, nLen);
}

// ---- Vectors ----

void serializeVecInt32(CArchive& ar, std::vector<int>& v)
{
    serNumVec(ar, v, serInt32);
}

void serializeVecShort16(CArchive& ar, std::vector<short>& v)
{
    serNumVec(ar, v, serShort16);
}

void serializeVecBYTE(CArchive& ar, std::vector<unsigned char>& v)
{
    serNumVec(ar, v, serBYTE);
}

void serializeVecFloat(CArchive& ar, std::vector<float>& v)
{
    // Needed for the element path; the block path copies 4 bytes per float anyway. Together they
    // give the same layout on either kind of machine.
    PrecisionScope scope(*ar.rStr(), QDataStream::SinglePrecision);
    serNumVec(ar, v, serPlain<float>);
}

void serializeVecDouble(CArchive& ar, std::vector<double>& v)
{
    PrecisionScope scope(*ar.rStr(), QDataStream::DoublePrecision);
    serNumVec(ar, v, serPlain<double>);
}

void serializeVecString(CArchive& ar, std::vector<QString>& v)
{
    // 4 is the length word that every string has, null ones included.
    serVec(ar, v, 4, serString);
}

void serializeVecByteBool1(CArchive& ar, std::vector<unsigned char>& v)
{
    // The count is in flags, not bytes, so serCount with its per-element minimum cannot be used
    // here.
    int n = static_cast<int>(v.size());
    serInt32(ar, n);
    // The byte count is built from quotient and remainder because n + 7 could overflow near the
    // top of int. For 10 flags it is 1 + 1 = 2.
    if (!ar.isStoring()) {
        // (n + 7) / 8 bytes hold n flags. The sign is tested first: the byte
        // count of -1 .. -7 rounds to 0 and would pass the bound.
        if (!ar.canLoadCount(n < 0 ? -1 : n / 8 + (n % 8 != 0 ? 1 : 0), 1)) {
            v.clear();
            return;
        }
        v.assign(static_cast<size_t>(n), 0);
    }
    if (n > 0)
        serializeBoolArray<unsigned char>(ar, v.data(), n);
}

void serializeVec2Int32(CArchive& ar, std::vector<std::vector<int>>& v)
{
    serVec2(ar, v, serializeVecInt32);
}

void serializeVec2Short16(CArchive& ar, std::vector<std::vector<short>>& v)
{
    serVec2(ar, v, serializeVecShort16);
}

void serializeVec2Float(CArchive& ar, std::vector<std::vector<float>>& v)
{
    serVec2(ar, v, serializeVecFloat);
}

void serializeVec2Double(CArchive& ar, std::vector<std::vector<double>>& v)
{
    serVec2(ar, v, serializeVecDouble);
}

void serializeVec2String(CArchive& ar, std::vector<std::vector<QString>>& v)
{
    serVec2(ar, v, serializeVecString);
}

void serializeVec3Int32(CArchive& ar, std::vector<std::vector<std::vector<int>>>& v)
{
    // The 4-byte minimum in serVec2 holds at this level too, since each entry is itself a vector
    // that starts with its count.
    serVec2(ar, v, serializeVec2Int32);
}

void serializeVec3Short16(CArchive& ar, std::vector<std::vector<std::vector<short>>>& v)
{
    serVec2(ar, v, serializeVec2Short16);
}

void serializeVec3Float(CArchive& ar, std::vector<std::vector<std::vector<float>>>& v)
{
    serVec2(ar, v, serializeVec2Float);
}

void serializeVec3Double(CArchive& ar, std::vector<std::vector<std::vector<double>>>& v)
{
    serVec2(ar, v, serializeVec2Double);
}

void serializeVec3String(CArchive& ar, std::vector<std::vector<std::vector<QString>>>& v)
{
    // Counts are checked afresh at each of the three levels, so damage deep inside empties just
    // the vector it belongs to, while the stream status records the error.
    serVec2(ar, v, serializeVec2String);
}
