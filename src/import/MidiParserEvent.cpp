/*
 * Interprets the stored bytes of one event. The is... tests check payload length and, for metre
 * and tempo, the value range; the getters check only that enough bytes exist, so callers should
 * test first.
 */
#include "MidiParserEvent.h"

#include "MusicKey.h"
#include "MusicTime.h"
#include "NumTools.h"
#include "TextTools.h"

#include <cstring>

int CMidiParserEvent::getLength() const
{
    if (m_nStatus < 0x80)
        return 0;
    // Program change and channel pressure carry one data byte, the other channel messages two.
    switch (getType()) {
    case 0xC:
    case 0xD:
        return 1;
    case 0xF:
        return getExtraLength();
    default:
        return 2;
    }
}

bool CMidiParserEvent::isKeyEvent() const
{
    return isMeta(0x59) && m_vExtra.size() == 2;
}

void CMidiParserEvent::getKey(CMusicKey& key) const
{
    if (m_vExtra.size() < 2)
        return;
    // The first byte is signed: 0xFD means -3, three flats.
    key = CMusicKey(static_cast<signed char>(m_vExtra[0]), m_vExtra[1] != 0);
    key.limitKey();
}

bool CMidiParserEvent::isTimeEvent() const
{
    // The second byte is the denominator's power of two: 6 and 3 mean 6/8.
    return isMeta(0x58) && m_vExtra.size() == 4 && m_vExtra[0] >= 1 && m_vExtra[0] <= 32 &&
           m_vExtra[1] <= logInt(2, 32);
}

void CMidiParserEvent::getTime(CMusicTime& time) const
{
    if (m_vExtra.size() < 2)
        return;
    time = CMusicTime(m_vExtra[0], powInt(2, m_vExtra[1]));
}

bool CMidiParserEvent::isTempoEvent() const
{
    if (!isMeta(0x51) || m_vExtra.size() != 3)
        return false;
    const int nValue = getTempo();
    return nValue >= 1 && nValue <= 0x7FFFFF;
}

int CMidiParserEvent::getTempo() const
{
    if (m_vExtra.size() < 3)
        return 0;
    // Big-endian: 0x07, 0xA1, 0x20 give 500000, which is 120 quarters per minute.
    return m_vExtra[0] * 65536 + m_vExtra[1] * 256 + m_vExtra[2];
}

void CMidiParserEvent::setExtraData(const unsigned char* pBytes, int n)
{
    m_vExtra.clear();
    if (n > 0)
        m_vExtra.assign(pBytes, pBytes + n);
}

// The caller provides room for getExtraLength() bytes.
void CMidiParserEvent::getExtraData(unsigned char* pDst) const
{
    if (!m_vExtra.empty())
        std::memcpy(pDst, m_vExtra.data(), m_vExtra.size());
}

QString CMidiParserEvent::getPayloadText() const
{
    if (m_vExtra.empty())
        return QString();
    return fromUtf8OrLatin1(m_vExtra.data(), int(m_vExtra.size()));
}
