/*
 * Builds a fake block of linked binary records in one byte buffer, so that code reading such
 * records by raw pointer can be tested without the library. The add methods only collect plain
 * values in vectors; layout() then computes the offsets, writes the records and links them by
 * absolute addresses. The accessors hand out the heads of the three chains, which are null until
 * layout() has run and for a list that is empty. What is added after layout() appears only once it
 * runs again, which rebuilds the buffer and makes earlier pointers invalid.
 */
#pragma once
// Voice, system and section records and voice streams laid out byte by byte
// as the score library hands them over, for the binding's tests. The block
// starts at an odd address so that every field is read unaligned.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

class CFakeScoreRecords
{
public:
    using Unit = std::array<unsigned char, 12>;

    // Entries of a voice stream
    static Unit note(bool bFirst, int nDiatonic, int nTies, int nDur, int nAlter)
    {
        // Bytes not set here stay zero, in this entry and in those below.
        Unit u{};
        u[0] = bFirst ? 0x10 : 0x20;
        // Stored as a signed byte, so -3 becomes 0xFD.
        u[3] = static_cast<unsigned char>(static_cast<signed char>(nDiatonic));
        put16(u.data(), 4, uint16_t(nTies));
        put16(u.data(), 6, uint16_t(nDur));
        // The alteration is stored with an offset and wraps to 16 bits: 0 gives 4 - 0x1EAC =
        // 0xE158, +1 gives 0xE15A, -1 gives 0xE156. A reader gets 4 + 2 * nAlter back by adding
        // 0x1EAC modulo 0x10000.
        put16(u.data(), 8, uint16_t((4 + 2 * nAlter - 0x1EAC) & 0xFFFF));
        return u;
    }
    static Unit rest(int nDur)
    {
        Unit u{};
        u[0] = 0x80;
        // A rest's duration takes four bytes at offset 4, unlike a note's, which takes two at
        // offset 6.
        const int32_t n = nDur;
        std::memcpy(u.data() + 4, &n, 4);
        return u;
    }
    static Unit clefKey(int nKeyCode, int nClefCode)
    {
        Unit u{};
        u[0] = 0x90;
        u[1] = static_cast<unsigned char>(nKeyCode);
        u[3] = static_cast<unsigned char>(nClefCode);
        return u;
    }
    static Unit other(int nKind)
    {
        // A kind of 0xFF would look like the end mark that layout() puts after a stream.
        Unit u{};
        u[0] = static_cast<unsigned char>(nKind);
        return u;
    }

    void addVoice(int nStaff, int nVoice, int nKind, int nTranspByte, int nTrack)
    {
        m_vVoices.push_back({nStaff, nVoice, nKind, nTranspByte, nTrack});
    }
    // Returns the system's index.
    int addSystem(int nStart, int nUpBeat)
    {
        m_vSystems.push_back({nStart, nUpBeat, {}});
        return int(m_vSystems.size()) - 1;
    }
    // nSystem must be an index that addSystem() returned; it is not checked. Streams are chained
    // in the order they are added.
    void addStream(int nSystem, int nStaff, int nVoice, const std::vector<Unit>& vEntries)
    {
        m_vSystems[size_t(nSystem)].vStreams.push_back({nStaff, nVoice, vEntries});
    }
    // nSystem -1: a system record that is not in the system list.
    void addSection(int nSystem, int nStart, int nEnd) { m_vSections.push_back({nSystem, nStart, nEnd}); }

