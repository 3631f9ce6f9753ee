// The contract of the microphone seam (CAudioInputSource): the same cases
// run against the analysis tests' stand-in (FakeAudioSource.h), the sound
// tests' stand-in (FakeInputDevice.h) and the real inputs on a private
// PulseAudio server whose microphone is a pipe: the audio plugin's device,
// and each of the two inputs it chooses between (Qt's, the server's own
// client library's). Each side hears the same sound its own way (pushed by
// the test, or written into the pipe), and loses its device its own way
// (the stand-in is told, the server ends); what reaches the capture must be
// the same.
//
// Qt's PulseAudio backend binds to a server once per process: each real
// input's cases run in a child process of this binary that sees only the
// private server, the case that ends the server in one of its own. The
// stand-ins' cases run here.
#include "../../sound/FakeInputDevice.h"
#include "AudioPlugin.h"
#include "EventWait.h"
#include "FakeAudioSource.h"
#include "HangLimit.h"
#include "PipeMic.h"
#include "PulseInputSource.h"
#include "QtAudioInputSource.h"
#include "SoundCapture.h"
#include "TestChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

const char* const CHILD_ENV = "SORVANTA_SOURCE_CONTRACT_FIFO";
const char* const PID_ENV = "SORVANTA_SOURCE_CONTRACT_SERVER";
const int RATE = 22050;

// The real ones: the audio plugin's device, Qt's input, the server's own.
enum ESource { SOURCE_ANALYSIS_FAKE, SOURCE_SOUND_FAKE, SOURCE_DEVICE, SOURCE_QT, SOURCE_PULSE };
const ESource REAL_SOURCES[] = {SOURCE_DEVICE, SOURCE_QT, SOURCE_PULSE};

bool isReal(ESource e)
{
    return e >= SOURCE_DEVICE;
}

// The capture as a source sees it, keeping every block it is handed.
class CBlockTaker : public CSoundCapture
{
public:
    void storeBlock(const qint16* pSamples, int nFrames) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_vSamples.insert(m_vSamples.end(), pSamples, pSamples + nFrames * m_nChannels);
        m_nFrames += nFrames;
    }
    void inputLost(const QString&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nLost;
        m_nFramesAtLoss = m_nFrames;
    }
    int lost()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nLost;
    }
    qint64 framesAtLoss()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nFramesAtLoss;
    }
    std::vector<qint16> samples()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_vSamples;
    }
    qint64 frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nFrames;
    }
    int m_nChannels = 1;

private:
    std::mutex m_mutex;
    std::vector<qint16> m_vSamples;
    qint64 m_nFrames = 0;
    int m_nLost = 0;
    qint64 m_nFramesAtLoss = -1;
};

// The microphone's sound: a ramp that never passes through 0.
qint16 ramp(qint64 i)
{
    return qint16(i % 2000 + 100);
}

