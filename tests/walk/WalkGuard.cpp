/*
 * Takes a print of the open document when a walk action starts and compares it with a second print
 * at the end, so that a change nobody asked for fails the walk. The script thread runs the checks,
 * while everything that reads the kernel or the widgets is sent to the GUI thread through onGui.
 * The last announced sound state is one shared variable, kept up to date by a connection that the
 * first CActionGuard makes. Until then it stays at off, so settleTake and checkPartsFollowTheSound
 * depend on a guard having been built before them.
 */
#include "WalkGuard.h"

#include "E2eScript.h"
#include "WalkInput.h"

#include "Gui.h"
#include "Kernel.h"
#include "MagnifierWidget.h"
#include "NoteControlWidget.h"
#include "NoteWidget.h"
#include "OvertoneWidget.h"
#include "SongDoc.h"
#include "SongRecording.h"

#include "E2eDriver.h"

#include <atomic>

namespace e2e {

// Held by shared_ptr because the guard and the lambda connected to the kernel's signal both use
// it; the lambda's copy keeps it alive until the connection is cut.
struct CActionGuard::CState
{
    CDocPrint before;
    // Atomic because the signal's handler sets it while recorded() reads it from the script
    // thread.
    std::atomic<bool> bRecorded{false};
    QMetaObject::Connection conn;
};

namespace {

// The sound state that the kernel last announced (GUI thread). A
// recording's stop turns the state off at once, then waits for the analysis
// to reach the cursor, with the event loop turning, and announces the
// state once the take is whole.
int s_nAnnounced = CKernel::SOUND_OFF;
// Well within the walk's limit for a stuck action.
const int STOP_LIMIT_MS = 60000;

void watchAnnouncedState()
{
    // Every guard calls this, so the flag keeps the handlers from piling up. It needs no lock as
    // long as the calls stay on the GUI thread.
    static bool bWatching = false;
    if (bWatching)
        return;
    bWatching = true;
    // The signal reports only later changes, so the present state has to be read once as the
    // starting value.
    s_nAnnounced = g_pKernel->getSoundState();
    QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [](CKernel::SoundState s) { s_nAnnounced = s; });
}

// What differs between two prints of the same take, for the failure.
QString noteChange(const CDocPrint& a, const CDocPrint& b)
{
    // An empty result means that nothing differs; check() relies on this to decide whether to
    // fail.
    QStringList l;
    if (a.m_note != b.m_note)
        l << QString("time %1/%2 -> %3/%4, key %5%6 -> %7%8, clef %9 -> %10")
                 .arg(a.m_note.m_time.m_nNum)
                 .arg(a.m_note.m_time.m_nDenom)
                 .arg(b.m_note.m_time.m_nNum)
                 .arg(b.m_note.m_time.m_nDenom)
                 .arg(a.m_note.m_key.m_nFifths)
                 .arg(a.m_note.m_key.m_bMinor ? " minor" : "")
                 .arg(b.m_note.m_key.m_nFifths)
                 .arg(b.m_note.m_key.m_bMinor ? " minor" : "")
                 .arg(a.m_note.m_clef.m_nType)
                 .arg(b.m_note.m_clef.m_nType);
    // Only the numbers of chords are printed, so a changed accidental or tone alone can read as
    // "12 -> 12".
    if (a.m_chordStarts != b.m_chordStarts || a.m_chordAccids != b.m_chordAccids || a.m_chordTones != b.m_chordTones)
        l << QString("the staff's notes (%1 -> %2)").arg(a.m_chordStarts.size()).arg(b.m_chordStarts.size());
    if (a.m_tonePitches != b.m_tonePitches)
        l << "the target tones";
    return l.join("; ");
}

QString takeChange(const CDocPrint& a, const CDocPrint& b)
{
    // Four floats make one sample, and only the stretch both takes have is compared: sizes 4000
    // and 4400 give n = 1000, and the 100 extra samples show up only as a changed length.
    const size_t n = std::min(a.m_take.size(), b.m_take.size()) / 4;
    int nDiff = 0, nFirst = -1, nThr = 0;
    for (size_t i = 0; i < n; ++i) {
        bool bDiff = false;
        for (size_t k = 0; k < 4; ++k)
            bDiff = bDiff || a.m_take[4 * i + k] != b.m_take[4 * i + k];
        if (bDiff) {
            ++nDiff;
            if (nFirst < 0)
                nFirst = int(i);
            // Slot 3 is the above-threshold flag. Only samples that lost it are counted, not those
            // that gained it.
            if (a.m_take[4 * i + 3] != 0.0f && b.m_take[4 * i + 3] == 0.0f)
                ++nThr;
        }
    }
    // The index is turned into seconds at 100 samples a second, so a first difference at 250
    // prints as 2.50 s.
    return QString("%1 of %2 samples differ (the first at %3 s), %4 of them no longer above the threshold%5")
        .arg(nDiff)
        .arg(n)
        .arg(nFirst / 100.0, 0, 'f', 2)
        .arg(nThr)
        .arg(a.m_take.size() != b.m_take.size() ? QString(", and the take's length changed") : QString());
}

} // namespace

