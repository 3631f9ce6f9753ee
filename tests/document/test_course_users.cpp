// Course users and their progress, in a temporary user root.
#include "test_course_tools.h"

#include "CourseState.h"
#include "RecordRating.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>

#include <cstdio>

#include <sys/stat.h>

using namespace coursetest;

namespace {

// addUser() reports this exact text for each malformed name. renameUser() words the same refusal
// differently, for the "neue Benutzername". The umlauts are UTF-8 bytes, so comparisons go through
// QString::fromUtf8().
const char* ERR_INVALID_CHARS = "Fehler: Der Benutzername enthält ungültige Zeichen. Es können nur Zeichen "
                                "verwendet werden, die in Dateinamen erlaubt sind.";
const char* ERR_EXISTS = "Fehler: Es existiert bereits ein Benutzer mit diesem Namen.";

// Builds a started state in which only the total and the time vary. dTotal is set directly, not
// derived from the other two ratings by adaptTotRating(), so a test can recognise an entry by its
// total. The default time is evaluated anew at each call.
CCourseExState startedState(double dTotal, const QDateTime& dt = QDateTime::currentDateTimeUtc())
{
    CCourseExState state;
    state.m_bStarted = true;
    state.m_dtLastSave = dt;
    state.m_rating.m_dCompleteness = 0.75;
    state.m_rating.m_dToneRating = 0.2;
    state.m_rating.m_dTotRating = dTotal;
    return state;
}

// The progress stored in a user's "content.inf": header fields and record.
struct StoredProgress
{
    int nVersion = 0, nStreamVersion = 0;
    CCourseState state;
    bool bOk = false;
};

// Decodes the file without going through CCourse, so the tests see what is really on disk and not
// what the cache holds. The two header numbers must be read first: the second one sets the stream
// version with which the strings and times after it are decoded.
StoredProgress readProgressFile(const QString& sPath)
{
    StoredProgress p;
    QByteArray ba = readAll(sPath);
    QDataStream st(ba);
    CArchive ar(&st, false, true);
    serInt32(ar, p.nVersion);
    serInt32(ar, p.nStreamVersion);
    st.setVersion(p.nStreamVersion);
    p.state.serialize(ar);
    // Both conditions are needed: the status reveals a file that is too short, atEnd() one with
    // bytes left over after the last field.
    p.bOk = st.status() == QDataStream::Ok && st.atEnd();
    return p;
}

std::vector<QString> names(const CCourseState& s)
{
    return s.m_vExNames;
}

} // namespace

// Runs each name through the static check and through addUser(), which must agree. A refused name
// has to give the error text, an accepted one a folder on disk.
TEST_F(CourseTest, UserNamesFollowTheFileNameRule)
{
    const struct
    {
        const char* szName;
        bool bValid;
    } cases[] = {
        {"", false},
        {".", false},
        {"..", false},
        {"a:b", false},
        {"a/b", false},
        {"a\\b", false},
        {"a*b", false},
        {"a?b", false},
        {"a\"b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"Anna", true},
        {"a.b", true},
        {"   ", true},
        {"Übermut", true},
        // a folder beginning with a dot is hidden: never listed, never removable
        {".x", false},
        {"...", false},
        {". Anna", false},
        {".Standard", false},
    };
    for (const auto& tc : cases) {
        const QString sName = QString::fromUtf8(tc.szName);
        EXPECT_EQ(CCourse::seemsValidUserName(sName), tc.bValid) << tc.szName;
        QString sErr;
        EXPECT_EQ(m_pCourse->addUser(sName, sErr), tc.bValid) << tc.szName;
        if (!tc.bValid)
            EXPECT_EQ(sErr, QString::fromUtf8(ERR_INVALID_CHARS)) << tc.szName;
        else
            EXPECT_TRUE(QFileInfo(userDir(sName)).isDir()) << tc.szName;
    }
    // No "Standard" appears, because four users already exist when the list is first asked for.
    // The order is by code unit: space (0x20), "A" (0x41), "a" (0x61), "Ü" (0xDC).
    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers);
    EXPECT_EQ(vUsers, (std::vector<QString>{"   ", "Anna", "a.b", QString::fromUtf8("Übermut")}));

    // "Anna" is well formed and was added in the loop, so this call passes the character check and
    // fails only on the existing folder.
    QString sErr;
    EXPECT_FALSE(m_pCourse->addUser("Anna", sErr));
    EXPECT_EQ(sErr, QString::fromUtf8(ERR_EXISTS));
}

