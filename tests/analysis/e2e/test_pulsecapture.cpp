// The real capture path end to end: a private PulseAudio server whose default
// microphone is a pipe, a melody written into the pipe in real time, and the
// capture (QAudioInput) and the analysis thread listening to it: the level,
// the onset, the pitches and how soon each block reaches the capture.
//
// Qt's PulseAudio backend binds to a server once per process, so the test
// runs its listening half in a child process of this same test binary that
// sees only the private server. It skips only when no server can start.
#include "HangLimit.h"
#include "PitchCapture.h"
#include "PitchTestSignals.h"
#include "SoundCapture.h"
#include "TestChild.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

const int RATE = 22050;
const char* CHILD_ENV = "SORVANTA_PULSE_CHILD_FIFO";
const char* DELAY_LINE = "median delay from the pipe to the capture:";
const double LEAD_SECS = 0.3; // silence before the melody
const double NOTE_SECS = 0.35;
const int MELODY[] = {60, 62, 64, 65, 67, 69, 71, 72, 67, 60};
const std::vector<double> HARMONICS = {0.3, 0.15, 0.1};

double toneRms()
{
    double s = 0.0;
    for (double a : HARMONICS)
        s += a * a / 2.0;
    return std::sqrt(s);
}

// The melody as 16-bit samples: silence, then the notes back to back.
std::vector<qint16> melodySamples()
{
    const int nLead = int(LEAD_SECS * RATE), nNote = int(NOTE_SECS * RATE);
    std::vector<qint16> v(size_t(nLead), 0);
    for (int nPitch : MELODY) {
        std::vector<float> note(size_t(nNote), 0.0f);
        addHarmonicTone(note, RATE, nPitch, HARMONICS);
        for (float x : note)
            v.push_back(qint16(std::lround(x * 32767.0)));
    }
    v.resize(v.size() + size_t(RATE / 2), 0); // a tail of silence
    return v;
}

double nowSecs()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const size_t CHUNK = 441;           // 20 ms
const size_t MAX_PRE_CHUNKS = 1000; // 20 s

// Writes the samples into the pipe paced like a microphone (20 ms chunks),
// noting when each chunk was written (pWritten: one entry per chunk). Until
// bGo, silent chunks go first (nPre counts them): the analysis of a machine
// busy with other work may start late and skip its first windows, and the
// melody's onset can only be judged between analysed windows.
void feedPipe(const QString& sFifo, const std::vector<qint16>& v, std::atomic<double>* pWritten, std::atomic<bool>& bGo,
              std::atomic<int>& nPre, std::atomic<bool>& bDone)
{
    const int fd = ::open(QFile::encodeName(sFifo).constData(), O_WRONLY);
    if (fd >= 0) {
        const std::vector<qint16> silence(CHUNK, 0);
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0, c = 0; i < v.size(); ++c) {
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(20 * c));
            const bool bPre = !bGo && c < MAX_PRE_CHUNKS;
            const size_t n = bPre ? CHUNK : std::min(CHUNK, v.size() - i);
            if (::write(fd, bPre ? silence.data() : v.data() + i, n * 2) < 0)
                break;
            pWritten[c] = nowSecs();
            if (bPre)
                nPre = int(c + 1);
            else
                i += CHUNK;
        }
        ::close(fd);
    }
    bDone = true;
}

