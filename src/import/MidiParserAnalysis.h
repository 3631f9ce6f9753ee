#pragma once
// Analysis of a parsed MIDI file: track names and channels, key, metre,
// tempo map, and the voices with their note maps and lyrics.

#include <QCoreApplication>
#include <QString>

#include <vector>

class CMidiLyricTab;
class CMidiParser;
class CMidiParserEvent;
class CMidiSampleMap;
class CMusicKey;
class CMusicTime;
class CTempoMap;

// Reads the parser only through its accessors and does not own it.
// Rhythm time is counted in whole notes; every offset (the count-in) is in
// whole notes and must not be negative. GUI thread only.
class CMidiParserAnalysis
{
    Q_DECLARE_TR_FUNCTIONS(CMidiParserAnalysis)

public:
    explicit CMidiParserAnalysis(const CMidiParser* pParser); // the parser must be validly parsed

    // Tracks, key and metre
    QString getTrackName(int nTrack) const; // first name event of the track, or empty
    void getKey(CMusicKey& key) const;      // first valid key signature; C major without one
    void getTime(CMusicTime& time) const;   // first valid time signature; 4/4 without one
    void countTrackChannelEvents(int nTrack, std::vector<int>& vCounts) const; // 16 counts
    int getTrackChannel(int nTrack) const; // most used channel (ties: lowest), -1 for none

    // Tempo map from the tempo events, shifted by the offset; the count-in
    // runs at the piece's first tempo.
    void createTempoMap(CTempoMap& tempoMap, double dOffset) const;

    // Voices: format 0 one per used channel ("Kanal n"), format 1 one per
    // track with channel events (at most 16), names made unique, channels
    // made distinct. The five lists run parallel; pvTracks may be null.
    void createVoices(std::vector<QString>& vNames, std::vector<int>& vChannels, std::vector<CMidiSampleMap>& vMaps,
                      std::vector<CMidiLyricTab>& vLyricTabs, std::vector<int>* pvTracks, double dOffset) const;
    // Channel states of one channel of one track over rhythm time.
    void createSampleMap(int nTrack, int nChannel, CMidiSampleMap& map, double dOffset) const;
    // Lyric syllables of one track, punctuation and same-time texts joined.
    void createLyricTab(int nTrack, CMidiLyricTab& tab, double dOffset) const;

private:
    bool isValidTrack(int nTrack) const;
    // The first event in time order that passes the test, or null.
    const CMidiParserEvent* findFirstInTime(bool (CMidiParserEvent::*pTest)() const) const;
    double tickToRhythmT(int nTick) const;

    void createVoicesFormat0(std::vector<QString>& vNames, std::vector<int>& vChannels,
                             std::vector<CMidiSampleMap>& vMaps, std::vector<CMidiLyricTab>& vLyricTabs,
                             std::vector<int>& vTracks, double dOffset) const;
    void createVoicesFormat1(std::vector<QString>& vNames, std::vector<int>& vChannels,
                             std::vector<CMidiSampleMap>& vMaps, std::vector<CMidiLyricTab>& vLyricTabs,
                             std::vector<int>& vTracks, double dOffset) const;
    static void makeNamesUnique(std::vector<QString>& vNames);
    static void makeChannelsDistinct(std::vector<int>& vChannels);

    const CMidiParser* m_pParser;
};
