// The whole program, used as a singer would: started in a child process of
// this test under Xvfb with a private PulseAudio server (null sink as the
// speakers, pipe source as the microphone), driven through its own window
// with QTest. The singer is the software synthesizer with a voice program,
// singing the practised voice in tune, with some tones detuned, or an
// octave lower.
//
// The same binary is both halves: with SORVANTA_E2E_SCENARIO set it runs
// the program (CGui::runPrg) and drives it from a timer; otherwise it is the
// GoogleTest that starts the server and the child. A test skips only when
// the server or Xvfb cannot start at all.

#include "E2eDriver.h"
#include "E2eSinger.h"
#include "PrivatePulse.h"

#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "RecordRating.h"
#include "SongDoc.h"
#include "SongRecording.h"
#include "SpToneRating.h"
#include "SoundWizardDlg.h"
#include "ConfigSound.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QWizard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace e2e;

namespace {

const char* SCENARIO_ENV = "SORVANTA_E2E_SCENARIO";
const char* FIFO_ENV = "SORVANTA_E2E_FIFO";
const char* SHOTS_ENV = "SORVANTA_E2E_SHOTS";
const double DETUNE_CENTS = 70.0;
const int MAX_TONES = 16;

// ---------------------------------------------------------------- child

CMicFeeder* g_pMic = nullptr;

void screenshot(const QString& sName, QWidget* pWin = nullptr)
{
    if (!pWin)
        pWin = g_pGui->mainWindow();
    const QString sDir = qEnvironmentVariable(SHOTS_ENV);
    if (sDir.isEmpty())
        return;
    QDir().mkpath(sDir);
    const QString sFile = sDir + "/e2e_" + sName + ".png";
    check(pWin->grab().save(sFile), "picture " + sFile);
}

// The tones of the take for a scenario: the template's tones as sung, tone
// i detuned when bDetuned(i).
std::vector<CSungTone> takeOf(const CSongDoc& doc, const QString& sScenario, std::vector<bool>& vDetuned)
{
    std::vector<CSungTone> v;
    const int n = std::min(MAX_TONES, int(doc.m_vSpTonePitch.size()));
    vDetuned.assign(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        CSungTone t;
        t.m_nKey = doc.m_vSpTonePitch[size_t(i)] - (sScenario == "octave" ? 12 : 0);
        t.m_dStart = doc.m_vSpToneStart[size_t(i)];
        t.m_dEnd = doc.m_vSpToneEnd[size_t(i)];
        if (sScenario == "detuned" && i % 3 == 1) {
            t.m_dCents = DETUNE_CENTS;
            vDetuned[size_t(i)] = true;
        }
        v.push_back(t);
    }
    return v;
}

// Import (from the command line), record the take through the sound bar's
// button, check curve, ratings, grade and octave.
void scenarioRecord(const QString& sScenario)
{
    MainWindow* pWin = g_pGui->mainWindow();
    CSongDoc& doc = *g_pKernel->getDoc();
    check(doc.m_nPractMode == 1 && !doc.m_vSpTonePitch.empty(), "the MIDI file opens as a template");
    if (doc.m_vSpTonePitch.empty()) {
        if (activeMessageBox())
            note("message: " + answerMessageBox(QMessageBox::Ok, 100));
        return;
    }
    note(QString("template of %1 tones, voice %2 of %3").arg(doc.m_vSpTonePitch.size()).arg(0).arg(0));

    std::vector<bool> vDetuned;
    const std::vector<CSungTone> tones = takeOf(doc, sScenario, vDetuned);
    QString sErr;
    const std::vector<qint16> vTake = renderTake(tones, tones.back().m_dEnd + 0.5, sErr);
    check(!vTake.empty(), "the singer's voice renders " + sErr);
    if (vTake.empty())
        return;

    const double dClick = getTickSecs();
    check(clickToolAction(pWin, QStringLiteral("Aufnahme")), "the record button is there and enabled");
    const bool bRec = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; }, 10000);
    check(bRec, "the program records");
    if (!bRec) {
        answerMessageBox(QMessageBox::Ok, 100);
        return;
    }
    g_pMic->sing(vTake);
    const double dRecTick = getTickSecs();
    note(QString("recording %1 ms after the click").arg((dRecTick - dClick) * 1000.0, 0, 'f', 0));
    const bool bEnd = waitFor([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, 120000);
    check(bEnd, "the recording ends at the template's end");
    waitFor([]() { return g_pMic->done(); }, 30000);
    waitFor([]() { return false; }, 300); // the views catch up

    // The curve: find the take in the recording (the pipe's delay is not
    // known), then compare each voiced sample with its tone, away from the
    // tone changes.
    const CSongRecording& rec = *doc.getRec();
    const int N = int(rec.m_vSongSamples.size());
    const double dExpected = g_pMic->startTick() - dRecTick;
    auto toneAt = [&](double x) {
        for (const CSungTone& t : tones)
            if (x >= t.m_dStart + 0.08 && x <= t.m_dEnd - 0.05)
                return t.m_nKey + t.m_dCents / 100.0;
        return -1.0;
    };
    const int nOctShift = sScenario == "octave" ? 12 : 0; // the automatic octave moves the curve up
    double dBestShift = 0.0;
    int nBestOk = -1;
    for (double dShift = -0.3; dShift <= 0.8; dShift += 0.01) {
        int nOk = 0;
        for (int i = 0; i < N; ++i) {
            const CSongSample& s = rec.m_vSongSamples[size_t(i)];
            const double dTone = toneAt((i + 0.5) / 100.0 - dExpected - dShift);
            nOk += s.m_bValid && dTone >= 0 && std::fabs(s.m_fCorrPitch - (dTone + nOctShift)) <= 0.5;
        }
        if (nOk > nBestOk) {
            nBestOk = nOk;
            dBestShift = dShift;
        }
    }
    int nVoiced = 0, nWithin = 0, nMelody = 0;
    for (int i = 0; i < N; ++i) {
        const CSongSample& s = rec.m_vSongSamples[size_t(i)];
        const double dTone = toneAt((i + 0.5) / 100.0 - dExpected - dBestShift);
        if (dTone < 0)
            continue;
        ++nMelody;
        if (!s.m_bValid)
            continue;
        ++nVoiced;
        nWithin += std::fabs(s.m_fCorrPitch - (dTone + nOctShift)) <= 0.5;
    }
    note(QString("take found %1 s after the expected place; %2 of %3 voiced samples within 50 cents of %4")
             .arg(dBestShift, 0, 'f', 2)
             .arg(nWithin)
             .arg(nVoiced)
             .arg(nMelody));
    check(nVoiced > nMelody * 7 / 10, "the take is heard");
    check(nWithin >= nVoiced * 9 / 10, "the curve follows the melody");

    // Ratings: outside the tolerance (error above 0.5, or not rated because
    // the sung pitch is another semitone) exactly for the detuned tones.
    const int nTones = std::min(int(tones.size()), g_pKernel->getNumSpToneRatings());
    int nWrong = 0, nRated = 0;
    double dSum = 0.0;
    QString sRatings;
    for (int i = 0; i < nTones; ++i) {
        CSpToneRating r;
        g_pKernel->getSpToneRating(i, r);
        const bool bOutside = !r.m_bRated || r.m_dRating > 0.5;
        sRatings += QString(" %1%2").arg(r.m_bRated ? QString::number(r.m_dRating, 'f', 2) : "-").arg(
            vDetuned[size_t(i)] ? "*" : "");
        nWrong += bOutside != vDetuned[size_t(i)];
        if (r.m_bRated) {
            // Within the tolerance counts 0..0.1, outside 0.9..1.
            dSum += r.m_dRating <= 0.5 ? 0.2 * r.m_dRating : 1.0 - 0.2 * (1.0 - r.m_dRating);
            ++nRated;
        }
    }
    note("tone ratings (* detuned):" + sRatings);
    check(nWrong == 0, "the detuned tones, and only they, are rated outside the tolerance");

    // The grade: what the rating of the take gives.
    const CRecordRating& rating = rec.m_rating;
    const double dGrade =
        CRecordRating::getGradeValue(CRecordRating::RatingMode(g_pGui->getGuiConfigRating()->m_nRatingMode),
                                     rating.m_dTotRating);
    note(QString("grade %1 (completeness %2, tone rating %3, total %4)")
             .arg(dGrade, 0, 'f', 2)
             .arg(rating.m_dCompleteness, 0, 'f', 2)
             .arg(rating.m_dToneRating, 0, 'f', 2)
             .arg(rating.m_dTotRating, 0, 'f', 2));
    check(rating.m_dToneRating >= 0.0, "the take is rated");
    const double dTot = 1.0 - double(nRated) / nTones + dSum / std::max(1, nRated) * nRated / nTones;
    check(nTones == g_pKernel->getNumSpToneRatings() && std::fabs(rating.m_dTotRating - dTot) < 1e-9,
          QString("the grade is what the tones' ratings give (%1)").arg(dTot, 0, 'f', 3));
    check(rec.m_nOctShift == (sScenario == "octave" ? 1 : 0) && rec.m_bOctAuto,
          QString("the automatic recording octave is %1").arg(rec.m_nOctShift));
    if (sScenario == "detuned")
        check(rating.m_dToneRating > 0.1, "the detuned tones lower the grade");
    else
        check(rating.m_dTotRating < 0.35, "a take in tune gets a good grade");
    screenshot("record_" + sScenario);
}