// Half a surrogate pair has no file name: its folder would be "A?B", which
// the dialog could then neither remove nor rename. Added, renamed to or
// imported, such a name is refused; a whole pair is a character like others.
TEST_F(CourseTest, UserNamesWithHalfASurrogatePairAreRefused)
{
    const struct
    {
        // A QString and not a UTF-8 literal as in the test above, since half a pair has no valid
        // UTF-8 form.
        QString sName;
        bool bValid;
    } cases[] = {
        {QString("A") + QChar(0xD800) + "B", false},                 // a high half alone
        {QString("A") + QChar(0xDC00) + "B", false},                 // a low half alone
        {QString("AB") + QChar(0xD83D), false},                      // a high half at the end
        {QString("A") + QChar(0xDE00) + QChar(0xD83D) + "B", false}, // both halves, in the wrong order
        {QString("A") + QChar(0xD83D) + QChar(0xDE00) + "B", true},  // a whole pair (an emoji)
    };
    addUser("Anna");
    for (const auto& tc : cases) {
        // Serves only as a label in failure messages. The conversion cannot keep a lone half, so
        // the calls under test take tc.sName itself.
        const std::string sName = tc.sName.toUtf8().toStdString();
        EXPECT_EQ(CCourse::seemsValidUserName(tc.sName), tc.bValid) << sName;
        QString sErr;
        EXPECT_EQ(m_pCourse->addUser(tc.sName, sErr), tc.bValid) << sName;
        // The accepted user is removed at once, so that the final list holds "Anna" alone. This
        // also shows that a name with a whole pair survives the way to a folder name and back.
        if (tc.bValid) {
            EXPECT_TRUE(m_pCourse->removeUser(tc.sName, sErr)) << sErr.toStdString();
            continue;
        }
        EXPECT_EQ(sErr, QString::fromUtf8(ERR_INVALID_CHARS)) << sName;
        // "Anna" exists and has no open exercise, so the new name is the only possible reason for
        // the refusal. The list after the loop confirms that she kept her old name.
        EXPECT_FALSE(m_pCourse->renameUser("Anna", tc.sName, sErr)) << sName;
        EXPECT_EQ(sErr, QString::fromUtf8("Fehler: Der neue Benutzername enthält ungültige Zeichen. Es können nur "
                                          "Zeichen verwendet werden, die in Dateinamen erlaubt sind."));
    }
    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers);
    EXPECT_EQ(vUsers, std::vector<QString>{"Anna"});
}

// Asking for the list is enough to create "Standard" when the root has no users: nothing here
// calls addUser() before the folder is expected on disk.
TEST_F(CourseTest, FreshRootGetsTheDefaultUser)
{
    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers);
    EXPECT_EQ(vUsers, std::vector<QString>{"Standard"});
    EXPECT_TRUE(QFileInfo(userDir("Standard")).isDir());

    // Users are listed sorted by code units: capitals first.
    addUser("b");
    addUser("B");
    m_pCourse->getUserList(vUsers);
    // "B" is 0x42, "S" 0x53 and "b" 0x62. A comparison that ignores case would put both b's before
    // "Standard". The default user stays listed once others are added.
    EXPECT_EQ(vUsers, (std::vector<QString>{"B", "Standard", "b"}));
}

