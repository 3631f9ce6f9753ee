// A recording from end to end through a real sound server: a private
// PulseAudio server with a null sink as the speakers and a pipe as the
// microphone. A melody rendered by the software synthesizer with a voice
// program is sung into the pipe while the program records in template
// practice through its own path: the sound manager in the record state,
// Qt Multimedia capture, the analysis thread, the intake into the document
// and the kernel's post-processing. The accompaniment goes to the null
// sink, whose monitor the test records.
//
// The program's half runs in a child process of this test binary that sees
// only the private server (Qt binds to one server per process). The test
// skips only when no server can start.
#include "Clock.h"
#include "ConfigSound.h"
#include "CurveFollow.h"
#include "FluidNoteRender.h"
#include "HangLimit.h"
#include "Kernel.h"
#include "KernelTestTools.h"
#include "PipeMic.h"
#include "SongDoc.h"
#include "SoundManagerLayer.h"
#include "SpecImport.h"
#include "TestChild.h"
#include "WavePool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

const int RATE = 22050;
const char* CHILD_ENV = "SORVANTA_E2E_CHILD_FIFO";
const double LEAD_SECS = 0.5; // silence in the pipe before the melody
const double NOTE_SECS = 0.5; // a quarter at 120 a minute
const int MELODY[] = {60, 62, 64, 65, 67, 65, 64, 62, 60, 64, 67, 64, 60};
const int NUM_NOTES = int(std::size(MELODY));
const int VOICE_PROGRAM = 53; // General MIDI "Voice Oohs"

// The template: the melody as the practised voice on channel 0, piano
// chords on channel 1, one bar longer than the melody.
void buildTemplate(CSpecImport& im)
{
    im.m_time = CMusicTime(4, 4);
    CMidiSampleMap melody, chords;
    for (int i = 0; i < NUM_NOTES; ++i) {
        CMidiSample s;
        s.m_nProgram = VOICE_PROGRAM;
        s.m_notes.push_back(CMidiSampleNote(uint8_t(MELODY[i]), 90, i + 1));
        melody.addSample(0.25 * i, s);
    }
    CMidiSample rest;
    rest.m_nProgram = VOICE_PROGRAM;
    melody.addSample(0.25 * NUM_NOTES, rest);
    const int CHORDS[][3] = {{48, 52, 55}, {43, 47, 50}, {48, 52, 55}, {41, 45, 48}};
    for (int i = 0; i < 8; ++i) {
        CMidiSample s;
        for (int k : CHORDS[i % 4])
            s.m_notes.push_back(CMidiSampleNote(uint8_t(k), 70, i + 1));
        chords.addSample(0.5 * i, s);
    }
    chords.addSample(4.0, CMidiSample());
    const CMidiSampleMap* maps[] = {&melody, &chords};
    for (int v = 0; v < 2; ++v) {
        im.m_vVoiceNames.push_back(v == 0 ? "Melodie" : "Begleitung");
        im.m_vVoiceChannels.push_back(v);
        im.m_vSampleMaps.push_back(*maps[v]);
        im.m_vLyricTabs.emplace_back();
        im.m_vChordDepths.push_back(v == 0 ? 1 : 3);
        im.m_vMirStaffs.push_back(0);
        im.m_vMirVoices.push_back(0);
        im.m_vMirTransp.push_back(0);
    }
}

// What the singer sings: the melody, each note 0.5 s, after the lead.
std::vector<qint16> singerSamples(QString& sErr)
{
    std::vector<CRenderNote> notes;
    for (int i = 0; i < NUM_NOTES; ++i)
        notes.push_back({MELODY[i], LEAD_SECS + NOTE_SECS * i, NOTE_SECS * 0.97, 100});
    CWavePool pool(0);
    if (!renderNotes(notes, VOICE_PROGRAM, RATE, LEAD_SECS + NOTE_SECS * NUM_NOTES + 1.0, pool, sErr))
        return {};
    float fMax = 0.0f;
    for (float f : pool.m_vValues)
        fMax = std::max(fMax, std::fabs(f));
    std::vector<qint16> v;
    for (float f : pool.m_vValues)
        v.push_back(qint16(std::lround(f / std::max(fMax, 1e-6f) * 0.5 * 32767.0)));
    return v;
}

