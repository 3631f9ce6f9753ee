#pragma once
// The records the program reads in place after a score is loaded: one
// voice record per voice, one system record per system (line of the score)
// with the voice streams of that system, and one section record per run of
// played bars in playing order. All lie in one block owned by this object;
// they stay valid until the next build or clear.
//
// Layouts (byte offsets; pointers 8 bytes, not necessarily aligned, written
// in the machine's byte order like every other field):
//   voice   (48 bytes): 0 next voice, 8 part index, 9 staff, 10 voice in staff,
//                       11 kind (0 pitched, 128 percussion), 35 transposition
//                       code (65 none, else sounding minus written), 42 track
//   system  (56 bytes): 0 index, 4 first measure, 8 measure count (int32),
//                       12 next system, 20 first voice stream, 28 start,
//                       32 end (int32, 1/1536 whole notes), 48 up-beat (uint16)
//   section (40 bytes): 0 index, 4 first measure, 8 measure count, 12 next
//                       section, 20 its system, 28 pass, 32 start, 36 end
// Voice streams are runs of 12-byte units: a header (0 staff, 1 voice,
// 4 next header), then entries by their kind byte: 0x10 a chord's first
// note, 0x20 a further note (3 diatonic step from middle C, 4 tie bits
// 0x4000 on / 0x8000 back, 6 duration uint16, 8 accidental code), 0x80 a
// rest (4 duration int32), 0x90 clef and key (1 fifths + 7, 3 clef code),
// 0xFF the end.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tn {

struct Score;
struct Played;
struct ScoreVoice;
class Config;

class Records
{
public:
    void build(const Score& score, const std::vector<Played>& vOrder, const std::vector<ScoreVoice>& vVoices,
               int64_t nUpBeat, const Config& config);
    void clear();

    const unsigned char* firstVoice() const { return recordAt(m_nVoiceOff, m_nVoices); }
    const unsigned char* firstSystem() const { return recordAt(m_nSystemOff, m_nSystems); }
    const unsigned char* firstSection() const { return recordAt(m_nSectionOff, m_nSections); }

    static constexpr int VOICE_SIZE = 48;
    static constexpr int SYSTEM_SIZE = 56;
    static constexpr int SECTION_SIZE = 40;
    static constexpr int UNIT = 12;

    // Accidental code of an alteration -2..+2 as the streams carry it.
    static uint16_t accidentalCode(int nAlter);
    // Clef code of a clef sign (24 G, 17 C3, 9 C4, 10 F) and octave mark -1..+1.
    static uint8_t clefCode(int nSign, int nOctave);

private:
    const unsigned char* recordAt(size_t nOff, size_t nCount) const
    {
        return nCount ? m_vArena.data() + nOff : nullptr;
    }

    std::vector<unsigned char> m_vArena;
    size_t m_nVoiceOff = 0, m_nSystemOff = 0, m_nSectionOff = 0;
    size_t m_nVoices = 0, m_nSystems = 0, m_nSections = 0;
};

} // namespace tn
