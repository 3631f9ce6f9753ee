// The voices of a real MIDI file played by the player thread along the file's
// tempo map into a recording output: every voice sounds its own notes, the
// end is reported, and stopping leaves nothing sounding.
#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "FakeMidiOwner.h"
#include "HangLimit.h"
#include "MidiLyricTab.h"
#include "MidiParser.h"
#include "MidiParserAnalysis.h"
#include "MidiRecorder.h"
#include "TempoMap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The keys a device would sound after the recorded messages.
class CSoundingKeys
{
public:
    void apply(const MidiMsg& m)
    {
        const int nChannel = m[0] & 0x0F;
        const int nType = m[0] & 0xF0;
        if (nType == 0x90 && m[2] > 0)
            m_keys[nChannel].insert(m[1]);
        else if (nType == 0x80 || nType == 0x90)
            m_keys[nChannel].erase(m[1]);
        else if (nType == 0xB0 && (m[1] == 120 || m[1] == 123))
            m_keys[nChannel].clear();
    }
    size_t count() const
    {
        size_t n = 0;
        for (const auto& k : m_keys)
            n += k.second.size();
        return n;
    }

private:
    std::map<int, std::set<int>> m_keys;
};

TEST(MidiPlayerFile, VoicesOfAFilePlayAlongItsTempoMap)
{
    CMidiParser parser;
    ASSERT_TRUE(parser.parse(SORVANTA_TESTDATA_DIR "/midi/music21-test12-satb.mid"))
        << parser.getLastError().toStdString();
    CMidiParserAnalysis analysis(&parser);
    CTempoMap tempo;
    analysis.createTempoMap(tempo, 0.0);
    std::vector<QString> names;
    std::vector<int> channels;
    std::vector<CMidiSampleMap> maps;
    std::vector<CMidiLyricTab> lyrics;
    analysis.createVoices(names, channels, maps, lyrics, nullptr, 0.0);
    ASSERT_EQ(maps.size(), 4u);

    std::vector<const CMidiSampleMap*> mapPtrs;
    double dEndRhythmT = 0.0;
    for (const CMidiSampleMap& m : maps) {
        mapPtrs.push_back(&m);
        dEndRhythmT = std::max(dEndRhythmT, m.getRhythmDur());
    }
    // The whole piece in about 1.5 s, but never faster than the 10 ms grain
    // lets every state through.
    const double dDur = tempo.rhythmT2Time(dEndRhythmT);
    const double dTempo = std::max(1.0, dDur / 1.5);

    CMidiRecorder rec;
    CFakeMidiOwner owner;
    QObject ctx;
    std::vector<double> vPos;
    int nFinished = 0;
    CAsyncMidiSamplePlayer player;
    player.setOutputSink(&rec, &CMidiRecorder::sinkFunc);
    player.setModificationCallback(&owner, &CFakeMidiOwner::callback);
    QObject::connect(&player, &CAsyncMidiSamplePlayer::si_playPos, &ctx, [&vPos](double d) { vPos.push_back(d); });
    QObject::connect(&player, &CAsyncMidiSamplePlayer::si_finished, &ctx, [&nFinished] { ++nFinished; });
    ASSERT_TRUE(player.startPlayer());
    rec.take();

    player.startPlayAuto(0.0, dTempo, 0.0, -1.0, &tempo, channels, mapPtrs, getTickSecs(), 0.0, 0.0, 0, 0.01);
    QElapsedTimer timer;
    timer.start();
    while (nFinished == 0 && timer.elapsed() < HANG_LIMIT_MS) {
        QCoreApplication::processEvents();
        msleep(2);
    }
    ASSERT_EQ(nFinished, 1);
    player.stopPlayAuto();
    player.stopPlayer();

    // Each state handed over is the voice's state at its rhythm time.
    for (const CFakeMidiCall& c : owner.calls()) {
        if (c.m_dRhythmT < 0.0)
            continue;
        const size_t v = std::find(channels.begin(), channels.end(), c.m_nChannel) - channels.begin();
        ASSERT_LT(v, maps.size());
        CMidiSample expected;
        maps[v].getSample(c.m_dRhythmT, expected);
        EXPECT_EQ(c.m_sample, expected);
    }

    // Every voice struck notes, only keys of its own map; at the end nothing sounds.
    CSoundingKeys sounding;
    std::map<int, std::set<int>> struck;
    for (const MidiMsg& m : rec.take()) {
        sounding.apply(m);
        if ((m[0] & 0xF0) == 0x90 && m[2] > 0)
            struck[m[0] & 0x0F].insert(m[1]);
    }
    for (size_t v = 0; v < maps.size(); ++v) {
        std::set<int> keys;
        CMidiSample s;
        for (int i = 0; i < maps[v].getNumEntries(); ++i) {
            maps[v].getEntrySample(i, s);
            for (const CMidiSampleNote& n : s.m_notes)
                keys.insert(n.m_nKey);
        }
        const std::set<int>& got = struck[channels[v]];
        EXPECT_FALSE(got.empty()) << names[v].toStdString();
        EXPECT_TRUE(std::includes(keys.begin(), keys.end(), got.begin(), got.end())) << names[v].toStdString();
    }
    EXPECT_EQ(sounding.count(), 0u);

    ASSERT_FALSE(vPos.empty());
    EXPECT_TRUE(std::is_sorted(vPos.begin(), vPos.end()));
    EXPECT_GE(vPos.back(), dDur);
}

} // namespace
