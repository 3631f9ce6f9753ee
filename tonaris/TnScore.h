#pragma once
// The score as the library holds it after reading MusicXML: parts with their
// voices and measures, and the measure table shared by all parts (lengths,
// repeats, endings, jumps, system breaks). Times are exact fractions of whole
// notes; a note's position counts from the start of its measure.

#include "TnFrac.h"

#include <QString>

#include <vector>

namespace tn {

enum Ornament { ORN_NONE = 0, ORN_TRILL, ORN_MORDENT, ORN_INV_MORDENT, ORN_TURN, ORN_INV_TURN };

struct Lyric
{
    QString sNumber; // the lyric line ("1", "2", "iij" ...; "1" when not given)
    QString sText;
    bool bHyphen = false; // a later syllable of the same word follows
    bool bExtend = false; // held over the following notes
};

struct Note
{
    Frac start;     // within the measure
    Frac dur;       // 0 for a grace note
    int nVoice = 0; // index into Part::vVoices
    int nStaff = 1; // staff within the part, from 1
    bool bRest = false;
    bool bChord = false; // sounds with the previous note of its voice
    bool bGrace = false;
    bool bCue = false;  // drawn small, never played
    int nDiatonic = 0;  // written step from middle C (C4 = 0, D4 = 1 ...)
    int nAlter = 0;     // written alteration in semitones, -2..+2
    int nSoundKey = 60; // sounding MIDI key (written pitch plus transposition)
    int nKeyFifths = 0; // key signature of its staff, for ornament neighbours
    bool bTieStart = false;
    bool bTieStop = false;
    Ornament ornament = ORN_NONE;
    int nOrnUpperAlter = 99; // alteration of an ornament's upper/lower note (99: from the key)
    int nOrnLowerAlter = 99;
    int nDynamics = -1; // per-note dynamics in percent of forte, -1 none
    std::vector<Lyric> vLyrics;
};

// A change of clef or key on one staff (nStaff 0: every staff of the part).
struct AttrChange
{
    Frac pos;
    int nStaff = 0;
    bool bClef = false;
    int nClefSign = 24;  // clef code of the voice streams: 24 G, 17 C3, 9 C4, 10 F
    int nClefOctave = 0; // -1, 0, +1
    bool bPercussion = false;
    bool bKey = false;
    int nFifths = 0;
};

enum EventKind { EV_TEMPO, EV_DYNAMICS, EV_SWING };

// A direction that acts on the performance: tempo (quarters a minute),
// dynamics (a mark such as "mf", or a percentage of forte) or swing.
struct Event
{
    Frac pos;
    EventKind kind = EV_TEMPO;
    double dValue = 0.0; // tempo in quarters a minute, or dynamics in percent of forte
    QString sMark;       // dynamics mark; empty when dValue holds the percentage
    int nSwingFirst = 0; // swing: long part, short part and the swung note value
    int nSwingSecond = 0;
    int nSwingDen = 8;
};

struct PartMeasure
{
    std::vector<Note> vNotes; // in document order
    std::vector<Event> vEvents;
    std::vector<AttrChange> vAttr;
    Frac reached; // the furthest position any note or forward reached
};

struct Voice
{
    QString sXmlId;         // the MusicXML voice
    int nHomeStaff = 1;     // staff of its first pitched note (of its first note without any)
    bool bHasNotes = false; // holds at least one pitched, played note
};

struct Part
{
    QString sId;
    QString sName;
    int nProgram = -1; // General MIDI program 0..127, -1 not given
    int nVolume = -1;  // 0..127, -1 not given
    int nPan = -1;     // 0..127, -1 not given
    int nStaves = 1;
    int nTransp = 0; // first transposition: sounding minus written, semitones
    bool bTranspSet = false;
    bool bPercussion = false;
    std::vector<Voice> vVoices;
    std::vector<QString> vLyricLines; // lyric line names in order of appearance
    std::vector<PartMeasure> vMeasures;
};

// What one measure means for the playing order, merged over all parts.
struct Measure
{
    QString sNumber;
    Frac len;         // played length
    Frac nominal;     // length of a full bar of its time signature
    int nTimeNum = 4; // time signature in force
    int nTimeDen = 4;
    bool bTimeChange = false;
    bool bNewSystem = false;
    bool bRepeatForward = false;
    bool bRepeatBackward = false;
    int nRepeatTimes = 2;
    std::vector<int> vEndings; // numbers of the ending this measure belongs to
    bool bSegno = false;
    bool bCoda = false;
    bool bFine = false;
    bool bDaCapo = false;
    bool bDalSegno = false;
    bool bToCoda = false;
};

struct Score
{
    QString sTitle;
    std::vector<Part> vParts;
    std::vector<Measure> vMeasures;
    int nFirstFifths = 0; // key of the first part at the start
    bool bFirstMinor = false;
};

} // namespace tn
