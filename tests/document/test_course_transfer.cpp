// Export and import of a course user's progress.
#include "test_course_tools.h"

#include "BackgrWorkProt.h"
#include "FuzzSeeds.h"

#include <QFileInfo>

#include <climits>

using namespace coursetest;

namespace {

// The one text for damage found while reading: the tests expect it for cut files, impossible
// counts and refused file names alike, whereas a file that cannot be opened and a foreign format
// have texts of their own.
const char* ERR_READ_IMPORT = "Fehler beim Lesen der Importdatei.";

// Records the reported shares and cancels after nAllowed reports.
class CFakeProt : public CBackgrWorkProt
{
public:
    // The default lies far above the number of files in the exports here, so a protocol made
    // without an argument does not cancel.
    explicit CFakeProt(int nAllowed = 1000)
        : m_nAllowed(nAllowed)
    {}
    bool exchange(double dProgress) override
    {
        // The report is stored before the decision, so a refused one is in the list too. With
        // m_nAllowed at 1 the first report returns true and the second false, which leaves two
        // entries.
        m_vReports.push_back(dProgress);
        return static_cast<int>(m_vReports.size()) <= m_nAllowed;
    }
    int m_nAllowed;
    std::vector<double> m_vReports;
};

class CourseTransferTest : public CourseTest
{
protected:
    // Anna with two projects and her progress.
    void makeAnna()
    {
        // The user comes first because the projects below are written into the user's folder,
        // which writeAll does not create. Saving the states adds content.inf, so Anna ends up with
        // three files.
        addUser("Anna");
        CCourseExState state;
        state.m_bStarted = true;
        state.m_dtLastSave = QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
        m_pCourse->setExerciseState("Anna", "ex_01_01", state);
        m_pCourse->setExerciseState("Anna", "ex_02_04", state);
        // The factor 7919 is odd, so the low byte runs through all 256 values in every 256 bytes,
        // zero included, and lost or shifted bytes show up in a comparison. The largest product,
        // 69999 * 7919, is about 554 million and fits an int.
        QByteArray project(70000, '\0');
        for (int i = 0; i < project.size(); ++i)
            project[i] = char((i * 7919) & 0xFF);
        writeAll(userDir("Anna") + "/ex_01_01.prj", project);
        // The length is given because the data begins with a zero byte; without it the text would
        // end there and the project would be empty.
        writeAll(userDir("Anna") + "/ex_02_04.prj", QByteArray("\x00\x01\x02", 3));
    }
    QString exportPath() const { return m_tmp.path() + "/anna.sorvtc"; }
    // Each call overwrites the same file, so a path from an earlier call leads to the newest
    // bytes.
    QString importFile(const QByteArray& ba)
    {
        const QString sPath = m_tmp.path() + "/import.sorvtc";
        writeAll(sPath, ba);
        return sPath;
    }
    // Looks at the folder itself and not at the user list, so that the remains of a failed import
    // would be noticed.
    bool userExists(const QString& sUser) const { return QFileInfo::exists(userDir(sUser)); }
};

} // namespace

TEST_F(CourseTransferTest, ExportThenImportGivesTheSameFiles)
{
    makeAnna();
    int nBytes = 0;
    QString sErr;
    ASSERT_TRUE(m_pCourse->getUserExportSize("Anna", nBytes, sErr)) << sErr.toStdString();
    // The size is the sum of the file contents alone; the header, names and counts of the export
    // are not part of it.
    const int nExpected = int(QFileInfo(userDir("Anna") + "/content.inf").size()) + 70000 + 3;
    EXPECT_EQ(nBytes, nExpected);

    CFakeProt prot;
    ASSERT_TRUE(m_pCourse->exportUser("Anna", exportPath(), sErr, &prot)) << sErr.toStdString();
    EXPECT_EQ(prot.m_vReports, (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));

    // The stored layout: header, then the files by name.
    const QByteArray ba = readAll(exportPath());
    // makeExport builds the bytes without the help of exportUser, so this pins the format down
    // byte for byte. A change of header, file order or string encoding fails here even if export
    // and import still agree with each other.
    EXPECT_EQ(ba, makeExport({{"content.inf", readAll(userDir("Anna") + "/content.inf")},
                              {"ex_01_01.prj", readAll(userDir("Anna") + "/ex_01_01.prj")},
                              {"ex_02_04.prj", readAll(userDir("Anna") + "/ex_02_04.prj")}}));

    QString sUser;
    ASSERT_TRUE(m_pCourse->getImportUser(exportPath(), sUser, sErr)) << sErr.toStdString();
    EXPECT_EQ(sUser, "Anna");
    // The name passed in decides the folder, not the "Anna" stored in the file. A null protocol is
    // accepted.
    ASSERT_TRUE(m_pCourse->importUser("Berta", exportPath(), sErr, nullptr)) << sErr.toStdString();
    for (const char* szFile : {"content.inf", "ex_01_01.prj", "ex_02_04.prj"})
        EXPECT_EQ(readAll(userDir("Berta") + "/" + szFile), readAll(userDir("Anna") + "/" + szFile)) << szFile;
    EXPECT_EQ(QDir(userDir("Berta")).entryList(QDir::Files).size(), 3);

    CCourseState state;
    m_pCourse->getCourseState("Berta", state);
    EXPECT_EQ(state.m_vExNames, (std::vector<QString>{"ex_01_01", "ex_02_04"}));
}