// The listening half, inside the child process.
void listen(const QString& sFifo)
{
    std::vector<QString> vNames;
    CSoundCapture::getDeviceList(vNames);
    EXPECT_NE(std::find(vNames.begin(), vNames.end(), QString("sv_mic")), vNames.end())
        << "the pipe source is no input device";

    CSoundCapture capture;
    std::atomic<double> dMaxLevel{0.0};
    QObject::connect(
        &capture, &CSoundCapture::si_newData, &capture,
        [&](double d0, double) { dMaxLevel = std::max(dMaxLevel.load(), d0); }, Qt::DirectConnection);
    ASSERT_TRUE(capture.startCapture("", false, RATE, 0.02, false, 0.05)) << capture.getLastError().toStdString();
    CPitchCapture pitch;
    CPitchCaptureConfig cfg;
    cfg.m_nLowTone = 36;
    cfg.m_nHighTone = 89;
    cfg.m_nOtFrqLimit = 11025;
    ASSERT_TRUE(pitch.startAnalyse(&capture, cfg, QThread::HighestPriority));

    std::atomic<bool> bDone{false}, bGo{false};
    std::atomic<int> nPre{0};
    const std::vector<qint16> vMelody = melodySamples();
    const size_t nChunks = (vMelody.size() + CHUNK - 1) / CHUNK + MAX_PRE_CHUNKS;
    std::unique_ptr<std::atomic<double>[]> pWritten(new std::atomic<double>[nChunks]);
    for (size_t c = 0; c < nChunks; ++c)
        pWritten[c] = 0.0;
    std::thread writer(feedPipe, sFifo, vMelody, pWritten.get(), std::ref(bGo), std::ref(nPre), std::ref(bDone));
    std::vector<CPitchCaptureSample> vAll, v;
    std::vector<double> vDelays; // from a chunk's write to its arrival in the capture
    size_t nNextChunk = 0;
    QElapsedTimer t;
    t.start();
    while (!bDone && t.elapsed() < HANG_LIMIT_MS) {
        pitch.readSamples(v);
        vAll.insert(vAll.end(), v.begin(), v.end());
        // The melody (with its lead of silence) follows the first analysed window.
        if (!bGo && std::any_of(v.begin(), v.end(), [](const CPitchCaptureSample& s) { return !s.m_bInterpolated; }))
            bGo = true;
        const qint64 nRead = capture.getNumReadSamples();
        while (nNextChunk < nChunks && qint64((nNextChunk + 1) * CHUNK) <= nRead && pWritten[nNextChunk] > 0.0)
            vDelays.push_back(nowSecs() - pWritten[nNextChunk++]);
        QThread::msleep(2);
    }
    writer.join();
    // The sound reaches the capture as soon as the server delivers it: the
    // pipe source passes on what it reads within a few ms, so a capture
    // that waits for the next announcement, or reads only what was counted
    // at the previous one, shows as a delay of a hundred ms and more. A
    // busy machine delays it as much, so scripts/measure-latency.sh judges
    // the figure, which the parent passes on.
    const size_t nWritten = (vMelody.size() + CHUNK - 1) / CHUNK + size_t(nPre);
    ASSERT_GT(vDelays.size(), nWritten / 2);
    ASSERT_TRUE(bGo) << "no window was analysed";
    const double dLead = double(nPre) * CHUNK / RATE + LEAD_SECS; // the melody's onset
    std::nth_element(vDelays.begin(), vDelays.begin() + long(vDelays.size() / 2), vDelays.end());
    std::printf("%s %.1f ms\n", DELAY_LINE, vDelays[vDelays.size() / 2] * 1000.0);
    std::fflush(stdout);
    // The analysis of the melody's end, which a loaded machine runs late:
    // waited for.
    const double dEnd = dLead + double(std::size(MELODY)) * NOTE_SECS;
    t.restart();
    while ((vAll.empty() || vAll.back().m_dTime < dEnd) && t.elapsed() < HANG_LIMIT_MS) {
        QThread::msleep(2);
        pitch.readSamples(v);
        vAll.insert(vAll.end(), v.begin(), v.end());
    }
    pitch.stop();
    pitch.readSamples(v);
    vAll.insert(vAll.end(), v.begin(), v.end());
    capture.stop();
    ASSERT_FALSE(vAll.empty());
    ASSERT_GE(vAll.back().m_dTime, dEnd) << "the analysis stopped short of the melody's end";

    // Level: the capture's level signal reaches the tone's RMS.
    EXPECT_NEAR(dMaxLevel, toneRms(), 0.05 * toneRms());
    ASSERT_GT(vAll.size(), 300u);
    for (size_t i = 0; i < vAll.size(); ++i)
        ASSERT_EQ(vAll[i].m_nStep, int(i));

    // A loaded machine may hold the analysis back; it then analyses the
    // newest window and leaves the skipped steps silent. Only the analysed
    // samples speak for the sound, and they must be plenty.
    // The onset lies between the last quiet and the first loud analysed
    // window: the pipe delivers exactly what was written, so at the lead.
    auto isLoud = [](const CPitchCaptureSample& s) { return s.m_dLevel > 0.5 * toneRms(); };
    auto it = std::find_if(vAll.begin(), vAll.end(),
                           [&](const CPitchCaptureSample& s) { return !s.m_bInterpolated && isLoud(s); });
    ASSERT_NE(it, vAll.end());
    auto quiet = std::find_if(std::make_reverse_iterator(it), vAll.rend(),
                              [](const CPitchCaptureSample& s) { return !s.m_bInterpolated; });
    ASSERT_NE(quiet, vAll.rend());
    EXPECT_GE(it->m_dTime, dLead - 0.05);
    EXPECT_LE(quiet->m_dTime, dLead + 0.05);
    // Pitch: every analysed sample well inside a note follows the melody.
    int nInNotes = 0, nChecked = 0, nWrong = 0;
    for (const CPitchCaptureSample& s : vAll) {
        const double dInNote = (s.m_dTime - dLead) / NOTE_SECS;
        const int n = int(std::floor(dInNote));
        const double f = dInNote - n;
        if (n < 0 || n >= int(std::size(MELODY)) || f < 0.25 || f > 0.75)
            continue;
        ++nInNotes;
        if (s.m_bInterpolated)
            continue;
        ++nChecked;
        EXPECT_NEAR(s.m_dLevel, toneRms(), 0.05 * toneRms()) << s.m_dTime;
        if (std::fabs(s.m_dPitch - MELODY[n]) > 0.1) {
            ++nWrong;
            ADD_FAILURE() << "at " << s.m_dTime << " s: " << s.m_dPitch << " instead of " << MELODY[n];
        }
    }
    EXPECT_GT(nInNotes, 120);
    EXPECT_GT(nChecked, 60);
    EXPECT_EQ(nWrong, 0);
}

} // namespace

