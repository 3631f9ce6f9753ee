// A user's progress file that cannot be read or written whole: it is told
// with its path and reason, a damaged file is kept aside before anything
// replaces it, what could be read of it stays, and a failed write changes
// neither the file nor the progress shown.
#include "test_course_tools.h"

#include "AsOrdinaryUser.h"
#include "CourseState.h"
#include "FileSizeLimit.h"

#include <QDateTime>
#include <QFileInfo>

#include <functional>

using namespace coursetest;

namespace {

const char* const EXERCISES[] = {"ex_01_01", "ex_01_02", "ex_02_01", "ex_02_02", "ex_03_01"};

CCourseExState started(double dTotal)
{
    CCourseExState state;
    state.m_bStarted = true;
    state.m_dtLastSave = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    state.m_rating.m_dCompleteness = 0.5;
    state.m_rating.m_dToneRating = 0.25;
    state.m_rating.m_dTotRating = dTotal;
    return state;
}

std::vector<QString> namesOf(CCourse* c, const QString& sUser)
{
    CCourseState state;
    c->getCourseState(sUser, state);
    return state.m_vExNames;
}

std::vector<QString> firstExercises(size_t n)
{
    return std::vector<QString>(std::begin(EXERCISES), std::begin(EXERCISES) + n);
}

class ProgressFileTest : public CourseTest
{
protected:
    void SetUp() override
    {
        CourseTest::SetUp();
        addUser("Anna");
        for (size_t i = 0; i < std::size(EXERCISES); ++i)
            ASSERT_TRUE(m_pCourse->setExerciseState("Anna", EXERCISES[i], started(0.1 * double(i + 1))));
        EXPECT_TRUE(m_pCourse->takeNotice().isEmpty());
        m_good = readAll(file());
        ASSERT_GT(m_good.size(), 200);
    }
    QString file() const { return userDir("Anna") + "/content.inf"; }
    // Reads the file anew, as at the next start.
    void reread() { m_pCourse->updateCache(""); }
    QStringList userFiles() const { return QDir(userDir("Anna")).entryList(QDir::Files | QDir::Hidden); }

    QByteArray m_good;
};

} // namespace

// Cut, empty, garbage or of a newer version: the message names the file, the
// reason and the kept copy; the copy holds the bytes read; the exercises read
// whole stay and are written back, and the next result is added to them.
TEST_F(ProgressFileTest, ADamagedFileIsKeptAsideAndWhatWasReadStays)
{
    const QString sCopy = file() + ".damaged";
    const QString sHead = "Der Übungsstand in '" + file() + "' kann nicht";
    const QString sCut = sHead + " ganz gelesen werden:\nDie Datei ist beschädigt.\n\nDie Datei wurde als '" + sCopy +
                         "' aufbewahrt. Die Ergebnisse von %1 Übung(en) ließen sich lesen und bleiben erhalten.";
    const QString sNone = sHead + " gelesen werden:\n%1\n\nDie Datei wurde als '" + sCopy + "' aufbewahrt.";
    const struct
    {
        const char* szName;
        QByteArray bytes;
        size_t nKept; // exercises read whole
        QString sNotice;
    } CASES[] = {
        {"cut to half", m_good.left(m_good.size() / 2), 1, sCut.arg(1)},
        {"cut after four", m_good.left(m_good.size() - 10), 4, sCut.arg(4)},
        {"empty", QByteArray(), 0, sNone.arg("Die Datei ist beschädigt.")},
        {"garbage", QByteArray(300, '\xa5'), 0, sNone.arg("Die Datei ist beschädigt.")},
        {"newer", withInt32(m_good, 0, 2), 0,
         sNone.arg("Die Datei wurde mit einer neueren Programmversion geschrieben.")},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.szName);
        QFile::remove(sCopy);
        writeAll(file(), c.bytes);
        reread();
        EXPECT_EQ(namesOf(m_pCourse, "Anna"), firstExercises(c.nKept));
        EXPECT_EQ(m_pCourse->takeNotice().toStdString(), c.sNotice.toStdString());
        EXPECT_EQ(readAll(sCopy), c.bytes);
        // What was read is the file now: the next start reads it whole and quietly.
        reread();
        EXPECT_EQ(namesOf(m_pCourse, "Anna"), firstExercises(c.nKept));
        EXPECT_TRUE(m_pCourse->takeNotice().isEmpty());
        EXPECT_EQ(readAll(sCopy), c.bytes);
    }

    // The next result joins what was kept; the kept copy stays.
    QFile::remove(sCopy);
    writeAll(file(), m_good.left(m_good.size() / 2));
    reread();
    EXPECT_EQ(namesOf(m_pCourse, "Anna"), firstExercises(1));
    EXPECT_TRUE(m_pCourse->setExerciseState("Anna", "ex_04_01", started(0.9)));
    reread();
    EXPECT_EQ(namesOf(m_pCourse, "Anna"), (std::vector<QString>{"ex_01_01", "ex_04_01"}));
    CCourseExState first;
    m_pCourse->getExerciseState("Anna", "ex_01_01", first);
    EXPECT_DOUBLE_EQ(first.m_rating.m_dTotRating, 0.1);
    EXPECT_EQ(first.m_dtLastSave, started(0.1).m_dtLastSave);
    // The same damaged bytes read again leave no second copy; others get one.
    EXPECT_TRUE(QFile::exists(sCopy));
    EXPECT_FALSE(QFile::exists(sCopy + "-2"));
    writeAll(file(), QByteArray(7, 'x'));
    reread();
    namesOf(m_pCourse, "Anna");
    EXPECT_TRUE(m_pCourse->takeNotice().contains(sCopy + "-2'"));
    EXPECT_EQ(readAll(sCopy + "-2"), QByteArray(7, 'x'));
}

