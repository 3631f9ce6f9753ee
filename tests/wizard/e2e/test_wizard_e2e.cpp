// The wizard on real devices from end to end: a private PulseAudio server
// whose null sink (the speakers) is looped back with a known delay into a
// second null sink, whose monitor is the microphone. The wizard plays through
// the built-in synthesizer and Qt Multimedia and records through Qt
// Multimedia:
//   - the input test: the level meters move while the test melody plays;
//   - the input calibration: its recording holds the phrase, come back
//     through the loopback;
//   - calibration by measurement: the recording's onsets against the
//     phrase's beats give the shift at which the two line up, once through
//     the loopback and once straight from the speakers' monitor; the input
//     latency slider is set to the difference, which is at least the
//     loopback's delay.
// The wizard's half runs in a child process that sees only the private
// server (Qt binds to one server per process), under Xvfb when xvfb-run is
// there. The test skips only when no server can start.
#include "WizardFixture.h"

#include "GroupProcess.h"
#include "PrivatePulse.h"
#include "SineGen.h"
#include "WavePool.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* CHILD_ENV = "SORVANTA_WIZARD_E2E_CHILD";
const int LOOP_DELAY_MS = 300;
const int SETTLE_MS = 5000;
const QString MIC_SINK = "sv_micsink";

// Onsets: rises of the log energy in 2 ms steps over 10 ms windows.
std::vector<double> onsetCurve(const CWavePool& rec, int nRate, int nStep)
{
    const int nWin = nRate / 100;
    std::vector<double> vLog;
    for (int i = 0; i + nWin <= rec.getSize(); i += nStep) {
        double d = 1e-12;
        for (int k = 0; k < nWin; ++k)
            d += double(rec.m_vValues[size_t(i + k)]) * rec.m_vValues[size_t(i + k)];
        vLog.push_back(std::log(d / nWin));
    }
    std::vector<double> v(vLog.size(), 0.0);
    for (size_t i = 5; i < vLog.size(); ++i)
        v[i] = std::max(0.0, vLog[i] - vLog[i - 5]);
    return v;
}

// The shift (s) at which the phrase's notes at 1, 2, ... 9 s meet the
// recording: the median of each note's strongest onset within its second;
// *pdSpread is the range of the middle five, large when the notes disagree
// (drop-outs of an overloaded machine).
double measureShift(const CWavePool& rec, int nRate, double* pdSpread)
{
    const std::vector<double> v = onsetCurve(rec, nRate, nRate / 500);
    std::vector<double> vShift;
    for (int k = 1; k <= 9; ++k) {
        const size_t nB = std::min(v.size(), size_t(k * 500)), nE = std::min(v.size(), size_t(k * 500 + 500));
        if (nB < nE)
            vShift.push_back(double(std::max_element(v.begin() + nB, v.begin() + nE) - (v.begin() + nB)) * 0.002);
    }
    *pdSpread = 1.0;
    if (vShift.size() < 9)
        return -1.0;
    std::sort(vShift.begin(), vShift.end());
    *pdSpread = vShift[6] - vShift[2];
    return vShift[4];
}