// Each row expects one refusal with its own message. Failed renames change nothing, so the rows
// can share the users. The row with "C:arla" breaks two rules at once and thereby fixes which
// check comes first. In the last row the target "Anna" has an open exercise, yet the existing name
// is reported: only the old name is tested for open exercises. Renaming "Berta" to herself is an
// error too, not a silent success.
TEST_F(CourseTest, RenameChecksInTheirOrder)
{
    addUser("Anna");
    addUser("Berta");
    // Stays open to the end of the test. The table needs it for the "Anna" rows, and the
    // successful rename further down shows that it blocks only its own user.
    openExercise("Anna", "ex_01_01");
    const struct
    {
        const char* szOld;
        const char* szNew;
        const char* szErr;
    } cases[] = {
        {"a/b", "Carla", "Fehler: Ungültiger alter Benutzername."},
        // With the exercise open, an invalid new name is reported first.
        {"Anna", "C:arla",
         "Fehler: Der neue Benutzername enthält ungültige Zeichen. Es können nur Zeichen verwendet werden, die in "
         "Dateinamen erlaubt sind."},
        {"Anna", "Carla",
         "Fehler: Der Benutzer kann momentan nicht umbenannt werden, weil noch eine Übung dieses Benutzers "
         "geöffnet ist."},
        {"Dora", "Carla", "Fehler: Es existiert kein Benutzer mit dem alten Namen."},
        {"Berta", "Berta", ERR_EXISTS},
        {"Berta", "Anna", ERR_EXISTS},
    };
    for (const auto& tc : cases) {
        QString sErr;
        EXPECT_FALSE(m_pCourse->renameUser(QString::fromUtf8(tc.szOld), QString::fromUtf8(tc.szNew), sErr))
            << tc.szOld << " -> " << tc.szNew;
        EXPECT_EQ(sErr, QString::fromUtf8(tc.szErr)) << tc.szOld << " -> " << tc.szNew;
    }
    EXPECT_TRUE(QFileInfo(userDir("Anna")).isDir());

    // Another user's exercise does not stop the rename; the progress moves with the folder.
    m_pCourse->setExerciseState("Berta", "ex_03_02", startedState(0.3));
    QString sErr;
    ASSERT_TRUE(m_pCourse->renameUser("Berta", "Carla", sErr)) << sErr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(userDir("Berta")));
    CCourseExState state;
    m_pCourse->getExerciseState("Carla", "ex_03_02", state);
    EXPECT_TRUE(state.m_bStarted);
    // The variable still holds the started state of "Carla", so this passes only if
    // getExerciseState() overwrites its output even for a user who no longer exists.
    m_pCourse->getExerciseState("Berta", "ex_03_02", state);
    EXPECT_FALSE(state.m_bStarted); // the cache forgot the old name
}

// Gives the user a project, a progress file and a hidden file, then tries the refusals before the
// real removal, since each refusal must leave the folder untouched.
TEST_F(CourseTest, RemoveDeletesTheUsersFilesAndFolder)
{
    addUser("Anna");
    CCourseExercise ex;
    ASSERT_TRUE(m_pCourse->getExercise("ex_01_02", ex));
    writeAll(m_pCourse->getProjectFileName("Anna", ex), "project");
    m_pCourse->setExerciseState("Anna", "ex_01_02", startedState(0.4));
    writeAll(userDir("Anna") + "/.hiddenNote", "x"); // hidden files go too

    QString sErr;
    openExercise("Anna", "ex_01_02");
    EXPECT_FALSE(m_pCourse->removeUser("Anna", sErr));
    EXPECT_EQ(sErr, QString::fromUtf8("Fehler: Der Benutzer kann momentan nicht gelöscht werden, weil noch eine "
                                      "Übung dieses Benutzers geöffnet ist."));
    // The open exercise has to be checked before the first file is deleted. A refusal halfway
    // through would already have cost the user the progress.
    EXPECT_TRUE(QFileInfo::exists(userDir("Anna") + "/content.inf"));

    // Without closing the exercise, the final removal of "Anna" would still be refused.
    m_pManager->resetOpenEx();
    EXPECT_FALSE(m_pCourse->removeUser("Nobody", sErr));
    EXPECT_EQ(sErr, QString::fromUtf8("Fehler: Es existiert kein Benutzer mit diesem Namen."));
    // ".." does exist as a directory, so a mere test for existence would let it through. It is
    // refused as a name, with a different message from that for the unknown but well-formed
    // "Nobody".
    EXPECT_FALSE(m_pCourse->removeUser("..", sErr));
    EXPECT_EQ(sErr, QString::fromUtf8("Fehler: Ungültiger Benutzername."));

    ASSERT_TRUE(m_pCourse->removeUser("Anna", sErr)) << sErr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(userDir("Anna")));
    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers);
    // With the last user gone the root is empty again, and listing creates the default user once
    // more.
    EXPECT_EQ(vUsers, std::vector<QString>{"Standard"});
}

