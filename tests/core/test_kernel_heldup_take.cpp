// A take whose program is held up for longer than its analysis reaches back
// (a stopped process, a suspended machine: the sound server then hands the
// backlog over at once). The real kernel and sound manager on stand-in
// devices, with a clock that the test moves on: the analysis thread, its
// queue, the intake into the recording, the curve's post-processing, the
// rating of finished tones and the recomputation at the stop. The steps that
// were not analysed are not heard: they carry no curve, a target tone lying
// wholly among them is not rated, and the tones before and after are rated
// as in a take without the hold-up.
#include "FakeAudioSink.h"
#include "FakeInputDevice.h"
#include "HangLimit.h"
#include "Kernel.h"
#include "KernelTestTools.h"
#include "SongDoc.h"
#include "SoundDeviceSeams.h"
#include "SoundManager.h"
#include "SoundManagerLayer.h"
#include "SpecImport.h"
#include "SteppedClock.h"
#include "WaitTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

namespace {

const int RATE = 22050;
const double STEP_SECS = 0.01;
const int SUNG_PITCH = 62;

bool dropMidi(void*, const std::vector<unsigned char>&)
{
    return true;
}

// The singer holds the template's pitch all along.
qint16 singer(qint64 i)
{
    return qint16(std::lround(9000.0 * std::sin(2.0 * M_PI * 293.6648 * double(i) / RATE)));
}

// Three tones of one pitch, 1 s, 4 s and 1 s long, with 1.5 s and 3 s of
// rest between them (whole notes of 2 s).
void buildTemplate(CSpecImport& im)
{
    im.m_time = CMusicTime(4, 4);
    const double notes[][2] = {{0.0, 0.5}, {1.25, 3.25}, {4.75, 5.25}};
    CMidiSampleMap map;
    for (int i = 0; i < 3; ++i) {
        CMidiSample s;
        s.m_notes.push_back(CMidiSampleNote(uint8_t(SUNG_PITCH), 90, i + 1));
        map.addSample(notes[i][0], s);
        map.addSample(notes[i][1], CMidiSample());
    }
    im.m_vVoiceNames.push_back(QStringLiteral("Melodie"));
    im.m_vVoiceChannels.push_back(0);
    im.m_vSampleMaps.push_back(map);
    im.m_vLyricTabs.emplace_back();
    im.m_vChordDepths.push_back(1);
    im.m_vMirStaffs.push_back(0);
    im.m_vMirVoices.push_back(0);
    im.m_vMirTransp.push_back(0);
}

// What a take left behind.
struct CTakeResult
{
    std::vector<CSpToneRating> vRatings;
    std::vector<CSongSample> vSamples;
    std::vector<double> vToneStart, vToneEnd;
    double dCompleteness = 0.0;
};

// The kernel on stand-in devices; the microphone's sound follows the clock,
// except while the program is held up: then nothing arrives, and all of it
// comes at once when the hold-up ends.
class CHeldUpTake
{
public:
    CHeldUpTake()
    {
        m_pOut->bRealTime = true;
        m_seams.inputFactory = m_mic.makeFactory();
        m_seams.outputFactory = makeFakeSinkFactory(m_pOut);
        m_seams.fnMidiSink = &dropMidi;
        m_clock.setStepWork([this] { pushStep(); });
    }
    ~CHeldUpTake()
    {
        m_clock.setSettled(nullptr); // a take that failed half-way stops in time
        m_pKernel.reset();
        CKernel::setSoundLayerFactory(nullptr);
    }

