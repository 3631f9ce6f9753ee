// The wizard on real devices from end to end: a private PulseAudio server
// whose null sink (the speakers) is looped back with a known delay into a
// second null sink, whose monitor is the microphone. The wizard plays through
// the built-in synthesizer and Qt Multimedia and records through Qt
// Multimedia:
//   - the MIDI test while the synthesizer's sounds are still loading: the
//     page says so, and the test melody plays from its start once they came;
//   - the input test: the level meters move while the test melody plays;
//   - the input calibration: its recording holds the phrase, come back
//     through the loopback;
//   - calibration by measurement: each note of the phrase as rendered
//     offline, cross-correlated with the recording, gives the shift at which
//     the two line up, once through the loopback and once straight from the
//     speakers' monitor; the difference is the loopback's delay as the
//     server reports it, within 20 ms, and the input latency slider is set
//     to it.
// The wizard's half runs in a child process that sees only the private
// server (Qt binds to one server per process), on an X server of its own
// when Xvfb is there. The test skips only when no server can start.
#include "WizardFixture.h"

#include "AsyncMidiSamplePlayer.h"
#include "FluidNoteRender.h"
#include "FluidSoundFont.h"
#include "FluidSynthOut.h"
#include "GuiTest.h"
#include "TestChild.h"
#include "WavePool.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <tuple>