// Folders whose names no new user may take (an older version wrote "?" for
// a character it could not store): the list shows them, and each can be
// removed with its files, also a file whose name is not valid UTF-8.
TEST_F(CourseTest, ListedUsersWithoutAValidNameCanBeRemoved)
{
    addUser("Anna");
    // The paths are built as bytes and used with the C functions, because a QString cannot carry
    // the byte 0xFE of the third file name. The folder names are appended directly, so the root
    // must end with a slash.
    const QByteArray root = QFile::encodeName(userDir(QString()));
    const QByteArray folders[] = {"Anna?", "A?B", "C:*"};
    for (const QByteArray& name : folders) {
        ASSERT_EQ(mkdir((root + name).constData(), 0700), 0) << name.toStdString();
        for (const QByteArray& file : {QByteArray("content.inf"), QByteArray(".hidden"), QByteArray("x\xfe.sorvt")}) {
            FILE* pFile = fopen((root + name + '/' + file).constData(), "w");
            ASSERT_TRUE(pFile);
            fputs("x", pFile);
            fclose(pFile);
        }
    }
    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers);
    // An assertion, because the loop below removes whatever is listed. "?" (0x3F) sorts before "n"
    // (0x6E), hence "A?B" comes before "Anna", and "Anna" before the longer "Anna?".
    ASSERT_EQ(vUsers, (std::vector<QString>{"A?B", "Anna", "Anna?", "C:*"}));
    for (const QString& sUser : vUsers) {
        if (sUser == "Anna")
            continue;
        // Being listed is what makes such a user removable; the rule for new names does not apply
        // to removal.
        EXPECT_FALSE(CCourse::seemsValidUserName(sUser));
        QString sErr;
        EXPECT_TRUE(m_pCourse->removeUser(sUser, sErr)) << sUser.toStdString() << ": " << sErr.toStdString();
    }
    for (const QByteArray& name : folders) {
        struct stat st;
        // A nonzero result means that the path is gone. The check uses the same raw bytes with
        // which the folder was made.
        EXPECT_NE(stat((root + name).constData(), &st), 0) << name.toStdString();
    }
    m_pCourse->getUserList(vUsers);
    EXPECT_EQ(vUsers, std::vector<QString>{"Anna"});
    // Still no way out of the user root, and no user that is not listed.
    QString sErr;
    // "Anna?" was removable a moment ago and is now refused, as it is no longer listed. "Anna/.."
    // would lead to the user root itself. Names that are neither listed nor valid get this
    // message, not the one for a missing user.
    for (const char* szName : {"..", ".", "Anna/..", "Anna?", "/tmp"}) {
        EXPECT_FALSE(m_pCourse->removeUser(szName, sErr)) << szName;
        EXPECT_EQ(sErr, QString::fromUtf8("Fehler: Ungültiger Benutzername.")) << szName;
    }
    EXPECT_TRUE(QFileInfo::exists(userDir("Anna")));
}

// Removal does not take a subfolder with it, so the user's folder cannot go either. The caller
// must then get false and a message, not an apparent success.
TEST_F(CourseTest, RemoveReportsAFolderThatStays)
{
    addUser("Anna");
    ASSERT_TRUE(QDir().mkpath(userDir("Anna") + "/sub"));
    QString sErr;
    EXPECT_FALSE(m_pCourse->removeUser("Anna", sErr));
    EXPECT_EQ(sErr, QString::fromUtf8("Fehler: Der Benutzer konnte nicht vollständig gelöscht werden."));
}