// Flattens the samples into one vector so that two takes compare with a plain ==. takeChange
// depends on the order of the four values. Without a document or a recording the result is empty,
// and two empty takes count as equal.
std::vector<float> takeSamples()
{
    std::vector<float> v;
    const CSongRecording* pRec = g_pKernel->getDoc() ? g_pKernel->getDoc()->getRec() : nullptr;
    if (!pRec)
        return v;
    v.reserve(pRec->m_vSongSamples.size() * 4);
    for (const CSongSample& s : pRec->m_vSongSamples) {
        v.push_back(s.m_fLevel);
        v.push_back(s.m_fStrength);
        v.push_back(s.m_fPitch);
        v.push_back(s.m_bAboveThr ? 1.0f : 0.0f);
    }
    return v;
}

CDocPrint docPrint()
{
    CDocPrint p;
    const CSongDoc* pDoc = g_pKernel->getDoc();
    if (!pDoc)
        return p;
    const CSongRecording* pRec = pDoc->getRec();
    p.m_pRec = pRec;
    p.m_nMode = pDoc->m_nPractMode;
    // The mode is an index into m_nCurrRec only when it is 0 or 1; any other mode gets -1 instead
    // of reading the array.
    p.m_nRec = pDoc->m_nPractMode == 0 || pDoc->m_nPractMode == 1 ? pDoc->m_nCurrRec[pDoc->m_nPractMode] : -1;
    p.m_nOctShift = pRec ? pRec->getOctShift() : 0;
    p.m_take = takeSamples();
    p.m_note = pDoc->m_noteSett;
    p.m_chordStarts = pDoc->m_vSpChordStart;
    p.m_chordAccids = pDoc->m_vSpChordAccid;
    p.m_chordTones = pDoc->m_vSpChordTone;
    p.m_tonePitches = pDoc->m_vSpTonePitch;
    return p;
}

CActionGuard::CActionGuard()
    : m_pState(std::make_shared<CState>())
{
    auto pState = m_pState;
    onGui([pState]() {
        watchAnnouncedState();
        pState->before = docPrint();
        // A recording that still runs goes on changing the take.
        pState->bRecorded = g_pKernel->getSoundState() == CKernel::SOUND_RECORD;
        // Catches a recording that starts and ends within the action, which a look at the state at
        // either end would miss.
        pState->conn = QObject::connect(g_pKernel, &CKernel::si_soundStateUpdate, [pState](CKernel::SoundState s) {
            if (s == CKernel::SOUND_RECORD)
                pState->bRecorded = true;
        });
    });
}

// Cutting the connection also drops the lambda's reference to the state, which would otherwise
// live on and be written to after the guard is gone.
CActionGuard::~CActionGuard()
{
    auto pState = m_pState;
    onGui([pState]() { QObject::disconnect(pState->conn); });
}

// The flag remembers a recording that is already over; the live state adds one that is running
// now.
bool CActionGuard::recorded() const
{
    return m_pState->bRecorded || soundState() == CKernel::SOUND_RECORD;
}