// The microphone: the pipe fed in 20 ms chunks at the pace of time, with
// silence until bGo, then the singer once (dStart: when its first sample
// was written), then silence again until bStop.
struct CSinger
{
    std::atomic<bool> bGo{false}, bStop{false};
    std::atomic<double> dStart{0.0};
    // How late the feeder wrote its latest chunk during the take, at worst
    // (s), and when: a feeder held up starves the pipe source, which then
    // hands over the backlog at once.
    std::atomic<double> dMaxLate{0.0}, dMaxLateAt{0.0};
    std::atomic<bool> bRealTime{false}; // the feeder runs at a real-time priority
};

void feedPipe(const QString& sFifo, const std::vector<qint16>& v, CSinger& singer)
{
    singer.bRealTime = feedLikeASoundCard();
    const int fd = openPipeMic(sFifo);
    if (fd < 0)
        return;
    const size_t nChunk = 441;
    const std::vector<qint16> silence(nChunk, 0);
    const auto t0 = std::chrono::steady_clock::now();
    size_t nPos = 0;
    for (size_t c = 0; !singer.bStop; ++c) {
        const auto due = t0 + std::chrono::milliseconds(20 * c);
        std::this_thread::sleep_until(due);
        const double dLate = std::chrono::duration<double>(std::chrono::steady_clock::now() - due).count();
        if (singer.bGo && nPos < v.size() && dLate > singer.dMaxLate) {
            singer.dMaxLate = dLate;
            singer.dMaxLateAt = double(nPos) / RATE;
        }
        const qint16* p = silence.data();
        size_t n = nChunk;
        if (singer.bGo && nPos < v.size()) {
            if (nPos == 0)
                singer.dStart = getTickSecs();
            p = v.data() + nPos;
            n = std::min(nChunk, v.size() - nPos);
            nPos += n;
        }
        if (!writePipeMic(fd, p, n * 2, [&singer] { return singer.bStop.load(); }))
            break;
    }
    ::close(fd);
}

// The note the singer sings at time x after the melody's start; -1 outside
// it, and where the truth is ambiguous: the 80 ms after a change of note
// (one analysis window of 50 ms plus the voice's attack) and the 30 ms
// before one.
int noteAt(double x)
{
    const int i = int(std::floor(x / NOTE_SECS));
    const double f = x - i * NOTE_SECS;
    if (i < 0 || i >= NUM_NOTES || f < 0.08 || f > NOTE_SECS - 0.03)
        return -1;
    return MELODY[i];
}