// The progress itself, not only its file, arrives with the new user.
TEST_F(CourseTransferTest, ImportedProgressReadsAsExported)
{
    addUser("Cora");
    CCourseExState started, rated;
    started.m_bStarted = true;
    started.m_dtLastSave = QDateTime(QDate(2024, 5, 2), QTime(18, 30), Qt::UTC);
    rated = started;
    rated.m_rating.m_dCompleteness = 1.0;
    rated.m_rating.m_dToneRating = 0.25;
    rated.m_rating.m_dTotRating = 0.25;
    // The progress keeps the order of saving, not of the names: ex_01_02 is saved first, so below
    // index 0 is ex_01_02 and index 1 is the rated ex_01_01.
    m_pCourse->setExerciseState("Cora", "ex_01_02", started);
    m_pCourse->setExerciseState("Cora", "ex_01_01", rated);
    writeAll(userDir("Cora") + "/ex_01_01.prj", QByteArray("prj"));
    QString sErr;
    ASSERT_TRUE(m_pCourse->exportUser("Cora", exportPath(), sErr, nullptr)) << sErr.toStdString();
    EXPECT_TRUE(writeFuzzSeed("courseimport", "progress.sorvtc", readAll(exportPath())));

    ASSERT_TRUE(m_pCourse->importUser("Dora", exportPath(), sErr, nullptr)) << sErr.toStdString();
    CCourseState cora, dora;
    m_pCourse->getCourseState("Cora", cora);
    m_pCourse->getCourseState("Dora", dora);
    EXPECT_EQ(dora.m_vExNames, (std::vector<QString>{"ex_01_02", "ex_01_01"}));
    EXPECT_EQ(dora.m_vExNames, cora.m_vExNames);
    ASSERT_EQ(dora.m_vExStates.size(), 2u);
    EXPECT_EQ(dora.m_vExStates[1].m_rating.m_dToneRating, 0.25);
    EXPECT_EQ(dora.m_vExStates[1].m_rating.m_dTotRating, 0.25);
    EXPECT_EQ(dora.m_vExStates[0].m_dtLastSave, started.m_dtLastSave);
}

// The way back of a progress: exported, the user removed, asked for (no
// progress), imported under the same name. The progress read before the
// import must not hide the imported one, nor be saved over it.
TEST_F(CourseTransferTest, ReimportAfterRemovalShowsAndKeepsTheProgress)
{
    makeAnna();
    QString sErr;
    ASSERT_TRUE(m_pCourse->exportUser("Anna", exportPath(), sErr, nullptr)) << sErr.toStdString();
    ASSERT_TRUE(m_pCourse->removeUser("Anna", sErr)) << sErr.toStdString();
    CCourseExState state;
    m_pCourse->getExerciseState("Anna", "ex_01_01", state);
    EXPECT_FALSE(state.m_bStarted);

    ASSERT_TRUE(m_pCourse->importUser("Anna", exportPath(), sErr, nullptr)) << sErr.toStdString();
    m_pCourse->getExerciseState("Anna", "ex_01_01", state);
    EXPECT_TRUE(state.m_bStarted);
    EXPECT_EQ(state.m_dtLastSave, QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC));

    // A later save of another exercise adds to the imported progress.
    CCourseExState later;
    later.m_bStarted = true;
    m_pCourse->setExerciseState("Anna", "ex_03_01", later);
    // Turning the cache to another name makes the next query for Anna come from her file, so the
    // check sees what was saved and not what was held in memory.
    m_pCourse->updateCache("Bert");
    CCourseState anna;
    m_pCourse->getCourseState("Anna", anna);
    // Had the save started from the empty progress asked for after the removal, only ex_03_01
    // would be left.
    EXPECT_EQ(anna.m_vExNames, (std::vector<QString>{"ex_01_01", "ex_02_04", "ex_03_01"}));
}

