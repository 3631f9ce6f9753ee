// The soundfont of the software synthesizer: loaded once per process, on a
// thread of its own when asked early, shared by every synthesizer and kept
// while one still plays, its samples read per program in use; a synthesizer
// that opens before its font; and the live synthesizer's explicit audio buffer.
#include "ErrorDetail.h"
#include "FluidSoundFont.h"
#include "FluidSynthOut.h"
#include "HangLimit.h"
#include "ResidentMemory.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const double RATE = 22050.0;

// The soundfont under a path of the test's own, so that the process's
// cache knows nothing of it yet.
class FluidSoundFontTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo(CFluidSynthOut::getDefSoundFontPath()).isFile())
            GTEST_SKIP() << "General MIDI soundfont not installed";
        ASSERT_TRUE(m_dir.isValid());
        m_sPath = m_dir.path() + "/GM.sf2";
        ASSERT_TRUE(QFile::link(CFluidSynthOut::getDefSoundFontPath(), m_sPath));
    }
    QTemporaryDir m_dir;
    QString m_sPath;
};

fluid_sfont_t* fontOf(const CFluidSynthOut& synth)
{
    return fluid_synth_get_sfont(synth.getSynth(), 0);
}

// The sound of one key on a channel, 0.3 s.
double keyLevel(CFluidSynthOut& synth, int nChannel, int nKey)
{
    std::vector<float> vL(size_t(0.3 * RATE)), vR(vL.size());
    EXPECT_TRUE(synth.sendEvent({static_cast<unsigned char>(0x90 | nChannel), static_cast<unsigned char>(nKey), 100}));
    EXPECT_TRUE(synth.renderFloat(int(vL.size()), vL.data(), vR.data()));
    EXPECT_TRUE(synth.sendEvent({static_cast<unsigned char>(0x80 | nChannel), static_cast<unsigned char>(nKey), 0}));
    double d = 0.0;
    for (float f : vL)
        d += double(f) * f;
    return std::sqrt(d / vL.size());
}

// Watches the font's loads through the load seam: how many, on which
// threads, and with bHold each held until release().
class CLoadWatch
{
public:
    explicit CLoadWatch(bool bHold = false)
    {
        CFluidSoundFont::setLoadHook([this, bHold](const QString&) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_vThreads.push_back(std::this_thread::get_id());
            m_cond.notify_all();
            // A load on the thread that asked for it is never held: the
            // test's own thread would wait for itself. Another is held until
            // release() (the destructor's at the latest), however slow the
            // machine: a hold that ended by itself would let the font come
            // while the test still checks that it is coming.
            if (bHold && std::this_thread::get_id() != m_mainThread)
                m_cond.wait(lock, [this] { return m_bReleased; });
        });
    }
    ~CLoadWatch()
    {
        release();
        CFluidSoundFont::setLoadHook(CFluidSoundFont::LoadHook());
    }
    CLoadWatch(const CLoadWatch&) = delete;
    CLoadWatch& operator=(const CLoadWatch&) = delete;

    // Whether a load began (false only when none began before a hang's limit).
    bool waitForLoad()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, std::chrono::milliseconds(HANG_LIMIT_MS), [this] { return !m_vThreads.empty(); });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bReleased = true;
        m_cond.notify_all();
    }
    int loads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_vThreads.size());
    }
    bool loadedOn(std::thread::id id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_vThreads.begin(), m_vThreads.end(), id) != m_vThreads.end();
    }

private:
    const std::thread::id m_mainThread = std::this_thread::get_id();
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::vector<std::thread::id> m_vThreads;
    bool m_bReleased = false;
};

// The sound of one middle C, 0.3 s.
double noteLevel(CFluidSynthOut& synth)
{
    return keyLevel(synth, 0, 60);
}

} // namespace

