// Listening back, as a singer would: after a take (some tones detuned, so
// that the take's pitch is not the template's), the accompaniment
// turned down and the tempo set to half in the sound bar, the play button
// plays the recording through the re-synthesis. What the speakers (the null
// sink's monitor, recorded with parec) sound is the take at its own pitch,
// twice as long.

#include "E2eChild.h"
#include "E2eParent.h"
#include "E2eScript.h"
#include "E2eTake.h"
#include "HangLimit.h"

#include "Clock.h"
#include "ConfigSound.h"
#include "Gui.h"
#include "Kernel.h"
#include "MainWindow.h"
#include "PitchRecog.h"
#include "SongDoc.h"
#include "SoundBar.h"
#include "VolumeSlider.h"
#include "WavePool.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QSlider>

#include <algorithm>
#include <cmath>

using namespace e2e;

namespace {

const double HOP = 0.01; // s between two pitch analyses of the monitor

struct CHeard
{
    double m_dLevel = 0.0;
    double m_dPitch = 0.0; // MIDI number
};

// The monitor's sound analysed every HOP by the program's own recogniser.
std::vector<CHeard> analyse(const QByteArray& raw)
{
    const int n = raw.size() / 2;
    CWavePool pool(n);
    pool.setRate(RATE);
    const qint16* p = reinterpret_cast<const qint16*>(raw.constData());
    for (int i = 0; i < n; ++i)
        pool.m_vValues[size_t(i)] = p[i] / 32768.0f;
    CPitchRecog recog;
    recog.init(RATE, 0.0, 0.05, 0.01, 440.0, 28, 96);
    std::vector<CHeard> v;
    const int nHop = int(std::lround(HOP * RATE));
    for (int nStart = 0; nStart + recog.getWaveSize() <= n; nStart += nHop) {
        CHeard h;
        double dStrength = 0.0;
        recog.analyze(&pool, nStart, h.m_dLevel, dStrength, h.m_dPitch, 0, nullptr);
        v.push_back(h);
    }
    return v;
}

// Checks the monitor's sound against the take: voiced from its first to its
// last tone for about twice the take's span, each tone at its sung pitch.
void checkHeard(const std::vector<CHeard>& heard, const std::vector<CSungTone>& tones, double dFactor)
{
    double dMax = 0.0;
    for (const CHeard& h : heard)
        dMax = std::max(dMax, h.m_dLevel);
    const double dThr = 0.1 * dMax;
    int nFirst = -1, nLast = -1;
    for (int i = 0; i < int(heard.size()); ++i)
        if (heard[size_t(i)].m_dLevel > dThr) {
            nLast = i;
            if (nFirst < 0)
                nFirst = i;
        }
    check(dMax > 0.01 && nFirst >= 0, QString("the speakers sound (level %1)").arg(dMax, 0, 'f', 3));
    if (nFirst < 0)
        return;
    // The take's own span: its first tone's onset to its last tone's end, as
    // the same analysis hears the sound (the voice's release included).
    const double dTake = tones.back().m_dEnd - tones.front().m_dStart;
    const double dHeard = (nLast - nFirst) * HOP;
    note(QString("heard %1 s of sound for a take of %2 s: factor %3")
             .arg(dHeard, 0, 'f', 2)
             .arg(dTake, 0, 'f', 2)
             .arg(dHeard / dTake, 0, 'f', 2));
    check(dHeard > 1.8 * dTake && dHeard < 2.3 * dTake, "the take sounds about twice as long");

    // Each tone's middle half, where the tone is steady: the median pitch.
    const double t0 = nFirst * HOP;
    int nInTune = 0;
    QString sCents;
    for (const CSungTone& t : tones) {
        const double a = t0 + dFactor * (t.m_dStart - tones.front().m_dStart);
        const double b = t0 + dFactor * (t.m_dEnd - tones.front().m_dStart);
        std::vector<double> v;
        for (int i = int((a + 0.25 * (b - a)) / HOP); i <= int((a + 0.75 * (b - a)) / HOP); ++i)
            if (i >= 0 && i < int(heard.size()) && heard[size_t(i)].m_dLevel > dThr)
                v.push_back(heard[size_t(i)].m_dPitch);
        if (v.empty()) {
            sCents += " -";
            continue;
        }
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        const double dCents = (v[v.size() / 2] - t.m_nKey) * 100.0 - t.m_dCents;
        sCents += QString(" %1").arg(dCents, 0, 'f', 0);
        nInTune += std::fabs(dCents) <= 30.0;
    }
    note("cents from the sung pitch (detuned ones included), tone by tone:" + sCents);
    check(nInTune == int(tones.size()),
          QString("every tone sounds at its sung pitch within 30 cents (%1 of %2)").arg(nInTune).arg(tones.size()));
}

void scenarioListen()
{
    SoundBar* pBar = onGui([]() { return window()->findChild<SoundBar*>(); });
    check(pBar, "the sound bar is there");
    if (!pBar)
        return;

    // The accompaniment turned down: the bar's MIDI volume to its end.
    onGui([pBar]() {
        pBar->m_pSlMidi->setFocus();
        QTest::keyClick(pBar->m_pSlMidi, Qt::Key_Home);
    });
    check(onGui([]() { return g_pKernel->getConfigSound()->m_nMidiOutVol; }) == 0,
          "the accompaniment is turned down to 0 %");

    // Half the tempo in the bar's tempo pop-up.
    post([]() { clickToolAction(window(), QStringLiteral("Tempo")); });
    const bool bPopup = waitGui([pBar]() { return pBar->m_pSlTempo->isVisible(); }, HANG_LIMIT_MS);
    check(bPopup, "the tempo pop-up opens");
    for (int i = 0; bPopup && i < 20 && onGui([pBar]() { return pBar->m_pSlTempo->value(); }) > -100; ++i)
        onGui([pBar]() { QTest::keyClick(pBar->m_pSlTempo, Qt::Key_PageDown); });
    const QString sLabel = onGui([pBar]() { return pBar->m_pLbTempoValue->text(); });
    onGui([pBar]() { screenshot("listen_tempo_popup", pBar->m_pSlTempo->window()); });
    onGui([pBar]() { QTest::keyClick(pBar->m_pSlTempo->window(), Qt::Key_Escape); });
    waitGui([]() { return !QApplication::activePopupWidget(); }, HANG_LIMIT_MS);
    const double dTempo = onGui([pBar]() { return pBar->tempo(); });
    check(std::fabs(dTempo - 0.5) < 1e-9 && sLabel == "50 %", "the tempo is half: " + sLabel);

    // The speakers recorded from their monitor while the take plays back.
    const QString sRaw = workDir() + "/monitor.raw";
    QDir().mkpath(workDir());
    QProcess parec;
    parec.setStandardOutputFile(sRaw);
    parec.start("parec", {"--device=sv_null.monitor", "--format=s16le", QString("--rate=%1").arg(RATE), "--channels=1",
                          "--latency-msec=20"});
    check(parec.waitForStarted(5000), "parec records the speakers");
    pause(500);
    post([]() { clickToolAction(window(), QStringLiteral("Zurück")); });
    waitGui([]() { return g_pKernel->getPlayCursor() <= 0.0; }, HANG_LIMIT_MS);
    note(QString("play cursor at %1 s").arg(onGui([]() { return g_pKernel->getPlayCursor(); }), 0, 'f', 2));
    const std::vector<CSungTone> tones = onGui([]() {
        std::vector<bool> vDetuned;
        return takeOf(*g_pKernel->getDoc(), QStringLiteral("detuned"), vDetuned);
    });
    post([]() { clickToolAction(window(), QStringLiteral("Vorspielen")); });
    const bool bPlay = waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_PLAY; }, HANG_LIMIT_MS);
    check(bPlay, "the program plays");
    // The play cursor on screen keeps pace with the sound: half a second of
    // the template per second.
    auto cursorNow = []() { return onGui([]() { return std::make_pair(getTickSecs(), g_pKernel->getPlayCursor()); }); };
    pause(500);
    const auto a = cursorNow();
    pause(2000);
    const auto b = cursorNow();
    const double dRate = (b.second - a.second) / (b.first - a.first);
    check(std::fabs(dRate - dTempo) < 0.1, QString("the play cursor runs at %1 of real time").arg(dRate, 0, 'f', 3));
    onGui([]() { screenshot("listen_playing_half_speed"); });
    // Until the take is over (the pipe delays it a little); then the play
    // button again. The play cursor runs in the template's time.
    const double dUntil = tones.empty() ? 0.0 : tones.back().m_dEnd + 1.5;
    waitGui(
        [dUntil]() {
            return g_pKernel->getPlayCursor() >= dUntil || g_pKernel->getSoundState() != CKernel::SOUND_PLAY;
        },
        int(dUntil * 1000 / dTempo) + 10000);
    if (onGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_PLAY; }))
        post([]() { clickToolAction(window(), QStringLiteral("Vorspielen")); });
    waitGui([]() { return g_pKernel->getSoundState() == CKernel::SOUND_OFF; }, HANG_LIMIT_MS);
    pause(500);
    onGui([]() { screenshot("listen_end"); });
    parec.terminate();
    parec.waitForFinished(3000);

    QFile file(sRaw);
    const QByteArray raw = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    note(QString("the monitor gave %1 s of sound").arg(raw.size() / 2.0 / RATE, 0, 'f', 1));
    check(!tones.empty() && raw.size() > RATE * 2, "the monitor was recorded");
    if (!tones.empty() && raw.size() > RATE * 2)
        checkHeard(analyse(raw), tones, 1.0 / dTempo);
}

const bool s_bReg = addScenario("listen", []() {
    checkFirstStart();
    // The set-up that plays the take back: stored when the wizard was
    // accepted, not only at the program's end (a crash would lose it).
    CConfigSound stored;
    stored.fromSettingsValue(QSettings().value(QStringLiteral("kernel/config")));
    check(stored.m_bConfigured, "the wizard's set-up is in the settings store while the program runs");
    const CTakeCheck take = recordTake(QStringLiteral("detuned"));
    if (take.m_bRecorded)
        runScript(scenarioListen);
});

} // namespace

TEST_F(CE2eTest, ListenBackAtHalfSpeed)
{
    expectPassed(run("listen", {QStringLiteral(SORVANTA_TESTDATA_DIR "/midi/test-2-tracks-type-1.mid")}));
}