// The microphone list on a real server: its sources and ALSA's default, and
// none of ALSA's plug-ins without a card that the machine's ALSA
// configuration defines beside them.
TEST(PulseCapture, DeviceListOffersTheServersSources)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV)) {
        std::vector<QString> vNames;
        CSoundCapture::getDeviceList(vNames);
        QStringList names;
        for (const QString& s : vNames)
            names << s;
        for (const char* sz : {"sv_mic", "sv_null.monitor", "default"})
            EXPECT_TRUE(names.contains(sz)) << sz << " missing in: " << names.join(", ").toStdString();
        for (const char* sz :
             {"", "lavrate", "samplerate", "speexrate", "speex", "jack", "oss", "pulse", "upmix", "vdownmix"})
            EXPECT_FALSE(names.contains(sz)) << "offered: '" << sz << "'";
        return;
    }
    CTestChild child;
    QString sWhy;
    if (!child.startPulse(sWhy, RATE))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(CHILD_ENV, child.pulse().fifo());
    const std::string sFail = child.failure(child.runCases("PulseCapture.DeviceListOffersTheServersSources", 60000), 1,
                                            "the listing process");
    EXPECT_TRUE(sFail.empty()) << sFail;
}

TEST(PulseCapture, MelodyThroughAPrivateServer)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV)) {
        listen(qEnvironmentVariable(CHILD_ENV));
        return;
    }
    CTestChild child;
    QString sWhy;
    if (!child.startPulse(sWhy, RATE))
        GTEST_SKIP() << sWhy.toStdString();
    child.env().insert(CHILD_ENV, child.pulse().fifo());
    const CChildResult r = child.runCases("PulseCapture.MelodyThroughAPrivateServer", 60000);
    for (const QString& sLine : r.m_sOut.split('\n'))
        if (sLine.startsWith(DELAY_LINE))
            std::printf("%s\n", qPrintable(sLine));
    const std::string sFail = child.failure(r, 1, "the listening process");
    EXPECT_TRUE(sFail.empty()) << sFail;
}
