// The contract of the kernel's sound layer (CKernelSoundLayer): the same
// cases run against the kernel tests' stand-in (FakeSoundLayer.h), the
// silent layer the kernel uses without a sound manager, and the program's
// layer, the sound manager on stand-in devices (the devices have contract
// tests of their own). Each case goes through the kernel that owns the
// layer, as the program does, and asks the layer itself.
//
// The stand-in answers the play cursor's future and the sound's interest
// area with marker values (the kernel tests see them come through), so
// those two run against the silent and the real layer only.
#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "FakeSoundLayer.h"
#include "Kernel.h"
#include "KernelTestTools.h"
#include "SilentSoundLayer.h"
#include "SongDoc.h"
#include "SoundDeviceSeams.h"
#include "SoundManagerLayer.h"
#include "SoundWizard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

enum ELayer { LAYER_FAKE, LAYER_SILENT, LAYER_MANAGER };

bool dropMidi(void*, const std::vector<unsigned char>&)
{
    return true;
}

class SoundLayerContract : public ::testing::TestWithParam<ELayer>
{
protected:
    void SetUp() override
    {
        m_seams.inputFactory = m_mic.makeFactory();
        m_pOut = std::make_shared<CFakeSinkState>();
        m_pOut->bRealTime = true;
        m_seams.outputFactory = makeFakeSinkFactory(m_pOut);
        m_seams.fnMidiSink = &dropMidi;
        CKernel::setSoundLayerFactory([this]() -> CKernelSoundLayer* {
            switch (GetParam()) {
            case LAYER_FAKE:
                return m_pLayer = new CFakeSoundLayer;
            case LAYER_SILENT:
                return m_pLayer = new CSilentSoundLayer;
            case LAYER_MANAGER:
                break;
            }
            return m_pLayer = new CSoundManagerLayer(&m_seams);
        });
        m_pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        ASSERT_TRUE(m_pKernel->init()) << m_pKernel->getLastError().toStdString();
        ASSERT_NE(m_pLayer, nullptr);
        m_pKernel->getDoc()->setDocDuration(0, 30.0);
        m_pKernel->getDoc()->setDocDuration(1, 30.0);
        QString sErr;
        ASSERT_TRUE(layer()->startDevices(sErr)) << sErr.toStdString();
        EXPECT_TRUE(sErr.isEmpty()) << sErr.toStdString();
    }
    void TearDown() override
    {
        if (m_pKernel)
            m_pKernel->setSoundState(CKernel::SOUND_OFF);
        m_pKernel.reset();
        CKernel::setSoundLayerFactory(nullptr);
    }
    CKernelSoundLayer* layer() { return m_pLayer; }
    // The microphone's sound at the pace of time for nMs: a recording
    // needs the capture's time base (nothing where no microphone is open).
    void feedMic(int nMs)
    {
        QElapsedTimer t;
        t.start();
        qint64 nDue = 0;
        while (m_mic.isOpen() && t.elapsed() < nMs) {
            const qint64 nNow = t.elapsed() * 22050 / 1000;
            if (nNow > nDue) {
                m_mic.push(int(nNow - nDue), [](qint64 i) { return (i / 50) % 2 ? 3000 : -3000; });
                nDue = nNow;
            }
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    }
    CKernel& k() { return *m_pKernel; }

    CPrivateStore m_store;
    CFakeInputDevice m_mic;
    std::shared_ptr<CFakeSinkState> m_pOut;
    CSoundDeviceSeams m_seams;
    CKernelSoundLayer* m_pLayer = nullptr; // the kernel's
    std::unique_ptr<CKernel> m_pKernel;
};

// The program's own layers (not the kernel tests' stand-in).
class SoundLayerContractProgram : public SoundLayerContract
{
};

// Entering a state announces it once; asking for the state it is in
// succeeds without a second announcement; every state can be left for off.
TEST_P(SoundLayerContract, StatesAreEnteredAndAnnouncedOnce)
{
    EXPECT_EQ(layer()->getSoundState(), CKernel::SOUND_OFF);
    QSignalSpy states(layer(), &CKernelSoundLayer::si_soundStateUpdate);
    for (CKernel::SoundState s : {CKernel::SOUND_MOUSE, CKernel::SOUND_PLAY, CKernel::SOUND_RECORD}) {
        if (s == CKernel::SOUND_RECORD)
            feedMic(300);
        states.clear();
        QString sErr;
        ASSERT_TRUE(layer()->setSoundState(s, sErr)) << s << ": " << sErr.toStdString();
        EXPECT_EQ(layer()->getSoundState(), s);
        ASSERT_EQ(states.count(), 1) << s;
        EXPECT_EQ(states[0][0].value<CKernel::SoundState>(), s);
        EXPECT_TRUE(layer()->setSoundState(s, sErr)) << s;
        EXPECT_EQ(states.count(), 1) << s << ": the same state again is no change";
        ASSERT_TRUE(layer()->setSoundState(CKernel::SOUND_OFF, sErr)) << sErr.toStdString();
        EXPECT_EQ(layer()->getSoundState(), CKernel::SOUND_OFF);
        ASSERT_EQ(states.count(), 2) << s;
        EXPECT_EQ(states[1][0].value<CKernel::SoundState>(), CKernel::SOUND_OFF);
    }
}

// A receiver that answers the state it hears with another (a box that the
// sound disables applies its value, which stops the sound): every receiver,
// also one connected after it, hears the state that holds last.
TEST_P(SoundLayerContract, EveryReceiverEndsOnTheStateThatHolds)
{
    for (CKernel::SoundState s : {CKernel::SOUND_PLAY, CKernel::SOUND_RECORD}) {
        if (s == CKernel::SOUND_RECORD)
            feedMic(300);
        bool bAnswered = false;
        std::vector<CKernel::SoundState> heard; // by the receiver after the one that answers
        const QMetaObject::Connection first =
            QObject::connect(layer(), &CKernelSoundLayer::si_soundStateUpdate, [&](CKernel::SoundState n) {
                if (n != s || bAnswered)
                    return;
                bAnswered = true;
                QString sErr;
                EXPECT_TRUE(layer()->setSoundState(CKernel::SOUND_OFF, sErr)) << sErr.toStdString();
            });
        const QMetaObject::Connection after = QObject::connect(layer(), &CKernelSoundLayer::si_soundStateUpdate,
                                                               [&](CKernel::SoundState n) { heard.push_back(n); });
        QString sErr;
        EXPECT_TRUE(layer()->setSoundState(s, sErr)) << s << ": " << sErr.toStdString();
        QObject::disconnect(first);
        QObject::disconnect(after);
        EXPECT_TRUE(bAnswered) << s;
        EXPECT_EQ(layer()->getSoundState(), CKernel::SOUND_OFF) << s;
        ASSERT_FALSE(heard.empty()) << s;
        EXPECT_EQ(heard.back(), CKernel::SOUND_OFF) << s << ": the later receiver heard " << heard.size() << " states";
    }
}

// Both keyboards keep their own held keys; pitches outside 0..127 and
// keyboards other than 0 and 1 are ignored; a reset clears one keyboard
// (or both for a negative number) and announces each one it cleared.
TEST_P(SoundLayerContract, HeldKeysPerKeyboard)
{
    for (int nClav : {0, 1}) {
        const int nOther = 1 - nClav;
        EXPECT_FALSE(layer()->isAnyClavKeyPressed(nClav));
        layer()->clavKeyPressed(nClav, 60);
        layer()->clavKeyPressed(nClav, 64);
        EXPECT_TRUE(layer()->isClavKeyPressed(nClav, 60));
        EXPECT_TRUE(layer()->isClavKeyPressed(nClav, 64));
        EXPECT_FALSE(layer()->isClavKeyPressed(nClav, 62));
        EXPECT_TRUE(layer()->isAnyClavKeyPressed(nClav));
        EXPECT_FALSE(layer()->isClavKeyPressed(nOther, 60));
        EXPECT_FALSE(layer()->isAnyClavKeyPressed(nOther));
        layer()->clavKeyReleased(nClav, 60);
        EXPECT_FALSE(layer()->isClavKeyPressed(nClav, 60));
        EXPECT_TRUE(layer()->isAnyClavKeyPressed(nClav));
        layer()->clavKeyReleased(nClav, 64);
        EXPECT_FALSE(layer()->isAnyClavKeyPressed(nClav));
    }

    struct Wrong
    {
        int nClav, nPitch;
    };
    for (const Wrong& w : std::vector<Wrong>{{0, -1}, {0, 128}, {1, 200}, {2, 60}, {-1, 60}}) {
        layer()->clavKeyPressed(w.nClav, w.nPitch);
        EXPECT_FALSE(layer()->isClavKeyPressed(w.nClav, w.nPitch)) << w.nClav << " " << w.nPitch;
        layer()->clavKeyReleased(w.nClav, w.nPitch);
    }
    EXPECT_FALSE(layer()->isAnyClavKeyPressed(0));
    EXPECT_FALSE(layer()->isAnyClavKeyPressed(1));

    QSignalSpy resets(layer(), &CKernelSoundLayer::si_clavReset);
    struct Reset
    {
        int nClav;
        std::vector<int> vCleared;
    };
    for (const Reset& r : std::vector<Reset>{{0, {0}}, {1, {1}}, {-1, {0, 1}}}) {
        layer()->clavKeyPressed(0, 48);
        layer()->clavKeyPressed(1, 72);
        resets.clear();
        layer()->clavReset(r.nClav);
        std::vector<int> vAnnounced;
        for (const QList<QVariant>& args : resets)
            vAnnounced.push_back(args[0].toInt());
        EXPECT_EQ(vAnnounced, r.vCleared) << r.nClav;
        for (int nClav : {0, 1}) {
            const bool bCleared = std::find(r.vCleared.begin(), r.vCleared.end(), nClav) != r.vCleared.end();
            EXPECT_EQ(layer()->isAnyClavKeyPressed(nClav), !bCleared) << r.nClav << " " << nClav;
        }
        layer()->clavReset(-1);
    }
}

// Muting is a switch that holds in every state, and neither it nor the
// adaptations to the document and settings change the sound state.
TEST_P(SoundLayerContract, MutingAndAdaptationsKeepTheState)
{
    for (CKernel::SoundState s : {CKernel::SOUND_OFF, CKernel::SOUND_MOUSE, CKernel::SOUND_PLAY}) {
        QString sErr;
        ASSERT_TRUE(layer()->setSoundState(s, sErr)) << sErr.toStdString();
        QSignalSpy states(layer(), &CKernelSoundLayer::si_soundStateUpdate);
        EXPECT_FALSE(layer()->isSoundMuting());
        layer()->setSoundMuting(true);
        EXPECT_TRUE(layer()->isSoundMuting());
        layer()->setSoundMuting(true);
        EXPECT_TRUE(layer()->isSoundMuting());
        layer()->setSoundOnlySpecTone(0);
        layer()->adaptSoundToConfigAndSoundSettAndArea();
        layer()->adaptSoundToTuning();
        layer()->adaptSoundToMidiChannels();
        layer()->adaptSoundToPlayCursor();
        layer()->adaptSoundToMouseCursor();
        layer()->adaptSoundToClavSett(0);
        layer()->adaptSoundToClavSett(1);
        layer()->setSoundOnlySpecTone(-1);
        EXPECT_TRUE(layer()->isSoundMuting()) << s;
        layer()->setSoundMuting(false);
        EXPECT_FALSE(layer()->isSoundMuting());
        EXPECT_EQ(layer()->getSoundState(), s);
        EXPECT_EQ(states.count(), 0) << s;
        ASSERT_TRUE(layer()->setSoundState(CKernel::SOUND_OFF, sErr));
    }
}

// Without sound, the play cursor's future is the cursor itself moved by the
// time asked for, within the document; the sound's interest area is the
// whole document.
TEST_P(SoundLayerContractProgram, FutureCursorAndInterestAreaWithoutSound)
{
    struct Case
    {
        double dCursor, dAhead, dFuture;
    };
    for (const Case& c : std::vector<Case>{{0.0, 0.0, 0.0}, {10.0, 2.5, 12.5}, {29.0, 5.0, 30.0}, {1.0, -4.0, 0.0}}) {
        k().setPlayCursor(c.dCursor);
        EXPECT_DOUBLE_EQ(layer()->getFuturePlayCursor(c.dAhead), c.dFuture) << c.dCursor << " + " << c.dAhead;
    }
    double dStart = -1.0, dEnd = -1.0;
    layer()->getSoundInterestArea(dStart, dEnd);
    EXPECT_EQ(dStart, 0.0);
    EXPECT_EQ(dEnd, 30.0);
}

// The sound manager's areas, which view tests' stand-ins play (a layer
// with a fixed loop): a looping area while playing, and the marked area
// with its lead-in while recording it.
class SoundLayerAreas : public SoundLayerContract
{
};

TEST_P(SoundLayerAreas, LoopWhilePlayingAndLeadInWhileRecordingAnArea)
{
    CSongDoc* pDoc = k().getDoc();
    const int m = pDoc->m_nPractMode;
    pDoc->m_dAreaStart[m] = 20.0;
    pDoc->m_dAreaEnd[m] = 25.0;
    pDoc->m_soundSett.m_dTempo[m] = 1.0;
    pDoc->m_soundSett.m_bLoop = true;
    pDoc->m_soundSett.m_bPunch = true;
    k().setPlayCursor(21.0);
    QString sErr;
    ASSERT_TRUE(layer()->setSoundState(CKernel::SOUND_PLAY, sErr)) << sErr.toStdString();
    double dStart = -1.0, dEnd = -1.0;
    layer()->getSoundInterestArea(dStart, dEnd);
    EXPECT_EQ(dStart, 20.0);
    EXPECT_EQ(dEnd, 25.0);
    for (double dAhead : {0.5, 3.0, 6.0}) {
        const double dCursor = k().getPlayCursor();
        const double dFuture = layer()->getFuturePlayCursor(dAhead);
        EXPECT_NEAR(dFuture, 20.0 + std::fmod(dCursor + dAhead - 20.0, 5.0), 1e-9) << dAhead;
    }
    ASSERT_TRUE(layer()->setSoundState(CKernel::SOUND_OFF, sErr));

    feedMic(300);
    ASSERT_TRUE(layer()->setSoundState(CKernel::SOUND_RECORD, sErr)) << sErr.toStdString();
    layer()->getSoundInterestArea(dStart, dEnd);
    EXPECT_LE(dStart, 20.0);
    EXPECT_GE(dStart, 0.0);
    EXPECT_EQ(dEnd, 25.0);
    EXPECT_DOUBLE_EQ(k().getPlayCursor(), dStart) << "the take starts at the lead-in";
}

// The sound set-up: a layer that offers a wizard stops its sound for it
// and takes it back (and deletes it) when the set-up ends; after a
// cancelled set-up the sound starts as before.
TEST_P(SoundLayerContract, CancelledSoundSetUpLeavesTheSoundAsBefore)
{
    QString sErr;
    ASSERT_TRUE(layer()->setSoundState(CKernel::SOUND_MOUSE, sErr)) << sErr.toStdString();
    layer()->clavKeyPressed(0, 60);
    CSoundWizard* pWizard = layer()->prepareSoundWizard();
    if (pWizard) {
        EXPECT_EQ(layer()->getSoundState(), CKernel::SOUND_OFF);
        EXPECT_FALSE(layer()->isAnyClavKeyPressed(0));
    }
    EXPECT_TRUE(layer()->unprepareSoundWizard(pWizard, false, false, sErr)) << sErr.toStdString();
    ASSERT_TRUE(layer()->setSoundState(CKernel::SOUND_OFF, sErr));
    EXPECT_TRUE(layer()->setSoundState(CKernel::SOUND_MOUSE, sErr)) << sErr.toStdString();
    EXPECT_EQ(layer()->getSoundState(), CKernel::SOUND_MOUSE);
}

// The instrument and metronome dialogs play on the last channel and the
// percussion channel, each as its own kind of sample.
TEST_P(SoundLayerContract, InstrumentAndMetronomeDialogChannels)
{
    CAsyncMidiSamplePlayer* pPlayer = nullptr;
    int nChannel = -1, nKind = -1;
    layer()->getInstrDlgData(pPlayer, nChannel, nKind);
    EXPECT_EQ(nChannel, 15);
    EXPECT_EQ(nKind, 2);
    CAsyncMidiSamplePlayer* pMetrPlayer = nullptr;
    layer()->getMetrDlgData(pMetrPlayer, nChannel, nKind);
    EXPECT_EQ(nChannel, 9);
    EXPECT_EQ(nKind, 3);
    EXPECT_EQ(pPlayer, pMetrPlayer) << "both dialogs play on the same player";
    EXPECT_EQ(pPlayer != nullptr, GetParam() == LAYER_MANAGER) << "only the sound manager has a player";
}

std::string layerName(const ::testing::TestParamInfo<ELayer>& info)
{
    switch (info.param) {
    case LAYER_FAKE:
        return "Fake";
    case LAYER_SILENT:
        return "Silent";
    case LAYER_MANAGER:
        break;
    }
    return "SoundManager";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Implementers, SoundLayerContract, ::testing::Values(LAYER_FAKE, LAYER_SILENT, LAYER_MANAGER),
                         layerName);
INSTANTIATE_TEST_SUITE_P(Implementers, SoundLayerAreas, ::testing::Values(LAYER_MANAGER), layerName);
INSTANTIATE_TEST_SUITE_P(Implementers, SoundLayerContractProgram, ::testing::Values(LAYER_SILENT, LAYER_MANAGER),
                         layerName);
