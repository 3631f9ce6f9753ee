// A course user's progress export (suffix "sorvtc") on arbitrary bytes:
// its header read, the user imported under a new name and its progress
// read back, as the course dialog does. Refused, or imported into the new
// user's own folder and nowhere else. Never a crash, an over-read,
// undefined behaviour or an allocation that the bytes do not justify.
#include "FuzzTools.h"

#include "Course.h"
#include "CourseConst.h"
#include "CourseExercise.h"
#include "CourseManager.h"
#include "CourseState.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

const int EXPORT_MAGIC = 0x23057802;
const QString NEW_USER = QStringLiteral("Neu");

struct CRig
{
    QString sTmp; // removed when the process ends (fuzztools::makeTempDir)
    std::unique_ptr<CCourseManager> pManager;
    CCourse* pCourse = nullptr;
    QString importPath() const { return sTmp + "/import.sorvtc"; }
    QString dataDir() const { return sTmp + "/courses"; }
};

CRig* g_pRig = nullptr;

// Every file below the data folder (the course's users).
QStringList listFiles(const QString& sDir)
{
    QStringList list;
    QDirIterator it(sDir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        list << it.next();
    list.sort();
    return list;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    fuzztools::initApplication(pArgc, pArgv);
    g_pRig = new CRig;
    g_pRig->sTmp = fuzztools::makeTempDir("fuzz_courseimport");
    if (g_pRig->sTmp.isEmpty())
        fuzztools::fail("no temporary folder");
    g_pRig->pManager = std::make_unique<CCourseManager>(g_pRig->dataDir(), "de", EXPORT_MAGIC, 1);
    g_pRig->pCourse = g_pRig->pManager->getCourse(COURSE_VARREL);
    if (!g_pRig->pCourse)
        fuzztools::fail("the built-in course is missing");
    QString sErr;
    g_pRig->pCourse->addUser("Anna", sErr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CRig& rig = *g_pRig;
    CCourse& course = *rig.pCourse;
    {
        QFile f(rig.importPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fuzztools::fail("cannot write the import file");
        f.write(reinterpret_cast<const char*>(pData), qint64(nSize));
    }
    const QStringList before = listFiles(rig.dataDir());
    QString sUser, sErr;
    course.getImportUser(rig.importPath(), sUser, sErr);
    const QString sNewDir = rig.dataDir() + "/" + COURSE_VARREL + "/" + NEW_USER + "/";
    if (course.importUser(NEW_USER, rig.importPath(), sErr, nullptr)) {
        for (const QString& sFile : listFiles(rig.dataDir()))
            if (!before.contains(sFile) && !sFile.startsWith(sNewDir))
                fuzztools::fail("the import wrote outside the new user's folder");
        // The progress the dialog shows next: the whole state and every
        // exercise's own.
        CCourseState state;
        course.getCourseState(NEW_USER, state);
        std::vector<CCourseExercise> vExercises;
        course.getExercises(vExercises);
        for (const CCourseExercise& ex : vExercises) {
            CCourseExState exState;
            course.getExerciseState(NEW_USER, ex.m_sBaseName, exState);
        }
        if (!course.removeUser(NEW_USER, sErr))
            fuzztools::fail("the imported user cannot be removed");
    } else if (listFiles(rig.dataDir()) != before) {
        fuzztools::fail("a refused import left files behind");
    }
    return 0;
}
