#pragma once
// One notated event of a voice: a chord of written notes, or a rest (no
// notes), with its rhythmic value. Durations are exact fractions of a whole
// note. The static tables turn music signs into characters of the music
// font (MusicGlyphs.h): a character 0 means nothing to draw.

#include "MusicNote.h"
#include "rational.h"

#include <QChar>
#include <QIcon>

#include <vector>

class CArchive;
class CMusicClef;
class CMusicKey;

class CMusicChord
{
public:
    enum EFlags {
        FLAG_DOT = 0x01,           // duration x 3/2
        FLAG_TRIPLET = 0x02,       // duration x 2/3
        FLAG_TIE_NEXT = 0x04,      // tied to the next chord
        FLAG_TIE_PREV = 0x08,      // tied from the previous chord
        FLAG_TRIPLET_START = 0x10, // a triplet bracket starts here
        FLAG_TRIPLET_END = 0x20,   // a triplet bracket ends here
        FLAG_EXPLICIT = 0x40,      // m_explicitDur is the duration
    };

    CMusicChord() = default; // a quarter rest

    bool isRest() const { return m_notes.empty(); }

    // The duration in whole notes: the explicit duration when bUseExplicit
    // and FLAG_EXPLICIT, else 1/value with dot and triplet applied.
    rational getRhythmDur(bool bUseExplicit) const;
    // Chooses value, dot and triplet for a duration (the nearest writable
    // value; the duration itself becomes explicit when it differs).
    void setRhythmDur(rational dur);

    // Removes every note whose step repeats an earlier note's step.
    void removeDupl();

    // newKey = key moved by nSemi semitones (the sign of nDir decides the
    // tritone key); when pChords is given, its notes move along.
    static void transpose(const CMusicKey& key, int nSemi, CMusicKey& newKey, std::vector<CMusicChord>* pChords,
                          int nDir);
    static void sortNotesMidiPitch(std::vector<CMusicNote>& notes, bool bDescending);
    // Repairs the tie flags of a sequence: ties only join neighbouring
    // chords with notes that both carry their half of the tie.
    static void makeConsistTies(std::vector<CMusicChord>& chords);

    // Icons below ":/include/icons/": musicNote%1 (1..32), musicRest%1
    // (0..32; 0 = no smallest rest), musicTriplet.
    static QIcon getNoteIcon(int nValue);
    static QIcon getRestIcon(int nValue);
    static QIcon getTripletIcon();

    // Glyphs. nValue 1..32, nStemDir +1 up, -1 down, 0 head only; nAlter
    // -2..+2. Offsets are in half staff spaces.
    static QChar getDrawInfoNote(int nValue, int nStemDir);
    static QChar getDrawInfoRest(int nValue);
    static QChar getDrawInfoStemFlag(int nValue, int nStemDir);
    static void getDrawInfoAcc(int nAlter, QChar& glyph, int& nOffset);
    static void getDrawInfoDot(int nValue, QChar& glyph, int& nOffset);
    // Where the bracket of a triplet group goes: below or above the notes
    // (pForceBelow decides when given), the staff positions of its line
    // (dOuter) and of its hook ends (dInner), and the number's glyph. An
    // empty group is fatal.
    static void getDrawInfoTripletBracket(const CMusicClef& clef, const std::vector<CMusicChord>& group, bool& bBelow,
                                          double& dOuter, double& dInner, QChar& glyph, bool* pForceBelow);

    // uint8 version 1, value as a signed byte, int32 flags, the explicit
    // duration only with FLAG_EXPLICIT, int16 note count, the notes. A value,
    // duration or count that cannot be right marks the stream corrupt.
    void serialize(CArchive& ar);
    enum { MIN_STORED_BYTES = 8 }; // a rest of a plain value

public:
    short m_nValue = 4; // 1 whole .. 32 thirty-second
    rational m_explicitDur = rational(0, 1);
    int m_nFlags = 0;
    std::vector<CMusicNote> m_notes;
};