TEST_F(CourseTransferTest, ExportNeedsAUserWithFiles)
{
    // Adding a user leaves no file that could be exported, so "Leer" exists and is still refused.
    addUser("Leer");
    const struct
    {
        const char* szUser;
        const char* szErr;
    } cases[] = {
        {"a:b", "Fehler: Ungültiger Benutzername."},
        {"Nobody", "Fehler: Es existiert kein Benutzer mit diesem Namen."},
        {"Leer", "Fehler: Für diesen Benutzer gibt es keinen Übungsinhalt, der sich exportieren ließe."},
    };
    for (const auto& tc : cases) {
        // No size can be -5; finding it again after the call shows that a failure leaves the
        // output alone.
        int nBytes = -5;
        QString sErr;
        EXPECT_FALSE(m_pCourse->getUserExportSize(tc.szUser, nBytes, sErr));
        EXPECT_EQ(sErr, QString::fromUtf8(tc.szErr));
        EXPECT_EQ(nBytes, -5);
        sErr.clear();
        EXPECT_FALSE(m_pCourse->exportUser(tc.szUser, exportPath(), sErr, nullptr));
        EXPECT_EQ(sErr, QString::fromUtf8(tc.szErr));
        EXPECT_FALSE(QFileInfo::exists(exportPath()));
    }

    // A folder with only the progress file exports one file.
    m_pCourse->setExerciseState("Leer", "ex_01_01", CCourseExState());
    QString sErr;
    ASSERT_TRUE(m_pCourse->exportUser("Leer", exportPath(), sErr, nullptr)) << sErr.toStdString();
    EXPECT_EQ(readAll(exportPath()), makeExport({{"content.inf", readAll(userDir("Leer") + "/content.inf")}}, "Leer"));
}

TEST_F(CourseTransferTest, FailedOrCancelledExportLeavesNoPartialFile)
{
    makeAnna();
    QString sErr;
    EXPECT_FALSE(m_pCourse->exportUser("Anna", m_tmp.path() + "/missing/anna.sorvtc", sErr, nullptr));
    EXPECT_EQ(sErr, QString::fromUtf8("Fehler beim Öffnen der Datei '%1'.").arg(m_tmp.path() + "/missing/anna.sorvtc"));

    // Cancelled after the first file: no file, an empty text.
    CFakeProt prot(1);
    // A cancel returns false like a failure, and only the empty text tells the two apart. The
    // preset "x" shows that the export itself clears it.
    sErr = "x";
    EXPECT_FALSE(m_pCourse->exportUser("Anna", exportPath(), sErr, &prot));
    EXPECT_TRUE(sErr.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(exportPath()));
    // The course data lies in a subfolder, so the top folder must not hold a single file.
    EXPECT_EQ(QDir(m_tmp.path()).entryList(QDir::Files).size(), 0); // no temporary file either
}

