#pragma once
// Gaps in the accompaniment: the software synthesizer plays sustained organ
// chords over a held bass through the program's MIDI player on a private PulseAudio server,
// while an independent parec tap records the null sink's monitor. The music
// never pauses, so every stretch of exact silence within it is a gap: the
// synthesizer's stream ran dry and the server played nothing. With
// bRecord, a capture records the pipe microphone meanwhile (a singer's tone
// written into the pipe), as while a take is recorded.
//
// The playing half runs in a child process that sees only the private server
// (Qt and the synthesizer bind to the server of their environment):
// runGapChild in the child, measureGaps in the parent. Used by
// scripts/measure-gaps.sh (bench/sound_gaps.cpp) and by the gap test.

#include "AsyncMidiSamplePlayer.h"
#include "Clock.h"
#include "FluidPulseOut.h"
#include "FluidSoundFont.h"
#include "FluidSynthOut.h"
#include "MidiOut.h"
#include "PipeMic.h"
#include "SoundCapture.h"
#include "TestChild.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace synthgaps {

const char* const CHILD_ENV = "SORVANTA_GAPS_CHILD";
const int TAP_RATE = 44100;
// A stretch of exact zeros this long (1 ms) counts as a gap: a sustained
// organ chord never holds zero that long.
const int MIN_GAP_FRAMES = TAP_RATE / 1000;
// What the stream aims at: no gap longer than this, on a busy machine too.
// A goal for the measurement, not a test's bound: how long a gap lasts
// depends on what else the machine does.
const double GOAL_LONGEST_GAP_MS = 5.0;

// The music: a new chord every CHORD_SECS over a held bass, the chords in
// this order again and again (MIDI keys). Each chord has a marker, a key
// that tells it in the tap: no key of the music outside that chord, nor
// any overtone of one up to the 24th, lies within MARKER_CLEAR_HZ of it,
// so the bass and the other chords put no tone of their own on it.
const double CHORD_SECS = 0.5;
const int BASS = 36;
const int NUM_CHORD_KINDS = 4;
const int CHORDS[NUM_CHORD_KINDS][3] = {{52, 55, 60}, {55, 59, 62}, {65, 68, 73}, {67, 70, 75}};
const int MARKERS[NUM_CHORD_KINDS] = {52, 62, 73, 75};
const int MARKER_OVERTONES = 24;
const double MARKER_CLEAR_HZ = 30.0;
const int ORGAN = 19; // church organ: no decay, never silent
inline int chordCount(double dSecs)
{
    return int(dSecs / CHORD_SECS);
}

// A chord as the tap heard it: which one (an index into CHORDS), over which
// stretch of the tap (the middles of its first and last windows, seconds
// from the tap's start), in how many windows, its marker's loudest level
// (dB against a full-scale sine) and the most its marker stood above the
// loudest other marker in one window, each against its full level (dB).
struct CHeardChord
{
    int nKind = -1;
    double dFromSecs = 0.0, dToSecs = 0.0;
    int nWindows = 0;
    double dLevelDb = -300.0, dMarginDb = 0.0;
};

struct CGapFigures
{
    int nGaps = 0;
    double dLongestMs = 0.0;
    double dTotalMs = 0.0;
    double dMusicSecs = 0.0;       // length of the stretch examined
    double dFirstSoundSecs = -1.0; // the tap's first sound, seconds from its start
    // Each gap: where it begins, seconds from the tap's start, and its length, ms.
    std::vector<std::pair<double, double>> vGaps;
    // The longest the server's main thread (which passes the stream's data
    // and requests between the client and the sink's thread) waited to run
    // within 5 ms, ms; -1 where the system keeps no figures.
    double dServerQueuedMs = -1.0;
    // The chords heard, in their order (indexes into CHORDS), and each with
    // its stretch and strength.
    std::vector<int> vChords;
    std::vector<CHeardChord> vHeard;
    // What the tap heard in each window of findChords: the chord's index,
    // '-' where no chord stood out, ' ' where all markers were quiet.
    std::string sWindows;
    std::vector<double> vFullDb; // each marker's full level in the tap, dB
    // What the playing child printed, and the tap itself (TAP_RATE, mono).
    QString sChildOut;
    std::vector<float> vTap;
};