TEST_F(FluidSoundFontTest, SynthesizersShareTheOneLoadedFont)
{
    EXPECT_FALSE(CFluidSoundFont::isLoaded(m_sPath));
    CLoadWatch watch;
    CFluidSynthOut a(m_sPath), b(m_sPath);
    ASSERT_TRUE(a.openOffline(RATE)) << a.getLastError().toStdString();
    EXPECT_TRUE(CFluidSoundFont::isLoaded(m_sPath));
    ASSERT_TRUE(b.openOffline(RATE)) << b.getLastError().toStdString();
    // The file is read once: the second synthesizer plays the first one's font.
    EXPECT_EQ(watch.loads(), 1);
    ASSERT_NE(fontOf(a), nullptr);
    EXPECT_EQ(fontOf(a), fontOf(b));
    EXPECT_EQ(fluid_synth_sfcount(a.getSynth()), 1);

    EXPECT_GT(noteLevel(a), 0.01);
    EXPECT_GT(noteLevel(b), 0.01);
    // Closing one leaves the font to the other; opening again takes it anew.
    a.close();
    EXPECT_GT(noteLevel(b), 0.01);
    ASSERT_TRUE(a.openOffline(RATE));
    EXPECT_EQ(fontOf(a), fontOf(b));
    EXPECT_GT(noteLevel(a), 0.01);
}

TEST_F(FluidSoundFontTest, PreloadRunsOnAThreadOfItsOwnAndTheFirstOpenWaits)
{
    // The load is held on its thread: the requests return all the same.
    CLoadWatch watch(true);
    CFluidSynthOut::preloadSoundFont(m_sPath);
    CFluidSynthOut::preloadSoundFont(m_sPath); // a second request adds nothing
    ASSERT_TRUE(watch.waitForLoad());
    EXPECT_FALSE(watch.loadedOn(std::this_thread::get_id()));
    EXPECT_FALSE(CFluidSoundFont::isLoaded(m_sPath));
    // The first open waits for that load and loads nothing itself.
    std::thread opener([&] {
        CFluidSynthOut synth(m_sPath);
        ASSERT_TRUE(synth.openOffline(RATE)) << synth.getLastError().toStdString();
        EXPECT_TRUE(CFluidSoundFont::isLoaded(m_sPath));
        EXPECT_GT(noteLevel(synth), 0.01);
    });
    watch.release();
    opener.join();
    EXPECT_EQ(watch.loads(), 1);
}

TEST_F(FluidSoundFontTest, SynthesizersOnSeveralThreadsAtOnce)
{
    CFluidSynthOut::preloadSoundFont(m_sPath);
    std::vector<std::thread> vThreads;
    std::vector<double> vLevels(4, 0.0);
    for (int i = 0; i < 4; ++i)
        vThreads.emplace_back([this, i, &vLevels] {
            CFluidSynthOut synth(m_sPath);
            if (synth.openOffline(RATE))
                vLevels[size_t(i)] = noteLevel(synth);
        });
    for (std::thread& th : vThreads)
        th.join();
    for (double d : vLevels)
        EXPECT_GT(d, 0.01);
}

