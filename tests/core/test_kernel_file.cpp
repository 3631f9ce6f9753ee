// Project files: the header, what is refused, the round trip, failed reads
// and writes that leave document and file as they were, and the course's
// record of an exercise.

#include "ConfigSound.h"
#include "Course.h"
#include "CourseConst.h"
#include "CourseManager.h"
#include "CurveTools.h"
#include "FileTestTools.h"
#include "KernelTestTools.h"
#include "WavePool.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cmath>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace filetest;

namespace {

class KernelFileTest : public KernelTest
{
protected:
    QString path(const QString& sName) const { return m_store.path() + "/" + sName; }

    // A free-practice take of a few seconds with a sung curve and audio.
    void singFreeTake()
    {
        std::vector<CSongSample>& v = curvetest::freshCurve(doc(), 0, 3.0);
        curvetest::sing(v, 20, 250, 61.3f);
        std::vector<float>& audio = doc().getRec()->m_pWavePool->m_vValues;
        for (size_t i = 0; i < audio.size(); i += 3)
            audio[i] = float(0.25 * std::sin(double(i)));
        k().calcSongSampleAll(-1, -1);
    }
};

} // namespace

TEST_F(KernelFileTest, HeaderBytesAreExactAndTheRoundTripIsByteIdentical)
{
    singFreeTake();
    ASSERT_TRUE(k().fileSave(path("a.sorvt")));
    const QByteArray first = readBytes(path("a.sorvt"));
    ASSERT_GT(first.size(), 12);
    EXPECT_EQ(first.left(12), QByteArray("\x01\x78\x05\x23\x03\x00\x00\x00\x0c\x00\x00\x00", 12));
    EXPECT_EQ(first.mid(12), bodyOf(doc()));

    k().fileNew();
    QSignalSpy spy(&k(), &CKernel::si_docUpdate);
    ASSERT_TRUE(k().fileOpen(path("a.sorvt"), nullptr)) << qPrintable(k().getLastError());
    EXPECT_EQ(spy.count(), 1);
    ASSERT_TRUE(k().fileSave(path("b.sorvt")));
    EXPECT_EQ(readBytes(path("b.sorvt")), first);
}

TEST_F(KernelFileTest, RefusedFilesLeaveTheDocumentAsItWas)
{
    singFreeTake();
    ASSERT_TRUE(k().fileSave(path("good.sorvt")));
    const QByteArray good = readBytes(path("good.sorvt"));
    k().fileNew();
    const QByteArray before = bodyOf(doc());

    const QString sUnknown = QStringLiteral("Unbekanntes Dateiformat.");
    const QString sNewer = QStringLiteral("mit einer neueren Programmversion erstellt");
    const QString sDamaged = QStringLiteral("beschädigt");
    const struct
    {
        const char* szName;
        QByteArray bytes;
        QString sText;
    } cases[] = {
        {"empty", QByteArray(), sUnknown},
        {"other program", QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16), sUnknown},
        {"magic big-endian", patchInt32(good, 0, 0x01780523), sUnknown},
        {"magic only", good.left(4), sUnknown},
        {"file version 4", patchInt32(good, 4, 4), sNewer},
        {"file version 0", patchInt32(good, 4, 0), sUnknown},
        {"stream version newer", patchInt32(good, 8, QDataStream().version() + 1), sNewer},
        {"truncated body", good.left(good.size() / 2), sDamaged},
        {"header only", good.left(12), sDamaged},
        {"last byte missing", good.left(good.size() - 1), sDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        writeBytes(path("bad.sorvt"), c.bytes);
        QSignalSpy spy(&k(), &CKernel::si_docUpdate);
        EXPECT_FALSE(k().fileOpen(path("bad.sorvt"), nullptr));
        EXPECT_TRUE(k().getLastError().contains(c.sText)) << qPrintable(k().getLastError());
        EXPECT_TRUE(k().getLastError().contains(path("bad.sorvt")));
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(bodyOf(doc()), before);
    }
    EXPECT_FALSE(k().fileOpen(path("missing.sorvt"), nullptr));
    EXPECT_TRUE(k().getLastError().startsWith("Kann Datei '" + path("missing.sorvt") + "' nicht öffnen:\n"));

    // An older file version is read; the body brings its own versions.
    writeBytes(path("v2.sorvt"), patchInt32(good, 4, 2));
    EXPECT_TRUE(k().fileOpen(path("v2.sorvt"), nullptr)) << qPrintable(k().getLastError());
}