class InputSourceContract : public ::testing::TestWithParam<ESource>
{
protected:
    void SetUp() override
    {
        if (isReal(GetParam()) && !qEnvironmentVariableIsSet(CHILD_ENV))
            GTEST_SKIP() << "runs as the child of InputSource.RealDeviceOnAPrivateServer";
        switch (GetParam()) {
        case SOURCE_ANALYSIS_FAKE:
            m_pSource.reset(new CFakeAudioSource(&m_analysisDev));
            break;
        case SOURCE_SOUND_FAKE:
            m_pSource.reset(new CFakeInputSource(&m_soundDev));
            break;
        case SOURCE_DEVICE: {
            QString sErr;
            m_pSource.reset(newAudioInputDevice(sErr));
            ASSERT_TRUE(m_pSource) << "the audio plugin: " << sErr.toStdString();
            break;
        }
        case SOURCE_QT:
            m_pSource.reset(new CQtAudioInputSource);
            break;
        case SOURCE_PULSE:
            m_pSource.reset(new CPulseInputSource);
            break;
        }
        if (isReal(GetParam())) {
            m_fd = openPipeMic(qEnvironmentVariable(CHILD_ENV));
            ASSERT_GE(m_fd, 0) << "the pipe microphone";
        }
    }
    void TearDown() override
    {
        if (m_pSource)
            m_pSource->close();
        m_pSource.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    void setOpenResult(CAudioInputSource::EOpenResult r)
    {
        m_analysisDev.m_result = r;
        m_soundDev.m_result = r;
    }
    // nFrames of the ramp from frame nFrom, in every channel, as the
    // microphone hears them.
    void hear(qint64 nFrom, int nFrames, int nChannels)
    {
        switch (GetParam()) {
        case SOURCE_ANALYSIS_FAKE: {
            std::vector<qint16> v;
            for (int i = 0; i < nFrames; ++i)
                for (int c = 0; c < nChannels; ++c)
                    v.push_back(ramp(nFrom + i));
            m_analysisDev.push(v);
            break;
        }
        case SOURCE_SOUND_FAKE:
            m_soundDev.m_nPushed = nFrom;
            m_soundDev.push(nFrames, ramp);
            break;
        default:
            // The pipe is mono; chunks of at most PIPE_BUF go in whole.
            for (int i = 0; i < nFrames; i += 1024) {
                std::vector<qint16> v;
                for (int j = i; j < std::min(nFrames, i + 1024); ++j)
                    v.push_back(ramp(nFrom + j));
                ASSERT_TRUE(writePipeMic(m_fd, v.data(), v.size() * 2, [] { return false; }));
            }
            break;
        }
    }
    // The device goes away: the stand-ins are told so, the real inputs'
    // server ends (as `pulseaudio -k` does).
    void loseDevice()
    {
        switch (GetParam()) {
        case SOURCE_ANALYSIS_FAKE:
            m_analysisDev.lose();
            break;
        case SOURCE_SOUND_FAKE:
            m_soundDev.lose();
            break;
        default:
            ASSERT_EQ(::kill(pid_t(qEnvironmentVariableIntValue(PID_ENV)), SIGTERM), 0) << "the server's end";
            break;
        }
    }

    CFakeDevice m_analysisDev;
    CFakeInputDevice m_soundDev;
    std::unique_ptr<CAudioInputSource> m_pSource;
    int m_fd = -1;
};

// A name that is no input device is refused as such.
TEST_P(InputSourceContract, UnknownNameIsRefused)
{
    setOpenResult(CAudioInputSource::OPEN_NO_SUCH_DEVICE);
    CBlockTaker sink;
    EXPECT_EQ(m_pSource->open("Sorvanta: kein Mikrofon", 1, RATE, 441, &sink), CAudioInputSource::OPEN_NO_SUCH_DEVICE);
}

// The default microphone hands over what it hears in whole interleaved
// frames, every sample as it was, in mono and in stereo (a mono microphone
// in both channels). Silence before the sound arrives may come first.
TEST_P(InputSourceContract, DeliversWhatTheMicrophoneHears)
{
    for (int nChannels : {1, 2}) {
        CBlockTaker sink;
        sink.m_nChannels = nChannels;
        ASSERT_EQ(m_pSource->open(QString(), nChannels, RATE, 441, &sink), CAudioInputSource::OPEN_OK);
        const int nFrames = RATE / 2;
        hear(0, nFrames, nChannels);
        auto heard = [&] {
            const std::vector<qint16> v = sink.samples();
            return std::count_if(v.begin(), v.end(), [](qint16 s) { return s != 0; });
        };
        EXPECT_TRUE(waitFor([&] { return heard() >= nFrames * nChannels; }, HANG_LIMIT_MS))
            << nChannels << ": " << heard() << " samples";
        m_pSource->close();
        const std::vector<qint16> v = sink.samples();
        ASSERT_EQ(v.size() % size_t(nChannels), 0u);
        const auto itFirst = std::find_if(v.begin(), v.end(), [](qint16 s) { return s != 0; });
        ASSERT_GE(v.end() - itFirst, nFrames * nChannels) << nChannels;
        ASSERT_EQ((itFirst - v.begin()) % nChannels, 0) << "the sound starts in the first channel";
        int nWrong = 0;
        for (int i = 0; i < nFrames; ++i)
            for (int c = 0; c < nChannels; ++c)
                if (itFirst[i * nChannels + c] != ramp(i) && ++nWrong < 5)
                    ADD_FAILURE() << nChannels << " channels, frame " << i << " channel " << c << ": "
                                  << itFirst[i * nChannels + c] << " instead of " << ramp(i);
        EXPECT_EQ(nWrong, 0) << nChannels;
    }
}

// After close, nothing more reaches the capture, whatever the microphone
// hears (the last case of the real device: the pipe keeps what no one reads).
TEST_P(InputSourceContract, NoBlockAfterClose)
{
    CBlockTaker sink;
    ASSERT_EQ(m_pSource->open(QString(), 1, RATE, 441, &sink), CAudioInputSource::OPEN_OK);
    hear(0, 2205, 1);
    ASSERT_TRUE(waitFor([&] { return sink.frames() >= 2205; }, HANG_LIMIT_MS)) << sink.frames();
    m_pSource->close();
    const qint64 nClosed = sink.frames();
    hear(2205, 2205, 1);
    waitFor([] { return false; }, 300);
    EXPECT_EQ(sink.frames(), nClosed);
}

// The device goes away while it records (its sound server ends): the
// source tells the capture once, and no block comes after that.
TEST_P(InputSourceContract, ServerEnds)
{
    CBlockTaker sink;
    ASSERT_EQ(m_pSource->open(QString(), 1, RATE, 441, &sink), CAudioInputSource::OPEN_OK);
    hear(0, 2205, 1);
    ASSERT_TRUE(waitFor([&] { return sink.frames() >= 2205; }, HANG_LIMIT_MS)) << sink.frames();
    loseDevice();
    EXPECT_TRUE(waitFor([&] { return sink.lost() > 0; }, HANG_LIMIT_MS)) << "the capture is not told";
    // Time for a second notice or a late block (several polls of a real input).
    waitFor([] { return false; }, 500);
    EXPECT_EQ(sink.lost(), 1);
    EXPECT_EQ(sink.frames(), sink.framesAtLoss()) << "blocks came after the loss";
    m_pSource->close();
    EXPECT_EQ(sink.lost(), 1) << "closing told the loss again";
}

std::string sourceName(const ::testing::TestParamInfo<ESource>& info)
{
    switch (info.param) {
    case SOURCE_ANALYSIS_FAKE:
        return "AnalysisFake";
    case SOURCE_SOUND_FAKE:
        return "SoundFake";
    case SOURCE_DEVICE:
        return "Device";
    case SOURCE_QT:
        return "QtInput";
    case SOURCE_PULSE:
        break;
    }
    return "PulseInput";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Implementers, InputSourceContract,
                         ::testing::Values(SOURCE_ANALYSIS_FAKE, SOURCE_SOUND_FAKE, SOURCE_DEVICE, SOURCE_QT,
                                           SOURCE_PULSE),
                         sourceName);

// Each real input on a server of its own: its cases, then the server's end
// on a fresh server.
TEST(InputSource, RealDeviceOnAPrivateServer)
{
    if (qEnvironmentVariableIsSet(CHILD_ENV))
        GTEST_SKIP() << "the child runs the device's cases only";
    for (ESource e : REAL_SOURCES) {
        const QString sName = QString::fromStdString(sourceName(::testing::TestParamInfo<ESource>(e, 0)));
        for (bool bEnds : {false, true}) {
            CTestChild child;
            QString sWhy;
            if (!child.startPulse(sWhy, RATE))
                GTEST_SKIP() << sWhy.toStdString();
            child.env().insert(CHILD_ENV, child.pulse().fifo());
            child.env().insert(PID_ENV, QString::number(child.pulse().pid()));
            const QString sFilter = bEnds ? "Implementers/InputSourceContract.ServerEnds/" + sName
                                          : "Implementers/InputSourceContract.*/" + sName + "-*.ServerEnds/*";
            // Longer than the case waits to be told: a source that never
            // tells fails with that, rather than as a child that hangs.
            const std::string sFail = child.failure(child.runCases(sFilter, HANG_LIMIT_MS + 60000), bEnds ? 1 : 3,
                                                    qPrintable(sName + (bEnds ? ", the server ends" : "")));
            EXPECT_TRUE(sFail.empty()) << sFail;
        }
    }
}