    // Records the template from its start to its end; the program is held up
    // from dHeldFrom to dHeldTo (s after the take's start; equal: never).
    void record(double dHeldFrom, double dHeldTo, CTakeResult& out)
    {
        CKernel::setSoundLayerFactory(
            [this]() -> CKernelSoundLayer* { return m_pLayer = new CSoundManagerLayer(&m_seams); });
        m_pKernel.reset(new CKernel(QStringLiteral(SORVANTA_MODULE_DIR)));
        ASSERT_TRUE(m_pKernel->init()) << m_pKernel->getLastError().toStdString();
        CKernel& k = *m_pKernel;
        CSpecImport im;
        buildTemplate(im);
        k.importSpec(&im, 0, 1, nullptr);
        CSongDoc& doc = *k.getDoc();
        ASSERT_EQ(doc.m_nPractMode, CSongDoc::MODE_SPEC);
        ASSERT_EQ(doc.m_vSpTonePitch.size(), 3u);
        doc.m_soundSett.m_bMetrSound = false;
        k.changeDocSoundSett(doc.m_soundSett);
        k.setWaveInThreshold(0.05);
        CSoundManager* pMan = m_pLayer->getSoundManager();

        // The clock waits for the analysis to keep up with the sound, so that
        // a busy machine holds up the analysis only where the test does; no
        // longer once the cursor has reached the end, where the take stops.
        const int nLastSample = doc.m_nNumSongSamples[CSongDoc::MODE_SPEC] - 1;
        // (Queued: the intake notes what it wrote after its signals.)
        const QMetaObject::Connection c1 = QObject::connect(
            pMan, &CSoundManager::si_waveInLevelUpdate, pMan,
            [this, pMan] {
                if (pMan->getSoundState() == CSoundManager::SOUND_RECORD)
                    m_nWritten = pMan->getLastWritten();
            },
            Qt::QueuedConnection);
        const QMetaObject::Connection c2 =
            QObject::connect(pMan, &CSoundManager::si_playCursorUpdate, [this, nLastSample](double dPos) {
                if (dPos * 100.0 >= nLastSample)
                    m_bAtEnd = true;
            });
        m_clock.setSettled([this] {
            const double t = m_clock.now() - m_dRecStart;
            return m_dRecStart < 0.0 || m_bHeld || m_bAtEnd || m_nWritten >= int((t - 2.0) * 100.0);
        });
        passClock(0.3); // a time base for the recording

        ASSERT_TRUE(k.setSoundState(CKernel::SOUND_RECORD)) << k.getLastError().toStdString();
        ASSERT_TRUE(waitUntil([&] { return m_nWritten >= 0; })) << "the analysis delivered no step";
        m_dRecStart = m_clock.now();
        m_dHeldFrom = m_dRecStart + dHeldFrom;
        m_dHeldTo = m_dRecStart + dHeldTo;
        ASSERT_TRUE(waitUntil([&] { return k.getSoundState() == CKernel::SOUND_OFF; }))
            << "the take ends at the end of the template";
        m_clock.setSettled(nullptr);
        QObject::disconnect(c1);
        QObject::disconnect(c2);

        out.vRatings = k.getSpToneRatings();
        out.vSamples = doc.getRec()->m_vSongSamples;
        out.vToneStart = doc.m_vSpToneStart;
        out.vToneEnd = doc.m_vSpToneEnd;
        out.dCompleteness = doc.getRec()->m_rating.m_dCompleteness;
    }

private:
    // The clock's thread: the step's sound, or the backlog when a hold-up ends.
    void pushStep()
    {
        const double t = m_clock.now();
        m_bHeld = t >= m_dHeldFrom && t < m_dHeldTo;
        if (!m_mic.isOpen() || m_mic.m_nRate <= 0)
            return;
        m_dOwedFrames += STEP_SECS * m_mic.m_nRate;
        if (m_bHeld)
            return;
        const int nFrames = int(m_dOwedFrames);
        m_dOwedFrames -= nFrames;
        // A backlog comes in blocks, as the server's fragments do: the read
        // position jumps to the last one's start.
        const int nLast = std::min(nFrames, int(STEP_SECS * m_mic.m_nRate));
        if (nFrames > nLast)
            m_mic.push(nFrames - nLast, singer);
        m_mic.push(nLast, singer);
    }