// The time a thread has waited on a run queue, ns, from the scheduler's
// statistics (-1 where there are none); it counts a wait when it ends.
inline long long runQueueNs(qint64 nPid)
{
    QFile f(QString("/proc/%1/task/%1/schedstat").arg(nPid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() >= 2 ? fields[1].toLongLong() : -1;
}

// Gaps within the music of a monitor tap: from half a second after its first
// sound to half a second before its last.
inline CGapFigures findGaps(const std::vector<float>& v)
{
    CGapFigures f;
    const auto itFirst = std::find_if(v.begin(), v.end(), [](float x) { return x != 0.0f; });
    const auto itLast = std::find_if(v.rbegin(), v.rend(), [](float x) { return x != 0.0f; });
    if (itFirst == v.end())
        return f;
    const long nB = long(itFirst - v.begin()) + TAP_RATE / 2;
    const long nE = long(v.rend() - itLast) - TAP_RATE / 2;
    if (nE <= nB)
        return f;
    f.dMusicSecs = double(nE - nB) / TAP_RATE;
    f.dFirstSoundSecs = double(itFirst - v.begin()) / TAP_RATE;
    long nZeros = 0;
    for (long i = nB; i <= nE; ++i) {
        if (i < nE && v[size_t(i)] == 0.0f) {
            ++nZeros;
            continue;
        }
        if (nZeros >= MIN_GAP_FRAMES) {
            const double dMs = 1000.0 * double(nZeros) / TAP_RATE;
            ++f.nGaps;
            f.dLongestMs = std::max(f.dLongestMs, dMs);
            f.dTotalMs += dMs;
            f.vGaps.emplace_back(double(i - nZeros) / TAP_RATE, dMs);
        }
        nZeros = 0;
    }
    return f;
}

// The power of the tone of dHz in n samples at p (under a Hann window).
inline double tonePower(const float* p, int n, double dHz)
{
    const double dCoef = 2.0 * std::cos(2.0 * M_PI * dHz / TAP_RATE);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = p[i] * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / (n - 1)));
        const double s0 = x + dCoef * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - dCoef * s1 * s2;
}

inline double keyHz(int nKey)
{
    return 440.0 * std::pow(2.0, (nKey - 69) / 12.0);
}

// The closest any key of the music outside chord k, or an overtone of it,
// comes to the chord's marker, Hz.
inline double markerClearance(int k)
{
    std::vector<int> vOthers{BASS};
    for (int j = 0; j < NUM_CHORD_KINDS; ++j)
        if (j != k)
            vOthers.insert(vOthers.end(), std::begin(CHORDS[j]), std::end(CHORDS[j]));
    double dClosest = 1e300;
    for (int nKey : vOthers)
        for (int n = 1; n <= MARKER_OVERTONES; ++n)
            dClosest = std::min(dClosest, std::fabs(n * keyHz(nKey) - keyHz(MARKERS[k])));
    return dClosest;
}