double threadCpuSecs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// The program's half, in the child.
void recordInChild(const QString& sFifo)
{
    QString sErr;
    const std::vector<qint16> vSinger = singerSamples(sErr);
    ASSERT_FALSE(vSinger.empty()) << sErr.toStdString();

    CPrivateStore store;
    CKernel::setSoundLayerFactory([]() { return new CSoundManagerLayer; });
    CKernel kernel(QStringLiteral(SORVANTA_MODULE_DIR));
    CSinger singer;
    // The microphone delivers silence before the devices start.
    std::thread writer(feedPipe, sFifo, vSinger, std::ref(singer));
    const bool bInit = kernel.init();
    CKernel::setSoundLayerFactory(nullptr);
    if (!bInit) {
        singer.bStop = true;
        writer.join();
        FAIL() << "devices: " << kernel.getLastError().toStdString();
    }
    CSpecImport im;
    buildTemplate(im);
    kernel.importSpec(&im, 0, 1, nullptr);
    CSongDoc& doc = *kernel.getDoc();
    ASSERT_EQ(doc.m_nPractMode, 1);
    ASSERT_EQ(int(doc.m_vSpTonePitch.size()), NUM_NOTES);
    doc.m_soundSett.m_bMetrSound = false;
    kernel.changeDocSoundSett(doc.m_soundSett);

    // Record from the start as soon as the input has a time base.
    waitGUI(0.3);
    const double dRecTick = getTickSecs();
    const double dCpu0 = threadCpuSecs();
    const bool bRec = kernel.setSoundState(CKernel::SOUND_RECORD);
    // The program dates the template's start within that call, which on a
    // busy machine may take a good while.
    const double dRecStarted = getTickSecs();
    singer.bGo = true;
    if (!bRec) {
        singer.bStop = true;
        writer.join();
        FAIL() << kernel.getLastError().toStdString();
    }
    QElapsedTimer t;
    t.start();
    while (kernel.getSoundState() != CKernel::SOUND_OFF && t.elapsed() < HANG_LIMIT_MS)
        waitGUI(0.05, false);
    // Everything the GUI thread did while recording: intake, cursor, the end.
    std::printf("E2E GUI thread while recording: %.2f %% of a core over %.1f s\n",
                100.0 * (threadCpuSecs() - dCpu0) / (getTickSecs() - dRecTick), getTickSecs() - dRecTick);
    EXPECT_EQ(kernel.getSoundState(), CKernel::SOUND_OFF) << "the recording ends at the template's end";
    singer.bStop = true;
    writer.join();

    // The curve (the corrected pitch the views draw): find where the melody
    // lies in the document, then compare every voiced sample with its note.
    // The program puts what the microphone heard where the singer heard the
    // accompaniment: it takes the set-up's input latency off the capture's
    // clock and counts the document from when the start sounded, the MIDI
    // output latency after it was sent. This singer hears nothing, so the
    // melody lies both latencies earlier than it was sung; the pipe's own
    // delay is unknown, and the template started somewhere within the start
    // of the recording.
    const CSongRecording& rec = *doc.getRec();
    const CConfigSound& cfg = *kernel.getConfigSound();
    const double dLatencies = (cfg.m_nWaveInLatMs + cfg.m_nMidiOutLatMs) / 1000.0;
    const double dExpected = singer.dStart - dRecTick + LEAD_SECS - dLatencies;
    std::printf("E2E the recording started in %.3f s; input and MIDI latency %d + %d ms\n", dRecStarted - dRecTick,
                cfg.m_nWaveInLatMs, cfg.m_nMidiOutLatMs);
    const CCurveFollow f = followCurve(rec.m_vSongSamples, dExpected, -0.3 - (dRecStarted - dRecTick), 0.6,
                                       [&](double x) { return double(noteAt(x)); });
    const double dBestShift = f.m_dShift;
    const int nVoiced = f.m_nVoiced, nWithin = f.m_nWithin, nMelody = f.m_nMelody;
    const int nAnalysed = f.m_nAnalysed, nAnalysedWithin = f.m_nAnalysedWithin;
    std::printf("E2E melody found %.3f s after the expected place; %d of %d voiced samples within "
                "50 cents, %d of the %d analysed ones; %d samples in the melody\n",
                dBestShift, nWithin, nVoiced, nAnalysedWithin, nAnalysed, nMelody);
    // Where sound can go missing on a busy machine: the feeder held up (the
    // pipe source then starves and hands the backlog over at once), or the
    // analysis skipping steps (they then stay silent; a burst of input
    // makes it skip as well).
    int nRun = 0, nLongest = 0, nLongestEnd = 0;
    for (size_t i = 0; i < rec.m_vSongSamples.size(); ++i) {
        nRun = rec.m_vSongSamples[i].m_bInterpolated ? nRun + 1 : 0;
        if (nRun > nLongest) {
            nLongest = nRun;
            nLongestEnd = int(i);
        }
    }
    std::printf("E2E the feeder (%s) wrote up to %.3f s late (%.2f s into the take); the longest run of "
                "skipped steps: %d, ending %.2f s after the melody's start\n",
                singer.bRealTime ? "real-time" : "not real-time", singer.dMaxLate.load(), singer.dMaxLateAt.load(),
                nLongest, (nLongestEnd + 0.5) / 100.0 - dExpected - dBestShift);
    EXPECT_GT(nVoiced, nMelody * 7 / 10) << "the melody is heard";
    // What the analysis made of the sound follows the melody. The steps it
    // skipped while the machine held it back are silent; how many it skips
    // is the machine's timing, not the program's result.
    EXPECT_GT(nAnalysed, 0) << "the analysis analysed the take";
    EXPECT_GE(nAnalysedWithin, nAnalysed * 95 / 100);
    if (nAnalysedWithin < nAnalysed * 95 / 100 || nWithin < nVoiced * 95 / 100) {
        // Where the curve leaves the melody: per note at the best shift, the
        // voiced samples, those within 50 cents, and the median of the
        // corrected and of the recognised pitch.
        std::printf("E2E octave shift %d (automatic: %d)\n", rec.getOctShift(), int(rec.m_bOctAuto));
        for (int k = 0; k < NUM_NOTES; ++k) {
            std::vector<float> vCorr, vPitch;
            int nIn = 0, nInterp = 0, nInterpOut = 0;
            for (size_t i = 0; i < rec.m_vSongSamples.size(); ++i) {
                const double x = (double(i) + 0.5) / 100.0 - dExpected - dBestShift;
                const CSongSample& smp = rec.m_vSongSamples[i];
                if (noteAt(x) < 0 || int(std::floor(x / NOTE_SECS)) != k || !smp.m_bValid)
                    continue;
                vCorr.push_back(smp.m_fCorrPitch);
                vPitch.push_back(smp.m_fPitch);
                const bool bIn = std::fabs(smp.m_fCorrPitch - MELODY[k]) <= 0.5;
                nIn += bIn;
                nInterp += smp.m_bInterpolated;
                nInterpOut += smp.m_bInterpolated && !bIn;
            }
            // The take's sound where the note lies: a loud note whose curve
            // is interpolated was heard but not analysed.
            const CWavePool& take = *rec.m_pWavePool;
            const int n0 = int((dExpected + dBestShift + k * NOTE_SECS) * RATE), n1 = n0 + int(NOTE_SECS * RATE);
            const double dRms = n0 >= 0 && n1 <= take.getSize() ? take.getRMS(n0, n1) : -1.0;
            std::sort(vCorr.begin(), vCorr.end());
            std::sort(vPitch.begin(), vPitch.end());
            std::printf("E2E note %2d (%d): %2d voiced (%2d interpolated), %2d within (%2d interpolated outside), "
                        "median corrected %.2f, recognised %.2f; sound in the take %.3f RMS\n",
                        k, MELODY[k], int(vCorr.size()), nInterp, nIn, nInterpOut,
                        vCorr.empty() ? 0.0 : vCorr[vCorr.size() / 2], vPitch.empty() ? 0.0 : vPitch[vPitch.size() / 2],
                        dRms);
        }
    }

    // The audio: the recording's length, held as far as the take went, the
    // melody where the curve has it, silence before the singer began.
    const CWavePool& audio = *rec.m_pWavePool;
    EXPECT_EQ(rec.getAudioLength(), doc.m_nNumRecordSamples[1]);
    EXPECT_LE(audio.getSize(), doc.m_nNumRecordSamples[1]);
    const int a0 = int((dExpected + dBestShift) * RATE), a1 = a0 + int(NUM_NOTES * NOTE_SECS * RATE);
    ASSERT_GT(a0, 0);
    ASSERT_LT(a1, audio.getSize());
    EXPECT_GT(audio.getRMS(a0, a1), 0.05);
    EXPECT_LT(audio.getRMS(0, std::max(0, a0 - RATE / 5)), 0.01);
    // Ratings of the template tones followed the recording.
    EXPECT_EQ(kernel.getNumSpToneRatings(), NUM_NOTES);
}

} // namespace