    CPrivateStore m_store;
    CFakeInputDevice m_mic;
    std::shared_ptr<CFakeSinkState> m_pOut = std::make_shared<CFakeSinkState>();
    CSoundDeviceSeams m_seams;
    std::atomic<double> m_dRecStart{-1.0}, m_dHeldFrom{0.0}, m_dHeldTo{0.0};
    std::atomic<bool> m_bHeld{false}, m_bAtEnd{false};
    std::atomic<int> m_nWritten{-1};
    double m_dOwedFrames = 0.0; // the clock's thread only
    // After what its step work uses, before the kernel: its thread ends
    // after the kernel and before what it uses.
    CSteppedClock m_clock{1.0, STEP_SECS};
    CSoundManagerLayer* m_pLayer = nullptr;
    std::unique_ptr<CKernel> m_pKernel; // made and ended while the clock runs
};

// Samples of the curve from dFrom to dTo (s) that satisfy pred; and how many there are.
template <class Pred>
int countSamples(const CTakeResult& r, double dFrom, double dTo, int& nAll, Pred pred)
{
    int n = 0;
    nAll = 0;
    for (int i = int(std::ceil(dFrom * 100.0)); i < int(dTo * 100.0) && i < int(r.vSamples.size()); ++i) {
        ++nAll;
        n += pred(r.vSamples[size_t(i)]) ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(HeldUpTake, StepsNotAnalysedAreNeitherDrawnNorRated)
{
    struct Case
    {
        const char* szName;
        double dHeldFrom, dHeldTo; // s after the take's start
        bool bMiddleHeard;
    } cases[] = {
        {"a take without hold-up", 0.0, 0.0, true},
        // 7 s: longer than the analysis catches up on, and the middle tone
        // (2.5 .. 6.5 s) lies wholly within.
        {"a take held up from 1.5 s to 8.5 s", 1.5, 8.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CTakeResult r;
        {
            CHeldUpTake take;
            take.record(c.dHeldFrom, c.dHeldTo, r);
        }
        if (HasFatalFailure())
            return;
        ASSERT_EQ(r.vRatings.size(), 3u);
        const double dMidFrom = r.vToneStart[1], dMidTo = r.vToneEnd[1];
        int nAll = 0;
        const int nSkipped =
            countSamples(r, dMidFrom, dMidTo, nAll, [](const CSongSample& s) { return s.m_bInterpolated; });
        const int nValid = countSamples(r, dMidFrom, dMidTo, nAll, [](const CSongSample& s) { return s.m_bValid; });
        ASSERT_GT(nAll, 350);
        if (c.bMiddleHeard) {
            EXPECT_EQ(nSkipped, 0);
            EXPECT_GT(nValid, nAll * 9 / 10);
        } else {
            // The hold-up lies over the whole middle tone: no step of it analysed.
            ASSERT_EQ(nSkipped, nAll) << "the hold-up does not cover the middle tone";
            EXPECT_EQ(nValid, 0) << "steps not analysed carry a curve";
            const int nHeard =
                countSamples(r, dMidFrom, dMidTo, nAll, [](const CSongSample& s) { return s.m_bAboveThr; });
            EXPECT_EQ(nHeard, 0) << "steps not analysed are heard";
        }
        for (int i = 0; i < 3; ++i) {
            const CSpToneRating& t = r.vRatings[size_t(i)];
            const bool bHeard = i != 1 || c.bMiddleHeard;
            EXPECT_EQ(t.m_bRated, bHeard) << "tone " << i << (bHeard ? " unrated" : " rated, never analysed: rating ")
                                          << t.m_dRating << ", deviation " << t.m_dDeviation;
            if (bHeard && t.m_bRated) {
                EXPECT_LT(t.m_dRating, 0.1) << "tone " << i << " sung in tune";
                EXPECT_LT(std::fabs(t.m_dDeviation), 0.1) << "tone " << i;
            }
        }
        EXPECT_NEAR(r.dCompleteness, c.bMiddleHeard ? 1.0 : 2.0 / 3.0, 1e-9);
    }
}