// The chords of a monitor tap, in the order they sound. Each chord is told
// by its marker: windows of 186 ms every 25 ms, each given to the chord
// whose marker sounds within 6 dB of its full level (its loudest in the
// tap) and twice as loud, against its full level, as any other marker
// against its own; or to none (silence, a change of chord). A window
// resolves tones about 11 Hz apart and leaks less than -50 dB at
// MARKER_CLEAR_HZ, so only the chord itself sounds its marker. The markers'
// full levels lie 10 dB apart (each key's sample has its own spectrum), and
// a chord's sound fades slowly after its end (about 35 dB a second): so
// each marker counts against its own full level, and a chord that a busy
// machine shortened is heard under the previous chord's fading sound.
// Into fig: the chords (vChords, vHeard) and the windows (sWindows).
const int CHORD_WINDOW = 8192;
const int CHORD_HOP = TAP_RATE / 40;
inline void hearChords(const std::vector<float>& v, CGapFigures& fig)
{
    const double dNeed = 2.0;
    const double dNearFull = 0.25; // -6 dB
    // A full-scale sine, as tonePower measures it.
    const double dFull = std::pow(CHORD_WINDOW / 4.0, 2.0);
    const double dQuiet = 1e-6 * dFull; // -60 dB
    auto dB = [](double dRatio) { return 10.0 * std::log10(std::max(dRatio, 1e-30)); };
    fig.vChords.clear();
    fig.vHeard.clear();
    fig.sWindows.clear();
    fig.vFullDb.clear();
    std::vector<std::array<double, NUM_CHORD_KINDS>> vPower;
    for (size_t nAt = 0; nAt + CHORD_WINDOW <= v.size(); nAt += CHORD_HOP) {
        std::array<double, NUM_CHORD_KINDS> power;
        for (int k = 0; k < NUM_CHORD_KINDS; ++k)
            power[size_t(k)] = tonePower(v.data() + nAt, CHORD_WINDOW, keyHz(MARKERS[k]));
        vPower.push_back(power);
    }
    // Each marker's full level; a chord that never sounded is not raised
    // from the leakage of the others to a level of its own.
    std::array<double, NUM_CHORD_KINDS> full{};
    for (const auto& power : vPower)
        for (size_t k = 0; k < full.size(); ++k)
            full[k] = std::max(full[k], power[k]);
    const double dLoudest = *std::max_element(full.begin(), full.end());
    for (double& d : full) {
        d = std::max({d, dLoudest / 100.0, dQuiet});
        fig.vFullDb.push_back(dB(d / dFull));
    }
    for (size_t w = 0; w < vPower.size(); ++w) {
        const auto& power = vPower[w];
        bool bQuiet = true;
        for (double d : power)
            bQuiet = bQuiet && d <= dQuiet;
        int nBest = -1;
        double dBestMargin = 0.0;
        for (size_t k = 0; k < power.size(); ++k) {
            const double dRel = power[k] / full[k];
            double dOthers = 0.0;
            for (size_t j = 0; j < power.size(); ++j)
                if (j != k)
                    dOthers = std::max(dOthers, power[j] / full[j]);
            if (power[k] > dQuiet && dRel >= dNearFull && dRel > dNeed * dOthers) {
                nBest = int(k);
                dBestMargin = dOthers > 0.0 ? dRel / dOthers : 1e300;
            }
        }
        fig.sWindows += nBest >= 0 ? char('0' + nBest) : bQuiet ? ' ' : '-';
        if (nBest < 0)
            continue;
        // No chord follows itself in the music: the same chord again is the
        // same chord still, or again after a gap.
        const double dMid = (double(w * CHORD_HOP) + CHORD_WINDOW / 2.0) / TAP_RATE;
        if (fig.vHeard.empty() || fig.vHeard.back().nKind != nBest) {
            fig.vChords.push_back(nBest);
            CHeardChord c;
            c.nKind = nBest;
            c.dFromSecs = dMid;
            fig.vHeard.push_back(c);
        }
        CHeardChord& c = fig.vHeard.back();
        c.dToSecs = dMid;
        ++c.nWindows;
        c.dLevelDb = std::max(c.dLevelDb, dB(power[size_t(nBest)] / dFull));
        c.dMarginDb = std::max(c.dMarginDb, dB(dBestMargin));
    }
}

inline std::vector<int> findChords(const std::vector<float>& v)
{
    CGapFigures fig;
    hearChords(v, fig);
    return fig.vChords;
}

