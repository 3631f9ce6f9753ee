// The course description: XML rules, fatal faults, the built-in course and
// the course manager.
#include "ErrDeath.h"
#include "test_course_tools.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace coursetest;

namespace {

// A course read from the XML text; the user root lies in the same folder.
struct XmlCourse
{
    // Writes the XML first because the CCourse constructor already reads it: a fault in the text
    // ends the process there, not at a later call. The course gets a null manager, so the tests
    // built on this struct ask only for chapters and exercises.
    explicit XmlCourse(const QByteArray& xml)
    {
        writeAll(m_tmp.path() + "/course.xml", xml);
        m_pCourse = std::make_unique<CCourse>(nullptr, m_tmp.path() + "/course.xml", CCourseSpecialBehav(), ":/res",
                                              m_tmp.path() + "/users", EXPORT_MAGIC, 1);
    }
    // Declared before the course, so the folder exists when the course is built and is deleted
    // only after the course is gone: members are destroyed in reverse order.
    QTemporaryDir m_tmp;
    std::unique_ptr<CCourse> m_pCourse;
};

// Compares a whole behaviour set at once. The zooms can be compared exactly because the values
// expected here (-1, 10, 120) are stored in a double without rounding. bFlags stands for every
// flag listed below, so it fits only the two states used here, all on or all off; a new flag has
// to be added to the list by hand to be checked.
void expectBehav(const CCourseSpecialBehav& b, double dZoomX, double dZoomY, int nProfile, int nScore, int nClav,
                 bool bFlags)
{
    EXPECT_EQ(b.m_dSpecZoomX, dZoomX);
    EXPECT_EQ(b.m_dSpecZoomY, dZoomY);
    EXPECT_EQ(b.m_nDisplayProfile, nProfile);
    EXPECT_EQ(b.m_nScoreSign, nScore);
    EXPECT_EQ(b.m_nClav, nClav);
    const bool vFlags[] = {b.m_bLockTolerance,    b.m_bLockDisplayProfile, b.m_bLockBackgrClav,    b.m_bLockDiscrPitch,
                           b.m_bLockScore,        b.m_bBlinkOnPass,        b.m_bRealtimeOffOnOpen, b.m_bLockRealtime,
                           b.m_bRealtimeOnOnPass, b.m_bNoMagnifier,        b.m_bNoOvertone,        b.m_bNoRestoreView,
                           b.m_bStartToneOnly,    b.m_bNoModeFree,         b.m_bRateTotal,         b.m_bNoAreaDrag,
                           b.m_bNoToneRange};
    for (bool bFlag : vFlags)
        EXPECT_EQ(bFlag, bFlags);
}

} // namespace

TEST(CourseDescription, ReadsOnlyChaptersOfTheRootAndTheirExercises)
{
    // A byte-order mark, elements of other names, a chapter nested too deep,
    // an exercise directly under the root and a file name with two dots.
    XmlCourse c("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<anything>\n"
                "  <exercise name=\"stray\" file=\"stray.mirx\"/>\n"
                "  <chapter desc=\"Erstes\" info=\"10\">\n"
                "    <exercise name=\"  Eins  \" file=\"a.b.mirx\"/>\n"
                "    <note/>\n"
                "    <exercise name=\"Zwei\" file=\"ex2.mirx\"/>\n"
                "    <group><chapter desc=\"deep\"><exercise name=\"deep\" file=\"deep.mirx\"/></chapter></group>\n"
                "  </chapter>\n"
                "  <chapter>\n"
                "    <exercise name=\"Drei\" file=\"noSuffix\"/>\n"
                "  </chapter>\n"
                "</anything>\n");
    std::vector<CCourseChapter> vChapters;
    std::vector<CCourseExercise> vEx;
    c.m_pCourse->getChapters(vChapters);
    c.m_pCourse->getExercises(vEx);

    // Only direct children of the root count as chapters, whatever the root is called; the one
    // inside the group element is skipped together with its exercise.
    ASSERT_EQ(vChapters.size(), 2u);
    EXPECT_EQ(vChapters[0].m_sDesc, "Erstes");
    EXPECT_EQ(vChapters[0].m_sInfo, "10");
    // A missing chapter attribute reads as an empty string, unlike a missing exercise name or
    // file, which is fatal.
    EXPECT_TRUE(vChapters[1].m_sDesc.isEmpty());
    EXPECT_TRUE(vChapters[1].m_sInfo.isEmpty());

    // Of the five exercise elements "stray" has no chapter and "deep" lies too low, which leaves
    // three in document order.
    ASSERT_EQ(vEx.size(), 3u);
    EXPECT_EQ(vEx[0].m_sName, "  Eins  "); // taken as it stands
    // Only the last suffix is cut off: "a.b.mirx" gives "a.b", and "noSuffix", having no dot,
    // stays whole.
    EXPECT_EQ(vEx[0].m_sBaseName, "a.b");
    EXPECT_EQ(vEx[0].m_sFile, "a.b.mirx");
    EXPECT_EQ(vEx[1].m_sBaseName, "ex2");
    EXPECT_EQ(vEx[2].m_sBaseName, "noSuffix");
    EXPECT_EQ(vEx[2].m_nChapter, 1);

    int nFirst = -1, nLast = -1;
    c.m_pCourse->getChapterExercises(1, nFirst, nLast);
    // The indices count through the whole course, and both ends belong to the range. Chapter 0
    // holds exercises 0 and 1, so chapter 1 with its single exercise runs from 2 to 2.
    EXPECT_EQ(nFirst, 2);
    EXPECT_EQ(nLast, 2);
    EXPECT_EQ(c.m_pCourse->getChapterExCount(0), 2);
    EXPECT_TRUE(QFileInfo(c.m_tmp.path() + "/users").isDir()); // the user root is created
}

