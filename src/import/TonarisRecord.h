#pragma once
// Reading fields of the score library's records in place. The records are
// packed: every field is copied out byte by byte, never dereferenced as a
// typed pointer. A record pointer of null or -1 (what a missing entry
// returns) is no record.

#include <cstdint>
#include <cstring>

namespace TonarisRecord {

inline bool isRecord(const unsigned char* p)
{
    return p != nullptr && reinterpret_cast<intptr_t>(p) != -1;
}
inline unsigned u8(const unsigned char* p, int nOff)
{
    return p[nOff];
}
inline int s8(const unsigned char* p, int nOff)
{
    return static_cast<signed char>(p[nOff]);
}
inline unsigned u16(const unsigned char* p, int nOff)
{
    uint16_t n;
    std::memcpy(&n, p + nOff, 2);
    return n;
}
inline int s32(const unsigned char* p, int nOff)
{
    int32_t n;
    std::memcpy(&n, p + nOff, 4);
    return n;
}
inline const unsigned char* ptr(const unsigned char* p, int nOff)
{
    const unsigned char* q;
    std::memcpy(&q, p + nOff, sizeof(q));
    return q;
}

// Field offsets
enum {
    VOICE_NEXT = 0,
    VOICE_STAFF = 9,
    VOICE_VOICE = 10,
    VOICE_KIND = 11,
    VOICE_TRANSP = 35,
    VOICE_TRACK = 42,
    SYSTEM_NEXT = 12,
    SYSTEM_STREAM = 20,
    SYSTEM_START = 28,
    SYSTEM_UPBEAT = 48,
    SECTION_NEXT = 12,
    SECTION_SYSTEM = 20,
    SECTION_START = 32,
    SECTION_END = 36,
    STREAM_UNIT = 12,
    STREAM_NEXT = 4
};

} // namespace TonarisRecord