// A damaged file that cannot be kept aside (here: the disk is full) is told
// and never overwritten, not even by the next result.
TEST_F(ProgressFileTest, ADamagedFileThatCannotBeKeptIsNeverOverwritten)
{
    const QByteArray cut = m_good.left(m_good.size() / 2);
    writeAll(file(), cut);
    reread();
    QString sRead, sWrite;
    bool bStored = true;
    {
        CFileSizeLimit full(16);
        ASSERT_TRUE(full.ok());
        namesOf(m_pCourse, "Anna");
        sRead = m_pCourse->takeNotice();
        bStored = m_pCourse->setExerciseState("Anna", "ex_04_01", started(0.9));
        sWrite = m_pCourse->takeNotice();
    }
    EXPECT_EQ(sRead.toStdString(),
              ("Der Übungsstand in '" + file() +
               "' kann nicht ganz gelesen werden:\nDie Datei ist beschädigt.\n\nDie Datei kann nicht aufbewahrt "
               "werden (Die Datei ist zu groß.). Sie wird daher nicht überschrieben, und neue Ergebnisse werden "
               "nicht gespeichert.")
                  .toStdString());
    EXPECT_FALSE(bStored);
    EXPECT_EQ(sWrite.toStdString(),
              ("Der Übungsstand kann nicht in '" + file() +
               "' gespeichert werden:\nDie Datei ist beschädigt und kann nicht aufbewahrt werden.")
                  .toStdString());
    EXPECT_EQ(readAll(file()), cut);
    EXPECT_EQ(userFiles(), QStringList{"content.inf"}); // no copy cut short, no temporary file
    // The result that was not stored is not shown as stored.
    EXPECT_EQ(namesOf(m_pCourse, "Anna"), firstExercises(1));
}

// A progress file that cannot be written: the message names it and the
// reason; the old file and the progress shown stay as they were; a reset
// that was not stored keeps the exercise's project.
TEST_F(ProgressFileTest, AFailedWriteIsToldAndChangesNothing)
{
    const QString sProject = userDir("Anna") + "/ex_01_01.prj";
    writeAll(sProject, "project");
    struct Case
    {
        const char* szName;
        std::function<std::unique_ptr<CFileSizeLimit>()> fnBreak; // may return null
        std::function<void()> fnMend;
        const char* szReason;
    };
    const QString sDir = userDir("Anna");
    const std::vector<Case> cases = {
        {"full disk", [] { return std::make_unique<CFileSizeLimit>(64); }, [] {}, "Die Datei ist zu groß."},
        {"read-only folder",
         [sDir] {
             QFile::setPermissions(sDir, QFile::ReadOwner | QFile::ExeOwner);
             return nullptr;
         },
         [sDir] { QFile::setPermissions(sDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); },
         "Zugriff verweigert."},
    };
    int nRun = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        if (std::string(c.szName) == "read-only folder" && runsAsRoot())
            continue; // the child below tries it
        ++nRun;
        reread();
        ASSERT_EQ(namesOf(m_pCourse, "Anna").size(), std::size(EXERCISES));
        bool bAdded = true, bReset = true;
        QString sAdded, sReset;
        {
            std::unique_ptr<CFileSizeLimit> pLimit = c.fnBreak();
            bAdded = m_pCourse->setExerciseState("Anna", "ex_04_01", started(0.9));
            sAdded = m_pCourse->takeNotice();
            bReset = m_pCourse->setExerciseState("Anna", "ex_01_01", CCourseExState());
            sReset = m_pCourse->takeNotice();
        }
        c.fnMend();
        const std::string sExpected =
            ("Der Übungsstand kann nicht in '" + file() + "' gespeichert werden:\n" + c.szReason).toStdString();
        EXPECT_FALSE(bAdded);
        EXPECT_FALSE(bReset);
        EXPECT_EQ(sAdded.toStdString(), sExpected);
        EXPECT_EQ(sReset.toStdString(), sExpected);
        EXPECT_EQ(readAll(file()), m_good);
        EXPECT_EQ(namesOf(m_pCourse, "Anna"), firstExercises(std::size(EXERCISES)));
        EXPECT_TRUE(QFile::exists(sProject));
        EXPECT_EQ(userFiles(), (QStringList{"content.inf", "ex_01_01.prj"})); // no temporary file left
    }
    EXPECT_GE(nRun, 1);
    if (runsAsRoot()) {
        const std::string sFail = runThisCaseAsOrdinaryUser();
        EXPECT_TRUE(sFail.empty()) << sFail;
    }
}

// A file that is there but cannot be read (here a folder of that name) is
// told, and nothing is written over it.
TEST_F(ProgressFileTest, AFileThatCannotBeReadIsToldAndKept)
{
    ASSERT_TRUE(QFile::remove(file()));
    ASSERT_TRUE(QDir().mkpath(file()));
    reread();
    EXPECT_TRUE(namesOf(m_pCourse, "Anna").empty());
    const QString sNotice = m_pCourse->takeNotice();
    EXPECT_TRUE(sNotice.startsWith("Der Übungsstand in '" + file() + "' kann nicht ganz gelesen werden:\n"))
        << sNotice.toStdString();
    EXPECT_TRUE(sNotice.contains("Sie wird daher nicht überschrieben")) << sNotice.toStdString();
    EXPECT_FALSE(m_pCourse->setExerciseState("Anna", "ex_04_01", started(0.9)));
    EXPECT_FALSE(m_pCourse->takeNotice().isEmpty());
    EXPECT_TRUE(QFileInfo(file()).isDir());
}
