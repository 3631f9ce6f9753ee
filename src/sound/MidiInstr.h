#pragma once
// General MIDI names in the user's terms: the 128 programs and their 16
// groups (translated German texts, context "CMidiInstr") and the percussion
// keys 35..81 (translated English texts, context "CMidiPerc"). Group g holds
// the programs 8g .. 8g + 7.

#include <QString>

class CMidiInstr
{
public:
    enum { NUM_GROUPS = 16, NUM_PROGRAMS = 128, PROGRAMS_PER_GROUP = 8 };

    static QString getGroupName(int nGroup);   // empty outside 0..15
    static QString getInstrName(int nProgram); // empty outside 0..127
};

class CMidiPerc
{
public:
    enum { FIRST_KEY = 35, LAST_KEY = 81 };

    static QString getPercName(int nKey); // empty outside 35..81
};
