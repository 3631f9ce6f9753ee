// Which voices of a score our score library hands out: only voices that
// sound. A voice of rests, hidden rests, cue or grace notes alone would take
// a place among the template's voices and rename the real ones.

#include "TonarisTestTools.h"

#include "MidiLyricTab.h"
#include "MidiParserAnalysis.h"
#include "MusicTime.h"

#include <QTemporaryDir>

namespace {

const char* const NOTE = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
                         "<voice>1</voice><type>whole</type></note>";

QByteArray part(const char* pszId, const QByteArray& measureBody)
{
    return QByteArray("<part id='") + pszId +
           "'><measure number='1'><attributes><divisions>1</divisions>"
           "</attributes>" +
           measureBody + "</measure></part>";
}

} // namespace

TEST(TonarisVoices, VoicesWithoutASoundingNoteAreNotHandedOut)
{
    const QByteArray xml =
        "<score-partwise><part-list>"
        "<score-part id='S'><part-name>Sopran</part-name></score-part>"
        "<score-part id='A'><part-name>Alt</part-name></score-part>"
        "<score-part id='K'><part-name>Klavier</part-name></score-part>"
        "<score-part id='T'><part-name>Tenor</part-name></score-part>"
        "</part-list>" +
        // a second voice of hidden rests
        part("S", QByteArray(NOTE) + "<backup><duration>4</duration></backup>"
                                     "<note print-object='no'><rest/><duration>4</duration><voice>2</voice></note>") +
        // a second voice of cue notes and a grace note
        part("A", QByteArray(NOTE) + "<backup><duration>4</duration></backup>"
                                     "<note><grace/><pitch><step>D</step><octave>4</octave></pitch><voice>2</voice>"
                                     "<type>eighth</type></note>"
                                     "<note><cue/><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration>"
                                     "<voice>2</voice><type>whole</type></note>") +
        // rests alone
        part("K", "<note><rest measure='yes'/><duration>4</duration><voice>1</voice></note>") + part("T", NOTE) +
        "</score-partwise>";
    QTemporaryDir dir;
    const QString sScore = dir.filePath(QStringLiteral("voices.mir"));
    const QString sMidi = dir.filePath(QStringLiteral("voices.mid"));
    ASSERT_TRUE(writeTextFile(sScore, xml));
    CRealTonaris tonaris;
    ASSERT_TRUE(tonaris.loadMirFile(sScore)) << qPrintable(tonaris.getLastError());
    ASSERT_TRUE(tonaris.saveAsMidi(sMidi));

    std::vector<int> vStaffs, vVoices, vTransp, vTracks;
    tonaris.getVoices(vStaffs, vVoices, &vTransp, &vTracks);
    EXPECT_EQ(vStaffs, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(vVoices, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(vTracks, (std::vector<int>{1, 2, 3}));

    CMidiParser parser;
    ASSERT_TRUE(parser.parse(sMidi)) << qPrintable(parser.getLastError());
    EXPECT_EQ(parser.getNumTracks(), 4); // the conductor track and one per sounding voice
    CMidiParserAnalysis analysis(&parser);
    std::vector<QString> vNames;
    std::vector<int> vChannels, vVoiceTracks;
    std::vector<CMidiSampleMap> vMaps;
    std::vector<CMidiLyricTab> vLyrics;
    analysis.createVoices(vNames, vChannels, vMaps, vLyrics, &vVoiceTracks, 0.0);
    EXPECT_EQ(vNames, (std::vector<QString>{"Sopran", "Alt", "Tenor"}));
    EXPECT_EQ(vVoiceTracks, (std::vector<int>{1, 2, 3}));

    // The notation of each voice still comes from its own staff.
    std::vector<CMusicChord> chords;
    tonaris.buildCompleteVoiceScore(4, 1, CMusicTime(4, 4), rational(0, 1), chords, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(noteSteps(chords), (std::vector<int>{60}));
}