TEST_F(KernelFileTest, OpenSetsMouseCursorsToZeroAndLimitsWhatViewsCannotShow)
{
    singFreeTake();
    doc().m_dStdPitchFrq = 1000.0;
    doc().m_ratingSett.m_nTolCent[1] = 5000;
    doc().getRec()->setOctShift(40);
    ASSERT_TRUE(k().fileSave(path("odd.sorvt")));
    k().setMouseCursor(2.0);
    ASSERT_TRUE(k().fileOpen(path("odd.sorvt"), nullptr));
    EXPECT_EQ(k().getMouseCursor(), 0.0);
    EXPECT_EQ(doc().m_dStdPitchFrq, 880.0);
    EXPECT_EQ(doc().m_ratingSett.m_nTolCent[1], 200);
    EXPECT_EQ(doc().getRec()->getOctShift(), 6);
}

// A save whose file cannot be opened fails with the system's reason and
// keeps the file that was there: in a folder without write permission, and
// on any account (root writes into every folder) when the process has no
// file handle left.
TEST_F(KernelFileTest, FailedSaveKeepsTheOldFile)
{
    singFreeTake();
    const QString sDir = path("locked");
    ASSERT_TRUE(QDir().mkpath(sDir));
    const QString sFile = sDir + "/p.sorvt";
    ASSERT_TRUE(k().fileSave(sFile));
    const QByteArray old = readBytes(sFile);
    doc().m_dStdPitchFrq = 441.0; // a new save would differ

    rlimit oldLimit;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &oldLimit), 0);
    const struct
    {
        const char* szName;
        std::function<bool()> lock; // false: the account is not held back this way
        std::function<void()> unlock;
        QString sReason; // empty: any, as the system words it
    } cases[] = {
        {"folder without write permission",
         [&] {
             QFile::setPermissions(sDir, QFile::ReadOwner | QFile::ExeOwner);
             QFile probe(sDir + "/probe");
             const bool bRefused = !probe.open(QIODevice::WriteOnly);
             probe.remove();
             return bRefused;
         },
         [&] { QFile::setPermissions(sDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }, QString()},
        {"no file handle left",
         [&] {
             // The lowest free descriptor becomes the limit: nothing more opens.
             const int fd = ::open("/dev/null", O_RDONLY);
             if (fd < 0)
                 return false;
             ::close(fd);
             rlimit limit = oldLimit;
             limit.rlim_cur = rlim_t(fd);
             return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
         },
         [&] { ::setrlimit(RLIMIT_NOFILE, &oldLimit); }, "Zu viele Dateien sind geöffnet."},
    };
    int nRun = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        const bool bLocked = c.lock();
        const bool bSaved = bLocked && k().fileSave(sFile);
        c.unlock();
        if (!bLocked)
            continue;
        ++nRun;
        EXPECT_FALSE(bSaved);
        const QString sFirst = "Kann Datei '" + sFile + "' nicht speichern:\n";
        if (c.sReason.isEmpty()) {
            EXPECT_TRUE(k().getLastError().startsWith(sFirst)) << qPrintable(k().getLastError());
            EXPECT_GT(k().getLastError().size(), sFirst.size());
        } else {
            EXPECT_EQ(k().getLastError().toStdString(), (sFirst + c.sReason).toStdString());
        }
        EXPECT_EQ(readBytes(sFile), old);
        EXPECT_EQ(QDir(sDir).entryList(QDir::Files), QStringList{"p.sorvt"}); // no temporary file left
    }
    EXPECT_GE(nRun, 1);
}

