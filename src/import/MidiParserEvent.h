#pragma once
// One event of a Standard MIDI File track, as the reader stores it.

#include <QString>

#include <vector>

class CMusicKey;
class CMusicTime;

// A plain value (copies are deep). Channel messages keep their status and up
// to two data bytes; meta and system-exclusive events also keep their payload.
class CMidiParserEvent
{
public:
    int m_nTrack = 0;               // track index in the file, from 0
    int m_nTick = 0;                // absolute time in ticks from the start of the track
    unsigned char m_nStatus = 0x80; // 0x80..0xEF channel message, 0xF0/0xF7 SysEx, 0xFF meta;
                                    // a note-on with velocity 0 is stored as note-off 0x8n
    unsigned char m_nData1 = 0;     // first data byte; the type byte of a meta event
    unsigned char m_nData2 = 0;     // second data byte, 0 where the message has none

    // Kind and channel
    int getType() const { return m_nStatus >> 4; } // 8..15
    int getChannel() const { return m_nStatus < 0xF0 ? (m_nStatus & 0x0F) : -1; }
    int getLength() const; // number of data bytes (payload length for kind 0xF)

    // Controllers, program, bend, notes
    bool isVolumeEvent() const { return isController(7); }
    int getVolume() const { return m_nData2; }
    bool isExprEvent() const { return isController(11); }
    int getExpr() const { return m_nData2; }
    bool isPanoramaEvent() const { return isController(10); }
    int getPanorama() const { return m_nData2; }
    bool isPitchBendEvent() const { return getType() == 0xE; }
    int getPitchBend() const { return m_nData2 * 128 + m_nData1; } // 0..16383, 8192 centre
    bool isInstrEvent() const { return getType() == 0xC; }
    int getInstr() const { return m_nData1; }
    bool isNoteOnEvent() const { return getType() == 0x9 && m_nData2 != 0; }
    bool isNoteOffEvent() const { return getType() == 0x8 || (getType() == 0x9 && m_nData2 == 0); }
    void getNote(int& nKey, int& nVelocity) const
    {
        nKey = m_nData1;
        nVelocity = m_nData2;
    }

    // Meta events: texts are UTF-8 when valid, else Latin-1
    bool isNameEvent() const { return isMeta(0x03); }
    QString getName() const { return getPayloadText(); }
    bool isLyricEvent() const { return isMeta(0x05); }
    QString getLyric() const { return getPayloadText(); }
    bool isKeyEvent() const;
    void getKey(CMusicKey& key) const; // fifths clamped to -6..+6
    bool isTimeEvent() const;
    void getTime(CMusicTime& time) const;
    bool isTempoEvent() const;
    int getTempo() const; // microseconds per quarter note

    // Payload of a meta or system-exclusive event
    void setExtraData(const unsigned char* pBytes, int n);
    int getExtraLength() const { return int(m_vExtra.size()); }
    void getExtraData(unsigned char* pDst) const;
    const unsigned char* extraData() const { return m_vExtra.empty() ? nullptr : m_vExtra.data(); }

private:
    bool isController(int nCtrl) const { return getType() == 0xB && m_nData1 == nCtrl; }
    bool isMeta(int nType) const { return m_nStatus == 0xFF && m_nData1 == nType; }
    QString getPayloadText() const;

    std::vector<unsigned char> m_vExtra; // payload; empty when the length is 0
};
