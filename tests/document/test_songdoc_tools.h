#pragma once
// Shared helpers of the song-document tests: voices built from note lists,
// bodies written to and read from bytes, a document with every member away
// from its defaults, and a member-by-member comparison of two documents.

#include "Archive.h"
#include "SongDoc.h"
#include "WavePool.h"

#include <QByteArray>
#include <QDataStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace songdoctest {

// One note of a voice in whole notes; a new id strikes the key anew.
struct TNote
{
    double dStart;
    double dEnd;
    int nKey;
    int nId;
};

// The voice as channel states: at every start and end the set of sounding notes.
inline CMidiSampleMap buildMap(const std::vector<TNote>& notes)
{
    std::set<double> times;
    for (const TNote& n : notes) {
        times.insert(n.dStart);
        times.insert(n.dEnd);
    }
    CMidiSampleMap map;
    for (double t : times) {
        CMidiSample sample;
        std::vector<int> vel(128, 0), id(128, 0);
        for (const TNote& n : notes) {
            if (n.dStart <= t && t < n.dEnd) {
                vel[size_t(n.nKey)] = 80;
                id[size_t(n.nKey)] = n.nId;
            }
        }
        sample.setComplNoteVec(vel, id);
        map.addSample(t, sample);
    }
    return map;
}

inline QByteArray storeBody(CSongDoc& doc)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    CArchive ar(&stream, true, true);
    EXPECT_TRUE(doc.serialize(ar));
    return bytes;
}

// The body written field by field as the stored form lists it, for a given
// version (older versions lack their later fields), without the document's
// own checks: also a body that the document would refuse to store.
QByteArray writeBodyByHand(CSongDoc& d, int nVersion, int nClavs = 2);

// Reads a body into doc; true when the document took it.
inline bool loadBody(const QByteArray& bytes, CSongDoc& doc)
{
    QDataStream stream(bytes);
    CArchive ar(&stream, false, true);
    const bool bOk = doc.serialize(ar);
    EXPECT_EQ(bOk, stream.status() == QDataStream::Ok);
    return bOk;
}

// The audio buffer at the 16-bit resolution of its stored form.
inline std::vector<float> as16Bit(const std::vector<float>& v)
{
    std::vector<float> out(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = CWavePool::codeToSample(CWavePool::sampleToCode(v[i]));
    return out;
}

// A take's audio at its whole length: the held samples, then silence.
inline std::vector<float> wholeAudio(const CSongRecording& rec)
{
    CWavePool whole(0);
    rec.getWholeAudio(whole);
    return whole.m_vValues;
}

// A template document with two voices (one with lyrics), tones, notation,
// syllables, two recordings in free practice with sung samples and audio,
// and every settings record changed from its defaults.
void fillDocument(CSongDoc& doc);

// Member-by-member comparison of two documents (recorded audio at 16 bits).
void expectEqualDocs(const CSongDoc& a, const CSongDoc& b);

} // namespace songdoctest