    // Lays out every record; the pointers stay valid while this object lives.
    void layout()
    {
        size_t nUnits = 0;
        for (const System& s : m_vSystems)
            for (const Stream& st : s.vStreams)
                nUnits += st.vEntries.size() + 2;
        // The leading 1 makes every record's offset odd, as all record sizes are even. Two voices,
        // one system and one section put the systems at 97, the foreign record at 153, the
        // sections at 209 and the streams at 249.
        const size_t nVoiceOff = 1, nSystemOff = nVoiceOff + m_vVoices.size() * 48;
        const size_t nForeignOff = nSystemOff + m_vSystems.size() * 56;
        const size_t nSectionOff = nForeignOff + 56;
        const size_t nStreamOff = nSectionOff + m_vSections.size() * 40;
        // Zero filling also supplies the null link of each system's last stream and the null
        // stream pointer of a system without any.
        m_vBytes.assign(nStreamOff + nUnits * 12, 0);
        unsigned char* b = m_vBytes.data();
        for (size_t i = 0; i < m_vVoices.size(); ++i) {
            unsigned char* p = b + nVoiceOff + i * 48;
            const Voice& v = m_vVoices[i];
            putPtr(p, 0, i + 1 < m_vVoices.size() ? p + 48 : nullptr);
            p[9] = uint8_t(v.nStaff);
            p[10] = uint8_t(v.nVoice);
            p[11] = uint8_t(v.nKind);
            p[35] = uint8_t(v.nTransp);
            p[42] = uint8_t(v.nTrack);
        }
        unsigned char* pUnit = b + nStreamOff;
        for (size_t i = 0; i < m_vSystems.size(); ++i) {
            unsigned char* p = b + nSystemOff + i * 56;
            const System& s = m_vSystems[i];
            putPtr(p, 12, i + 1 < m_vSystems.size() ? p + 56 : nullptr);
            put32(p, 28, s.nStart);
            put16(p, 48, uint16_t(s.nUpBeat));
            unsigned char* pPrevHeader = nullptr;
            for (const Stream& st : s.vStreams) {
                unsigned char* pHeader = pUnit;
                pHeader[0] = uint8_t(st.nStaff);
                pHeader[1] = uint8_t(st.nVoice);
                if (pPrevHeader)
                    putPtr(pPrevHeader, 4, pHeader);
                else
                    putPtr(p, 20, pHeader);
                pPrevHeader = pHeader;
                pUnit += 12;
                for (const Unit& u : st.vEntries) {
                    std::memcpy(pUnit, u.data(), 12);
                    pUnit += 12;
                }
                *pUnit = 0xFF;
                pUnit += 12;
            }
        }
        for (size_t i = 0; i < m_vSections.size(); ++i) {
            unsigned char* p = b + nSectionOff + i * 40;
            const Section& sec = m_vSections[i];
            putPtr(p, 12, i + 1 < m_vSections.size() ? p + 40 : nullptr);
            // The foreign record stays all zero and no system links to it, so a search along the
            // system chain never meets it.
            putPtr(p, 20, sec.nSystem < 0 ? b + nForeignOff : b + nSystemOff + size_t(sec.nSystem) * 56);
            put32(p, 32, sec.nStart);
            put32(p, 36, sec.nEnd);
        }
        m_pVoices = m_vVoices.empty() ? nullptr : b + nVoiceOff;
        m_pSystems = m_vSystems.empty() ? nullptr : b + nSystemOff;
        m_pSections = m_vSections.empty() ? nullptr : b + nSectionOff;
    }

    const unsigned char* voices() const { return m_pVoices; }
    const unsigned char* systems() const { return m_pSystems; }
    const unsigned char* sections() const { return m_pSections; }

private:
    struct Voice
    {
        int nStaff, nVoice, nKind, nTransp, nTrack;
    };
    struct Stream
    {
        int nStaff, nVoice;
        std::vector<Unit> vEntries;
    };
    struct System
    {
        int nStart, nUpBeat;
        std::vector<Stream> vStreams;
    };
    struct Section
    {
        int nSystem, nStart, nEnd;
    };

    static void put16(unsigned char* p, int nOff, uint16_t n) { std::memcpy(p + nOff, &n, 2); }
    static void put32(unsigned char* p, int nOff, int32_t n) { std::memcpy(p + nOff, &n, 4); }
    // Copies eight bytes, so it needs 64-bit pointers; memcpy because the target is unaligned.
    static void putPtr(unsigned char* p, int nOff, const unsigned char* q) { std::memcpy(p + nOff, &q, 8); }

    std::vector<Voice> m_vVoices;
    std::vector<System> m_vSystems;
    std::vector<Section> m_vSections;
    std::vector<unsigned char> m_vBytes;
    // These point into m_vBytes, so a copy of the object needs its own layout() call.
    const unsigned char* m_pVoices = nullptr;
    const unsigned char* m_pSystems = nullptr;
    const unsigned char* m_pSections = nullptr;
};