TEST_F(FluidSoundFontTest, AFontThatCannotBeReadIsTriedAgain)
{
    // A file that is there but no soundfont.
    const QString sBad = m_dir.path() + "/bad.sf2";
    QFile f(sBad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF....sfbk but nothing more");
    f.close();
    CFluidSynthOut::preloadSoundFont(sBad);
    CFluidSynthOut synth(sBad);
    EXPECT_FALSE(synth.openOffline(RATE));
    EXPECT_EQ(splitErrorDetails(synth.getLastError()).sText, "Kann Soundfont '" + sBad + "' nicht laden.")
        << synth.getLastError().toStdString();
    EXPECT_FALSE(CFluidSoundFont::isLoaded(sBad));
    // Replaced by a real one, it loads.
    ASSERT_TRUE(QFile::remove(sBad));
    ASSERT_TRUE(QFile::link(CFluidSynthOut::getDefSoundFontPath(), sBad));
    EXPECT_TRUE(synth.openOffline(RATE)) << synth.getLastError().toStdString();
}

// The live buffer is set: the ALSA fall-back's periods, not FluidSynth's
// default of 16 periods of 64 frames, and the PulseAudio stream's buffer, from
// which the latency the sound configuration starts from follows.
TEST_F(FluidSoundFontTest, TheAudioBufferIsExplicit)
{
    CFluidSynthOut synth(m_sPath);
    ASSERT_TRUE(synth.openOffline(RATE));
    fluid_settings_t* pSettings = fluid_synth_get_settings(synth.getSynth());
    int nPeriod = 0, nPeriods = 0;
    fluid_settings_getint(pSettings, "audio.period-size", &nPeriod);
    fluid_settings_getint(pSettings, "audio.periods", &nPeriods);
    EXPECT_EQ(nPeriod, 1024);
    EXPECT_EQ(nPeriods, 2);
    EXPECT_DOUBLE_EQ(CFluidSynthOut::getLiveLatencySecs(), (8192 + 2 * 256) / 44100.0);
}

// Only the programs in use are read, each when a channel selects it, on the
// selecting thread: the render that plays it reads nothing. Samples stay
// while any synthesizer may still play them.
TEST_F(FluidSoundFontTest, AProgramsSamplesAreReadWhenItIsSelectedAndKept)
{
    CFluidSynthOut a(m_sPath), b(m_sPath);
    ASSERT_TRUE(a.openOffline(RATE)) << a.getLastError().toStdString();
    ASSERT_TRUE(b.openOffline(RATE)) << b.getLastError().toStdString();
    EXPECT_GT(noteLevel(a), 0.01); // the piano, read with the font

    // "Choir Aahs": read by the program change, not by the render after it.
    const long long n0 = rssKiB();
    ASSERT_TRUE(a.sendEvent({0xC0, 52}));
    const long long n1 = rssKiB();
    EXPECT_GT(n1 - n0, 300) << "the program change read no samples";
    EXPECT_GT(keyLevel(a, 0, 60), 0.005);
    EXPECT_LT(rssKiB() - n1, 200) << "the render read samples";

    // Another synthesizer selecting it, leaving it and closing leaves the
    // samples to the first one.
    ASSERT_TRUE(b.sendEvent({0xC0, 52}));
    EXPECT_GT(keyLevel(b, 0, 60), 0.005);
    ASSERT_TRUE(b.sendEvent({0xC0, 0}));
    b.close();
    EXPECT_GT(keyLevel(a, 0, 60), 0.005);
    // Leaving it on every channel keeps it too: selected again, it sounds at once.
    ASSERT_TRUE(a.sendEvent({0xC0, 0}));
    const long long n2 = rssKiB();
    ASSERT_TRUE(a.sendEvent({0xC1, 52}));
    EXPECT_LT(rssKiB() - n2, 200) << "the samples were read again";
    EXPECT_GT(keyLevel(a, 1, 60), 0.005);
    // A kit of the drum channel.
    EXPECT_TRUE(a.sendEvent({0xC9, 25}));
    EXPECT_GT(keyLevel(a, 9, 38), 0.005);
}

// A synthesizer that does not wait opens silent while the font loads and
// plays once it has taken it.
TEST_F(FluidSoundFontTest, ASynthesizerOpensBeforeItsFontAndTakesItLater)
{
    CLoadWatch watch(true);
    CFluidSynthOut synth(m_sPath);
    // It opens while its font's load is held on a thread of its own: a
    // synthesizer that waited for its font would have it when it opens.
    ASSERT_TRUE(synth.openOffline(RATE, false)) << synth.getLastError().toStdString();
    EXPECT_TRUE(watch.waitForLoad());
    EXPECT_FALSE(watch.loadedOn(std::this_thread::get_id()));
    EXPECT_EQ(synth.getSoundState(), CFluidSynthOut::SOUND_COMING);
    EXPECT_EQ(synth.updateSound(), CFluidSynthOut::SOUND_COMING);
    // Messages are taken and stay silent, without errors.
    EXPECT_TRUE(synth.sendEvent({0xC0, 52}));
    EXPECT_LT(noteLevel(synth), 1e-6);
    watch.release();
    QElapsedTimer t;
    t.start();
    while (synth.updateSound() == CFluidSynthOut::SOUND_COMING && t.elapsed() < HANG_LIMIT_MS)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(synth.getSoundState(), CFluidSynthOut::SOUND_READY) << synth.getLastError().toStdString();
    EXPECT_GT(noteLevel(synth), 0.01);
}
