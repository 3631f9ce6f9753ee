#pragma once
// Strict reader of Standard MIDI Files (formats 0 and 1, ticks-per-quarter division).

#include "MidiParserEvent.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

// Reads a whole file, checks its structure and keeps one event list per track
// plus one chain of all events in time order (a stable merge of the tracks by
// tick: at equal ticks the lower track first, within a track file order).
// Chunks of unknown types are skipped. Every fault refuses the whole file
// with a German message naming its place; so does a format-0 file that
// declares more than one track.
// GUI thread only; the events belong to the parser and stay valid until the
// next parse or the parser's destruction.
class CMidiParser
{
    Q_DECLARE_TR_FUNCTIONS(CMidiParser)

public:
    bool parse(const QString& sPath);
    // The same as parse for bytes already in memory.
    bool parseBuffer(const std::vector<unsigned char>& vBytes);

    QString getLastError() const { return m_sLastError; }
    bool isValidParsed() const { return m_bValid; }

    // Only after a successful parse (fatal otherwise); indices must be in range.
    int getFormat() const;
    int getTicksPerQuarter() const;
    int getNumTracks() const;
    int getNumTrackEvents(int nTrack) const;
    const CMidiParserEvent* getTrackEvent(int nTrack, int i) const;
    int getNumTotalEvents() const;
    const CMidiParserEvent* getTotalEvent(int i) const; // i-th event in time order

    // Big-endian readers over the file bytes; false (arguments unchanged) past the end.
    bool extract4BValue(int& nValue, int& nPos) const;
    bool extract2BValue(int& nValue, int& nPos) const;
    // Variable-length number; false when the file ends before its last byte.
    bool extractVarLenValue(int& nValue, int& nPos) const;

private:
    bool readFile(const QString& sPath);
    bool parseContent();
    void calcTotalChain();

    bool isForeignChunk(size_t nPos) const; // a chunk of a type other than ours starts at nPos
    bool parseTrack(int nTrack, size_t& nPos);
    bool parseEvent(int nTrack, size_t nEnd, size_t& nPos, long long& nTick, int& nRunning, int& nEndCount);
    bool readVarLen(size_t& nPos, long long& nValue) const;
    bool fail(const QString& sMessage);
    // Ends the program through ERR unless a file has been parsed.
    void requireParsed(const char* szFunc) const;

    bool m_bValid = false;
    QString m_sLastError;
    std::vector<unsigned char> m_vFile;
    int m_nFormat = 0;
    int m_nNumTracks = 0;
    int m_nTicksPerQuarter = 0;
    std::vector<std::vector<CMidiParserEvent>> m_vTracks;
    std::vector<int> m_vChainTracks;
    std::vector<int> m_vChainEvents;

    QString m_sPrefix; // prefix of structural faults: file header or track t
};