TEST(EndToEnd, RecordingThroughAPrivatePulseServer)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV)) {
        recordInChild(qEnvironmentVariable(CHILD_ENV));
        return;
    }
    CTestChild child;
    QString sWhy;
    if (!child.startPulse(sWhy, RATE))
        GTEST_SKIP() << sWhy.toStdString();
    CPrivatePulse& pulse = child.pulse();

    // The speakers' monitor, recorded while the program runs.
    const QString sMonitor = pulse.dir() + "/monitor.raw";
    QProcess monitor;
    monitor.setProcessEnvironment(pulse.env());
    monitor.setStandardOutputFile(sMonitor);
    monitor.start("parec", {"--device=sv_null.monitor", "--rate=22050", "--channels=1", "--format=s16le", "--raw"});
    const bool bMonitor = monitor.waitForStarted(5000);

    child.env().insert(CHILD_ENV, pulse.fifo());
    const CChildResult r = child.runCases("EndToEnd.RecordingThroughAPrivatePulseServer", 120000);
    if (bMonitor) {
        ::kill(pid_t(monitor.processId()), SIGTERM);
        monitor.waitForFinished(3000);
    }
    const std::string sFail = child.failure(r, 1, "the program's process");
    EXPECT_TRUE(sFail.empty()) << sFail;
    for (const QString& sLine : r.m_sOut.split('\n'))
        if (sLine.startsWith("E2E "))
            std::printf("%s\n", qPrintable(sLine));

    // The accompaniment reached the speakers.
    ASSERT_TRUE(bMonitor) << "parec does not start";
    QFile f(sMonitor);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    const qint16* p = reinterpret_cast<const qint16*>(raw.constData());
    const int n = raw.size() / 2;
    double dMax = 0.0;
    for (int i = 0; i + 2205 <= n; i += 2205) {
        double s = 0.0;
        for (int j = 0; j < 2205; ++j)
            s += double(p[i + j]) * p[i + j];
        dMax = std::max(dMax, std::sqrt(s / 2205) / 32768.0);
    }
    EXPECT_GT(n, RATE * 3) << "the monitor recorded for the whole run";
    EXPECT_GT(dMax, 0.01) << "the null sink's monitor heard the accompaniment";
}
