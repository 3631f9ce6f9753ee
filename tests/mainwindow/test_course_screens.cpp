// Pictures of the course dialog with some progress, in German and English,
// in star and school-grade mode. Written with --screenshots.

#include "CourseTestTools.h"

#include "GuiTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTranslator>

namespace {

class CourseScreensTest : public GuiTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // English comes from the distribution file of a module folder of its
    // own that shares everything else with the build's.
    QString moduleDir() override
    {
        if (QString(GetParam()) == "de")
            return QStringLiteral(SORVANTA_MODULE_DIR);
        const QDir src(QStringLiteral(SORVANTA_MODULE_DIR));
        const QString sDir = m_module.path();
        for (const QString& s : src.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (s != QLatin1String("language"))
                QFile::link(src.filePath(s), sDir + "/" + s);
        QDir(sDir).mkpath("language");
        for (const char* sz : {"de", "en"})
            QFile::link(src.filePath(QStringLiteral("language/") + sz), sDir + "/language/" + sz);
        QFile f(sDir + "/language/distrib.ini");
        f.open(QIODevice::WriteOnly);
        f.write("language=gb\n");
        return sDir;
    }
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_EQ(QString(GetParam()), k().getGuiLanguage());
        for (const QString& s : CGui::catalogueNames(GetParam())) {
            m_translators.emplace_back(new QTranslator);
            m_translators.back()->load(s, QStringLiteral(SORVANTA_MODULE_DIR "/translations"));
            QCoreApplication::installTranslator(m_translators.back().get());
        }
    }
    void TearDown() override
    {
        GuiTest::TearDown();
        m_translators.clear();
    }

    QTemporaryDir m_module;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace

TEST_P(CourseScreensTest, DialogWithProgress)
{
    build();
    CCourse* c = k().getCourse(COURSE_VARREL);
    std::vector<QString> vUsers;
    c->getUserList(vUsers);
    QString sErr;
    ASSERT_TRUE(c->addUser("Mara", sErr));
    const struct
    {
        const char* szEx;
        double dRating;
        int nDaysAgo;
    } progress[] = {{"ex_01_01", 0.02, 20}, {"ex_01_02", 0.1, 19}, {"ex_01_03", 0.25, 17}, {"ex_01_04", 0.18, 15},
                    {"ex_01_05", 0.4, 12},  {"ex_02_01", 0.05, 9},  {"ex_02_02", 0.6, 6},   {"ex_02_03", -1.0, 2}};
    for (const auto& p : progress) {
        CCourseExState s = startedState(p.dRating);
        s.m_dtLastSave = QDateTime(QDate(2026, 12, 14), QTime(10, 0), Qt::UTC).addDays(-p.nDaysAgo);
        c->setExerciseState("Standard", p.szEx, s);
    }
    CCourseOpenExInfo info;
    info.m_sCourse = COURSE_VARREL;
    info.m_sUser = "Standard";
    info.m_sEx = "ex_02_04";
    ASSERT_TRUE(w()->openCourseEx(&info));
    ASSERT_TRUE(k().fileSave(w()->m_sCurrFile));

    for (int nMode : {0, 1}) {
        CGuiConfigRating cfg;
        cfg.m_nRatingMode = nMode;
        m_pGui->setGuiConfigRating(cfg);
        QSettings().setValue("gui/courseVarrelUser", "Standard");
        CourseVarrelDlg dlg(w());
        dlg.resize(1150, 720);
        showWidget(&dlg);
        const QImage img = dlg.grab().toImage();
        EXPECT_EQ(1150, img.width());
        saveScreenshot(img, QStringLiteral("course_dialog_%1_%2").arg(nMode ? "grades" : "stars", GetParam()));
        dlg.hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CourseScreensTest, ::testing::Values("de", "en"));
