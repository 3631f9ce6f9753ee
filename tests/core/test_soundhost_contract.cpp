// The contract of what the sound manager asks of the kernel
// (CSoundManagerHost): the same cases run against the sound tests' stand-in
// (FakeSoundHost.h) and the program's host, the kernel's sound layer, each
// with a sound manager on stand-in devices. The program's layer answers the
// manager through a private base; the test reaches it the way the manager
// holds it, as a CSoundManagerHost pointer.
//
// The stand-in's curve post-processing only marks what lies above the
// threshold valid, and its window sizes are its own; the cases hold for
// both all the same.
#include "ConfigSound.h"
#include "CourseSpecialBehav.h"
#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "FakeSoundHost.h"
#include "Kernel.h"
#include "KernelTestTools.h"
#include "SongDoc.h"
#include "SongSample.h"
#include "SoundDeviceSeams.h"
#include "SoundManager.h"
#include "SoundManagerLayer.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

bool dropMidi(void*, const std::vector<unsigned char>&)
{
    return true;
}

class SoundHostContract : public ::testing::TestWithParam<bool>
{
protected:
    bool real() const { return GetParam(); }

    void SetUp() override
    {
        m_seams.inputFactory = m_mic.makeFactory();
        m_seams.outputFactory = makeFakeSinkFactory(std::make_shared<CFakeSinkState>());
        m_seams.fnMidiSink = &dropMidi;
        if (real()) {
            CKernel::setSoundLayerFactory(
                [this]() -> CKernelSoundLayer* { return m_pLayer = new CSoundManagerLayer(&m_seams); });
            m_pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
            ASSERT_TRUE(m_pKernel->init()) << m_pKernel->getLastError().toStdString();
            // The manager's own view of its host.
            m_pHost = (CSoundManagerHost*)m_pLayer;
            m_pManager = m_pLayer->getSoundManager();
        } else {
            m_pFakeManager.reset(new CSoundManager(&m_fake, &m_seams));
            m_fake.setManager(m_pFakeManager.get());
            m_pHost = &m_fake;
            m_pManager = m_pFakeManager.get();
        }
        // A fresh take of 30 s in both modes, free practice current.
        CSongDoc* pDoc = m_pHost->getDoc();
        ASSERT_NE(pDoc, nullptr);
        for (int nMode : {0, 1}) {
            pDoc->setDocDuration(nMode, 30.0);
            pDoc->m_vvRecs[size_t(nMode)].resize(1);
            pDoc->m_vvRecs[size_t(nMode)][0] = pDoc->createRecording(QString(), nMode);
            pDoc->m_nCurrRec[nMode] = 0;
            pDoc->m_dPlayCursor[nMode] = 0.0;
        }
        pDoc->m_nPractMode = 0;
    }
    void TearDown() override
    {
        m_pKernel.reset();
        CKernel::setSoundLayerFactory(nullptr);
        m_pFakeManager.reset();
    }
    CSongDoc* doc() { return m_pHost->getDoc(); }

    CPrivateStore m_store;
    CFakeInputDevice m_mic;
    CSoundDeviceSeams m_seams;
    CFakeSoundHost m_fake;
    std::unique_ptr<CSoundManager> m_pFakeManager;
    CSoundManagerLayer* m_pLayer = nullptr; // the kernel's
    std::unique_ptr<CKernel> m_pKernel;
    CSoundManagerHost* m_pHost = nullptr;
    CSoundManager* m_pManager = nullptr;
};

