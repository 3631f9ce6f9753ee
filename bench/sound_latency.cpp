// sound_latency: measures the latencies of the program's sound paths through
// a private PulseAudio server (null sink as the speakers, pipe as the
// microphone), as the program uses them:
//   input  a click written into the pipe at clock time t, against the time
//          at which the capture dates it (the input latency the program
//          corrects by m_nWaveInLatMs);
//   MIDI   a note queued on the MIDI player (software synthesizer) for
//          clock time t, against when the null sink's monitor hears it;
//   wave   a tone of a wave played by the re-synthesiser and the wave output
//          (the program's buffer of 200 ms) from clock time t, likewise;
//   drain  the wave output's device (the audio plugin's sink) given as much
//          as its buffer of 100 ms takes: how long until the query tells
//          that none of it is left, against what was written (goal: no less
//          than that less the 50 ms that the server may take at once), and
//          whether part of it was still held at the first query.
// The monitor is heard through a capture of its own, whose dating of the
// monitor's sound is not known by itself: the two output figures share it,
// so their difference is exact, their absolute values are as dated by that
// capture. Five strokes each; median, minimum and maximum in ms.
//
// Run by scripts/measure-latency.sh. The measuring half runs in a child
// process that sees only the private server (tests/common/TestChild.h).
#include "AsyncMidiSamplePlayer.h"
#include "AudioOutputSink.h"
#include "Clock.h"
#include "MidiOut.h"
#include "PluginLib.h"
#include "PoolDurSoundSynth.h"
#include "RealAudioDevices.h"
#include "SoundCapture.h"
#include "SoundOutput.h"
#include "TestChild.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const int RATE = 22050;
const char* CHILD_ENV = "SORVANTA_LATENCY_CHILD_FIFO";
const int STROKES = 5;

struct CStats
{
    double dMed, dMin, dMax;
};

CStats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {NAN, NAN, NAN};
    return {v[v.size() / 2] * 1000.0, v.front() * 1000.0, v.back() * 1000.0};
}

// Clock times of the onsets after each expected time (first sample above
// the threshold within [t - 0.05, t + 0.8)), from a capture that kept all.
std::vector<double> onsets(CSoundCapture& cap, double dTimeBase, const std::vector<double>& vTimes, double dThr)
{
    CWavePool* p0 = nullptr;
    CWavePool* p1 = nullptr;
    std::vector<double> v;
    if (!cap.getResult(p0, p1) || !p0)
        return v;
    for (double t : vTimes) {
        const int i0 = std::max(0, int((t - 0.05 - dTimeBase) * RATE));
        const int i1 = std::min(p0->getSize(), int((t + 0.8 - dTimeBase) * RATE));
        for (int i = i0; i < i1; ++i)
            if (std::fabs(p0->m_vValues[size_t(i)]) > dThr) {
                v.push_back(dTimeBase + double(i) / RATE - t);
                break;
            }
    }
    delete p0;
    delete p1;
    return v;
}

// Input: clicks written into the pipe, silence between, paced in 10 ms chunks.
CStats measureInput(const QString& sFifo)
{
    CSoundCapture cap;
    if (!cap.startCapture("sv_mic", false, RATE, 0.2, true, 0.05)) {
        std::printf("input: %s\n", qPrintable(cap.getLastError()));
        return {NAN, NAN, NAN};
    }
    std::vector<double> vClicks;
    std::thread writer([&] {
        const int fd = ::open(QFile::encodeName(sFifo).constData(), O_WRONLY);
        if (fd < 0)
            return;
        const int n = RATE / 100;
        std::vector<qint16> silence(static_cast<size_t>(n), 0), click(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            click[size_t(i)] = qint16(20000.0 * std::sin(2.0 * M_PI * 1000.0 * i / RATE));
        const auto t0 = std::chrono::steady_clock::now();
        for (int c = 0; c < 100 * (STROKES + 2); ++c) {
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(10 * c));
            const bool bClick = c % 100 == 50 && c / 100 < STROKES;
            if (bClick)
                vClicks.push_back(getTickSecs());
            if (::write(fd, (bClick ? click : silence).data(), size_t(n) * 2) < 0)
                break;
        }
        ::close(fd);
    });
    writer.join();
    msleep(300);
    const double dBase = cap.getSampleTimeBase();
    cap.stop();
    return stats(onsets(cap, dBase, vClicks, 0.2));
}