TEST_F(KernelFileTest, SaveOnAFullDiskFailsAndKeepsTheOldFile)
{
    singFreeTake();
    const QString sFile = path("full.sorvt");
    ASSERT_TRUE(k().fileSave(sFile));
    const QByteArray old = readBytes(sFile);
    // A longer take; then the disk takes no more than 16 kB a file.
    std::vector<CSongSample>& v = curvetest::freshCurve(doc(), 0, 20.0);
    curvetest::sing(v, 0, 1999, 64.0f);
    rlimit oldLimit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit limit = oldLimit;
    limit.rlim_cur = 16 * 1024;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool bSaved = k().fileSave(sFile);
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(bSaved);
    // The system's reason for the write that fell short, not Qt's "Unknown error".
    EXPECT_EQ(k().getLastError().toStdString(),
              ("Kann Datei '" + sFile + "' nicht speichern:\nDie Datei ist zu groß.").toStdString());
    EXPECT_EQ(readBytes(sFile), old);
    EXPECT_EQ(QDir(m_store.path()).entryList(QDir::Files), QStringList{"full.sorvt"}); // no temporary file left
}

// The reason after the failure's first line is the catalogue's text, not
// the system's English one.
TEST_F(KernelFileTest, FailuresGiveTheReasonInTheCataloguesWords)
{
    singFreeTake();
    const QString sFile = path("file.sorvt");
    ASSERT_TRUE(k().fileSave(sFile));
    ASSERT_TRUE(QDir().mkpath(path("folder.sorvt")));
    struct
    {
        bool bSave;
        QString sPath;
        QString sReason; // empty: any, as the system words it
    } cases[] = {
        {false, path("missing.sorvt"), "Der Ordner oder die Datei existiert nicht."},
        {true, path("gone/p.sorvt"), "Der Ordner oder die Datei existiert nicht."},
        {true, sFile + "/p.sorvt", "Ein Teil des Pfads ist kein Ordner."},
        {false, path("folder.sorvt"), "Der Pfad ist ein Ordner."},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.bSave ? k().fileSave(c.sPath) : k().fileOpen(c.sPath, nullptr)) << qPrintable(c.sPath);
        const QString sFirst =
            QString(c.bSave ? "Kann Datei '%1' nicht speichern:\n" : "Kann Datei '%1' nicht öffnen:\n").arg(c.sPath);
        EXPECT_EQ(k().getLastError().toStdString(), (sFirst + c.sReason).toStdString());
    }
}

TEST_F(KernelFileTest, CourseExerciseIsRecordedOnlyAfterSuccess)
{
    CCourse* pCourse = k().getCourse(COURSE_VARREL);
    ASSERT_NE(pCourse, nullptr);
    QString sErr;
    ASSERT_TRUE(pCourse->addUser("Anna", sErr)) << qPrintable(sErr);
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = "Anna";
    info.m_sEx = "ex_01_01";

    // A failed read leaves no exercise open.
    writeBytes(path("bad.sorvt"), QByteArray("\x01\x78\x05\x23\x03\x00\x00\x00\x0c\x00\x00\x00xx", 14));
    EXPECT_FALSE(k().fileOpen(path("bad.sorvt"), &info));
    EXPECT_FALSE(k().getCourseManager()->isOpenEx());

    singFreeTake();
    ASSERT_TRUE(k().fileSave(path("ex.sorvt")));
    CCourseExState state;
    pCourse->getExerciseState("Anna", "ex_01_01", state);
    EXPECT_FALSE(state.m_bStarted); // no exercise open: no course data touched

    ASSERT_TRUE(k().fileOpen(path("ex.sorvt"), &info));
    EXPECT_TRUE(k().getCourseManager()->isOpenEx());
    // A failed save records nothing.
    EXPECT_FALSE(k().fileSave(path("no/such/folder/x.sorvt")));
    pCourse->getExerciseState("Anna", "ex_01_01", state);
    EXPECT_FALSE(state.m_bStarted);
    // A failed read keeps the open exercise of the document that stays.
    EXPECT_FALSE(k().fileOpen(path("bad.sorvt"), nullptr));
    EXPECT_TRUE(k().getCourseManager()->isOpenEx());

    ASSERT_TRUE(k().fileSave(path("ex2.sorvt")));
    pCourse->getExerciseState("Anna", "ex_01_01", state);
    EXPECT_TRUE(state.m_bStarted);
    EXPECT_TRUE(state.m_dtLastSave.isValid());
    EXPECT_EQ(state.m_rating.m_dTotRating, doc().m_vvRecs[1][0]->m_rating.m_dTotRating);
}