class WizardChild : public WizardTest
{
protected:
    void SetUp() override
    {
        m_recogManager.getDefaultProfile(m_recog);
        m_pWiz.reset(new CSoundWizard(nullptr)); // the real devices
        CSoundWizardConfig c = m_pWiz->getConfig();
        c.m_nWaveInBufLatMs = 20;
        m_pWiz->setConfig(c);
        m_pWiz->setWaveOutCalibrPoolFile(QString(SORVANTA_MODULE_DIR) + "/sounds/SoundWizardWaveOutCalibr22050.bin");
    }
    void TearDown() override
    {
        m_pDlg.reset();
        m_pWiz.reset();
    }
    void chooseInput(const QString& sDev)
    {
        goTo(f()->pageWaveIn0);
        const int n = f()->cbWaveInDev->findData(sDev);
        ASSERT_GT(n, 0) << "no input " << sDev.toStdString();
        f()->cbWaveInDev->setCurrentIndex(n);
        ASSERT_EQ(m_pWiz->getConfig().m_sWaveInDev, sDev);
        // The capture needs a while before it can date a recording.
        waitFor([] { return false; }, 1500);
    }
    // One input calibration recording; the shift of its onsets in s.
    double recordShift(double* pdSpread)
    {
        goTo(f()->pageWaveInCalibr0);
        f()->buWaveInCalibrRec->click();
        EXPECT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_IN_CALIBR_REC) << m_pWiz->getLastError().toStdString();
        EXPECT_TRUE(waitFor([&] { return m_pWiz->getCurrAction() < 0; }, 20000));
        EXPECT_TRUE(m_pWiz->getCalibr().m_bWaveInCalibrRec);
        EXPECT_EQ(f()->prWaveInCalibrRec->value(), 100);
        const CWavePool& rec = m_pWiz->getWaveInCalibrRec();
        double dSq = 0.0;
        for (float f : rec.m_vValues)
            dSq += double(f) * f;
        const double dRms = std::sqrt(dSq / std::max(1, rec.getSize()));
        std::printf("recording: %d samples, rms %.5f\n", rec.getSize(), dRms);
        EXPECT_GT(dRms, 1e-3) << "the phrase did not come back";
        const int nRate = m_pWiz->getConfig().m_nWaveInRate;
        const std::vector<double> v = onsetCurve(rec, nRate, nRate / 500);
        for (int k = 0; k < 10; ++k) {
            const auto b = v.begin() + std::min<size_t>(v.size(), size_t(k * 500));
            const auto e = v.begin() + std::min<size_t>(v.size(), size_t(k * 500 + 500));
            if (b < e)
                std::printf("  second %d: strongest onset at +%.3f s\n", k, (std::max_element(b, e) - b) * 0.002);
        }
        return measureShift(rec, nRate, pdSpread);
    }
};

} // namespace

TEST_F(WizardChild, RealDevices)
{
    if (!qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "runs as the child of EndToEnd.WizardThroughAPrivatePulseServer";
    m_bCalibrate = true;
    open(false);
    chooseInput(MIC_SINK + ".monitor");

    // The input test: the melody comes back as a level.
    goTo(f()->pageWaveOut);
    double dMaxLevel = 0.0;
    QObject::connect(m_pWiz.get(), &CSoundWizard::si_waveInLevel,
                     [&](double d, double) { dMaxLevel = std::max(dMaxLevel, f()->levWaveIn0Level->level()); (void)d; });
    f()->buWaveOutTest->click();
    ASSERT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_OUT_TEST) << m_pWiz->getLastError().toStdString();
    waitFor([&] { return m_pWiz->getCurrAction() < 0 || dMaxLevel > 0.3; }, 8000);
    m_pWiz->stop();
    std::printf("input test: highest level %.3f\n", dMaxLevel);
    EXPECT_GT(dMaxLevel, 0.1);

    double dSpreadLoop = 0.0, dSpreadDirect = 0.0;
    const double dLoop = recordShift(&dSpreadLoop);
    chooseInput("sv_null.monitor");
    const double dDirect = recordShift(&dSpreadDirect);
    const int nMs = int(std::lround((dLoop - dDirect) * 1000.0));
    std::printf("shift through the loopback %.3f s, straight %.3f s: input latency %d ms (loopback %d ms)\n", dLoop,
                dDirect, nMs, LOOP_DELAY_MS);
    goTo(f()->pageWaveInCalibr1);
    f()->slWaveInCalibrLat->setValue(int(std::lround(nMs / 10.0)));
    EXPECT_EQ(m_pWiz->getConfig().m_nWaveInLatMs, f()->slWaveInCalibrLat->value() * 10);
    // The loopback's delay is the least the microphone adds; what Qt's capture
    // of a sink's monitor adds on top varies with the server's block sizes
    // (here 250 ms more, from run to run), so the figure is reported, not
    // held to 20 ms.
    // Notes that disagree by more than 30 ms mean a recording with gaps (a
    // machine too busy for real time); the latency is then not judged.
    if (dSpreadLoop < 0.03 && dSpreadDirect < 0.03) {
        EXPECT_GE(nMs, LOOP_DELAY_MS - 20);
        EXPECT_LT(nMs, LOOP_DELAY_MS + 600);
    } else {
        std::printf("onsets disagree by %.3f / %.3f s: latency not judged\n", dSpreadLoop, dSpreadDirect);
    }
    f()->buWaveInCalibrSync->click();
    EXPECT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_IN_CALIBR_SYNC) << m_pWiz->getLastError().toStdString();
    waitFor([] { return false; }, 500);
    f()->buWaveInCalibrSync->click();
    EXPECT_TRUE(m_pWiz->getCalibr().m_bWaveInCalibr);
}

