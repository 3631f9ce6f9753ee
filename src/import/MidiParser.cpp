#include "MidiParser.h"

#include "Err.h"
#include "FileTools.h"

#include <climits>
#include <cstring>
#include <functional>
#include <queue>

namespace {

const long long MAX_INT = INT_MAX;

bool hasBytes(const std::vector<unsigned char>& v, size_t nPos, const char* pTag)
{
    return v.size() >= 4 && nPos <= v.size() - 4 && std::memcmp(v.data() + nPos, pTag, 4) == 0;
}

int readBE32(const unsigned char* p)
{
    const unsigned int n = (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
    return static_cast<int>(n);
}

int readBE16(const unsigned char* p)
{
    return (p[0] << 8) | p[1];
}

} // namespace

// --- parse ----------------------------------------------------------------

bool CMidiParser::parse(const QString& sPath)
{
    m_bValid = false;
    if (!readFile(sPath) || !parseContent())
        return false;
    calcTotalChain();
    m_bValid = true;
    return true;
}

bool CMidiParser::parseBuffer(const std::vector<unsigned char>& vBytes)
{
    m_bValid = false;
    m_vFile = vBytes;
    if (!parseContent())
        return false;
    calcTotalChain();
    m_bValid = true;
    return true;
}

bool CMidiParser::readFile(const QString& sPath)
{
    if (readFileToBuf(sPath, m_vFile))
        return true;
    m_sLastError = tr("Fehler beim Laden der Datei '%1'.").arg(sPath);
    return false;
}

bool CMidiParser::fail(const QString& sMessage)
{
    m_sLastError = m_sPrefix + sMessage;
    return false;
}

bool CMidiParser::parseContent()
{
    // All bounds are taken against the size of the whole file, in size_t
    // arithmetic, so that no length from the file can overflow a sum.
    m_sPrefix = tr("Fehler beim Analysieren der Midi-Datei: ");
    m_vTracks.clear();
    m_vChainTracks.clear();
    m_vChainEvents.clear();

    const size_t nSize = m_vFile.size();
    const unsigned char* b = m_vFile.data();
    if (!hasBytes(m_vFile, 0, "MThd"))
        return fail(tr("Datei ist keine Midi-Datei (ungültige Header-ID)."));
    if (nSize < 8 || readBE32(b + 4) != 6)
        return fail(tr("Ungültige Header-Größe."));
    if (nSize < 10 || readBE16(b + 8) > 1)
        return fail(tr("Ungültiges Format. Unterstützt wird nur SMF-0 und SMF-1."));
    m_nFormat = readBE16(b + 8);
    if (nSize < 12)
        return fail(tr("Kann Track-Anzahl nicht lesen."));
    m_nNumTracks = readBE16(b + 10);
    if (m_nNumTracks == 0)
        return fail(tr("Kein Track vorhanden."));
    // Format 0 holds all channels in one track; the notes of any further
    // track would be lost without a word.
    if (m_nFormat == 0 && m_nNumTracks > 1)
        return fail(
            tr("Ungültige Track-Anzahl. Eine SMF-0-Datei hat genau einen Track, diese gibt %1 an.").arg(m_nNumTracks));
    if (nSize < 14)
        return fail(tr("Kann zeitliche Auflösung nicht lesen."));
    m_nTicksPerQuarter = readBE16(b + 12);
    if ((m_nTicksPerQuarter & 0x8000) != 0 || m_nTicksPerQuarter == 0)
        return fail(tr("Ungültiges Zeitformat. Unterstützt werden nur positive Werte für "
                       "Ticks-per-Quarter-Note (kein SMPTE)."));

    // One list per track, added as the chunks are read: a header that declares
    // many tracks in a short file allocates nothing before it is refused.
    size_t nPos = 14;
    for (int t = 0; t < m_nNumTracks; ++t) {
        m_sPrefix = tr("Fehler beim Analysieren von Midi-Track %1: ").arg(t);
        m_vTracks.emplace_back();
        if (!parseTrack(t, nPos))
            return false;
    }
    // Bytes after the last declared track, further chunks included, are ignored.
    return true;
}

bool CMidiParser::isForeignChunk(size_t nPos) const
{
    // A chunk type is four ASCII characters; "MThd" and "MTrk" are ours.
    if (m_vFile.size() < 8 || nPos > m_vFile.size() - 8 || hasBytes(m_vFile, nPos, "MTrk") ||
        hasBytes(m_vFile, nPos, "MThd"))
        return false;
    for (size_t i = nPos; i < nPos + 4; ++i)
        if (m_vFile[i] < 0x20 || m_vFile[i] > 0x7E)
            return false;
    return true;
}

bool CMidiParser::parseTrack(int nTrack, size_t& nPos)
{
    const size_t nSize = m_vFile.size();
    // Chunks of types we do not know are skipped, as the standard asks of a
    // reader; each one must lie within the file.
    while (isForeignChunk(nPos)) {
        const size_t nLen = size_t(unsigned(readBE32(m_vFile.data() + nPos + 4)));
        if (nLen > nSize - nPos - 8)
            return fail(tr("Länge eines unbekannten Chunks ungültig."));
        nPos += 8 + nLen;
    }
    if (!hasBytes(m_vFile, nPos, "MTrk"))
        return fail(tr("Ungültige Header-ID."));
    if (nSize - nPos < 8)
        return fail(tr("Kann Track-Länge nicht lesen."));
    const int nLen = readBE32(m_vFile.data() + nPos + 4);
    if (nLen < 4)
        return fail(tr("Track-Länge zu klein."));
    const size_t nStart = nPos + 8;
    if (size_t(nLen) > nSize - nStart)
        return fail(tr("Track-Länge zu groß."));
    const size_t nEnd = nStart + size_t(nLen);
    const unsigned char* pTail = m_vFile.data() + nEnd - 3;
    if (pTail[0] != 0xFF || pTail[1] != 0x2F || pTail[2] != 0x00)
        return fail(tr("Ungültiges Track-Ende."));

    // Events take three bytes or more in most files (two at the least); the
    // chunk length is bounded by the file, so is this allocation.
    m_vTracks[size_t(nTrack)].reserve(size_t(nLen) / 3);
    long long nTick = 0;
    int nRunning = 0; // no running status yet
    int nEndCount = 0;
    nPos = nStart;
    while (nPos < nEnd)
        if (!parseEvent(nTrack, nSize, nPos, nTick, nRunning, nEndCount))
            return false;
    if (nEndCount != 1)
        return fail(tr("Ungültige Anzahl von Track-Ende-Markierungen."));
    return true; // the next chunk is expected where the last event ended
}

bool CMidiParser::readVarLen(size_t& nPos, long long& nValue) const
{
    // Any number of bytes; once the value leaves the int range it is kept
    // above INT_MAX (never wrapped) and the rest of the number is skipped.
    nValue = 0;
    const size_t nSize = m_vFile.size();
    while (nPos < nSize) {
        const unsigned char c = m_vFile[nPos++];
        if (nValue <= MAX_INT)
            nValue = (nValue << 7) | (c & 0x7F);
        if ((c & 0x80) == 0)
            return true;
    }
    return false;
}

bool CMidiParser::parseEvent(int nTrack, size_t nSize, size_t& nPos, long long& nTick, int& nRunning, int& nEndCount)
{
    long long nDelta = 0;
    if (!readVarLen(nPos, nDelta) || nDelta > MAX_INT)
        return fail(tr("Ungültiger Delta-Tick-Wert."));
    nTick += nDelta;
    if (nTick > MAX_INT)
        return fail(tr("Zeitpunkt des Events liegt jenseits des darstellbaren Bereichs "
                       "(Summe der Delta-Ticks zu groß)."));

    if (nPos >= nSize)
        return fail(tr("Kann Event-Kommando-Byte nicht lesen."));
    int nStatus = nRunning;
    if ((m_vFile[nPos] & 0x80) != 0)
        nStatus = m_vFile[nPos++];
    if (nStatus < 0x80 || (nStatus > 0xF0 && nStatus != 0xF7 && nStatus != 0xFF))
        return fail(tr("Ungültiges Event-Kommando-Byte."));

    m_vTracks[nTrack].emplace_back();
    CMidiParserEvent& ev = m_vTracks[nTrack].back();
    ev.m_nTrack = nTrack;
    ev.m_nTick = int(nTick);
    ev.m_nStatus = static_cast<unsigned char>(nStatus);

    if (nStatus < 0xF0) {
        // Only channel messages set the running status; meta and system-exclusive
        // events leave it alone, so a channel message may run on after them.
        nRunning = nStatus;
        const int nKind = nStatus >> 4;
        const int nData = (nKind == 0xC || nKind == 0xD) ? 1 : 2;
        unsigned char data[2] = {0, 0};
        for (int i = 0; i < nData; ++i) {
            if (nPos >= nSize)
                return fail(tr("Kann Event-Daten-Byte nicht lesen."));
            data[i] = m_vFile[nPos++];
            if ((data[i] & 0x80) != 0)
                return fail(tr("Ungültige Event-Daten-Bytes."));
        }
        ev.m_nData1 = data[0];
        ev.m_nData2 = data[1];
        if (nKind == 0x9 && data[1] == 0)
            ev.m_nStatus = static_cast<unsigned char>(0x80 | (nStatus & 0x0F));
        return true;
    }

    const bool bMeta = nStatus == 0xFF;
    if (bMeta) {
        if (nPos >= nSize)
            return fail(tr("Kann Meta-Event-Kommando-Byte nicht lesen."));
        ev.m_nData1 = m_vFile[nPos++];
    }
    long long nLen = 0;
    if (!readVarLen(nPos, nLen))
        return fail(bMeta ? tr("Kann Länge von Meta-Event nicht lesen.")
                          : tr("Kann Länge von SysEx-Event nicht lesen."));
    if (nLen > MAX_INT || size_t(nLen) > nSize - nPos)
        return fail(bMeta ? tr("Länge von Meta-Event ungültig.") : tr("Länge von SysEx-Event ungültig."));
    ev.setExtraData(m_vFile.data() + nPos, int(nLen));
    nPos += size_t(nLen);
    if (bMeta && ev.m_nData1 == 0x2F && nLen == 0)
        ++nEndCount;
    return true;
}

void CMidiParser::calcTotalChain()
{
    // k-way merge with a min-heap keyed by (tick, track): at equal ticks the
    // lower track wins, and each track's events keep their file order.
    size_t nTotal = 0;
    for (const auto& v : m_vTracks)
        nTotal += v.size();
    m_vChainTracks.clear();
    m_vChainEvents.clear();
    m_vChainTracks.reserve(nTotal);
    m_vChainEvents.reserve(nTotal);

    using Key = unsigned long long; // tick << 16 | track (ticks < 2^31, tracks < 2^16)
    auto keyOf = [&](int t, int i) {
        return (Key(unsigned(m_vTracks[size_t(t)][size_t(i)].m_nTick)) << 16) | unsigned(t);
    };
    std::priority_queue<Key, std::vector<Key>, std::greater<Key>> heap;
    std::vector<int> vCursor(m_vTracks.size(), 0);
    for (int t = 0; t < int(m_vTracks.size()); ++t)
        if (!m_vTracks[size_t(t)].empty())
            heap.push(keyOf(t, 0));
    while (!heap.empty()) {
        const int t = int(heap.top() & 0xFFFF);
        heap.pop();
        // The whole run of this track that comes before every other track's
        // next event goes out without touching the heap.
        const Key nLimit = heap.empty() ? ~Key(0) : heap.top();
        const int nSize = int(m_vTracks[size_t(t)].size());
        int& i = vCursor[size_t(t)];
        do {
            m_vChainTracks.push_back(t);
            m_vChainEvents.push_back(i++);
        } while (i < nSize && keyOf(t, i) < nLimit);
        if (i < nSize)
            heap.push(keyOf(t, i));
    }
}

// --- accessors --------------------------------------------------------------

void CMidiParser::requireParsed(const char* szFunc) const
{
    if (!m_bValid)
        ERR(QStringLiteral("CMidiParser::%1 - Call only allowed after seccessful parsing").arg(QLatin1String(szFunc)));
}

int CMidiParser::getFormat() const
{
    requireParsed("getFormat");
    return m_nFormat;
}

int CMidiParser::getTicksPerQuarter() const
{
    requireParsed("getTicksPerQuarter");
    return m_nTicksPerQuarter;
}

int CMidiParser::getNumTracks() const
{
    requireParsed("getNumTracks");
    return m_nNumTracks;
}

int CMidiParser::getNumTrackEvents(int nTrack) const
{
    requireParsed("getNumTrackEvents");
    if (nTrack < 0 || nTrack >= int(m_vTracks.size()))
        ERR("CMidiParser::getNumTrackEvents - Invalid track number");
    return int(m_vTracks[nTrack].size());
}

const CMidiParserEvent* CMidiParser::getTrackEvent(int nTrack, int i) const
{
    requireParsed("getTrackEvent");
    if (nTrack < 0 || nTrack >= int(m_vTracks.size()))
        ERR("CMidiParser::getTrackEvent - Invalid track number");
    if (i < 0 || i >= int(m_vTracks[nTrack].size()))
        ERR("CMidiParser::getTrackEvent - Invalid event number");
    return &m_vTracks[nTrack][i];
}

int CMidiParser::getNumTotalEvents() const
{
    requireParsed("getNumTotalEvents");
    return int(m_vChainTracks.size());
}

const CMidiParserEvent* CMidiParser::getTotalEvent(int i) const
{
    requireParsed("getTotalEvent");
    if (i < 0 || i >= int(m_vChainTracks.size()))
        ERR("CMidiParser::getTotalEvent - Invalid event number");
    return &m_vTracks[m_vChainTracks[i]][m_vChainEvents[i]];
}

// --- byte readers -------------------------------------------------------------

bool CMidiParser::extract4BValue(int& nValue, int& nPos) const
{
    if (nPos < 0 || size_t(nPos) + 4 > m_vFile.size())
        return false;
    nValue = readBE32(m_vFile.data() + nPos);
    nPos += 4;
    return true;
}

bool CMidiParser::extract2BValue(int& nValue, int& nPos) const
{
    if (nPos < 0 || size_t(nPos) + 2 > m_vFile.size())
        return false;
    nValue = readBE16(m_vFile.data() + nPos);
    nPos += 2;
    return true;
}

bool CMidiParser::extractVarLenValue(int& nValue, int& nPos) const
{
    // The bits shifted above bit 31 are lost, as in a plain 32-bit reader.
    unsigned int nBits = 0;
    while (nPos >= 0 && size_t(nPos) < m_vFile.size()) {
        const unsigned char c = m_vFile[nPos++];
        nBits = (nBits << 7) | (c & 0x7F);
        nValue = static_cast<int>(nBits);
        if ((c & 0x80) == 0)
            return true;
    }
    nValue = static_cast<int>(nBits);
    return false;
}