// MIDI and wave output, each heard on the null sink's monitor.
void measureOutputs(CStats& midi, CStats& wave)
{
    CSoundCapture cap;
    if (!cap.startCapture("sv_null.monitor", false, RATE, 0.2, true, 0.05)) {
        std::printf("monitor: %s\n", qPrintable(cap.getLastError()));
        return;
    }
    msleep(300);

    CAsyncMidiSamplePlayer player;
    player.setDeviceName(MIDI_SOFT_SYNTH);
    std::vector<double> vMidi;
    if (player.startPlayer()) {
        msleep(500);
        for (int k = 0; k < STROKES; ++k) {
            CMidiSample s;
            s.m_nVolume = 127;
            s.m_notes.push_back(CMidiSampleNote(72, 127, k + 1));
            const double t = getTickSecs() + 0.3;
            player.insertSample(0, s, t, 1, -1.0);
            player.insertSilence(0, t + 0.25, 1, -1.0);
            vMidi.push_back(t);
            msleep(1000);
        }
        player.stopPlayer();
    } else {
        std::printf("MIDI: %s\n", qPrintable(player.getLastError()));
    }

    // A wave of 0.2 s tones at 1, 2, ... s, as the recording would hold them.
    CWavePool pool(RATE * (STROKES + 2));
    pool.setRate(RATE);
    for (int k = 0; k < STROKES; ++k)
        pool.addSignal(RATE * (k + 1), RATE * (k + 1) + RATE / 5, std::sin, 440.0, 0.6, 0, 0, 0, 0, 0, 0, 0);
    CSoundOutput out;
    CPoolDurSoundSynth synth;
    std::vector<double> vWave;
    out.init(QString(), false, RATE, 10.0, 0.2);
    if (out.openAndStart()) {
        const int nClient = out.addClient();
        if (synth.init(&out, nClient, 0.05, 0.01, 100.0, 1, 0, 0, pool.getSize() - 1, false, true, false, &pool,
                       nullptr, nullptr, nullptr, 0.0)) {
            const double t0 = getTickSecs() + 0.2;
            synth.playAuto(0, 1.0, 0, -1, t0, 0.0, 0.0);
            for (int k = 0; k < STROKES; ++k)
                vWave.push_back(t0 + k + 1);
            msleep(1000 * (STROKES + 2));
            synth.stop();
        } else {
            std::printf("wave: %s\n", qPrintable(synth.getLastError()));
        }
        out.stopAndClose();
    } else {
        std::printf("wave: %s\n", qPrintable(out.getLastError()));
    }
    msleep(300);
    const double dBase = cap.getSampleTimeBase();
    cap.stop();
    // Onsets of both from one capture: read it once, split the times.
    std::vector<double> vAll = vMidi;
    vAll.insert(vAll.end(), vWave.begin(), vWave.end());
    const std::vector<double> v = onsets(cap, dBase, vAll, 0.02);
    if (v.size() == vAll.size()) {
        midi = stats(std::vector<double>(v.begin(), v.begin() + long(vMidi.size())));
        wave = stats(std::vector<double>(v.begin() + long(vMidi.size()), v.end()));
    } else {
        std::printf("only %zu of %zu onsets heard on the monitor\n", v.size(), vAll.size());
    }
}

// The device's buffer filled at once and drained by the server: per stroke,
// the ms until it is empty and whether part was still held when first
// asked. False without the device.
bool measureDrain(CStats& drain, double& dWrittenMs, int& nHeld)
{
    QString sErr;
    std::unique_ptr<CAudioOutputSink> pSink(newRealOutputSink(sErr));
    if (!pSink) {
        std::printf("drain: %s\n", qPrintable(sErr));
        return false;
    }
    std::vector<qint16> v(size_t(RATE), 0);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = qint16(8000.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / RATE));
    std::vector<double> vSecs;
    nHeld = 0;
    for (int k = 0; k < STROKES; ++k) {
        if (pSink->open(QString(), 1, RATE, RATE / 10 * 2) != CAudioOutputSink::OPEN_OK) {
            std::printf("drain: the device does not open\n");
            return false;
        }
        const int nBuffer = pSink->getBufferSize();
        QElapsedTimer t;
        t.start();
        const qint64 nTaken = pSink->write(reinterpret_cast<const char*>(v.data()), qint64(v.size() * 2));
        nHeld += pSink->getBytesFree() < nBuffer;
        dWrittenMs = double(nTaken) * 1000.0 / (2.0 * RATE);
        while (pSink->getBytesFree() < nBuffer && t.elapsed() < 5000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        vSecs.push_back(double(t.nsecsElapsed()) / 1e9);
        pSink->close();
    }
    drain = stats(vSecs);
    return true;
}

int measure(const QString& sFifo)
{
    const CStats in = measureInput(sFifo);
    CStats midi{NAN, NAN, NAN}, wave{NAN, NAN, NAN};
    measureOutputs(midi, wave);
    std::printf("input (pipe to capture date):      median %6.1f ms  (%.1f .. %.1f)\n", in.dMed, in.dMin, in.dMax);
    std::printf("MIDI  (queued to monitor date):    median %6.1f ms  (%.1f .. %.1f)\n", midi.dMed, midi.dMin,
                midi.dMax);
    std::printf("wave  (played to monitor date):    median %6.1f ms  (%.1f .. %.1f)\n", wave.dMed, wave.dMin,
                wave.dMax);
    std::printf("wave - MIDI: %.1f ms\n", wave.dMed - midi.dMed);
    CStats drain{NAN, NAN, NAN};
    double dWrittenMs = 0.0;
    int nHeld = 0;
    const bool bDrain = measureDrain(drain, dWrittenMs, nHeld);
    std::printf("drain (%.0f ms written to empty):  median %6.1f ms  (%.1f .. %.1f); goal no less than %.0f ms: %s; "
                "held at the first query in %d of %d\n",
                dWrittenMs, drain.dMed, drain.dMin, drain.dMax, dWrittenMs - 50.0,
                bDrain && drain.dMin >= dWrittenMs - 50.0 ? "met" : "MISSED", nHeld, STROKES);
    return std::isnan(in.dMed) || std::isnan(midi.dMed) || std::isnan(wave.dMed) || !bDrain ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setPluginDirPath(QStringLiteral(SORVANTA_MODULE_DIR));
    if (qEnvironmentVariableIsSet(CHILD_ENV))
        return measure(qEnvironmentVariable(CHILD_ENV));
    CTestChild child;
    QString sWhy;
    if (!child.startPulse(sWhy, RATE)) {
        std::printf("%s\n", qPrintable(sWhy));
        return 2;
    }
    child.env().insert(CHILD_ENV, child.pulse().fifo());
    child.forwardOutput();
    const CChildResult r = child.run(QCoreApplication::applicationFilePath(), QStringList(), 120000);
    if (!r.m_bFinished) {
        std::printf("the measuring child %s\n", r.m_bStarted ? "hung and was ended" : "does not start");
        return 1;
    }
    return r.m_nExit;
}