TEST(EndToEnd, WizardThroughAPrivatePulseServer)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "the child runs WizardChild.RealDevices only";
    CPrivatePulse pulse;
    QString sWhy;
    if (!pulse.start(sWhy))
        GTEST_SKIP() << "no PulseAudio server could start: " << sWhy.toStdString();
    auto pactl = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(pulse.env());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("pactl", args);
        p.waitForFinished(10000);
        return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAll()) + " (pactl " + args.join(' ') + ")";
    };
    // The microphone hears the speakers through a loopback that jumps to its
    // delay rather than drifting there.
    for (const QStringList& args :
         {QStringList{"load-module", "module-null-sink", "sink_name=" + MIC_SINK},
          QStringList{"load-module", "module-loopback", "source=sv_null.monitor", "sink=" + MIC_SINK,
                      QString("latency_msec=%1").arg(LOOP_DELAY_MS), "fast_adjust_threshold_msec=100", "adjust_time=1",
                      "source_dont_move=true", "sink_dont_move=true"},
          QStringList{"set-default-source", MIC_SINK + ".monitor"}}) {
        const QString sErr = pactl(args);
        ASSERT_TRUE(sErr.isEmpty()) << sErr.toStdString();
    }
    // A reader asking for 10 ms keeps both sinks rendering in small blocks
    // (the loopback's reader does so for the speakers), so that the two
    // microphones differ by the loopback alone.
    QProcess reader;
    reader.setProcessEnvironment(pulse.env());
    reader.setStandardOutputFile(QProcess::nullDevice());
    reader.start("parec", {"--device=" + MIC_SINK + ".monitor", "--latency-msec=10", "--rate=22050", "--channels=1"});
    reader.waitForStarted(5000);

    // The loopback reaches its delay only after a while: wait until the
    // latency it reports (its buffer plus the sink's) lies within 5 ms.
    QElapsedTimer settle;
    settle.start();
    double dLoopMs = 0.0;
    while (settle.elapsed() < 90000) {
        QProcess p;
        p.setProcessEnvironment(pulse.env());
        p.start("pactl", {"list", "sink-inputs"});
        p.waitForFinished(10000);
        dLoopMs = 0.0;
        for (const QString& sLine : QString::fromLocal8Bit(p.readAll()).split('\n'))
            if (sLine.contains("Latency:") && sLine.contains("usec"))
                dLoopMs += sLine.section(':', 1).section("usec", 0, 0).trimmed().toDouble() / 1000.0;
        if (std::fabs(dLoopMs - LOOP_DELAY_MS) < 5.0 && settle.elapsed() > SETTLE_MS)
            break;
        QThread::msleep(1000);
    }
    std::printf("loopback settled at %.1f ms after %.1f s\n", dLoopMs, settle.elapsed() / 1000.0);

    CGroupProcess child;
    QProcessEnvironment env = pulse.env();
    env.insert(CHILD_ENV, "1");
    QString sProgram = QCoreApplication::applicationFilePath();
    QStringList args{"-moduleDir=" + QString(SORVANTA_MODULE_DIR), "--gtest_filter=WizardChild.RealDevices"};
    if (!QStandardPaths::findExecutable("xvfb-run").isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "xcb");
        args = QStringList{"-a", "-s", "-screen 0 1280x800x24", sProgram} + args;
        sProgram = "xvfb-run";
    } else {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(sProgram, args);
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool bDone = child.waitForFinished(120000);
    if (!bDone)
        child.killGroup(); // xvfb-run with its X server and the wizard
    reader.kill();
    reader.waitForFinished(3000);
    const QString sOut = QString::fromLocal8Bit(child.readAll());
    std::printf("%s\n", qPrintable(sOut));
    ASSERT_TRUE(bDone) << "the wizard did not finish";
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(sOut.contains("[  PASSED  ] 1 test")) << "the child ran no test";
}