TEST_F(CourseTransferTest, HeaderRefusals)
{
    const QString sNewer = QString::fromUtf8(
        "Fehler: Die Importdatei kann nicht geladen werden, da sie mit einer neueren Programmversion erstellt "
        "wurde. Besorgen Sie sich die aktuelle Programmversion, um diese Datei zu importieren.");
    const QString sOtherCourse = QString::fromUtf8("Fehler: Die Datei enthält den Übungsstand einer anderen Kursart.");
    const std::vector<ExportFile> files = {{"content.inf", "x"}};
    // The file of two bytes ends inside the magic number and gets the same text as a wrong one.
    // Version 2 and a stream version above that of the running Qt both count as newer. The cut at
    // 46 bytes depends on the length of COURSE_VARREL, which is stored before the user name.
    const struct
    {
        QByteArray file;
        QString sErr; // "%1" is the file's path
    } cases[] = {
        {makeExport(files, "Anna", 0x23057801),
         QString::fromUtf8("Fehler beim Öffnen der Datei '%1': Unbekanntes Dateiformat.")},
        {QByteArray("\x02\x78", 2), QString::fromUtf8("Fehler beim Öffnen der Datei '%1': Unbekanntes Dateiformat.")},
        {makeExport(files, "Anna", EXPORT_MAGIC, 2), sNewer},
        {makeExport(files, "Anna", EXPORT_MAGIC, 1, QDataStream().version() + 1), sNewer},
        {makeExport(files, "Anna", EXPORT_MAGIC, 1, 12, "otherCourse"), sOtherCourse},
        {makeExport(files, "Anna").left(46), QString::fromUtf8(ERR_READ_IMPORT)}, // cut inside the user name
    };
    for (const auto& tc : cases) {
        const QString sPath = importFile(tc.file);
        const QString sExpected = tc.sErr.contains("%1") ? tc.sErr.arg(sPath) : tc.sErr;
        QString sUser, sErr;
        // Asking for the stored user and importing have to refuse a header with the same text;
        // sErr is cleared in between so that the second text cannot be left over from the first
        // call.
        EXPECT_FALSE(m_pCourse->getImportUser(sPath, sUser, sErr));
        EXPECT_EQ(sErr, sExpected);
        sErr.clear();
        EXPECT_FALSE(m_pCourse->importUser("Neu", sPath, sErr, nullptr));
        EXPECT_EQ(sErr, sExpected);
        EXPECT_FALSE(userExists("Neu"));
    }
    QString sUser, sErr;
    EXPECT_FALSE(m_pCourse->getImportUser(m_tmp.path() + "/none.sorvtc", sUser, sErr));
    EXPECT_EQ(sErr, QString::fromUtf8("Fehler beim Öffnen der Datei '%1'.").arg(m_tmp.path() + "/none.sorvtc"));

    // Older and current stream versions are read.
    for (int nStream : {7, 12, QDataStream().version()}) {
        // makeExport writes the same layout whichever number it is given; only the stored stream
        // version differs between these files.
        const QString sPath = importFile(makeExport(files, "Dora", EXPORT_MAGIC, 1, nStream));
        EXPECT_TRUE(m_pCourse->getImportUser(sPath, sUser, sErr)) << nStream;
        EXPECT_EQ(sUser, "Dora");
    }
}

TEST_F(CourseTransferTest, ImportUnderAnExistingNameChangesNothing)
{
    makeAnna();
    const QByteArray before = readAll(userDir("Anna") + "/ex_01_01.prj");
    QString sErr;
    // The file itself is well formed, so only the name can be the reason for the refusal, and it
    // has to come before anything is written over the old project.
    EXPECT_FALSE(m_pCourse->importUser("Anna", importFile(makeExport({{"ex_01_01.prj", "other"}})), sErr, nullptr));
    EXPECT_EQ(sErr, QString::fromUtf8("Fehler: Es existiert bereits ein Benutzer mit diesem Namen."));
    EXPECT_EQ(readAll(userDir("Anna") + "/ex_01_01.prj"), before);
}

// An export may carry any stored name; one beginning with a dot would become
// a hidden folder that the user list never shows, one with half a surrogate
// pair a folder "A?B" that could be neither removed nor renamed.
TEST_F(CourseTransferTest, ImportUnderAHiddenNameIsRefused)
{
    for (const QString& sStored : {QString(".versteckt"), QString("A") + QChar(0xD800) + "B"}) {
        const QString sPath = importFile(makeExport({{"ex_01_01.prj", "p"}}, sStored));
        QString sUser, sErr;
        // getImportUser hands out the stored name without judging it; the check belongs to
        // importUser. A caller that offers this name as a default must be ready to see it refused.
        ASSERT_TRUE(m_pCourse->getImportUser(sPath, sUser, sErr)) << sErr.toStdString();
        EXPECT_EQ(sUser, sStored);
        EXPECT_FALSE(m_pCourse->importUser(sUser, sPath, sErr, nullptr));
        EXPECT_EQ(sErr, QString::fromUtf8("Fehler: Der Benutzername enthält ungültige Zeichen. Es können nur "
                                          "Zeichen verwendet werden, die in Dateinamen erlaubt sind."));
        std::vector<QString> vUsers;
        m_pCourse->getUserList(vUsers);
        EXPECT_EQ(vUsers, std::vector<QString>{"Standard"});
        // Under a name of the user's choice the same file is taken.
        ASSERT_TRUE(m_pCourse->importUser("Neu", sPath, sErr, nullptr)) << sErr.toStdString();
        EXPECT_EQ(readAll(userDir("Neu") + "/ex_01_01.prj"), QByteArray("p"));
        // Makes room for the second stored name: "Neu" would otherwise exist already and be
        // refused.
        ASSERT_TRUE(m_pCourse->removeUser("Neu", sErr)) << sErr.toStdString();
    }
}