TEST(CourseDescriptionDeathTest, FaultsOfTheXmlAreFatal)
{
    // The file ".mirx" is refused like a missing one because nothing is left of it once the suffix
    // is cut off. The exercise in the last row is complete, but one directly under the root is not
    // read, so the course counts as having none.
    const struct
    {
        const char* szXml; // null: no file at all
        const char* szMessage;
    } cases[] = {
        {nullptr, "CCourse::CCourse - Can't read XML file"},
        {"<course><chapter>", "CCourse::CCourse - Invalid XML file"},
        {"<course><chapter><exercise file=\"a.mirx\"/></chapter></course>",
         "CCourse::CCourse - exercise name is invalid"},
        {"<course><chapter><exercise name=\"\" file=\"a.mirx\"/></chapter></course>",
         "CCourse::CCourse - exercise name is invalid"},
        {"<course><chapter><exercise name=\"A\"/></chapter></course>", "CCourse::CCourse - exercise file is invalid"},
        {"<course><chapter><exercise name=\"A\" file=\".mirx\"/></chapter></course>",
         "CCourse::CCourse - exercise file is invalid"},
        // An empty chapter is fatal even when a later one has exercises.
        {"<course><chapter/><chapter><exercise name=\"A\" file=\"a.mirx\"/></chapter></course>",
         "CCourse::CCourse - Chapter without any exercise"},
        {"<course/>", "CCourse::CCourse - There is no exercise"},
        {"<course><exercise name=\"A\" file=\"a.mirx\"/></course>", "CCourse::CCourse - There is no exercise"},
    };
    for (const auto& tc : cases) {
        // A new folder for each case keeps the XML of one row from being found by the next.
        QTemporaryDir tmp;
        const QString sXml = tmp.path() + "/course.xml";
        if (tc.szXml)
            writeAll(sXml, tc.szXml);
        EXPECT_ERR_EXIT(CCourse(nullptr, sXml, CCourseSpecialBehav(), ":/res", tmp.path() + "/users", EXPORT_MAGIC, 1),
                        ::testing::ExitedWithCode(1), tc.szMessage)
            << (tc.szXml ? tc.szXml : "(no file)");
    }
}

TEST(CourseDescriptionDeathTest, LanguageWithoutDescriptionIsFatal)
{
    QTemporaryDir tmp;
    // The course is built for its language inside the manager's constructor, so the fault shows
    // there with the CCourse message, before getCourse can be called.
    EXPECT_ERR_EXIT(CCourseManager(tmp.path(), "fr", EXPORT_MAGIC, 1), ::testing::ExitedWithCode(1),
                    "CCourse::CCourse - Can't read XML file");
}

