#pragma once
// Shared helpers of the course tests: a course manager over a temporary
// data folder, whole-file access and hand-made progress export files.

#include "Archive.h"
#include "Course.h"
#include "CourseConst.h"
#include "CourseManager.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace coursetest {

const int EXPORT_MAGIC = 0x23057802;

inline QByteArray readAll(const QString& sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& sPath, const QByteArray& ba)
{
    QFile f(sPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << sPath.toStdString();
    ASSERT_EQ(f.write(ba), ba.size());
}

// The bytes with the little-endian int32 at nOffset replaced by nValue.
inline QByteArray withInt32(QByteArray ba, int nOffset, qint32 nValue)
{
    for (int i = 0; i < 4; ++i)
        ba[nOffset + i] = char((nValue >> (8 * i)) & 0xFF);
    return ba;
}

// The built-in course over a fresh data folder, as the kernel creates it.
class CourseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_pManager = std::make_unique<CCourseManager>(dataDir(), "de", EXPORT_MAGIC, 1);
        m_pCourse = m_pManager->getCourse(COURSE_VARREL);
        ASSERT_NE(m_pCourse, nullptr);
    }

    QString dataDir() const { return m_tmp.path() + "/courses"; }
    QString userRoot() const { return dataDir() + "/" + COURSE_VARREL; }
    QString userDir(const QString& sUser) const { return userRoot() + "/" + sUser; }

    void addUser(const QString& sUser)
    {
        QString sErr;
        ASSERT_TRUE(m_pCourse->addUser(sUser, sErr)) << sErr.toStdString();
    }

    void openExercise(const QString& sUser, const QString& sEx)
    {
        CCourseOpenExInfo info;
        info.m_sCourse = COURSE_VARREL;
        info.m_sUser = sUser;
        info.m_sEx = sEx;
        m_pManager->setOpenEx(info);
    }

    QTemporaryDir m_tmp;
    std::unique_ptr<CCourseManager> m_pManager;
    CCourse* m_pCourse = nullptr;
};

// One stored file of an export: name and content.
using ExportFile = std::pair<QString, QByteArray>;

// An export file as the course writes it; nCount < 0 stores the true count.
inline QByteArray makeExport(const std::vector<ExportFile>& files, const QString& sUser = "Anna",
                             int nMagic = EXPORT_MAGIC, int nVersion = 1, int nStreamVersion = 12,
                             const QString& sCourse = COURSE_VARREL, int nCount = -1)
{
    QByteArray ba;
    QDataStream st(&ba, QIODevice::WriteOnly);
    CArchive ar(&st, true, true);
    serInt32O(ar, nMagic);
    serInt32O(ar, nVersion);
    st.setVersion(12);
    serInt32O(ar, nStreamVersion);
    serStringO(ar, sCourse);
    serStringO(ar, sUser);
    serInt32O(ar, nCount < 0 ? static_cast<int>(files.size()) : nCount);
    for (const ExportFile& f : files) {
        serStringO(ar, f.first);
        std::vector<unsigned char> v(f.second.begin(), f.second.end());
        serializeVecBYTE(ar, v);
    }
    return ba;
}

} // namespace coursetest
