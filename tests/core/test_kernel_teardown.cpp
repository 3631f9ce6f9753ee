// Ending a kernel whose real sound layer (the sound manager on stand-in
// devices) is recording: stopping the take post-processes the curve through
// the kernel's own parts, so they must still exist when the layer ends.
#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "HangLimit.h"
#include "Kernel.h"
#include "KernelTestTools.h"
#include "SongDoc.h"
#include "SoundDeviceSeams.h"
#include "SoundManagerLayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

namespace {

bool dropMidi(void*, const std::vector<unsigned char>&)
{
    return true;
}

qint16 sine440(qint64 i)
{
    return qint16(std::lround(9000.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / 22050.0)));
}

} // namespace

TEST(KernelTeardown, EndsWhileRecordingWithSamplesTaken)
{
    CPrivateStore store;
    CFakeInputDevice mic;
    auto pOut = std::make_shared<CFakeSinkState>();
    pOut->bRealTime = true;
    CSoundDeviceSeams seams;
    seams.inputFactory = mic.makeFactory();
    seams.outputFactory = makeFakeSinkFactory(pOut);
    seams.fnMidiSink = &dropMidi;
    CKernel::setSoundLayerFactory([&seams]() { return new CSoundManagerLayer(&seams); });
    std::unique_ptr<CKernel> pKernel(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
    ASSERT_TRUE(pKernel->init()) << pKernel->getLastError().toStdString();
    pKernel->setWaveInThreshold(0.05);

    // Pushes the microphone's sound at the pace of time for nMs, or until
    // cond holds.
    auto feed = [&](int nMs, const std::function<bool()>& cond) {
        QElapsedTimer t;
        t.start();
        qint64 nDue = 0;
        while (t.elapsed() < nMs && !cond()) {
            const qint64 nNow = t.elapsed() * 22050 / 1000;
            if (nNow > nDue) {
                mic.push(int(nNow - nDue), sine440);
                nDue = nNow;
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return cond();
    };
    feed(300, [] { return false; }); // a time base for the recording
    QSignalSpy samples(pKernel.get(), &CKernel::si_docSongSampleUpdate);
    ASSERT_TRUE(pKernel->setSoundState(CKernel::SOUND_RECORD)) << pKernel->getLastError().toStdString();
    ASSERT_TRUE(feed(HANG_LIMIT_MS, [&] { return samples.count() >= 3; })) << "no samples were recorded";
    ASSERT_EQ(pKernel->getSoundState(), CKernel::SOUND_RECORD);
    bool bValid = false;
    for (const CSongSample& s : pKernel->getDoc()->getRec()->m_vSongSamples)
        bValid = bValid || s.m_bValid;
    EXPECT_TRUE(bValid) << "the take holds a sung sample";

    pKernel.reset(); // stops the recording on the way
    CKernel::setSoundLayerFactory(nullptr);
}