void CActionGuard::check(CWalk& w)
{
    if (recorded())
        return;
    const CDocPrint after = onGui([]() { return docPrint(); });
    const CDocPrint& before = m_pState->before;
    // A different take, mode or octave shift makes the two prints incomparable, so the notation is
    // not checked either.
    if (after.m_pRec != before.m_pRec || after.m_nMode != before.m_nMode || after.m_nRec != before.m_nRec ||
        after.m_nOctShift != before.m_nOctShift)
        return;
    if (after.m_take != before.m_take)
        w.fail("the take changed, though the action recorded nothing: " + takeChange(before, after));
    // An action that edits the notation is excused from this comparison only; the take was already
    // checked above.
    if (!w.editsNotation()) {
        const QString sChange = noteChange(before, after);
        if (!sChange.isEmpty())
            w.fail("the notation changed, though no control that had the focus edited it: " + sChange);
    }
}

void checkPartsFollowTheSound(CWalk& w)
{
    const QStringList sWrong = onGui([]() {
        QStringList l;
        // Only once the stop has reached every part.
        if (g_pKernel->getSoundState() != CKernel::SOUND_OFF || s_nAnnounced != CKernel::SOUND_OFF || !g_pGui)
            return l;
        // The widgets are optional here: a panel that does not exist is passed over and is no
        // failure.
        if (g_pGui->m_pNoteWidget) {
            const NoteControlWidget* pHead = g_pGui->m_pNoteWidget->getControl();
            if (!pHead->isEnabled())
                l << "the staff head is disabled";
            QStringList disabled;
            // The search goes through all levels of children. Qt disables children along with
            // their parent, so a disabled head usually adds both messages.
            for (const QWidget* p : pHead->findChildren<QWidget*>())
                if (!p->isEnabled())
                    disabled << describe(p);
            if (!disabled.isEmpty())
                l << QString("%1 controls of the staff head are disabled (the first: %2)")
                         .arg(disabled.size())
                         .arg(disabled.first());
        }
        if (g_pGui->m_pMagnifierWidget && g_pGui->m_pMagnifierWidget->isFollowPlay())
            l << "the magnifier follows the play cursor";
        if (g_pGui->m_pOvertoneWidget && g_pGui->m_pOvertoneWidget->isFollowPlay())
            l << "the overtone panel follows the play cursor";
        return l;
    });
    if (!sWrong.isEmpty())
        w.fail("the sound is off, but " + sWrong.join("; ") + ", as while it runs");
}

// Works in two stages: first it waits for the announcement of a stop that is under way, then it
// polls until the samples rest. Run between actions, it keeps late writes of one recording from
// being blamed on the next action.
void settleTake(CWalk& w)
{
    // A recording that still runs exempts the next action as well.
    auto recording = []() { return g_pKernel->getSoundState() == CKernel::SOUND_RECORD; };
    // A stop that still waits for the analysis goes on writing the take.
    auto stopping = [&]() { return !recording() && s_nAnnounced == CKernel::SOUND_RECORD; };
    // True in the gap where the kernel has left the recording state but the last announcement
    // still says recording. It is evaluated on the GUI thread because s_nAnnounced is a plain int
    // written there.
    if (onGui(stopping)) {
        w.say("  the recording's stop waits for the analysis");
        if (!waitGui([&]() { return !stopping(); }, STOP_LIMIT_MS)) {
            w.fail(onGui([]() {
                return QString("the recording stopped, but the program did not announce the stop within %1 s (the "
                               "sound state %2, the last announced %3; windows: %4)")
                    .arg(STOP_LIMIT_MS / 1000)
                    .arg(int(g_pKernel->getSoundState()))
                    .arg(s_nAnnounced)
                    .arg(describeWindows());
            }));
            return;
        }
    }
    std::vector<float> last = onGui([]() { return takeSamples(); });
    // Two equal prints 200 ms apart count as settled. After 25 rounds, about 5 s of pauses, the
    // loop ends without a failure, and a recording that starts again ends it at once.
    for (int i = 0; i < 25 && !onGui(recording); ++i) {
        pause(200);
        std::vector<float> now = onGui([]() { return takeSamples(); });
        if (now == last)
            return;
        last = std::move(now);
    }
}

} // namespace e2e