namespace {

const char* CHILD_ENV = "SORVANTA_WIZARD_E2E_CHILD";
const int LOOP_DELAY_MS = 300;
const int SETTLE_MS = 5000;
const QString MIC_SINK = "sv_micsink";
// Recordings that cannot be judged (notes lost or moved by a busy machine)
// are made again this many times in all before the test gives up.
const int TRIES = 3;

// The recording phrase as the wizard plays it: one key a second from 1 s,
// each held until the next, the last until 10 s.
const int PHRASE_KEYS[] = {60, 62, 64, 62, 60, 62, 64, 62, 60};
const int PHRASE_NOTES = int(sizeof(PHRASE_KEYS) / sizeof(PHRASE_KEYS[0]));

// The delay of the loopback as the server reports it (ms): what its sink
// input and source output hold plus the latencies of their sink and source.
double loopbackDelayMs()
{
    double dMs = 0.0;
    for (const char* szList : {"sink-inputs", "source-outputs"}) {
        QProcess p;
        p.start("pactl", {"list", szList});
        p.waitForFinished(10000);
        bool bLoopback = false;
        for (const QString& sLine : QString::fromLocal8Bit(p.readAll()).split('\n')) {
            if (!sLine.startsWith('\t') && !sLine.startsWith(' '))
                bLoopback = false; // the next entry
            else if (sLine.contains("Driver:"))
                bLoopback = sLine.contains("module-loopback");
            else if (bLoopback && sLine.contains("Latency:") && sLine.contains("usec"))
                dMs += sLine.section(':', 1).section("usec", 0, 0).trimmed().toDouble() / 1000.0;
        }
    }
    return dMs;
}

// Where the phrase lies in one recording: for each note, the shift (s) at
// which its first 150 ms as rendered offline match the recording best
// (normalised cross-correlation, so silence matches nothing and a gap only
// weakens a note), and the notes' consensus.
struct CShift
{
    std::vector<double> vNoteSecs; // per note; NAN where no match was found
    double dSecs = NAN;            // mean of the notes that agree with their median
    int nAgree = 0;                // how many do
    int nGaps = 0;                 // stretches of digital silence within the phrase
    double dLongestGapSecs = 0.0;
};

const double MIN_MATCH = 0.5;    // least normalised correlation of a found note
const double AGREE_SECS = 0.030; // the synthesizer's period and the player's cycle
const int MIN_AGREE = 5;         // notes that must agree (most of them) for a judged recording

CShift measureShift(const CWavePool& rec, const CWavePool& ref)
{
    CShift r;
    const int nRate = rec.getRate();
    const int nLen = nRate * 15 / 100, nFrom = -nRate / 10, nTo = nRate * 12 / 10;
    const std::vector<float>& x = rec.m_vValues;
    // Prefix sums of the recording's energy, for the norm of every window.
    std::vector<double> vE(x.size() + 1, 0.0);
    for (size_t i = 0; i < x.size(); ++i)
        vE[i + 1] = vE[i] + double(x[i]) * x[i];
    for (int k = 0; k < PHRASE_NOTES; ++k) {
        const int nStart = (k + 1) * nRate;
        const float* pRef = ref.m_vValues.data() + nStart;
        double dRefE = 0.0;
        for (int i = 0; i < nLen; ++i)
            dRefE += double(pRef[i]) * pRef[i];
        double dBest = 0.0;
        int nBest = 0;
        for (int nLag = nFrom; nLag <= nTo; ++nLag) {
            const int b = nStart + nLag;
            if (b < 0 || b + nLen > int(x.size()))
                continue;
            const double dE = vE[size_t(b + nLen)] - vE[size_t(b)];
            if (dE < 1e-6 * dRefE)
                continue; // silence
            double c = 0.0;
            const float* pRec = x.data() + b;
            for (int i = 0; i < nLen; ++i)
                c += pRef[i] * pRec[i];
            c /= std::sqrt(dE * dRefE);
            if (c > dBest) {
                dBest = c;
                nBest = nLag;
            }
        }
        r.vNoteSecs.push_back(dBest >= MIN_MATCH ? double(nBest) / nRate : NAN);
    }
    // The phrase sounds without a break from its first note to its end: a
    // stretch of exact zeros longer than 2 ms there is sound lost on the way.
    int nZeros = 0;
    for (int i = int(1.1 * nRate); i < std::min(int(x.size()), int(9.9 * nRate)); ++i) {
        if (x[size_t(i)] == 0.0f) {
            ++nZeros;
            continue;
        }
        if (nZeros > nRate / 500) {
            ++r.nGaps;
            r.dLongestGapSecs = std::max(r.dLongestGapSecs, double(nZeros) / nRate);
        }
        nZeros = 0;
    }
    std::vector<double> v;
    for (double d : r.vNoteSecs)
        if (!std::isnan(d))
            v.push_back(d);
    if (v.empty())
        return r;
    std::sort(v.begin(), v.end());
    const double dMedian = v[v.size() / 2];
    double dSum = 0.0;
    for (double d : v)
        if (std::fabs(d - dMedian) <= AGREE_SECS) {
            dSum += d;
            ++r.nAgree;
        }
    r.dSecs = dSum / r.nAgree;
    return r;
}

class WizardChild : public WizardTest
{
protected:
    void SetUp() override
    {
        m_clock.start();
        // As the program does at start, so that the first recording does not
        // wait for the soundfont; the load is held (a slow disk) until the
        // MIDI test has been pressed while it loads. It is held for as long as
        // the test needs, however slow the machine: the test lets it go after
        // that step, and TearDown whatever happened.
        CFluidSoundFont::setLoadHook([this](const QString&) {
            std::unique_lock<std::mutex> lock(m_loadMutex);
            m_loadCond.wait(lock, [this] { return m_bLoadReleased; });
        });
        CFluidSynthOut::preloadSoundFont();
        m_recogManager.getDefaultProfile(m_recog);
        m_pWiz.reset(new CSoundWizard(nullptr)); // the real devices
        CSoundWizardConfig c = m_pWiz->getConfig();
        c.m_nWaveInBufLatMs = 20;
        m_pWiz->setConfig(c);
        m_pWiz->setWaveOutCalibrPoolFile(QString(SORVANTA_MODULE_DIR) + "/sounds/SoundWizardWaveOutCalibr22050.bin");
    }
    void TearDown() override
    {
        releaseLoad();
        CFluidSoundFont::setLoadHook(CFluidSoundFont::LoadHook());
        m_pDlg.reset();
        m_pWiz.reset();
    }
    void releaseLoad()
    {
        std::lock_guard<std::mutex> lock(m_loadMutex);
        m_bLoadReleased = true;
        m_loadCond.notify_all();
    }
    // The MIDI test pressed while the sounds load: the page says that they
    // are loading and nothing is played; once they came, the notice goes and
    // the melody plays to its end.
    void midiTestWhileSoundsLoad()
    {
        {
            // A player stopped while its sounds load leaves no one believing
            // they are still coming (the sound bar's notice would stay).
            CAsyncMidiSamplePlayer player;
            player.setDeviceName(MIDI_SOFT_SYNTH);
            std::vector<bool> vNotices;
            QObject::connect(&player, &CAsyncMidiSamplePlayer::si_soundUpdate,
                             [&](bool bComing, const QString&) { vNotices.push_back(bComing); });
            ASSERT_TRUE(player.startPlayer(false)) << player.getLastError().toStdString();
            EXPECT_TRUE(player.isSoundComing());
            player.stopPlayer();
            waitFor([] { return false; }, 200);
            ASSERT_FALSE(vNotices.empty());
            EXPECT_TRUE(vNotices.front());
            EXPECT_FALSE(vNotices.back()) << "the last notice says the sounds are still coming";
        }
        goTo(f()->pageMidiOut);
        EXPECT_FALSE(f()->lbMidiOutComing->isVisible());
        f()->buMidiOutTest->click();
        ASSERT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_MIDI_OUT_TEST) << m_pWiz->getLastError().toStdString();
        EXPECT_TRUE(m_pWiz->isMidiSoundComing());
        EXPECT_TRUE(waitFor([this] { return f()->lbMidiOutComing->isVisible(); }, 60000))
            << "the MIDI page does not say that the sounds are loading";
        EXPECT_TRUE(f()->buMidiOutTest->isChecked());
        // Longer than the melody: the test waits for its sounds.
        waitFor([] { return false; }, 2500);
        EXPECT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_MIDI_OUT_TEST);
        saveScreenshot(m_pDlg.get(), "wizard-04-midiout-loading");
        releaseLoad();
        EXPECT_TRUE(waitFor([this] { return !f()->lbMidiOutComing->isVisible(); }, 60000));
        EXPECT_FALSE(m_pWiz->isMidiSoundComing());
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(waitFor([this] { return m_pWiz->getCurrAction() < 0; }, 120000));
        // The melody lasts 1.65 s from when the sounds came.
        EXPECT_GT(t.elapsed(), 1000) << "the melody did not wait for its sounds";
        EXPECT_FALSE(f()->buMidiOutTest->isChecked());
    }
    void chooseInput(const QString& sDev)
    {
        goTo(f()->pageWaveIn0);
        const int n = f()->cbWaveInDev->findData(sDev);
        ASSERT_GT(n, 0) << "no input " << sDev.toStdString();
        f()->cbWaveInDev->setCurrentIndex(n);
        ASSERT_EQ(m_pWiz->getConfig().m_sWaveInDev, sDev);
        // The capture needs a while before it can date a recording: at
        // least its first block, which its level announces (the previous
        // input's levels still queued go first). A fixed wait was too short
        // on a busy machine, and the recording's start then failed with a
        // box that no one answered.
        QCoreApplication::processEvents();
        int nLevels = 0;
        const QMetaObject::Connection conn =
            QObject::connect(m_pWiz.get(), &CSoundWizard::si_waveInLevel, [&nLevels](double, double) { ++nLevels; });
        waitFor([] { return false; }, 1500);
        const bool bLevel = waitFor([&nLevels] { return nLevels > 0; }, 60000);
        QObject::disconnect(conn);
        ASSERT_TRUE(bLevel) << "no sound comes from " << sDev.toStdString();
    }
    // The phrase as rendered offline at the input's rate.
    void renderPhrase()
    {
        std::vector<CRenderNote> vNotes;
        for (int k = 0; k < PHRASE_NOTES; ++k)
            vNotes.push_back({PHRASE_KEYS[k], k + 1.0, 1.0, 80});
        QString sErr;
        ASSERT_TRUE(renderNotes(vNotes, 0, m_pWiz->getConfig().m_nWaveInRate, CSoundWizard::REC_SECS, m_ref, sErr))
            << sErr.toStdString();
    }
    // One input calibration recording from the device; where the phrase lies in it.
    CShift recordShift(const QString& sDev)
    {
        QElapsedTimer t;
        t.start();
        chooseInput(sDev);
        goTo(f()->pageWaveInCalibr0);
        f()->buWaveInCalibrRec->click();
        EXPECT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_IN_CALIBR_REC)
            << m_pWiz->getLastError().toStdString();
        EXPECT_TRUE(waitFor([&] { return m_pWiz->getCurrAction() < 0; }, 120000));
        EXPECT_TRUE(m_pWiz->getCalibr().m_bWaveInCalibrRec);
        EXPECT_EQ(f()->prWaveInCalibrRec->value(), 100);
        const CWavePool& rec = m_pWiz->getWaveInCalibrRec();
        double dSq = 0.0;
        for (float f : rec.m_vValues)
            dSq += double(f) * f;
        const double dRms = std::sqrt(dSq / std::max(1, rec.getSize()));
        EXPECT_GT(dRms, 1e-3) << "the phrase did not come back";
        const double dRecordedSecs = t.elapsed() / 1000.0;
        const CShift s = measureShift(rec, m_ref);
        std::printf("%s: recorded in %.1f s, measured in %.1f s (%.0f s into the test); %d samples, rms %.5f; "
                    "notes at",
                    qPrintable(sDev), dRecordedSecs, t.elapsed() / 1000.0 - dRecordedSecs, m_clock.elapsed() / 1000.0,
                    rec.getSize(), dRms);
        for (double d : s.vNoteSecs)
            std::printf(" %+.3f", d);
        std::printf(" s: %.4f s (%d agree); %d gaps, the longest %.0f ms\n", s.dSecs, s.nAgree, s.nGaps,
                    s.dLongestGapSecs * 1000.0);
        return s;
    }
    QElapsedTimer m_clock; // since SetUp
    CWavePool m_ref{0};
    std::mutex m_loadMutex;
    std::condition_variable m_loadCond;
    bool m_bLoadReleased = false;
};

} // namespace

