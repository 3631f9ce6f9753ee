// The notice that the start shows about a damaged settings store speaks the
// run's language: the kernel composes it while it is built, and the module
// folder alone chooses the language. A first start writes the store; cut to
// half, the next start tells of it in German or English, names the file and
// where it was kept, and goes on once the user has answered the box.

#include "E2eChild.h"
#include "E2eParent.h"

#include "ConfigSound.h"
#include "Kernel.h"
#include "MainWindow.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>

using namespace e2e;

namespace {

// ---------------------------------------------------------------- child

struct CExpected
{
    const char* szLang;
    const char* szTitle;
    const char* szText; // %1 the store's file, %2 the kept copy
};

const CExpected EXPECTED[] = {
    {"de", "Einstellungen",
     "Die Einstellungen in '%1' können nicht ganz gelesen werden:\nDie Datei ist beschädigt.\n\nDie Datei wurde als "
     "'%2' aufbewahrt. Was sich lesen ließ, wird verwendet; alle übrigen Einstellungen haben wieder ihre "
     "Grundwerte."},
    {"en", "Settings",
     "The settings in '%1' cannot be read in full:\nThe file is damaged.\n\nThe file was kept as '%2'. What could "
     "be read is used; all other settings are back at their defaults."},
};

// The message boxes of the start, as "title: text".
QStringList g_boxes;

void watchBox(QMessageBox* pBox)
{
    g_boxes << pBox->windowTitle() + ": " + pBox->text();
    if (g_boxes.size() == 1)
        screenshot("start_notice_" + scenarioName().right(2), pBox);
}

void noticeScenario(const CExpected& e)
{
    const QString sFile = QDir::toNativeSeparators(QSettings().fileName());
    const QString sWanted = QString::fromUtf8(e.szTitle) + ": " +
                            QString::fromUtf8(e.szText).arg(sFile, sFile + QStringLiteral(".damaged"));
    check(g_pKernel->getGuiLanguage() == QLatin1String(e.szLang),
          "the module folder chooses the language " + g_pKernel->getGuiLanguage());
    check(!g_boxes.isEmpty() && g_boxes.first() == sWanted,
          "the start's first box tells of the damaged store in the run's language: " + g_boxes.value(0) +
              "\n  wanted: " + sWanted);
    // Answered, the box lets the start go on to a window that works.
    check(window() && window()->isVisible(), "the main window shows after the box");
    check(g_pKernel->getConfigSound()->m_bConfigured, "the sound counts as set up");
}

const bool s_bFirst = addScenario("start_notice_first", []() { checkFirstStart(); });
const bool s_bDe = addScenario("start_notice_de", []() { noticeScenario(EXPECTED[0]); });
const bool s_bEn = addScenario("start_notice_en", []() { noticeScenario(EXPECTED[1]); });
const bool s_bWatchDe = addStartBoxWatch("start_notice_de", watchBox);
const bool s_bWatchEn = addStartBoxWatch("start_notice_en", watchBox);

// ---------------------------------------------------------------- parent

class StartNotice : public CE2eTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(StartNotice, TellsOfADamagedStoreInTheRunsLanguage)
{
    setWindowManager(true);
    const QString sLang = QString::fromLatin1(GetParam());
    if (sLang == QLatin1String("en"))
        setModuleDir(englishModule());
    expectPassed(run("start_notice_first"));
    // Cut to half, with no end of line: as a full disk or a crash leaves it.
    const QString sStore = m_home.path() + "/config/miradon-software/sorvanta.1.conf";
    QFile f(sStore);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sStore.toStdString();
    QByteArray bytes = f.readAll();
    f.close();
    bytes = bytes.left(bytes.size() / 2);
    while (bytes.endsWith('\n'))
        bytes.chop(1);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    expectPassed(run("start_notice_" + sLang));
}

INSTANTIATE_TEST_SUITE_P(Languages, StartNotice, ::testing::Values("de", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
