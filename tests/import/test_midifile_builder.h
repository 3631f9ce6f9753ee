/*
 * Assembles MIDI files from the inside out: a Track gathers event bytes, chunk() puts a tag and a
 * length before them, and file() joins the chunks behind the result of header(). The Track calls
 * return the track itself, so events chain in file order, and a delta time counts from the event
 * before it. Nothing is checked or completed: the test has to call end() itself, and malformed
 * events or false lengths go into the file as given.
 */
#pragma once
// Builds Standard MIDI File bytes in tests: tracks of events, chunks, headers.

#include <initializer_list>
#include <string>
#include <vector>

namespace smf {

using Bytes = std::vector<unsigned char>;

// Appends a variable-length number, padded with 0x80 bytes to nMinBytes.
inline void putVarLen(Bytes& v, unsigned long long nValue, int nMinBytes = 1)
{
    Bytes rev;
    // Splits off 7 bits at a time, lowest first: 480 gives 0x60 and 0x03, written below as 0x83
    // 0x60. The do loop lets 0 yield one byte.
    do {
        rev.push_back(static_cast<unsigned char>(nValue & 0x7F));
        nValue >>= 7;
    } while (nValue > 0);
    while (int(rev.size()) < nMinBytes)
        rev.push_back(0);
    for (size_t i = rev.size(); i-- > 0;)
        v.push_back(static_cast<unsigned char>(rev[i] | (i > 0 ? 0x80 : 0)));
}

// Writes the high byte first; bits above nBytes are dropped.
inline void putBE(Bytes& v, unsigned int nValue, int nBytes)
{
    for (int i = nBytes - 1; i >= 0; --i)
        v.push_back(static_cast<unsigned char>(nValue >> (8 * i)));
}

// The event bytes of one track; every call takes the delta time first.
class Track
{
public:
    Bytes m_v;

    // Adds no delta time, so the bytes have to include it.
    Track& raw(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            m_v.push_back(static_cast<unsigned char>(b));
        return *this;
    }
    Track& ev(unsigned long long nDelta, std::initializer_list<int> bytes)
    {
        putVarLen(m_v, nDelta);
        return raw(bytes);
    }
    Track& noteOn(unsigned nDelta, int nCh, int nKey, int nVel = 100) { return ev(nDelta, {0x90 | nCh, nKey, nVel}); }
    Track& noteOff(unsigned nDelta, int nCh, int nKey) { return ev(nDelta, {0x80 | nCh, nKey, 64}); }
    Track& meta(unsigned nDelta, int nType, const Bytes& payload)
    {
        putVarLen(m_v, nDelta);
        m_v.push_back(0xFF);
        m_v.push_back(static_cast<unsigned char>(nType));
        putVarLen(m_v, payload.size());
        m_v.insert(m_v.end(), payload.begin(), payload.end());
        return *this;
    }
    Track& text(unsigned nDelta, int nType, const std::string& s)
    {
        return meta(nDelta, nType, Bytes(s.begin(), s.end()));
    }
    Track& name(const std::string& s) { return text(0, 0x03, s); }
    Track& lyric(unsigned nDelta, const std::string& s) { return text(nDelta, 0x05, s); }
    Track& tempo(unsigned nDelta, unsigned nUsPerQuarter)
    {
        // Three bytes hold the low 24 bits: 500000 becomes 07 A1 20.
        return meta(nDelta, 0x51,
                    {static_cast<unsigned char>(nUsPerQuarter >> 16), static_cast<unsigned char>(nUsPerQuarter >> 8),
                     static_cast<unsigned char>(nUsPerQuarter)});
    }
    Track& end(unsigned nDelta = 0) { return ev(nDelta, {0xFF, 0x2F, 0x00}); }
};

// A chunk with its tag and length (the length may be given falsely).
inline Bytes chunk(const char* pTag, const Bytes& body, long long nLen = -1)
{
    Bytes v(pTag, pTag + 4);
    // Any negative nLen stands for the true size, while 0 is written as given.
    putBE(v, static_cast<unsigned int>(nLen < 0 ? body.size() : nLen), 4);
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

inline Bytes header(int nFormat, int nTracks, int nDivision)
{
    Bytes body;
    putBE(body, nFormat, 2);
    putBE(body, nTracks, 2);
    putBE(body, nDivision, 2);
    return chunk("MThd", body);
}

// A whole file: header and one MTrk chunk per track.
inline Bytes file(int nFormat, int nDivision, const std::vector<Track>& vTracks)
{
    Bytes v = header(nFormat, int(vTracks.size()), nDivision);
    for (const Track& t : vTracks) {
        const Bytes c = chunk("MTrk", t.m_v);
        v.insert(v.end(), c.begin(), c.end());
    }
    return v;
}

// Bytes is a std::vector, so argument-dependent lookup does not search smf; callers outside the
// namespace need a using-declaration.
inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace smf