// The document and configuration are one and the same on every call; a
// document of no course exercise has the default behaviour; the wizard's
// calibration sound lies in the module folder.
TEST_P(SoundHostContract, DocumentConfigCourseAndCalibrationFile)
{
    EXPECT_EQ(m_pHost->getDoc(), m_pHost->getDoc());
    ASSERT_NE(m_pHost->getConfigSound(), nullptr);
    EXPECT_EQ(m_pHost->getConfigSound(), m_pHost->getConfigSound());
    const CCourseSpecialBehav behav = m_pHost->getCourseBehav();
    const CCourseSpecialBehav def;
    EXPECT_EQ(behav.m_dSpecZoomX, def.m_dSpecZoomX);
    EXPECT_EQ(behav.m_nDisplayProfile, def.m_nDisplayProfile);
    EXPECT_EQ(behav.m_bLockScore, def.m_bLockScore);
    EXPECT_EQ(behav.m_bRealtimeOffOnOpen, def.m_bRealtimeOffOnOpen);
    const QString sFile = m_pHost->getWizardCalibrFile();
    EXPECT_TRUE(QFileInfo(sFile).isRelative()) << sFile.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(SORVANTA_MODULE_DIR "/") + sFile)) << sFile.toStdString();
}

// The play cursor is the current mode's, limited to the document.
TEST_P(SoundHostContract, PlayCursorIsTheModesAndLimited)
{
    struct Case
    {
        int nMode;
        double dSet, dGot;
    };
    for (const Case& c : std::vector<Case>{{0, 12.5, 12.5}, {0, -3.0, 0.0}, {0, 99.0, 30.0}, {1, 7.25, 7.25}}) {
        doc()->m_nPractMode = c.nMode;
        m_pHost->setPlayCursor(c.dSet);
        EXPECT_DOUBLE_EQ(m_pHost->getPlayCursor(), c.dGot) << c.nMode << " " << c.dSet;
        EXPECT_DOUBLE_EQ(doc()->m_dPlayCursor[c.nMode], c.dGot) << c.nMode << " " << c.dSet;
    }
    doc()->m_nPractMode = 0;
    EXPECT_DOUBLE_EQ(m_pHost->getPlayCursor(), 30.0) << "each mode keeps its own cursor";
    EXPECT_GE(m_pHost->getMouseCursor(), 0.0);
    EXPECT_LE(m_pHost->getMouseCursor(), 30.0);
}

// Times map to sample indices of the current take: 100 song samples and
// 22050 sound samples a second, rounded down and held inside the take.
TEST_P(SoundHostContract, TimesToSampleIndices)
{
    const int nSong = doc()->m_nNumSongSamples[0], nRecord = doc()->m_nNumRecordSamples[0];
    ASSERT_EQ(nSong, 3000);
    ASSERT_EQ(nRecord, 30 * 22050);
    struct Case
    {
        double t;
        int nSong, nRecord;
    };
    for (const Case& c : std::vector<Case>{{-1.0, 0, 0},
                                           {0.0, 0, 0},
                                           {0.019, 1, 418},
                                           {12.345, 1234, 272207},
                                           {29.999, 2999, 661477},
                                           {31.0, 2999, 661499},
                                           {NAN, 0, 0}}) {
        EXPECT_EQ(m_pHost->timeToSongSampleInd(c.t), c.nSong) << c.t;
        EXPECT_EQ(m_pHost->timeToRecordSampleInd(c.t), c.nRecord) << c.t;
    }
}

// An area exists when it has a length.
TEST_P(SoundHostContract, AreaExistsWhenItHasALength)
{
    struct Case
    {
        double dStart, dEnd;
        bool bExists;
    };
    for (const Case& c :
         std::vector<Case>{{5.0, 10.0, true}, {10.0, 10.0, false}, {0.0, 0.0, false}, {12.0, 3.0, false}}) {
        doc()->m_dAreaStart[0] = c.dStart;
        doc()->m_dAreaEnd[0] = c.dEnd;
        EXPECT_EQ(m_pHost->areaExists(), c.bExists) << c.dStart << " " << c.dEnd;
    }
}

