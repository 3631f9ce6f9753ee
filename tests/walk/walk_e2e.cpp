// The seeded random walk through the real program (Walk.h), on the
// end-to-end harness: a private PulseAudio server, the program under an
// X server of its own with a window manager (openbox), the pipe
// microphone. A developer tool, not a test of
// the suite: scripts/walk.sh runs it, and scripts/sanitize.sh runs it on the
// sanitizers' build after the suite.
//
// The child prepares two projects that have a take and lyrics in its work
// folder (nothing outside it is written): the Brahms part song imported
// with its tenor as the practised voice and a take of its first tones sung
// into the microphone, saved; and a copy of the example project with its
// take. Then it walks, half of the actions on each.

#include "Walk.h"

#include "E2eChild.h"
#include "E2eDialogs.h"
#include "E2eDriver.h"
#include "E2eEntry.h"
#include "E2eParent.h"
#include "E2eTake.h"

#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SoundBar.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace e2e;

namespace {

// ---------------------------------------------------------------- child

const char* const BRAHMS = SORVANTA_TESTDATA_DIR "/musicxml/Brahms_Marienlieder_6_Magdalena_lc8702982.mxl";

// The part song with its tenor practised and a take of its first tones,
// saved as a project in sDir; its path, or empty when it could not be made.
QString prepareBrahms(const QString& sDir)
{
    const QString sScore = sDir + "/Magdalena.mirx";
    QFile::remove(sScore);
    check(QFile::copy(QString::fromUtf8(BRAHMS), sScore), "the part song is copied to the walk's folder");
    CDialogScript script;
    script
        .then([](QWidget* pDlg) {
            if (QComboBox* pCb = pDlg->findChild<QComboBox*>("cbVoice"))
                pCb->setCurrentIndex(pCb->findText("Tenor", Qt::MatchContains));
            pressOk()(pDlg);
        })
        .then(pressOk());
    const bool bImported = window()->importSpec(sScore, true);
    CSongDoc& doc = *g_pKernel->getDoc();
    check(bImported && !doc.m_vSpTonePitch.empty() && doc.m_nPractVoice >= 0 &&
              doc.m_nPractVoice < int(doc.m_vVoiceNames.size()) &&
              doc.m_vVoiceNames[size_t(doc.m_nPractVoice)].contains("Tenor"),
          "the part song is the template, its tenor practised: " + script.report());
    if (!bImported || doc.m_vSpTonePitch.empty())
        return QString();
    // The first tones sung into the microphone; the marked area ends the
    // take after them.
    std::vector<bool> vDetuned;
    const std::vector<CSungTone> tones = takeOf(doc, "intune", vDetuned);
    g_pKernel->setArea(0.0, tones.back().m_dEnd + 1.0);
    QString sErr;
    const std::vector<qint16> vTake = renderTake(tones, tones.back().m_dEnd + 0.5, sErr);
    check(!vTake.empty(), "the singer's voice renders " + sErr);
    const CEntryOnRecord entry(vTake);
    check(clickToolAction(window(), QString(g_pGui->m_pSoundBar->m_pActRecord->text()).remove('&')),
          "the record button is there and enabled");
    check(waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, 10000), "the program records");
    check(waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 120000),
          "the recording ends after the marked area");
    waitFor([]() { return mic().done(); }, 30000);
    int nVoiced = 0;
    for (const CSongSample& sample : doc.getRec()->m_vSongSamples)
        nVoiced += sample.m_bValid ? 1 : 0;
    note(
        QString("the take: %1 tones sung, %2 voiced samples; %3").arg(tones.size()).arg(nVoiced).arg(entry.describe()));
    check(entry.entered() && nVoiced > 100, "the tenor's first tones are sung");
    const QString sProject = sDir + "/Magdalena (gesungen).sorvt";
    check(window()->saveFile(sProject), "the part song with its take is saved");
    return sProject;
}

// A copy of the example project in the walk's language.
QString copyExample(const QString& sDir)
{
    const bool bEnglish = qEnvironmentVariable(WALK_LANG_ENV) == QLatin1String("en");
    const QString sName =
        bEnglish ? QStringLiteral("Silent Night (sung).sorvt") : QStringLiteral("Stille Nacht (gesungen).sorvt");
    const QString sExample = QStringLiteral(SORVANTA_SOURCE_DIR "/example/") + (bEnglish ? "en/" : "de/") + sName;
    const QString sCopy = sDir + "/" + sName;
    QFile::remove(sCopy);
    check(QFile::copy(sExample, sCopy), "the example project is copied to the walk's folder");
    return sCopy;
}