bool g_bVideoOffered = false;
int g_nWizardPages = 0;
bool g_bWizardFinished = false;

// One step through the first start's wizard with its defaults: Next, or
// Finish on the last page. False while neither can be pressed.
bool stepWizard(QWizard* pWiz)
{
    for (QWizard::WizardButton b : {QWizard::NextButton, QWizard::FinishButton}) {
        QAbstractButton* pButton = pWiz->button(b);
        if (pButton && pButton->isVisible() && pButton->isEnabled()) {
            if (b == QWizard::FinishButton) {
                g_bWizardFinished = true;
                screenshot("wizard_last_page", pWiz);
            }
            ++g_nWizardPages;
            note(QString("wizard page %1: %2").arg(pWiz->currentId()).arg(pWiz->currentPage()->title().left(50)));
            QTest::mouseClick(pButton, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

void runScenario()
{
    const QString sScenario = qEnvironmentVariable(SCENARIO_ENV);
    note("scenario " + sScenario);
    check(g_bVideoOffered, "the first start offers the video");
    check(g_bWizardFinished, QString("the first start's wizard is passed with its defaults (%1 steps)").arg(g_nWizardPages));
    check(g_pKernel->getConfigSound()->m_bConfigured, "the sound counts as set up");
    MainWindow* pWin = g_pGui->mainWindow();
    // Without a window manager nothing maximises the window.
    pWin->setWindowState(Qt::WindowNoState);
    pWin->setGeometry(pWin->screen()->availableGeometry());
    waitFor([]() { return false; }, 300);

    if (sScenario == "intune" || sScenario == "detuned" || sScenario == "octave")
        scenarioRecord(sScenario);
    else
        check(false, "unknown scenario " + sScenario);
}

// Waits, from a timer of the main event loop, until the start is over: the
// window shows, the first start's questions are answered (a tick returns at
// once, so that the question's own loop ends), the command line's file is
// open or enough time passed. Then runs the scenario from the main loop.
void startDriver()
{
    QTimer* pPoll = new QTimer;
    auto pSince = std::make_shared<QElapsedTimer>();
    QObject::connect(pPoll, &QTimer::timeout, [pPoll, pSince]() {
        if (QMessageBox* pBox = activeMessageBox()) {
            if (pBox->isVisible()) {
                note("start question: " + pBox->text().left(60));
                g_bVideoOffered = true;
                QTest::mouseClick(pBox->button(QMessageBox::No) ? pBox->button(QMessageBox::No)
                                                                 : pBox->buttons().value(0),
                                  Qt::LeftButton);
            }
            return;
        }
        if (QWizard* pWiz = qobject_cast<QWizard*>(QApplication::activeModalWidget())) {
            if (pWiz->isVisible())
                stepWizard(pWiz);
            return;
        }
        // The import's parameter dialog and success hint: their defaults.
        if (QDialog* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (pDlg->isVisible()) {
                note("start dialog: " + pDlg->windowTitle());
                QDialogButtonBox* pBox = pDlg->findChild<QDialogButtonBox*>();
                QAbstractButton* pOk = pBox ? pBox->button(QDialogButtonBox::Ok) : nullptr;
                if (pOk && pOk->isEnabled())
                    QTest::mouseClick(pOk, Qt::LeftButton);
                else
                    QTest::keyClick(pDlg, Qt::Key_Return);
            }
            return;
        }
        if (!g_pGui || !g_pGui->mainWindow() || !g_pGui->mainWindow()->isVisible() ||
            QApplication::activeModalWidget())
            return;
        if (!pSince->isValid())
            pSince->start();
        if (g_pKernel->getDoc()->m_vSpTonePitch.empty() && pSince->elapsed() < 15000)
            return;
        pPoll->stop();
        pPoll->deleteLater();
        QTimer::singleShot(0, []() {
            runScenario();
            if (g_pGui && g_pGui->mainWindow())
                g_pGui->mainWindow()->closeWithoutAsk();
        });
    });
    pPoll->start(100);
}

int runChild(int argc, char** argv)
{
    CMicFeeder mic;
    g_pMic = &mic;
    mic.start(qEnvironmentVariable(FIFO_ENV));
    qAddPreRoutine(startDriver);
    // As the program's main does: the coordinator shows the wizard through this.
    CGui::setSoundWizardRunner([](QWidget* pParent, CSoundWizard* pWizard, CRecogSettManager* pManager,
                                  bool bFirstStart, double* pdThreshold, CRecogSettings* pProfile, bool* pbCalibrate) {
        SoundWizardDlg dlg(pParent, pWizard, pManager, bFirstStart, pdThreshold, pProfile, pbCalibrate);
        return dlg.exec();
    });
    const int nExit = CGui::runPrg(argc, argv);
    mic.stop();
    note(QString("program exit %1, %2 failures").arg(nExit).arg(failures()));
    return nExit == 0 && failures() == 0 ? 0 : 1;
}

// ---------------------------------------------------------------- parent

struct CChildRun
{
    bool bFinished = false;
    int nExit = -1;
    QString sOut;
    bool bConfigStored = false; // "kernel/config" in the settings store after the run
};

CChildRun runProgram(CPrivatePulse& pulse, const QString& sScenario, const QStringList& args)
{
    CChildRun r;
    QTemporaryDir home;
    QProcessEnvironment env = pulse.env();
    env.insert(SCENARIO_ENV, sScenario);
    env.insert(FIFO_ENV, pulse.fifo());
    env.insert(SHOTS_ENV, QStringLiteral(SORVANTA_BINARY_DIR "/screenshots"));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("SORVANTA_NO_SPLASH_WAIT", "1");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("xvfb-run", QStringList{"-a", "-s", "-screen 0 1280x800x24",
                                        QCoreApplication::applicationFilePath(),
                                        "-moduleDir=" + QStringLiteral(SORVANTA_MODULE_DIR)} + args);
    if (!child.waitForStarted(10000))
        return r;
    r.bFinished = child.waitForFinished(240000);
    if (!r.bFinished) {
        child.kill();
        child.waitForFinished(5000);
    }
    r.nExit = child.exitCode();
    r.sOut = QString::fromLocal8Bit(child.readAll());
    QSettings store(home.path() + "/config/miradon-software/sorvanta.1.conf", QSettings::IniFormat);
    r.bConfigStored = store.contains("kernel/config");
    for (const QString& sLine : r.sOut.split('\n'))
        if (sLine.startsWith("E2E "))
            std::printf("%s\n", qPrintable(sLine));
    return r;
}

class EndToEnd : public ::testing::TestWithParam<const char*>
{
};

TEST_P(EndToEnd, ImportSingGrade)
{
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh installs it)";
    CPrivatePulse pulse(RATE);
    QString sWhy;
    if (!pulse.start(sWhy))
        GTEST_SKIP() << "no PulseAudio server could start: " << sWhy.toStdString();
    const CChildRun r =
        runProgram(pulse, GetParam(), {QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-2-tracks-type-1.mid")});
    ASSERT_TRUE(r.bFinished) << "the program hangs\n" << r.sOut.toStdString();
    EXPECT_EQ(r.nExit, 0) << r.sOut.toStdString() << "\nserver:\n" << pulse.log().toStdString();
    EXPECT_FALSE(r.sOut.contains("E2E FAIL"));
    EXPECT_TRUE(r.sOut.contains("E2E program exit 0, 0 failures")) << r.sOut.toStdString();
    // The set-up of the first start's wizard is stored when the program ends.
    EXPECT_TRUE(r.bConfigStored) << "\"kernel/config\" is not in the settings store";
}

INSTANTIATE_TEST_SUITE_P(Takes, EndToEnd, ::testing::Values("intune", "detuned", "octave"));

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(SCENARIO_ENV))
        return runChild(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