// All that the tap heard, for a verdict that has to name its cause: the
// chords played and heard, each heard one's stretch and strength, the
// windows, the gaps, the server's waits and what the child printed.
inline std::string describeHearing(const CGapFigures& fig, const std::vector<int>& vPlayed)
{
    auto list = [](const std::vector<int>& v) {
        QString s;
        for (int k : v)
            s += QString::number(k);
        return s;
    };
    QString s = QString("chords played (%1): %2\nchords heard (%3): %4\n")
                    .arg(vPlayed.size())
                    .arg(list(vPlayed))
                    .arg(fig.vChords.size())
                    .arg(list(fig.vChords));
    s += QString("the tap's first sound at %1 s; chord n of the music sounds from n times %2 s after it, heard "
                 "once the chord before has faded\n")
             .arg(fig.dFirstSoundSecs, 0, 'f', 3)
             .arg(CHORD_SECS);
    for (size_t i = 0; i < fig.vHeard.size(); ++i) {
        const CHeardChord& c = fig.vHeard[i];
        s += QString("  heard %1: chord %2 from %3 to %4 s (+%5 s: chord %6 of the music), %7 windows, "
                     "marker %8 dB, %9 dB over the next marker (each against its full level)\n")
                 .arg(i)
                 .arg(c.nKind)
                 .arg(c.dFromSecs, 0, 'f', 3)
                 .arg(c.dToSecs, 0, 'f', 3)
                 .arg(c.dFromSecs - fig.dFirstSoundSecs, 0, 'f', 3)
                 .arg(int(std::floor((c.dFromSecs - fig.dFirstSoundSecs) / CHORD_SECS)))
                 .arg(c.nWindows)
                 .arg(c.dLevelDb, 0, 'f', 1)
                 .arg(c.dMarginDb, 0, 'f', 1);
    }
    s += "the markers' full levels:";
    for (double d : fig.vFullDb)
        s += QString(" %1 dB").arg(d, 0, 'f', 1);
    s += "\n";
    const double dWindowSecs = double(CHORD_HOP) / TAP_RATE;
    s += QString("windows of %1 s every %2 s (the chord, '-' none standing out, ' ' quiet), from the tap's start:\n")
             .arg(double(CHORD_WINDOW) / TAP_RATE, 0, 'f', 3)
             .arg(dWindowSecs, 0, 'f', 3);
    const int nLine = int(2.0 / dWindowSecs);
    for (int i = 0; i < int(fig.sWindows.size()); i += nLine)
        s += QString("  %1 s |%2|\n")
                 .arg(i * dWindowSecs, 6, 'f', 2)
                 .arg(QString::fromStdString(fig.sWindows.substr(size_t(i), size_t(nLine))));
    s += QString("%1 gaps in %2 s of music, the longest %3 ms:").arg(fig.nGaps).arg(fig.dMusicSecs).arg(fig.dLongestMs);
    for (size_t i = 0; i < fig.vGaps.size() && i < 20; ++i)
        s += QString(" %1 ms at %2 s,").arg(fig.vGaps[i].second, 0, 'f', 1).arg(fig.vGaps[i].first, 0, 'f', 3);
    s += QString("\nthe server's main thread waited up to %1 ms to run\nthe playing child:\n%2")
             .arg(fig.dServerQueuedMs, 0, 'f', 1)
             .arg(fig.sChildOut);
    return s.toStdString();
}