void walk()
{
    checkFirstStart();
    const QString sDir = workDir() + "/walk";
    QDir().mkpath(sDir);
    QStringList projects;
    const QString sBrahms = prepareBrahms(sDir);
    if (!sBrahms.isEmpty())
        projects << sBrahms;
    projects << copyExample(sDir);
    if (failures() > 0)
        return;
    QElapsedTimer t;
    t.start();
    const CWalkConfig cfg = walkConfigFromEnv();
    runWalk(cfg, projects);
    note(QString("the walk of seed %1 took %2 actions in %3 s")
             .arg(cfg.m_nSeed)
             .arg(cfg.m_nActions)
             .arg(t.elapsed() / 1000.0, 0, 'f', 1));
}

const bool s_bWalk = addScenario("walk", walk);

// ---------------------------------------------------------------- parent

class Walk : public CE2eTest
{
};

TEST_F(Walk, SeededWalk)
{
    const CWalkConfig cfg = walkConfigFromEnv();
    std::printf("the walk: seed %u, %d actions\n", cfg.m_nSeed, cfg.m_nActions);
    std::fflush(stdout);
    // Maximised, full screen and a resize change the window's size only
    // under a window manager; without one the walk misses what they reach.
    setWindowManager(true);
    const bool bEnglish = qEnvironmentVariable(WALK_LANG_ENV) == QLatin1String("en");
    if (bEnglish)
        setModuleDir(englishModule());
    // Long enough for thousands of actions on the sanitizers' build; a hang
    // ends the child much sooner (its own watch, 10 s).
    if (!qEnvironmentVariable(WALK_REPLAY_ENV).isEmpty() && cfg.m_sReplay.isEmpty()) {
        ADD_FAILURE() << "the log to replay cannot be read, or names no walk: "
                      << qEnvironmentVariable(WALK_REPLAY_ENV).toStdString();
        return;
    }
    if (!cfg.m_sReplay.isEmpty())
        std::printf("replaying the picks of %s\n", qPrintable(cfg.m_sReplay));
    // The whole output, every action named, beside the build; the child
    // writes its walk there as it goes, and the parent then the whole
    // output. A replay keeps the log it replays.
    const QString sLog =
        QString(SORVANTA_BINARY_DIR "/walk-%1%2.log").arg(cfg.m_nSeed).arg(cfg.m_sReplay.isEmpty() ? "" : "-replay");
    std::printf("the walk's log, written as it goes: %s\n", qPrintable(sLog));
    std::fflush(stdout);
    const CChildRun r =
        run("walk", {},
            {{WALK_SEED_ENV, QString::number(cfg.m_nSeed)},
             {WALK_ACTIONS_ENV, QString::number(cfg.m_nActions)},
             {WALK_REPLAY_ENV, cfg.m_sReplay.isEmpty() ? QString() : QFileInfo(cfg.m_sReplay).absoluteFilePath()},
             {WALK_WEIGHTS_ENV, qEnvironmentVariable(WALK_WEIGHTS_ENV)},
             {WALK_LOG_ENV, sLog},
             {WALK_LANG_ENV, bEnglish ? QStringLiteral("en") : QString()},
             {SHOTS_ENV, QString()}}, // no pictures: nothing outside the test's folder
            4 * 3600 * 1000);
    if (!r.m_bStarted) {
        ADD_FAILURE() << "the walk cannot start: " << r.m_sOut.toStdString();
        return;
    }
    QFile log(sLog);
    if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        log.write(r.m_sOut.toUtf8());
    // Where a replay did not replay its log: the failure it meets may then
    // lie on another way than the logged walk's.
    const QString sReplay = replayReport(r.m_sOut);
    if (!sReplay.isEmpty())
        std::printf("%s\n", qPrintable(sReplay));
    std::printf("the child's output: %s\n", qPrintable(sLog));
    const bool bPassed = r.m_bFinished && r.m_nExit == 0 && !r.m_sOut.contains("E2E FAIL") &&
                         r.m_sOut.contains("E2E program exit 0, 0 failures");
    if (bPassed)
        return;
    // Everything the child printed but its list of actions, then the
    // failure's place in the walk.
    QStringList lines;
    for (const QString& s : r.m_sOut.split('\n'))
        if (!isWalkActionLine(s))
            lines << s;
    ADD_FAILURE() << (!r.m_bFinished  ? QStringLiteral("the program did not end in time")
                      : r.m_nExit < 0 ? QStringLiteral("the program crashed")
                                      : QString("the program ended with exit code %1").arg(r.m_nExit))
                         .toStdString()
                  << "\n"
                  << lines.join('\n').toStdString() << "\n"
                  << walkFailureReport(r.m_sOut, cfg).toStdString()
                  << (sReplay.isEmpty() ? std::string()
                                        : "\nthe replay did not replay its log:\n" + sReplay.toStdString());
}

} // namespace