TEST_F(CourseTest, ProgressEntriesAreAppendedAndRemovedWithTheirProjects)
{
    addUser("Anna");
    const QDateTime dt(QDate(2024, 3, 5), QTime(14, 30, 15, 250), Qt::UTC);
    // The exercises are saved out of alphabetical order, so the file can show that entries keep
    // the order of their first save.
    for (const char* szEx : {"ex_02_01", "ex_01_01", "ex_05_03"})
        m_pCourse->setExerciseState("Anna", szEx, startedState(0.5, dt));
    // A later save of a known exercise updates its entry in place.
    m_pCourse->setExerciseState("Anna", "ex_01_01", startedState(0.1, dt.addDays(1)));

    StoredProgress p = readProgressFile(userDir("Anna") + "/content.inf");
    ASSERT_TRUE(p.bOk);
    EXPECT_EQ(p.nVersion, 1);
    EXPECT_EQ(p.nStreamVersion, 12);
    EXPECT_EQ(names(p.state), (std::vector<QString>{"ex_02_01", "ex_01_01", "ex_05_03"}));
    ASSERT_EQ(p.state.m_vExStates.size(), 3u);
    EXPECT_EQ(p.state.m_vExStates[1].m_dtLastSave, dt.addDays(1));
    // Compared exactly, since the number is stored and read back without calculation. Index 1 is
    // where "ex_01_01" was first appended: the later save did not move it to the end.
    EXPECT_EQ(p.state.m_vExStates[1].m_rating.m_dTotRating, 0.1);

    // Resetting the middle exercise removes its entry and its project only.
    CCourseExercise ex1, ex2;
    ASSERT_TRUE(m_pCourse->getExercise("ex_01_01", ex1));
    ASSERT_TRUE(m_pCourse->getExercise("ex_02_01", ex2));
    writeAll(m_pCourse->getProjectFileName("Anna", ex1), "p1");
    writeAll(m_pCourse->getProjectFileName("Anna", ex2), "p2");
    // Saving a default-constructed state is how an exercise is reset. The call also deletes the
    // project file, so it must not be used merely to clear a rating.
    m_pCourse->setExerciseState("Anna", "ex_01_01", CCourseExState());
    EXPECT_FALSE(QFileInfo::exists(m_pCourse->getProjectFileName("Anna", ex1)));
    EXPECT_TRUE(QFileInfo::exists(m_pCourse->getProjectFileName("Anna", ex2)));
    p = readProgressFile(userDir("Anna") + "/content.inf");
    EXPECT_EQ(names(p.state), (std::vector<QString>{"ex_02_01", "ex_05_03"}));

    CCourseState state;
    m_pCourse->getCourseState("Anna", state);
    // The course's own view must match the file after the removal, in names and in order.
    EXPECT_EQ(names(state), names(p.state));
}

TEST_F(CourseTest, SavedExerciseOfAUserWithoutProgressIsStarted)
{
    // What the kernel does after it has written the open exercise's project.
    addUser("Anna");
    CCourseExercise ex;
    ASSERT_TRUE(m_pCourse->getExercise("ex_04_02", ex));
    writeAll(m_pCourse->getProjectFileName("Anna", ex), "project body");
    CRecordRating rating;
    rating.m_dCompleteness = 0.5;
    rating.m_dToneRating = 0.2;
    rating.adaptTotRating();
    CCourseExState saved;
    saved.m_bStarted = true;
    saved.m_dtLastSave = QDateTime::currentDateTimeUtc();
    saved.m_rating = rating;
    m_pCourse->setExerciseState("Anna", "ex_04_02", saved);

    // A second course object reads the same user from disk.
    CCourseManager reader(dataDir(), "en", EXPORT_MAGIC, 1);
    CCourseExState state;
    reader.getCourse(COURSE_VARREL)->getExerciseState("Anna", "ex_04_02", state);
    EXPECT_TRUE(state.m_bStarted);
    // Checked apart from the instant, because two QDateTime values can denote the same moment with
    // different time specs.
    EXPECT_EQ(state.m_dtLastSave.timeSpec(), Qt::UTC);
    EXPECT_EQ(state.m_dtLastSave.toMSecsSinceEpoch(), saved.m_dtLastSave.toMSecsSinceEpoch());
    // 0.6 is the result of adaptTotRating() for 0.5 and 0.2 and may differ in the last bits. The
    // completeness was only stored, so it is compared exactly.
    EXPECT_DOUBLE_EQ(state.m_rating.m_dTotRating, 0.6);
    EXPECT_EQ(state.m_rating.m_dCompleteness, 0.5);

    StoredProgress p = readProgressFile(userDir("Anna") + "/content.inf");
    ASSERT_TRUE(p.bOk);
    EXPECT_EQ(names(p.state), std::vector<QString>{"ex_04_02"});
    EXPECT_EQ(p.state.m_vExStates.size(), 1u);
}

