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
#include "PrivatePulse.h"
#include "SoundCapture.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace synthgaps {

const char* const CHILD_ENV = "SORVANTA_GAPS_CHILD";
const int TAP_RATE = 44100;
// A stretch of exact zeros this long (1 ms) counts as a gap: a sustained
// organ chord never holds zero that long.
const int MIN_GAP_FRAMES = TAP_RATE / 1000;

struct CGapFigures
{
    int nGaps = 0;
    double dLongestMs = 0.0;
    double dTotalMs = 0.0;
    double dMusicSecs = 0.0; // length of the stretch examined
    // The longest the server's main thread (which passes the stream's data
    // and requests between the client and the sink's thread) waited to run
    // within 5 ms, ms; -1 where the system keeps no figures.
    double dServerQueuedMs = -1.0;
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
        }
        nZeros = 0;
    }
    return f;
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
    QString sFontErr;
    if (!CFluidSoundFont::get(CFluidSynthOut::getDefSoundFontPath(), sFontErr)) {
        std::printf("soundfont: %s\n", qPrintable(sFontErr));
        bSing = false;
        if (singer.joinable())
            singer.join();
        return 1;
    }
    CAsyncMidiSamplePlayer player;
    player.setDeviceName(MIDI_SOFT_SYNTH);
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
    static const int CHORDS[4][4] = {{36, 48, 52, 55}, {36, 53, 57, 60}, {36, 55, 59, 62}, {36, 48, 55, 64}};
    // The music starts once the stream, the sink and the tap run: the tap
    // hears nothing of the first second after the sink wakes.
    const double t0 = getTickSecs() + 1.5;
    const int nChords = int(dSecs * 2.0);
    for (int k = 0; k < nChords; ++k) {
        CMidiSample s;
        s.m_nProgram = 19; // church organ: no decay, never silent
        s.m_nVolume = 100;
        for (int nKey : CHORDS[k % 4])
            s.m_notes.push_back(CMidiSampleNote(uint8_t(nKey), 90, 0));
        player.insertSample(0, s, t0 + 0.5 * k, 1, -1.0);
    }
    player.insertSilence(0, t0 + 0.5 * nChords, 1, -1.0);
    // The stream's figures count from the music's start.
    while (getTickSecs() < t0)
        QThread::msleep(5);
    CFluidPulseOut::resetHealth();
    while (getTickSecs() < t0 + 0.5 * nChords + 0.5)
        QThread::msleep(50);
    const CFluidPulseOut::CHealth h = CFluidPulseOut::getHealth();
    player.stopPlayer();
    std::printf("  stream: opened in %.0f ms, %d underflows, longest wait for the server's request %.1f ms\n", dOpenMs,
                h.nUnderflows, h.dLongestWaitMs);
    bSing = false;
    if (singer.joinable())
        singer.join();
    cap.stop();
    return 0;
}

// The parent: a private server, the tap on its monitor, the child (sProgram
// with args, CHILD_ENV set to "dSecs:fifo:frames", the fifo empty without
// recording, the frames 0 for the default buffer). False with sErr when the
// server, the tap or the child fails.
inline bool measureGaps(const QString& sProgram, const QStringList& args, double dSecs, bool bRecord, CGapFigures& fig,
                        QString& sErr, int nBufferFrames = 0)
{
    CPrivatePulse pulse;
    if (!pulse.start(sErr))
        return false;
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
    QProcess child;
    QProcessEnvironment env = pulse.env();
    env.insert(CHILD_ENV, QString("%1:%2:%3").arg(dSecs).arg(bRecord ? pulse.fifo() : QString()).arg(nBufferFrames));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(sProgram, args);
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
    const bool bDone = child.waitForFinished(int(dSecs * 1000.0) + 120000);
    bWatch = false;
    watch.join();
    tap.terminate();
    tap.waitForFinished(5000);
    if (!bDone || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished(5000);
        sErr = "the playing child failed";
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