TEST_F(WizardChild, RealDevices)
{
    if (!qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "runs as the child of EndToEnd.WizardThroughAPrivatePulseServer";
    // Line by line, so that a child ended as hung still shows how far it came.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    m_bCalibrate = true;
    open(false);
    midiTestWhileSoundsLoad();
    renderPhrase();
    chooseInput(MIC_SINK + ".monitor");

    // The input test: the melody comes back as a level.
    goTo(f()->pageWaveOut);
    double dMaxLevel = 0.0;
    QObject::connect(m_pWiz.get(), &CSoundWizard::si_waveInLevel, [&](double d, double) {
        dMaxLevel = std::max(dMaxLevel, f()->levWaveIn0Level->level());
        (void)d;
    });
    f()->buWaveOutTest->click();
    ASSERT_EQ(m_pWiz->getCurrAction(), CSoundWizard::ACT_WAVE_OUT_TEST) << m_pWiz->getLastError().toStdString();
    waitFor([&] { return m_pWiz->getCurrAction() < 0 || dMaxLevel > 0.3; }, 60000);
    m_pWiz->stop();
    std::printf("input test: highest level %.3f (%.0f s into the test)\n", dMaxLevel, m_clock.elapsed() / 1000.0);
    EXPECT_GT(dMaxLevel, 0.1);

    // The input latency the recordings give, through the loopback less
    // straight from the speakers' monitor, is the loopback's delay as the
    // server reports it. A try whose notes disagree (lost or moved by a busy
    // machine) or during which the loopback moved cannot be judged; the next
    // try records again. None judged fails.
    int nMs = 0;
    bool bJudged = false;
    int nTried = 0;
    for (int nTry = 1; nTry <= TRIES && !bJudged && !HasFailure(); ++nTry) {
        nTried = nTry;
        const double dBefore = loopbackDelayMs();
        const CShift loop = recordShift(MIC_SINK + ".monitor");
        const CShift direct = recordShift("sv_null.monitor");
        const double dAfter = loopbackDelayMs();
        const double dServerMs = 0.5 * (dBefore + dAfter);
        nMs = int(std::lround((loop.dSecs - direct.dSecs) * 1000.0));
        std::printf("try %d: shift through the loopback %.4f s, straight %.4f s: input latency %d ms; "
                    "the server's loopback %.1f .. %.1f ms\n",
                    nTry, loop.dSecs, direct.dSecs, nMs, dBefore, dAfter);
        if (loop.nAgree < MIN_AGREE || direct.nAgree < MIN_AGREE || std::fabs(dAfter - dBefore) > 10.0) {
            std::printf("try %d cannot be judged\n", nTry);
            continue;
        }
        bJudged = true;
        EXPECT_NEAR(nMs, dServerMs, 20.0) << "the recordings' shift differs from the loopback's delay";
    }
    // The tries stop at the first failure: then say what was not tried.
    if (!bJudged && nTried == 0)
        FAIL() << "the input latency was not measured: an earlier step failed";
    if (!bJudged && HasFailure())
        FAIL() << "try " << nTried << " of " << TRIES << " failed"
               << (nTried < TRIES ? "; the later tries were not made" : "");
    ASSERT_TRUE(bJudged) << "no try of " << TRIES << " could be judged";

    goTo(f()->pageWaveInCalibr1);
    f()->slWaveInCalibrLat->setValue(int(std::lround(nMs / 10.0)));
    EXPECT_EQ(m_pWiz->getConfig().m_nWaveInLatMs, f()->slWaveInCalibrLat->value() * 10);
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
    CTestChild child;
    QString sWhy;
    if (!child.startPulse(sWhy))
        GTEST_SKIP() << sWhy.toStdString();
    CPrivatePulse& pulse = child.pulse();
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
    // Readers asking for short blocks keep both sinks rendering in them, so
    // that the two microphones differ by the loopback alone. A sink renders
    // in the shortest blocks any client asks for: the loopback's own reader
    // asks the speakers for a third of its delay, the synthesizer's stream
    // for a block of 5.8 ms while it plays, and the wizard's capture for its
    // buffer while it records the speakers' monitor. Without a reader of its
    // own, the speakers' blocks would change with each of these, and the
    // loopback, which keeps its delay by what the speakers' monitor reports,
    // would drift after every change.
    QProcess reader, speakerReader;
    for (auto [pReader, sSource, nMs] : {std::make_tuple(&reader, MIC_SINK + ".monitor", 10),
                                         std::make_tuple(&speakerReader, QString("sv_null.monitor"), 5)}) {
        pReader->setProcessEnvironment(pulse.env());
        pReader->setStandardOutputFile(QProcess::nullDevice());
        pReader->start("parec",
                       {"--device=" + sSource, QString("--latency-msec=%1").arg(nMs), "--rate=22050", "--channels=1"});
        pReader->waitForStarted(5000);
    }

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

    // On an X server of its own where Xvfb is installed, else offscreen.
    if (!child.startX(sWhy, "1280x800x24"))
        child.env().insert("QT_QPA_PLATFORM", "offscreen");
    child.env().insert(CHILD_ENV, "1");
    // The limit only catches a hang: under the sanitizers on four busy cores
    // the child took 400 s, its recordings of ten seconds two minutes each.
    const CChildResult r =
        child.runCases("WizardChild.RealDevices", 1800000, {"-moduleDir=" + QString(SORVANTA_MODULE_DIR)});
    for (QProcess* pReader : {&reader, &speakerReader}) {
        pReader->kill();
        pReader->waitForFinished(3000);
    }
    std::printf("%s\n", qPrintable(r.m_sOut));
    const std::string sFail = child.failure(r, 1, "the wizard's process");
    EXPECT_TRUE(sFail.empty()) << sFail;
}