// Alternates between two users with different exercises, so that progress left over from the other
// user would show up as a wrong started flag.
TEST_F(CourseTest, CacheFollowsTheUserAskedFor)
{
    addUser("Anna");
    addUser("Berta");
    m_pCourse->setExerciseState("Anna", "ex_01_01", startedState(0.2));
    m_pCourse->setExerciseState("Berta", "ex_01_03", startedState(0.4));
    CCourseExState state;
    m_pCourse->getExerciseState("Anna", "ex_01_03", state);
    EXPECT_FALSE(state.m_bStarted);
    m_pCourse->getExerciseState("Anna", "ex_01_01", state);
    EXPECT_TRUE(state.m_bStarted);
    // The result tells whether the cache already held this user. "Anna" was read last, so true;
    // "Berta" gives false although she has stored progress.
    EXPECT_TRUE(m_pCourse->updateCache("Anna"));
    EXPECT_FALSE(m_pCourse->updateCache("Berta"));

    // No user: no progress, not the previous user's.
    CCourseState all;
    m_pCourse->getCourseState("", all);
    EXPECT_TRUE(all.m_vExNames.empty());
}

// Each case changes one thing in a valid file. Whatever is wrong, the reader must give no names
// and no states, never a part of them.
TEST_F(CourseTest, DamagedOrNewerProgressReadsAsNone)
{
    addUser("Anna");
    m_pCourse->setExerciseState("Anna", "ex_01_01", startedState(0.2));
    const QByteArray good = readAll(userDir("Anna") + "/content.inf");
    // The patches below write at fixed offsets, so a file too short for the header has to stop the
    // test here.
    ASSERT_GT(good.size(), 20);

    // Offsets: 0 cache version, 4 stream version, 8 record version, 12 name count.
    const int nStatesCount = 12 + 4 + 4 + 2 * 8; // after one name "ex_01_01"
    const std::vector<QByteArray> damaged = {
        good.left(good.size() - 3),       // cut short
        withInt32(good, 0, 2),            // a newer cache format
        withInt32(good, 4, 99),           // a newer stream
        withInt32(good, 12, 1000000),     // more names than bytes
        withInt32(good, 12, -1),          // a negative count
        withInt32(good, nStatesCount, 0), // names and states of different counts
        QByteArray(),                     // empty file
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        writeAll(userDir("Anna") + "/content.inf", damaged[i]);
        // Switches the cache away from "Anna", so that the next read goes to the damaged file.
        // Otherwise the state cached earlier could answer and hide a failure.
        m_pCourse->updateCache("");
        CCourseState state;
        m_pCourse->getCourseState("Anna", state);
        EXPECT_TRUE(state.m_vExNames.empty()) << "case " << i;
        EXPECT_TRUE(state.m_vExStates.empty()) << "case " << i;
    }
    // The next save writes a new file of version 1 with only the new state.
    m_pCourse->setExerciseState("Anna", "ex_02_02", startedState(0.3));
    StoredProgress p = readProgressFile(userDir("Anna") + "/content.inf");
    ASSERT_TRUE(p.bOk);
    EXPECT_EQ(p.nVersion, 1);
    EXPECT_EQ(names(p.state), std::vector<QString>{"ex_02_02"});
}