TEST_F(CourseTest, BuiltInCourseHasItsChapterRanges)
{
    std::vector<CCourseChapter> vChapters;
    std::vector<CCourseExercise> vEx;
    m_pCourse->getChapters(vChapters);
    m_pCourse->getExercises(vEx);
    ASSERT_EQ(vChapters.size(), 21u);
    ASSERT_EQ(vEx.size(), 100u);

    // The first, an inner and the last chapter. Chapter 3 covers 14 to 19, so its count must be 19
    // - 14 + 1 = 6.
    const struct
    {
        int nChapter, nFirst, nLast;
        const char* szInfo;
    } ranges[] = {{0, 0, 4, "10"}, {3, 14, 19, "22"}, {20, 94, 99, "59"}};
    for (const auto& r : ranges) {
        int nFirst = -1, nLast = -1;
        m_pCourse->getChapterExercises(r.nChapter, nFirst, nLast);
        EXPECT_EQ(nFirst, r.nFirst) << r.nChapter;
        EXPECT_EQ(nLast, r.nLast) << r.nChapter;
        EXPECT_EQ(m_pCourse->getChapterExCount(r.nChapter), r.nLast - r.nFirst + 1);
        EXPECT_EQ(vChapters[size_t(r.nChapter)].m_sInfo, r.szInfo);
    }
    // The ranges follow each other and each exercise knows its chapter.
    int nNext = 0;
    // nNext is the index at which the next chapter has to begin: chapter 0 ends at 4, so chapter 1
    // must start at 5. A gap or an overlap fails here, and the end value of 100 shows that no
    // exercise is left over.
    for (int c = 0; c < 21; ++c) {
        int nFirst = -1, nLast = -1;
        m_pCourse->getChapterExercises(c, nFirst, nLast);
        EXPECT_EQ(nFirst, nNext);
        for (int k = nFirst; k <= nLast; ++k) {
            EXPECT_EQ(vEx[size_t(k)].m_nChapter, c);
            // Both numbers in a base name count from one and have two digits, while the indices
            // count from zero. Exercise 16 lies in chapter 3, which starts at 14, so it must be
            // "ex_04_03".
            EXPECT_EQ(vEx[size_t(k)].m_sBaseName,
                      QString("ex_%1_%2").arg(c + 1, 2, 10, QChar('0')).arg(k - nFirst + 1, 2, 10, QChar('0')));
        }
        nNext = nLast + 1;
    }
    EXPECT_EQ(nNext, 100);
    EXPECT_EQ(vEx[0].m_sName, QString::fromUtf8("Violinschlüssel, C-Dur"));
}

TEST_F(CourseTest, FindsExercisesByExactBaseName)
{
    CCourseExercise ex;
    ASSERT_TRUE(m_pCourse->getExercise("ex_01_01", ex));
    EXPECT_EQ(ex.m_sFile, "ex_01_01.mirx");
    // The score comes from the Qt resources, the project from the user's folder on disk. Both
    // paths are only put together: no user Anna has been added in this test.
    EXPECT_EQ(m_pCourse->getSpecFileName(ex), ":/courses/courseVarrel/ex_01_01.mirx");
    EXPECT_EQ(m_pCourse->getProjectFileName("Anna", ex), userDir("Anna") + "/ex_01_01.prj");

    // The search minds upper and lower case. A miss overwrites the output with a placeholder in
    // chapter 0, so a caller has to go by the return value, not by whether ex is filled.
    EXPECT_FALSE(m_pCourse->getExercise("EX_01_01", ex));
    EXPECT_EQ(ex.m_sName, QString::fromUtf8("Übung"));
    EXPECT_EQ(ex.m_sBaseName, "Uebung");
    EXPECT_EQ(ex.m_sFile, "Uebung.mirx");
    EXPECT_EQ(ex.m_nChapter, 0);
}

