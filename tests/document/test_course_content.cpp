// The course content in the resources is what its melody notation gives.
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(CourseContent, ResourcesMatchTheMelodyNotation)
{
    // The generator rebuilds every score and description in memory, compares
    // them with the committed files and reads every score back (bars, clef,
    // range, tempo mark, one voice).
    const QString sPython = QStandardPaths::findExecutable("python3");
    if (sPython.isEmpty())
        GTEST_SKIP() << "python3 not found";
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(sPython, {QStringLiteral(SORVANTA_SOURCE_DIR "/scripts/course/make_course.py"), "--check"});
    ASSERT_TRUE(proc.waitForFinished(120000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAll().toStdString();
}