TEST_F(CourseTransferTest, TruncatedImportLeavesNoUser)
{
    makeAnna();
    QString sErr;
    ASSERT_TRUE(m_pCourse->exportUser("Anna", exportPath(), sErr, nullptr));
    const QByteArray whole = readAll(exportPath());
    // An export without files is the header plus an int32 count, so 4 bytes less is the offset of
    // that count. This holds for the real export because both store the user name "Anna".
    const int nHeader = makeExport({}).size() - 4; // up to the file count
    // The first cut leaves a header without a file count; later ones, 997 bytes apart, fall mostly
    // into the project of 70000 bytes. The loop stops short of the full size, at which the import
    // would succeed.
    for (int nCut = nHeader; nCut < whole.size(); nCut += 997) {
        sErr.clear();
        EXPECT_FALSE(m_pCourse->importUser("Neu", importFile(whole.left(nCut)), sErr, nullptr)) << nCut;
        EXPECT_EQ(sErr, QString::fromUtf8(ERR_READ_IMPORT)) << nCut;
        EXPECT_FALSE(userExists("Neu")) << nCut;
    }
    // An export always holds the progress file: a file count of 0 or below
    // is damage, refused as a damaged header, not taken as an empty user.
    const int nCountAt = makeExport({}).size() - 4;
    // The stored file still follows the changed count, so the count alone causes the refusal.
    for (int nCount : {0, -1, INT_MIN}) {
        const QString sPath = importFile(withInt32(makeExport({{"content.inf", "x"}}), nCountAt, nCount));
        QString sUser;
        sErr.clear();
        EXPECT_FALSE(m_pCourse->getImportUser(sPath, sUser, sErr)) << nCount;
        EXPECT_EQ(sErr, QString::fromUtf8(ERR_READ_IMPORT)) << nCount;
        sErr.clear();
        EXPECT_FALSE(m_pCourse->importUser("Neu", sPath, sErr, nullptr)) << nCount;
        EXPECT_EQ(sErr, QString::fromUtf8(ERR_READ_IMPORT)) << nCount;
        EXPECT_FALSE(userExists("Neu")) << nCount;
    }
}

