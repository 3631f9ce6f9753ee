// General MIDI program, group and percussion names.
#include "MidiInstr.h"

#include <gtest/gtest.h>

#include <set>

// Names are checked at the ends of the tables and at some points between. A set then shows that
// they are distinct, because a repeated name would make it smaller than the number of keys
// inserted.
TEST(MidiInstr, NamesOfProgramsGroupsAndPercussion)
{
    EXPECT_EQ(CMidiInstr::getInstrName(0), "Konzertflügel");
    EXPECT_EQ(CMidiInstr::getInstrName(73), "Querflöte");
    EXPECT_EQ(CMidiInstr::getInstrName(127), "Gewehrschuss");
    EXPECT_EQ(CMidiInstr::getGroupName(0), "Klaviere");
    EXPECT_EQ(CMidiInstr::getGroupName(9), "Flöten");
    EXPECT_EQ(CMidiInstr::getGroupName(15), "Geräusche");
    EXPECT_EQ(CMidiPerc::getPercName(35), "Acoustic Bass Drum");
    EXPECT_EQ(CMidiPerc::getPercName(37), "Side Stick");
    EXPECT_EQ(CMidiPerc::getPercName(81), "Open Triangle");
    // Every entry has a name of its own.
    std::set<QString> programs, percussion;
    for (int p = 0; p < 128; p++)
        programs.insert(CMidiInstr::getInstrName(p));
    for (int k = 35; k <= 81; k++)
        percussion.insert(CMidiPerc::getPercName(k));
    EXPECT_EQ(programs.size(), 128u);
    EXPECT_EQ(percussion.size(), 47u);
    // A single empty name would still count as distinct, so the sizes alone would not reveal it.
    EXPECT_EQ(programs.count(QString()), 0u);
}

TEST(MidiInstr, OutsideTheTablesIsEmpty)
{
    // The values next to the valid range 0 to 127, and one far beyond it.
    for (int p : {-1, 128, 1000})
        EXPECT_TRUE(CMidiInstr::getInstrName(p).isEmpty()) << p;
    for (int g : {-1, 16})
        EXPECT_TRUE(CMidiInstr::getGroupName(g).isEmpty()) << g;
    // Percussion names exist for keys 35 to 81, so 34 and 82 are the nearest misses.
    for (int k : {34, 82, -1})
        EXPECT_TRUE(CMidiPerc::getPercName(k).isEmpty()) << k;
}
