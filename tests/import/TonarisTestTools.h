#pragma once
// Helpers of the score-library tests: fixture paths, the real library, and
// what a converted MIDI file holds per track.

#include "MidiParser.h"
#include "MidiParserEvent.h"
#include "MidiSample.h"
#include "MusicChord.h"
#include "Tonaris.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

inline QString fixturePath(const char* pszName)
{
    return QStringLiteral(SORVANTA_FIXTURE_DIR "/") + QLatin1String(pszName);
}

inline QString moduleDir()
{
    return QStringLiteral(SORVANTA_MODULE_DIR);
}

inline bool writeTextFile(const QString& sPath, const QByteArray& text)
{
    QFile f(sPath);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

struct TnNoteOn
{
    int nTick;
    int nKey;
    int nVelocity;
    bool operator==(const TnNoteOn& o) const { return nTick == o.nTick && nKey == o.nKey && nVelocity == o.nVelocity; }
};

// Note-ons of one track, in file order.
inline std::vector<TnNoteOn> noteOns(const CMidiParser& parser, int nTrack)
{
    std::vector<TnNoteOn> v;
    for (int i = 0; i < parser.getNumTrackEvents(nTrack); ++i) {
        const CMidiParserEvent* p = parser.getTrackEvent(nTrack, i);
        if (p->isNoteOnEvent())
            v.push_back({p->m_nTick, p->m_nData1, p->m_nData2});
    }
    return v;
}

inline std::vector<int> keysOf(const std::vector<TnNoteOn>& v)
{
    std::vector<int> keys;
    for (const TnNoteOn& n : v)
        keys.push_back(n.nKey);
    return keys;
}

// (tick, text) of every lyric event of one track.
inline std::vector<std::pair<int, QString>> lyricsOf(const CMidiParser& parser, int nTrack)
{
    std::vector<std::pair<int, QString>> v;
    for (int i = 0; i < parser.getNumTrackEvents(nTrack); ++i) {
        const CMidiParserEvent* p = parser.getTrackEvent(nTrack, i);
        if (p->isLyricEvent())
            v.emplace_back(p->m_nTick, p->getLyric());
    }
    return v;
}

// (start, key) of every note struck in a note map, in time order.
inline std::vector<std::pair<double, int>> onsetsOf(const CMidiSampleMap& map)
{
    std::vector<std::pair<double, int>> v;
    std::vector<int> prevVel(128, 0), prevId(128, 0), vel, id;
    for (int i = 0; i < map.getNumEntries(); ++i) {
        map.getEntrySample(i).getComplNoteVec(vel, id);
        for (int k = 0; k < 128; ++k)
            if (vel[size_t(k)] > 0 && (prevVel[size_t(k)] == 0 || prevId[size_t(k)] != id[size_t(k)]))
                v.emplace_back(map.getEntryRhythmT(i), k);
        prevVel = vel;
        prevId = id;
    }
    return v;
}

// Steps of the chords with notes (first note each), and the total duration.
inline std::vector<int> noteSteps(const std::vector<CMusicChord>& chords)
{
    std::vector<int> v;
    for (const CMusicChord& c : chords)
        if (!c.isRest())
            v.push_back(c.m_notes.front().m_nStep);
    return v;
}

inline rational totalDuration(const std::vector<CMusicChord>& chords)
{
    rational r(0, 1);
    for (const CMusicChord& c : chords)
        r += c.getRhythmDur(true);
    return r;
}

// The real score library of this build, loaded and set up.
class CRealTonaris : public CTonaris
{
public:
    CRealTonaris() { EXPECT_TRUE(init(moduleDir())) << qPrintable(getLastError()); }
};