TEST_F(CourseTransferTest, ImportWritesOnlyPlainNamesInsideTheNewFolder)
{
    // Where a careless import would write: beside the user root and in the temporary folder.
    const QString sOutside = userRoot() + "/x";
    const QString sAbsolute = m_tmp.path() + "/absolute.prj";
    // Seen from the new folder, "../x" is sOutside and "../../x" is x in the data folder; both
    // places are checked below. The backslash is refused even where a file system would take it as
    // an ordinary character. In the rows with two files the first one is acceptable, yet it must
    // disappear with the user once the second is refused.
    const std::vector<std::vector<ExportFile>> cases = {
        {{"../x", "evil"}},
        {{"content.inf", "ok"}, {"../../x", "evil"}},
        {{sAbsolute, "evil"}},
        {{"sub/x", "evil"}},
        {{"sub\\x", "evil"}},
        {{".", "evil"}},
        {{"..", "evil"}},
        {{"", "evil"}},
        {{"ex_01_01.prj", "first"}, {"ex_01_01.prj", "second"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        QString sErr;
        EXPECT_FALSE(m_pCourse->importUser("Neu", importFile(makeExport(cases[i])), sErr, nullptr)) << i;
        EXPECT_EQ(sErr, QString::fromUtf8(ERR_READ_IMPORT)) << i;
        EXPECT_FALSE(userExists("Neu")) << i;
        EXPECT_FALSE(QFileInfo::exists(sOutside)) << i;
        EXPECT_FALSE(QFileInfo::exists(dataDir() + "/x")) << i;
        EXPECT_FALSE(QFileInfo::exists(sAbsolute)) << i;
        EXPECT_FALSE(QFileInfo::exists(userRoot() + "/Neu/sub")) << i;
    }
    std::vector<QString> vUsers;
    m_pCourse->getUserList(vUsers);
    EXPECT_EQ(vUsers, std::vector<QString>{"Standard"});
}

TEST_F(CourseTransferTest, CountsBeyondTheFileAreRefused)
{
    const QByteArray base = makeExport({{"content.inf", "abc"}});
    const int nCountAt = makeExport({}).size() - 4;
    const int nNameBytesAt = nCountAt + 4;
    // A name is stored as an int32 byte count and two bytes per character. For the 11 characters
    // of "content.inf" that makes 4 + 22 = 26 bytes, and the int32 count of the content follows.
    const int nContentCountAt = nNameBytesAt + 4 + 2 * 11; // after "content.inf"
    // Each row changes one count and leaves the other bytes whole, so the reader has to hold each
    // count against what the file can contain.
    const QByteArray damaged[] = {
        withInt32(base, nCountAt, 2000000000),     // files
        withInt32(base, nNameBytesAt, 0x7FFFFFF0), // name bytes
        withInt32(base, nContentCountAt, 1 << 30), // content bytes
        withInt32(base, nContentCountAt, -7),      // a negative byte count
    };
    for (const QByteArray& ba : damaged) {
        QString sErr;
        EXPECT_FALSE(m_pCourse->importUser("Neu", importFile(ba), sErr, nullptr));
        EXPECT_EQ(sErr, QString::fromUtf8(ERR_READ_IMPORT));
        EXPECT_FALSE(userExists("Neu"));
    }
}

TEST_F(CourseTransferTest, FailedWriteOrCancelRemovesTheNewUser)
{
    // A plain name the file system cannot take.
    const QString sLong(300, QChar('n'));
    QString sErr;
    EXPECT_FALSE(
        m_pCourse->importUser("Neu", importFile(makeExport({{"content.inf", "a"}, {sLong, "b"}})), sErr, nullptr));
    EXPECT_EQ(sErr, QString::fromUtf8("Fehler beim Schreiben der Datei '%1'.").arg(userDir("Neu") + "/" + sLong));
    EXPECT_FALSE(userExists("Neu"));

    CFakeProt prot(1);
    sErr = "x";
    EXPECT_FALSE(m_pCourse->importUser("Neu", importFile(makeExport({{"a.prj", "a"}, {"b.prj", "b"}})), sErr, &prot));
    EXPECT_TRUE(sErr.isEmpty());
    // The second report is the refused one although it says 1.0: a cancel at the last file still
    // undoes the whole import.
    EXPECT_EQ(prot.m_vReports, (std::vector<double>{0.5, 1.0}));
    EXPECT_FALSE(userExists("Neu"));
}

TEST_F(CourseTransferTest, RandomlyDamagedImportsStayInsideTheUsersFolder)
{
    makeAnna();
    QString sErr;
    // Five bytes take the place of 70000, so the damage below hits the header, names and counts
    // far more often than project content.
    writeAll(userDir("Anna") + "/ex_01_01.prj", "small"); // keeps the file short
    ASSERT_TRUE(m_pCourse->exportUser("Anna", exportPath(), sErr, nullptr));
    const QByteArray whole = readAll(exportPath());
    // The fixed start value gives the same damage every time, so the run number in a failure
    // message is enough to find the case again. The unsigned arithmetic wraps at 32 bits, which
    // the generator relies on.
    quint32 nSeed = 12345;
    auto next = [&nSeed] { return nSeed = nSeed * 1664525u + 1013904223u; };
    for (int nRun = 0; nRun < 200; ++nRun) {
        QByteArray ba = whole;
        // Changes one to four bytes. The new value is taken from the top eight bits because the
        // low bits of such a generator repeat after a short period.
        for (int k = 0, n = 1 + int(next() % 4); k < n; ++k)
            ba[int(next() % quint32(ba.size()))] = char(next() >> 24);
        const bool bOk = m_pCourse->importUser("Neu", importFile(ba), sErr, nullptr);
        // Damage that hits only file contents can go unnoticed, so either result is accepted. What
        // must hold is that the folder exists exactly when the import reports success.
        EXPECT_EQ(bOk, userExists("Neu")) << nRun;
        // Whatever was read, nothing lies outside the user folders.
        EXPECT_EQ(QDir(userRoot()).entryList(QDir::Files | QDir::Hidden).size(), 0) << nRun;
        EXPECT_EQ(QDir(dataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{COURSE_VARREL})
            << nRun;
        if (bOk) {
            // The next run imports under the same name and would be refused for an existing user,
            // leaving its damage untested.
            ASSERT_TRUE(m_pCourse->removeUser("Neu", sErr)) << sErr.toStdString();
        }
    }
}