TEST(CourseRating, GradesAndTheirTexts)
{
    CRecordRating r;
    EXPECT_EQ(r.m_dTotRating, 1.0);
    EXPECT_EQ(r.m_dToneRating, -1.0);
    r.m_dCompleteness = 0.5;
    r.m_dToneRating = 0.2;
    r.adaptTotRating();
    EXPECT_DOUBLE_EQ(r.m_dTotRating, 0.6);

    // Rating 0.0 is the best: it gives 5 stars or grade 1. Neither scale is one straight line.
    // Stars fall by 1.75 for each 0.25 up to 0.5, which would give -2 at 1.0, but the result is 0.
    // Grades rise by 3.75 up to rating 0.75, then by only 0.45 up to 1.2. A negative rating in
    // grade mode and an unknown mode both yield -1, meaning no grade.
    const struct
    {
        CRecordRating::RatingMode mode;
        double dRating, dGrade;
    } grades[] = {
        {CRecordRating::RATING_STARS, 0.0, 5.0},   {CRecordRating::RATING_STARS, 0.25, 3.25},
        {CRecordRating::RATING_STARS, 0.5, 1.5},   {CRecordRating::RATING_STARS, 1.0, 0.0},
        {CRecordRating::RATING_GRADE, 0.0, 1.0},   {CRecordRating::RATING_GRADE, 0.75, 4.75},
        {CRecordRating::RATING_GRADE, 1.2, 5.2},   {CRecordRating::RATING_GRADE, -0.1, -1.0},
        {CRecordRating::RatingMode(2), 0.5, -1.0}, {CRecordRating::RatingMode(-1), 0.5, -1.0},
    };
    for (const auto& g : grades)
        EXPECT_DOUBLE_EQ(CRecordRating::getGradeValue(g.mode, g.dRating), g.dGrade) << g.mode << " " << g.dRating;

    // The last argument adds the words around the number; without it the bare number comes back. A
    // grade of -1, as getGradeValue() returns for invalid input, becomes an empty string.
    EXPECT_EQ(CRecordRating::getGradeString(CRecordRating::RATING_GRADE, 2.4, true), "gut (2.4)");
    EXPECT_EQ(CRecordRating::getGradeString(CRecordRating::RATING_GRADE, 0.9, true), "sehr gut (0.9)");
    EXPECT_EQ(CRecordRating::getGradeString(CRecordRating::RATING_GRADE, 4.6, false), "4.6");
    EXPECT_EQ(CRecordRating::getGradeString(CRecordRating::RATING_STARS, 3.0, true), "3.0 von 5 Sternen");
    EXPECT_EQ(CRecordRating::getGradeString(CRecordRating::RATING_STARS, -1.0, true), "");
}

namespace {

// Returns the bytes of one state alone, without the header of the progress file. The stream
// version is therefore not in the data, and loadExState() must be given the same one.
QByteArray storeExState(const CCourseExState& state, int nStreamVersion)
{
    QByteArray ba;
    QDataStream st(&ba, QIODevice::WriteOnly);
    st.setVersion(nStreamVersion);
    CArchive ar(&st, true, true);
    // serialize() works in both directions and so needs an object it may change; the copy lets
    // callers pass a const state.
    CCourseExState copy = state;
    copy.serialize(ar);
    return ba;
}

// True only if the state used up the bytes exactly, so a change in the length of a field is
// noticed even when the values look right.
bool loadExState(const QByteArray& ba, int nStreamVersion, CCourseExState& state)
{
    QDataStream st(ba);
    st.setVersion(nStreamVersion);
    CArchive ar(&st, false, true);
    state.serialize(ar);
    return st.status() == QDataStream::Ok && st.atEnd();
}

} // namespace