// The child: dSecs of chords (a new one every half second, each held until
// the next), with a capture of the pipe microphone when sFifo is given, the
// synthesizer's stream asking for nBufferFrames (0: its default). Returns the
// process's exit code.
inline int runGapChild(double dSecs, const QString& sFifo, int nBufferFrames)
{
    if (nBufferFrames > 0)
        CFluidPulseOut::setBufferFrames(nBufferFrames);
    CSoundCapture cap;
    std::atomic<bool> bSing{!sFifo.isEmpty()};
    std::thread singer;
    if (bSing) {
        // The singer: a 220 Hz tone into the pipe in 10 ms chunks, paced by the clock.
        singer = std::thread([&] {
            const int fd = openPipeMic(sFifo);
            if (fd < 0)
                return;
            const int nRate = 22050, n = nRate / 100;
            std::vector<qint16> chunk(static_cast<size_t>(n));
            const auto t0 = std::chrono::steady_clock::now();
            for (long c = 0; bSing; ++c) {
                for (int i = 0; i < n; ++i)
                    chunk[size_t(i)] = qint16(8000.0 * std::sin(2.0 * M_PI * 220.0 * double(c * n + i) / nRate));
                if (!writePipeMic(fd, chunk.data(), size_t(n) * 2, [&bSing] { return !bSing; }))
                    break;
                std::this_thread::sleep_until(t0 + std::chrono::milliseconds(10 * (c + 1)));
            }
            ::close(fd);
        });
        if (!cap.startCapture("sv_mic", false, 22050, 0.2, false, 0.05)) {
            std::printf("capture: %s\n", qPrintable(cap.getLastError()));
            bSing = false;
            singer.join();
            return 1;
        }
    }
    // The font is loaded before the music starts, as the program preloads it
    // at start: chords sent while it still loads would sound as silence, and
    // the tap would measure the loading instead of the stream.
    // Its organ is taken on before too, as the program takes on the
    // programs of what it will play: the samples of a preset are read when
    // it is first selected, and the player, reading them on its own thread
    // at the first chord, would send the first chords late all at once.
    QString sFontErr;
    const std::shared_ptr<CFluidSoundFont> pFont =
        CFluidSoundFont::get(CFluidSynthOut::getDefSoundFontPath(), sFontErr);
    if (pFont) {
        std::lock_guard<std::mutex> lock(CFluidSoundFont::presetLock());
        pFont->pinProgram(0, ORGAN);
    }
    if (!pFont) {
        std::printf("soundfont: %s\n", qPrintable(sFontErr));
        bSing = false;
        if (singer.joinable())
            singer.join();
        return 1;
    }
    CAsyncMidiSamplePlayer player;
    player.setDeviceName(MIDI_SOFT_SYNTH);
    // When the player sent each chord (its kind is the chord's number, the
    // silence at the end the last): a chord sent late or together with the
    // next one is the player's doing, not the stream's.
    const int nChords = chordCount(dSecs);
    std::vector<double> vSentAt(size_t(nChords) + 1, -1.0);
    player.setModificationCallback(&vSentAt, [](void* pUser, int, int nKind, double, CMidiSample&) {
        auto& v = *static_cast<std::vector<double>*>(pUser);
        if (nKind >= 0 && size_t(nKind) < v.size())
            v[size_t(nKind)] = getTickSecs();
    });
    const double dOpen = getTickSecs();
    const bool bStarted = player.startPlayer();
    const double dOpenMs = 1000.0 * (getTickSecs() - dOpen);
    if (!bStarted) {
        std::printf("MIDI: %s\n", qPrintable(player.getLastError()));
        bSing = false;
        if (singer.joinable())
            singer.join();
        return 1;
    }
    // Over a held bass, whose key stays down from chord to chord: the sound
    // never stops while the player changes the chord.
    // The music starts once the stream has filled its buffer and, silent for
    // a second, paused: the first chord wakes it, as the program's first note
    // after a rest does.
    const double t0 = getTickSecs() + 1.5;
    for (int k = 0; k < nChords; ++k) {
        CMidiSample s;
        s.m_nProgram = ORGAN;
        s.m_nVolume = 100;
        s.m_notes.push_back(CMidiSampleNote(uint8_t(BASS), 90, 0));
        for (int nKey : CHORDS[k % NUM_CHORD_KINDS])
            s.m_notes.push_back(CMidiSampleNote(uint8_t(nKey), 90, 0));
        player.insertSample(0, s, t0 + CHORD_SECS * k, k, -1.0);
    }
    player.insertSilence(0, t0 + CHORD_SECS * nChords, nChords, -1.0);
    // The stream's figures count from the music's start.
    while (getTickSecs() < t0)
        QThread::msleep(5);
    CFluidPulseOut::resetHealth();
    while (getTickSecs() < t0 + CHORD_SECS * nChords + 0.5)
        QThread::msleep(50);
    const CFluidPulseOut::CHealth h = CFluidPulseOut::getHealth();
    player.stopPlayer();
    std::printf("  stream: opened in %.0f ms, %d underflows, longest wait for the server's request %.1f ms\n", dOpenMs,
                h.nUnderflows, h.dLongestWaitMs);
    double dLatestMs = 0.0;
    QString sLate;
    for (size_t k = 0; k < vSentAt.size(); ++k) {
        const double dLateMs = vSentAt[k] < 0.0 ? -1.0 : 1000.0 * (vSentAt[k] - (t0 + CHORD_SECS * double(k)));
        dLatestMs = std::max(dLatestMs, dLateMs);
        if (dLateMs < 0.0 || dLateMs > 50.0)
            sLate +=
                dLateMs < 0.0 ? QString(" %1 never,").arg(k) : QString(" %1 by %2 ms,").arg(k).arg(dLateMs, 0, 'f', 0);
    }
    std::printf("  player: chords sent up to %.1f ms after their time; late (over 50 ms) or never:%s\n", dLatestMs,
                sLate.isEmpty() ? " none" : qPrintable(sLate));
    bSing = false;
    if (singer.joinable())
        singer.join();
    cap.stop();
    return 0;
}

