/*
 * Turns a performance into the bytes of a MIDI file. The conductor track and the track of each
 * voice are first gathered as lists of timed events, not yet in time order; trackChunk then sorts
 * a list, turns absolute ticks into deltas and adds the end mark and length. The order number of
 * an event settles what comes first at equal ticks, so a new kind of event needs a fitting one.
 */
#include "TnSmfWriter.h"

#include "TnPerformance.h"

#include <algorithm>
#include <cmath>

namespace tn {

namespace {

struct TrackEvent
{
    int64_t nTick = 0;
    int nOrder = 0;   // at equal ticks: note-offs, then meta events, then note-ons
    QByteArray bytes; // status and data, without delta time
};

void appendVarLen(QByteArray& out, uint32_t n)
{
    // Seven bits go into each byte, lowest group first, and the last loop writes them out
    // reversed, with the high bit set on all but the final byte. 384 becomes 0x83 0x00; 32 bits
    // need at most five groups.
    unsigned char buf[5];
    int i = 0;
    buf[i++] = static_cast<unsigned char>(n & 0x7F);
    while ((n >>= 7) != 0)
        buf[i++] = static_cast<unsigned char>((n & 0x7F) | 0x80);
    while (i > 0)
        out.append(char(buf[--i]));
}

void append32(QByteArray& out, uint32_t n)
{
    for (int s = 24; s >= 0; s -= 8)
        out.append(char((n >> s) & 0xFF));
}

QByteArray meta(int nType, const QByteArray& data)
{
    QByteArray b;
    b.append(char(0xFF));
    b.append(char(nType));
    appendVarLen(b, uint32_t(data.size()));
    b.append(data);
    return b;
}

QByteArray channelMsg(int nStatus, int nChannel, int nData1, int nData2 = -1)
{
    QByteArray b;
    b.append(char(nStatus | (nChannel & 0x0F)));
    b.append(char(nData1 & 0x7F));
    if (nData2 >= 0)
        b.append(char(nData2 & 0x7F));
    return b;
}

QByteArray trackChunk(std::vector<TrackEvent>& vEvents)
{
    // The sort is stable, so events equal in tick and order keep the order they were added in.
    std::stable_sort(vEvents.begin(), vEvents.end(), [](const TrackEvent& a, const TrackEvent& b) {
        return a.nTick != b.nTick ? a.nTick < b.nTick : a.nOrder < b.nOrder;
    });
    QByteArray body;
    int64_t nLast = 0;
    for (const TrackEvent& e : vEvents) {
        // A tick before 0 is moved up to 0, so no delta is negative.
        const int64_t nTick = std::max<int64_t>(e.nTick, nLast);
        appendVarLen(body, uint32_t(std::min<int64_t>(nTick - nLast, 0x0FFFFFFF)));
        body.append(e.bytes);
        nLast = nTick;
    }
    appendVarLen(body, 0);
    body.append(meta(0x2F, QByteArray()));
    QByteArray chunk("MTrk");
    append32(chunk, uint32_t(body.size()));
    chunk.append(body);
    return chunk;
}

QByteArray conductorTrack(const Performance& perf)
{
    std::vector<TrackEvent> v;
    if (!perf.sTitle.isEmpty())
        v.push_back({0, 1, meta(0x03, perf.sTitle.toUtf8())});
    for (const PerfTime& t : perf.vTimes) {
        // The format stores the denominator as a power of two: 8 gives 3.
        int nExp = 0;
        while ((1 << nExp) < t.nDen)
            ++nExp;
        QByteArray d;
        d.append(char(t.nNum));
        d.append(char(nExp));
        d.append(char(24));
        d.append(char(8));
        v.push_back({t.nTime, 1, meta(0x58, d)});
    }
    for (const PerfKey& k : perf.vKeys) {
        QByteArray d;
        d.append(char(int8_t(k.nFifths)));
        d.append(char(k.bMinor ? 1 : 0));
        v.push_back({k.nTime, 1, meta(0x59, d)});
    }
    for (const PerfTempo& t : perf.vTempi) {
        // Tempo is stored as microseconds per quarter in three bytes: 120 quarters a minute give
        // 500000, or 0x07 0xA1 0x20. The clamp keeps the value above 0 and within those bytes.
        const uint32_t nUs = uint32_t(std::max(1.0, std::min(8388607.0, std::round(60000000.0 / t.dQuarterPerMin))));
        QByteArray d;
        d.append(char((nUs >> 16) & 0xFF));
        d.append(char((nUs >> 8) & 0xFF));
        d.append(char(nUs & 0xFF));
        v.push_back({t.nTime, 1, meta(0x51, d)});
    }
    return trackChunk(v);
}

QByteArray voiceTrack(const PerfTrack& track)
{
    std::vector<TrackEvent> v;
    if (!track.sName.isEmpty())
        v.push_back({0, 1, meta(0x03, track.sName.toUtf8())});
    v.push_back({0, 1, channelMsg(0xC0, track.nChannel, track.nProgram)});
    v.push_back({0, 1, channelMsg(0xB0, track.nChannel, 7, track.nVolume)});
    v.push_back({0, 1, channelMsg(0xB0, track.nChannel, 10, track.nPan)});
    for (const PerfText& t : track.vLyrics)
        v.push_back({t.nTime, 1, meta(0x05, t.sText.toUtf8())});
    for (const PerfNote& n : track.vNotes) {
        // Velocity stays at least 1, because a note-on with velocity 0 counts as a note-off.
        v.push_back({n.nStart, 2, channelMsg(0x90, track.nChannel, n.nKey, std::max(1, std::min(127, n.nVelocity)))});
        // The note-off sorts before a note-on at the same tick, so a repeated key is not cut off
        // at once. A note must therefore end later than it starts.
        v.push_back({n.nEnd, 0, channelMsg(0x80, track.nChannel, n.nKey, 64)});
    }
    return trackChunk(v);
}

} // namespace

QByteArray writeSmf(const Performance& perf)
{
    QByteArray out("MThd");
    append32(out, 6);
    const int nTracks = 1 + int(perf.vTracks.size());
    out.append(char(0));
    out.append(char(1)); // format 1
    out.append(char((nTracks >> 8) & 0xFF));
    out.append(char(nTracks & 0xFF));
    out.append(char((TICKS_PER_QUARTER >> 8) & 0xFF));
    out.append(char(TICKS_PER_QUARTER & 0xFF));
    out.append(conductorTrack(perf));
    for (const PerfTrack& t : perf.vTracks)
        out.append(voiceTrack(t));
    return out;
}

} // namespace tn