// The post-processing as the manager runs it while recording: each new
// sample looking backwards, then each window's full pass once the samples
// after it are in. A steady sung tone comes out valid at its pitch, a
// silence invalid; the whole curve's pass keeps that.
TEST_P(SoundHostContract, PostProcessingAsWhileRecording)
{
    const int nCorr = m_pHost->getSongCorrPitchWindSize(), nValid = m_pHost->getSongPostprocValidWindSize(),
              nDiscr = m_pHost->getSongDiscrPitchWindSize(), nSm = m_pHost->getSongSmPitchWindSize();
    for (int n : {nCorr, nValid, nDiscr, nSm})
        EXPECT_GE(n, 1);
    std::vector<CSongSample>& v = doc()->getRec()->m_vSongSamples;
    const int nEnd = 300; // 1 s of silence, 1 s of A4, 1 s of silence
    for (int e = 0; e < nEnd; ++e) {
        CSongSample& s = v[size_t(e)];
        const bool bSung = e >= 100 && e < 200;
        s.m_bAboveThr = bSung;
        s.m_fLevel = bSung ? 0.3f : 0.001f;
        s.m_fStrength = bSung ? 0.9f : 0.0f;
        s.m_fPitch = bSung ? 69.0f : 60.0f;
        m_pHost->calcSongSampleCorrPitch(e, true);
        m_pHost->calcSongSamplePostprocValid(e, true);
        m_pHost->calcSongSampleDiscrPitch(e, true);
        m_pHost->calcSongSampleSmPitch(e, true);
        int p = e - nCorr;
        if (p >= 0)
            m_pHost->calcSongSampleCorrPitch(p, false);
        p -= nValid;
        if (p >= 0)
            m_pHost->calcSongSamplePostprocValid(p, false);
        p -= nDiscr;
        if (p >= 0)
            m_pHost->calcSongSampleDiscrPitch(p, false);
        p -= nSm;
        if (p >= 0)
            m_pHost->calcSongSampleSmPitch(p, false);
    }
    auto check = [&](const char* szWhen) {
        for (int i = 0; i < nEnd - nCorr - nValid - nDiscr - nSm; ++i) {
            const CSongSample& s = v[size_t(i)];
            if (i < 100 || i >= 200) {
                EXPECT_FALSE(s.m_bValid) << szWhen << " " << i;
            } else if (i >= 110 && i < 190) {
                EXPECT_TRUE(s.m_bValid) << szWhen << " " << i;
                EXPECT_NEAR(s.m_fCorrPitch, 69.0f, 0.01f) << szWhen << " " << i;
            }
        }
    };
    check("while recording");
    m_pHost->calcSongSampleAll();
    check("after the whole pass");
    // Rating and the exercise test on a take without a template change no
    // sample.
    m_pHost->calcSpToneRating(-1);
    m_pHost->adaptDocRating();
    m_pHost->adaptRecOctAuto();
    m_pHost->testExPassed();
    check("after rating");
}

// The manager's own stops go through the host back to the manager.
TEST_P(SoundHostContract, StateAndKeyboardRequestsReachTheManager)
{
    QString sErr;
    ASSERT_TRUE(m_pManager->startDevices(sErr)) << sErr.toStdString();
    EXPECT_TRUE(m_pHost->requestSoundState(CSoundManager::SOUND_MOUSE));
    EXPECT_EQ(m_pManager->getSoundState(), CSoundManager::SOUND_MOUSE);
    EXPECT_TRUE(m_pHost->requestSoundState(CSoundManager::SOUND_OFF));
    EXPECT_EQ(m_pManager->getSoundState(), CSoundManager::SOUND_OFF);
    m_pManager->clavKeyPressed(0, 60);
    m_pManager->clavKeyPressed(1, 62);
    m_pHost->requestClavReset(1);
    EXPECT_TRUE(m_pManager->isClavKeyPressed(0, 60));
    EXPECT_FALSE(m_pManager->isAnyClavKeyPressed(1));
    m_pHost->requestClavReset(-1);
    EXPECT_FALSE(m_pManager->isAnyClavKeyPressed(0));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Implementers, SoundHostContract, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Kernel" : "Fake");
                         });
