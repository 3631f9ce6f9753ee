// Every exercise of the built-in course opens as a practice template: its
// score goes through the score library and the template import.
#include "test_course_tools.h"

#include "SpecImport.h"
#include "Tonaris.h"
#include "TonarisFlags.h"

#include <map>
#include <set>

using namespace coursetest;

namespace {

// The key named in an exercise's German title: fifths and minor.
const std::map<QString, std::pair<int, bool>> KEYS = {
    {"C-Dur", {0, false}},  {"G-Dur", {1, false}},  {"D-Dur", {2, false}},   {"A-Dur", {3, false}},
    {"F-Dur", {-1, false}}, {"B-Dur", {-2, false}}, {"Es-Dur", {-3, false}}, {"a-Moll", {0, true}},
    {"e-Moll", {1, true}},  {"d-Moll", {-1, true}}, {"g-Moll", {-2, true}},
};

// The comfortable range of a clef in MIDI pitches.
struct ClefRange
{
    int nLow, nHigh;
};
const std::map<QString, ClefRange> CLEFS = {
    {QString::fromUtf8("Violinschlüssel"), {60, 77}},
    {QString::fromUtf8("Bassschlüssel"), {43, 62}},
};

// The struck notes of a voice, in order: the key of every new note id.
std::vector<int> struckKeys(const CMidiSampleMap& map)
{
    std::vector<int> vKeys;
    std::set<int> ids;
    for (int i = 0; i < map.getNumEntries(); ++i) {
        for (const CMidiSampleNote& note : map.getEntrySample(i).m_notes) {
            if (note.m_nVel > 0 && ids.insert(note.m_nId).second)
                vKeys.push_back(note.m_nKey);
        }
    }
    return vKeys;
}

} // namespace

TEST(CourseExercises, EveryExerciseImportsAsOneSingableVoice)
{
    CTonaris tonaris;
    // The tests run from beside the module folder, not inside it.
    ASSERT_TRUE(tonaris.init(SORVANTA_MODULE_DIR)) << tonaris.getLastError().toStdString();

    QTemporaryDir tmp;
    CCourseManager manager(tmp.path(), "de", EXPORT_MAGIC, 1);
    CCourse* pCourse = manager.getCourse(COURSE_VARREL);
    std::vector<CCourseExercise> vEx;
    pCourse->getExercises(vEx);
    ASSERT_EQ(vEx.size(), 100u);

    for (const CCourseExercise& ex : vEx) {
        const std::string sEx = ex.m_sBaseName.toStdString();
        const QStringList parts = ex.m_sName.split(", ");
        ASSERT_EQ(parts.size(), 2) << sEx;
        ASSERT_EQ(CLEFS.count(parts[0]), 1u) << sEx << ": clef of " << ex.m_sName.toStdString();
        ASSERT_EQ(KEYS.count(parts[1]), 1u) << sEx << ": key of " << ex.m_sName.toStdString();

        CSpecImport import(&tonaris);
        ASSERT_TRUE(import.doImport(pCourse->getSpecFileName(ex), 1, CTonarisFlags()))
            << sEx << ": " << import.getLastError().toStdString();
        EXPECT_TRUE(import.m_bMirFile) << sEx;
        ASSERT_EQ(import.m_vSampleMaps.size(), 1u) << sEx;
        EXPECT_EQ(import.m_vChordDepths[0], 1) << sEx;
        EXPECT_EQ(import.m_key.m_nFifths, KEYS.at(parts[1]).first) << sEx;

        const std::vector<int> vKeys = struckKeys(import.m_vSampleMaps[0]);
        EXPECT_GE(vKeys.size(), 4u) << sEx;
        const ClefRange range = CLEFS.at(parts[0]);
        for (int nKey : vKeys) {
            EXPECT_GE(nKey, range.nLow) << sEx;
            EXPECT_LE(nKey, range.nHigh) << sEx;
        }
    }
}