// The last-save time reads back as it was stored, whatever a file or a
// caller gave: UTC for a time with a zone, an offset or in local time, null
// for a date no stream version keeps (before the year 1, after 9999).
TEST(CourseExState, SaveTimeReadsBackAsStored)
{
    const QDateTime utc(QDate(2024, 5, 1), QTime(9, 30, 15, 250), Qt::UTC);
    const struct
    {
        const char* szName;
        QDateTime dt;
        // The offset row holds 11:30:15 at +2 hours and the zone row 04:30:15 at -5 hours, both
        // the same instant as 09:30:15 UTC. The local row must give that result in whatever zone
        // the test runs.
        QDateTime expected;
    } cases[] = {
        {"UTC", utc, utc},
        {"null", QDateTime(), QDateTime()},
        {"offset", utc.toOffsetFromUtc(2 * 3600), utc},
        {"time zone", utc.toTimeZone(QTimeZone(-5 * 3600)), utc},
        {"local time", utc.toLocalTime(), utc},
        {"year 0", QDateTime(QDate(0, 6, 1), QTime(12, 0), Qt::UTC), QDateTime()},
        {"before the day numbers", QDateTime(QDate(-4800, 1, 1), QTime(12, 0), Qt::UTC), QDateTime()},
        {"year 10000", QDateTime(QDate(10000, 1, 1), QTime(12, 0), Qt::UTC), QDateTime()},
        {"beyond 32-bit day numbers", QDateTime(QDate(12000000, 1, 1), QTime(12, 0), Qt::UTC), QDateTime()},
        {"first and last", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC),
         QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)},
    };
    // 12 is the version written to the progress file. Qt encodes date and time differently in
    // later versions, so the result must not depend on the version used.
    for (int nStreamVersion : {12, int(QDataStream::Qt_5_0), int(QDataStream().version())}) {
        for (const auto& c : cases) {
            CCourseExState state;
            state.m_bStarted = true;
            state.m_dtLastSave = c.dt;
            // The first round trip may convert the time to UTC or null; the second must change
            // nothing more, neither in the value nor in the bytes.
            CCourseExState once, twice;
            ASSERT_TRUE(loadExState(storeExState(state, nStreamVersion), nStreamVersion, once)) << c.szName;
            ASSERT_TRUE(loadExState(storeExState(once, nStreamVersion), nStreamVersion, twice)) << c.szName;
            EXPECT_EQ(once.m_dtLastSave, c.expected) << c.szName << " " << nStreamVersion;
            // Equality of QDateTime compares instants, so a time left in local time or with an
            // offset would pass the line above.
            EXPECT_EQ(once.m_dtLastSave.timeSpec(), c.expected.timeSpec()) << c.szName << " " << nStreamVersion;
            EXPECT_EQ(twice.m_dtLastSave, once.m_dtLastSave) << c.szName << " " << nStreamVersion;
            EXPECT_EQ(storeExState(twice, nStreamVersion), storeExState(once, nStreamVersion)) << c.szName;
        }
    }

    // A file may hold any time spec and date as Qt wrote them: read as UTC,
    // or as null, and stored back as read.
    for (const auto& c : cases) {
        const int nStreamVersion = QDataStream().version();
        QByteArray ba;
        {
            QDataStream st(&ba, QIODevice::WriteOnly);
            st.setVersion(nStreamVersion);
            st.setByteOrder(QDataStream::LittleEndian);
            // Writes the fields by hand in the order in which serialize() reads them, with the
            // date exactly as given. Storing through CCourseExState could convert it first, and
            // then the reading side would go untested. The byte order is set beforehand because
            // these values are written before the archive exists.
            st << qint32(1) << quint8(1) << c.dt;
            CArchive ar(&st, true, true);
            CRecordRating().serialize(ar);
        }
        CCourseExState read;
        ASSERT_TRUE(loadExState(ba, nStreamVersion, read)) << c.szName;
        EXPECT_EQ(read.m_dtLastSave, c.expected) << c.szName;
        EXPECT_EQ(read.m_dtLastSave.timeSpec(), c.expected.timeSpec()) << c.szName;
        CCourseExState back;
        ASSERT_TRUE(loadExState(storeExState(read, nStreamVersion), nStreamVersion, back)) << c.szName;
        // What was read must also survive being stored again, so loading and saving an old file
        // does not shift its times.
        EXPECT_EQ(back.m_dtLastSave, read.m_dtLastSave) << c.szName;
    }
}