// The parent: a private server, the tap on its monitor, the child (sProgram
// with args, CHILD_ENV set to "dSecs:fifo:frames", the fifo empty without
// recording, the frames 0 for the default buffer). False with sErr when the
// server (sErr begins "no PulseAudio server"), the tap or the child fails,
// or the tap heard less than most of the music (fig then holds what it heard).
inline bool measureGaps(const QString& sProgram, const QStringList& args, double dSecs, bool bRecord, CGapFigures& fig,
                        QString& sErr, int nBufferFrames = 0)
{
    CTestChild child;
    if (!child.startPulse(sErr))
        return false;
    CPrivatePulse& pulse = child.pulse();
    const QString sTap = pulse.dir() + "/tap.raw";
    QProcess tap;
    tap.setProcessEnvironment(pulse.env());
    tap.setStandardOutputFile(sTap);
    tap.start("parec", {"--device=sv_null.monitor", "--format=float32le", "--channels=1",
                        QString("--rate=%1").arg(TAP_RATE), "--latency-msec=20"});
    if (!tap.waitForStarted(5000)) {
        sErr = "parec does not start";
        return false;
    }
    // A new null sink renders its first stretch (up to two seconds) at once
    // and serves no client until that has played: neither the tap nor the
    // child's stream, whose first chord would then sound late and short.
    // Once the tap hears (silence too), the sink runs at the tap's short
    // latency, and the child's stream is served from its first request.
    QElapsedTimer tWarm;
    tWarm.start();
    while (QFileInfo(sTap).size() == 0) {
        if (tap.waitForFinished(10) || tWarm.elapsed() > 10000) {
            sErr = "the tap hears nothing of the sink";
            return false;
        }
    }
    child.env().insert(CHILD_ENV,
                       QString("%1:%2:%3").arg(dSecs).arg(bRecord ? pulse.fifo() : QString()).arg(nBufferFrames));
    if (!child.start(sProgram, args)) {
        sErr = "the playing child does not start";
        return false;
    }
    // Beside it, the server's main thread: every 5 ms, how long it waited.
    std::atomic<bool> bWatch{true};
    long long nLongestNs = -1;
    std::thread watch([&] {
        long long nLast = runQueueNs(pulse.pid());
        while (bWatch && nLast >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const long long n = runQueueNs(pulse.pid());
            if (n < 0)
                break;
            nLongestNs = std::max(nLongestNs, n - nLast);
            nLast = n;
        }
    });
    const CChildResult r = child.finish(int(dSecs * 1000.0) + 120000);
    bWatch = false;
    watch.join();
    tap.terminate();
    tap.waitForFinished(5000);
    if (!r.m_bFinished || r.m_nExit != 0) {
        sErr = QString("the playing child %1:\n%2\nserver:\n%3")
                   .arg(r.m_bFinished ? QString("ended with exit code %1").arg(r.m_nExit) : QString("hung"))
                   .arg(r.m_sOut)
                   .arg(pulse.log());
        return false;
    }
    QFile f(sTap);
    if (!f.open(QIODevice::ReadOnly)) {
        sErr = "no tap recording";
        return false;
    }
    const QByteArray data = f.readAll();
    std::vector<float> v(size_t(data.size()) / sizeof(float));
    std::memcpy(v.data(), data.constData(), v.size() * sizeof(float));
    fig = findGaps(v);
    hearChords(v, fig);
    fig.sChildOut = r.m_sOut;
    fig.vTap = std::move(v);
    fig.dServerQueuedMs = nLongestNs >= 0 ? nLongestNs / 1e6 : -1.0;
    if (fig.dMusicSecs < dSecs * 0.8) {
        sErr = QString("the tap heard %1 s of music, not %2").arg(fig.dMusicSecs).arg(dSecs);
        return false;
    }
    return true;
}

// In the child: runs the child's part when CHILD_ENV is set; -1 otherwise.
inline int childMain()
{
    if (!qEnvironmentVariableIsSet(CHILD_ENV))
        return -1;
    const QString s = qEnvironmentVariable(CHILD_ENV);
    return runGapChild(s.section(':', 0, 0).toDouble(), s.section(':', 1, 1), s.section(':', 2, 2).toInt());
}

} // namespace synthgaps