TEST_F(CourseTest, ManagerFindsCoursesAndTheOpenExercise)
{
    // getCourse works both ways: a name gives the course, a course gives its name. An empty name
    // leads to null and a null course to an empty name, neither of them fatal.
    EXPECT_EQ(m_pManager->getCourse(""), nullptr);
    EXPECT_EQ(m_pManager->getCourse(m_pCourse), COURSE_VARREL);
    EXPECT_EQ(m_pManager->getCourse(static_cast<CCourse*>(nullptr)), QString());
    EXPECT_EQ(m_pCourse->getManager(), m_pManager.get());
    EXPECT_TRUE(QFileInfo(userRoot()).isDir());

    // No exercise open: every effect off.
    EXPECT_FALSE(m_pManager->isOpenEx());
    EXPECT_EQ(m_pManager->getOpenExCourse(), nullptr);
    expectBehav(m_pManager->getOpenSpecialBehav(), -1.0, -1.0, -1, -1, -1, false);

    openExercise("Anna", "ex_02_03");
    EXPECT_TRUE(m_pManager->isOpenEx());
    EXPECT_EQ(m_pManager->getOpenExCourse(), m_pCourse);
    EXPECT_EQ(m_pManager->getOpenEx().m_sUser, "Anna");
    EXPECT_EQ(m_pManager->getOpenEx().m_sEx, "ex_02_03");
    expectBehav(m_pManager->getOpenSpecialBehav(), 120.0, 10.0, 9, 1, 0, true);
    expectBehav(m_pCourse->getSpecialBehav(), 120.0, 10.0, 9, 1, 0, true);

    // An open record of an unknown course behaves like none.
    CCourseOpenExInfo other;
    other.m_sCourse = "otherCourse";
    m_pManager->setOpenEx(other);
    // isOpenEx does not look the course up: it stays true while getOpenExCourse gives null. A
    // caller must check the course pointer even when an exercise is open.
    EXPECT_TRUE(m_pManager->isOpenEx());
    EXPECT_EQ(m_pManager->getOpenExCourse(), nullptr);
    expectBehav(m_pManager->getOpenSpecialBehav(), -1.0, -1.0, -1, -1, -1, false);

    m_pManager->resetOpenEx();
    EXPECT_FALSE(m_pManager->isOpenEx());
    EXPECT_TRUE(m_pManager->getOpenEx().m_sUser.isEmpty());
}

TEST(CourseDescription, ThreeLanguagesAgreeInStructure)
{
    QTemporaryDir tmp;
    std::vector<std::vector<CCourseChapter>> vChapters(3);
    std::vector<std::vector<CCourseExercise>> vEx(3);
    const char* szLangs[] = {"de", "en", "nl"};
    // Each manager lives for one turn of the loop, so what is compared later is collected in the
    // vectors, and pCourse is not used beyond the turn.
    for (int l = 0; l < 3; ++l) {
        CCourseManager manager(tmp.path(), szLangs[l], EXPORT_MAGIC, 1);
        CCourse* pCourse = manager.getCourse(COURSE_VARREL);
        pCourse->getChapters(vChapters[size_t(l)]);
        pCourse->getExercises(vEx[size_t(l)]);
        for (const CCourseExercise& ex : vEx[size_t(l)])
            EXPECT_TRUE(QFile::exists(pCourse->getSpecFileName(ex))) << ex.m_sFile.toStdString();
    }
    // German, at index 0, is the reference, so the loop begins at 1. The sizes are asserted first
    // because the inner loops run to the German sizes and would index past the end of a shorter
    // list.
    for (int l = 1; l < 3; ++l) {
        ASSERT_EQ(vChapters[size_t(l)].size(), vChapters[0].size()) << szLangs[l];
        ASSERT_EQ(vEx[size_t(l)].size(), vEx[0].size()) << szLangs[l];
        for (size_t c = 0; c < vChapters[0].size(); ++c) {
            // Info, file and chapter index do not depend on the language and must match;
            // description and name are translated, so they only have to be present.
            EXPECT_EQ(vChapters[size_t(l)][c].m_sInfo, vChapters[0][c].m_sInfo);
            EXPECT_FALSE(vChapters[size_t(l)][c].m_sDesc.isEmpty());
        }
        for (size_t k = 0; k < vEx[0].size(); ++k) {
            EXPECT_EQ(vEx[size_t(l)][k].m_sFile, vEx[0][k].m_sFile);
            EXPECT_EQ(vEx[size_t(l)][k].m_nChapter, vEx[0][k].m_nChapter);
            EXPECT_FALSE(vEx[size_t(l)][k].m_sName.isEmpty());
        }
    }
}

TEST(CourseDescriptionDeathTest, ChapterIndexOutsideTheCourseIsFatal)
{
    // With one chapter only index 0 is valid; 1 and -1 are the nearest values outside it on either
    // side.
    XmlCourse c("<course><chapter><exercise name=\"A\" file=\"a.mirx\"/></chapter></course>");
    int nFirst = 0, nLast = 0;
    EXPECT_ERR_EXIT(c.m_pCourse->getChapterExercises(1, nFirst, nLast), ::testing::ExitedWithCode(1),
                    "CCourse::getChapterExercises - Invalid chapter");
    // The count is refused with the text of getChapterExercises, so a new wording there concerns
    // both calls.
    EXPECT_ERR_EXIT(c.m_pCourse->getChapterExCount(-1), ::testing::ExitedWithCode(1),
                    "CCourse::getChapterExercises - Invalid chapter");
}
