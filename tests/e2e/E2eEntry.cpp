/*
 * Waits for the kernel to report that recording has begun, then works out when the take is due on
 * the clock and passes it to the microphone. The constructor connects the handler, which fills a
 * shared state once; the getters read that state or ask the microphone.
 */
#include "E2eEntry.h"

#include "E2eChild.h"

#include "Clock.h"
#include "ConfigSound.h"
#include "Kernel.h"
#include "OutputParams.h"
#include "SoundManager.h"

#include <QObject>

#include <atomic>

namespace e2e {

struct CEntryOnRecord::CState
{
    std::vector<qint16> m_vTake;
    // -1 means not yet known; atomic because the handler may write them on one thread while
    // another reads.
    std::atomic<double> m_dProgStart{-1.0}, m_dSignalled{-1.0}, m_dDue{-1.0};
    QMetaObject::Connection m_conn;
};

CEntryOnRecord::CEntryOnRecord(std::vector<qint16> vTake)
    : m_pState(std::make_shared<CState>())
{
    m_pState->m_vTake = std::move(vTake);
    // Without a context object the handler runs where the signal is
    // emitted: on the GUI thread, within the program's start of the
    // recording, which has set its output parameters by then.
    std::weak_ptr<CState> wState = m_pState;
    m_pState->m_conn = QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [wState](CKernel::SoundState st) {
        const std::shared_ptr<CState> pState = wState.lock();
        // A due time already set means the take was given, so later recordings are ignored.
        if (!pState || st != CKernel::SOUND_RECORD || pState->m_dDue >= 0.0)
            return;
        pState->m_dSignalled = getTickSecs();
        const CSoundOutputParams& p = soundManager()->getOutputParams();
        // With start tick 50.0, start position 4 and tempo 2, time 0 lies at 48.0; 20 ms of
        // latency makes the take due at 48.02.
        pState->m_dProgStart = p.m_dStartTick - p.m_dStartPos / p.m_dTempo;
        const double dDue = pState->m_dProgStart + g_pKernel->getConfigSound()->m_nMidiOutLatMs / 1000.0;
        mic().joinAt(pState->m_vTake, dDue);
        // Stored last, so once entered() is true the other times are set and the microphone has
        // the take.
        pState->m_dDue = dDue;
    });
}

CEntryOnRecord::~CEntryOnRecord()
{
    // A handler still running holds its own reference, so the state outlives this object until it
    // returns.
    QObject::disconnect(m_pState->m_conn);
}

bool CEntryOnRecord::entered() const
{
    return m_pState->m_dDue >= 0.0;
}

double CEntryOnRecord::programStart() const
{
    return m_pState->m_dProgStart;
}

double CEntryOnRecord::signalled() const
{
    return m_pState->m_dSignalled;
}

double CEntryOnRecord::due() const
{
    return m_pState->m_dDue;
}

double CEntryOnRecord::streamDue() const
{
    return mic().startDue();
}

int CEntryOnRecord::voiceLost() const
{
    return mic().lostVoice();
}

QString CEntryOnRecord::describe() const
{
    // Without this, the unset times of -1 would subtract to a believable 0.0 ms.
    if (!entered())
        return QStringLiteral("the singer never heard the recording start");
    auto ms = [](double d) { return QString::number(d * 1000.0, 'f', 1); };
    return QString("the state signal came %1 ms after the program's start; the take was due %2 ms after it, "
                   "entered the microphone's stream %3 ms after its due time with its first %4 ms past "
                   "(%5 samples of voice in them); its first chunk was written %6 ms after its time in the stream")
        .arg(ms(signalled() - programStart()), ms(due() - programStart()), ms(streamDue() - due()),
             ms(mic().pastSecs()))
        .arg(voiceLost())
        .arg(ms(mic().startLate()));
}

} // namespace e2e
