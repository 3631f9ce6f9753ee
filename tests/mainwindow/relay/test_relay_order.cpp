// The relay of the kernel's notifications, seen from the widgets: every
// notification reaches each widget that shows its change, in a fixed order,
// and most end with the current discrete pitch pushed to the panels.
//
// The real window is built and every call is forwarded to the real widget.
// This executable is linked with the linker's --wrap for each update method
// that the coordinator calls (tests/CMakeLists.txt), so every call made from
// another object file passes through a wrapper below first; the wrapper
// writes the outermost calls into a trace (a widget's own calls to others
// are not the relay's) and then runs the widget's method.

#include "GuiFixture.h"

#include "ActionWidget.h"
#include "ClavWidget.h"
#include "DisplayWidget.h"
#include "MagnifierWidget.h"
#include "MusicChord.h"
#include "NoteWidget.h"
#include "OvertoneWidget.h"
#include "PitchWidget.h"
#include "RecogSettings.h"
#include "ScaleWidget.h"
#include "ScrollZoomWidget.h"
#include "SoundBar.h"
#include "SoundWidget.h"

#include <QPen>
#include <QSignalBlocker>
#include <QStringList>

#include <functional>

namespace {

// Filled by the wrappers and read by the RelayOrder fixture. The wrappers are free functions with
// C linkage whose parameters are fixed by the methods they stand for, so no fixture pointer can
// reach them and they share this state through the global g_trace.
struct CRelayTrace
{
    // On only while traceOf runs a notification. Calls made while the window is built, and those
    // caused by the silent mouse move, therefore stay out of the trace.
    bool m_bOn = false;
    // How many wrappers are on the stack at this moment. When a wrapped method A calls a wrapped
    // method B, A enters at 0 and is recorded, B enters at 1 and is not.
    int m_nDepth = 0;
    // In the order of the calls, with repeats kept: si_docUpdate is expected to leave "time
    // bar.setCursorPos" here three times running.
    QStringList m_calls;
    // The two bar addresses are only compared with a wrapper's object pointer, never dereferenced,
    // so void pointers are enough. They are null outside the time between the fixture's SetUp and
    // TearDown.
    const void* m_pTimeBar = nullptr;
    const void* m_pPitchBar = nullptr;
};

// There is no lock around it, so the wrapped methods must all run on one thread, as methods of Qt
// widgets do anyway.
CRelayTrace g_trace;

// Both bars are objects of one class and so reach the same wrapper; only the object's address
// tells which of them was called.
QString barName(const void* p)
{
    // The last branch catches a bar that is neither of the two, and any call before SetUp has
    // stored the addresses. Such a label matches no expected list, so a stray bar shows up in a
    // failure under the class name.
    return p == g_trace.m_pTimeBar    ? QStringLiteral("time bar")
           : p == g_trace.m_pPitchBar ? QStringLiteral("pitch bar")
                                      : QStringLiteral("ScrollZoomWidget");
}

// Lives for the length of a wrapper's body: it is made before the real method runs and destroyed
// after that has returned, also when it leaves by an exception. The depth therefore returns to its
// former value on every path.
class CTraceScope
{
public:
    explicit CTraceScope(const QString& sCall)
    {
        // Has to come before the increment. The outermost call still sees depth 0 here; with the
        // two steps swapped it would see 1, and nothing would ever be recorded.
        if (g_trace.m_bOn && g_trace.m_nDepth == 0)
            g_trace.m_calls << sCall;
        // Counted even while the trace is off, because the destructor always takes one off again.
        // Counting only recorded calls would drive the depth below zero.
        ++g_trace.m_nDepth;
    }
    ~CTraceScope() { --g_trace.m_nDepth; }
    // A copy would run the destructor a second time for a single increment and leave the depth one
    // too low, after which outermost calls would no longer be found at 0.
    CTraceScope(const CTraceScope&) = delete;
    CTraceScope& operator=(const CTraceScope&) = delete;
};

} // namespace

// WRAP(symbol, label, parameters, arguments): the wrapper of one method.
#define WRAP(SYM, LABEL, PARAMS, ARGS)                                                                                 \
    extern "C" void __real_##SYM PARAMS;                                                                               \
    extern "C" void __wrap_##SYM PARAMS                                                                                \
    {                                                                                                                  \
        CTraceScope scope(LABEL);                                                                                      \
        __real_##SYM ARGS;                                                                                             \
    }
// A widget's method: its class and name.
#define W0(SYM, CLS, NAME) WRAP(SYM, QStringLiteral(#CLS "::" #NAME), (CLS * p), (p))
// The method is declared as a C function that takes the object as an ordinary first pointer. This
// relies on the platform's C++ calling convention passing "this" in that way, and on the method
// returning nothing. The compiler cannot compare T1 with the method's real parameter, so the type
// has to be copied exactly from the class.
#define W1(SYM, CLS, NAME, T1) WRAP(SYM, QStringLiteral(#CLS "::" #NAME), (CLS * p, T1 a), (p, a))
#define W2(SYM, CLS, NAME, T1, T2) WRAP(SYM, QStringLiteral(#CLS "::" #NAME), (CLS * p, T1 a, T2 b), (p, a, b))
// T3 must also say value or reference as the method does. ClavWidget takes its CMusicNote by value
// (the symbol ends in 10CMusicNote), MainWindow and NoteWidget take it by const reference
// (RK10CMusicNote). The two are not interchangeable in the call, and a wrong one would hand the
// real method a damaged argument.
#define W3(SYM, CLS, NAME, T1, T2, T3)                                                                                 \
    WRAP(SYM, QStringLiteral(#CLS "::" #NAME), (CLS * p, T1 a, T2 b, T3 c), (p, a, b, c))
// A scroll-and-zoom bar's method: which bar, and the name.
#define B0(SYM, NAME) WRAP(SYM, barName(p) + "." #NAME, (ScrollZoomWidget * p), (p))
// The label is put together at each call, since the bar is known only from p. It joins with a dot,
// not with the "::" of the widget labels, and the expected lists must be spelled the same way.
#define B2(SYM, NAME, T1, T2) WRAP(SYM, barName(p) + "." #NAME, (ScrollZoomWidget * p, T1 a, T2 b), (p, a, b))
#define B3(SYM, NAME, T1, T2, T3)                                                                                      \
    WRAP(SYM, barName(p) + "." #NAME, (ScrollZoomWidget * p, T1 a, T2 b, T3 c), (p, a, b, c))

using SoundState = CKernel::SoundState;
using NoteRef = const CMusicNote&;
using PenRef = const QPen&;
using RecogRef = const CRecogSettings&;

// Symbol and types have to agree: 12 and 13 are the lengths of the class and method names, and
// "dd" stands for the two doubles. A changed signature gives the method another symbol, and the
// __real_ name of the old row then finds no definition at link time. A method newly called by the
// coordinator needs a row here as well as its --wrap option, or its calls stay out of the trace.
W2(_ZN12ActionWidget13on_areaUpdateEdd, ActionWidget, on_areaUpdate, double, double)
W0(_ZN12ActionWidget22on_clavMarkPitchUpdateEv, ActionWidget, on_clavMarkPitchUpdate)
W0(_ZN12ActionWidget20on_displaySettUpdateEv, ActionWidget, on_displaySettUpdate)
W1(_ZN12ActionWidget20on_mouseCursorUpdateEd, ActionWidget, on_mouseCursorUpdate, double)
W0(_ZN12ActionWidget17on_noteSettUpdateEv, ActionWidget, on_noteSettUpdate)
W1(_ZN12ActionWidget19on_playCursorUpdateEd, ActionWidget, on_playCursorUpdate, double)
W1(_ZN12ActionWidget18on_playStartUpdateEd, ActionWidget, on_playStartUpdate, double)
W0(_ZN12ActionWidget19on_ratingSettUpdateEv, ActionWidget, on_ratingSettUpdate)
W0(_ZN12ActionWidget18on_recogSettUpdateEv, ActionWidget, on_recogSettUpdate)
W2(_ZN12ActionWidget19on_songSampleUpdateEii, ActionWidget, on_songSampleUpdate, int, int)
W0(_ZN12ActionWidget18on_soundSettUpdateEv, ActionWidget, on_soundSettUpdate)
W1(_ZN12ActionWidget19on_soundStateUpdateEN7CKernel10SoundStateE, ActionWidget, on_soundStateUpdate, SoundState)
W1(_ZN12ActionWidget21on_spToneRatingUpdateEi, ActionWidget, on_spToneRatingUpdate, int)
W0(_ZN12ActionWidget9on_updateEv, ActionWidget, on_update)
W0(_ZN4CGui26adaptSoundBarTempoAndRecogEv, CGui, adaptSoundBarTempoAndRecog)
W1(_ZN10ClavWidget12on_clavResetEi, ClavWidget, on_clavReset, int)
W1(_ZN10ClavWidget17on_clavSettUpdateEi, ClavWidget, on_clavSettUpdate, int)
W3(_ZN10ClavWidget26on_currDiscretePitchUpdateEii10CMusicNote, ClavWidget, on_currDiscretePitchUpdate, int, int,
   CMusicNote)
W0(_ZN10ClavWidget20on_displaySettUpdateEv, ClavWidget, on_displaySettUpdate)
W0(_ZN10ClavWidget18on_recogSettUpdateEv, ClavWidget, on_recogSettUpdate)
W0(_ZN10ClavWidget9on_updateEv, ClavWidget, on_update)
W0(_ZN13DisplayWidget21_on_displaySettUpdateEv, DisplayWidget, _on_displaySettUpdate)
W0(_ZN13DisplayWidget12_on_exPassedEv, DisplayWidget, _on_exPassed)
W0(_ZN13DisplayWidget10_on_updateEv, DisplayWidget, _on_update)
W2(_ZN15MagnifierWidget13on_areaUpdateEdd, MagnifierWidget, on_areaUpdate, double, double)
W0(_ZN15MagnifierWidget22on_clavMarkPitchUpdateEv, MagnifierWidget, on_clavMarkPitchUpdate)
W0(_ZN15MagnifierWidget20on_displaySettUpdateEv, MagnifierWidget, on_displaySettUpdate)
W1(_ZN15MagnifierWidget20on_mouseCursorUpdateEd, MagnifierWidget, on_mouseCursorUpdate, double)
W1(_ZN15MagnifierWidget19on_playCursorUpdateEd, MagnifierWidget, on_playCursorUpdate, double)
W1(_ZN15MagnifierWidget18on_playStartUpdateEd, MagnifierWidget, on_playStartUpdate, double)
W0(_ZN15MagnifierWidget19on_ratingSettUpdateEv, MagnifierWidget, on_ratingSettUpdate)
W0(_ZN15MagnifierWidget18on_recogSettUpdateEv, MagnifierWidget, on_recogSettUpdate)
W2(_ZN15MagnifierWidget19on_songSampleUpdateEii, MagnifierWidget, on_songSampleUpdate, int, int)
W1(_ZN15MagnifierWidget19on_soundStateUpdateEN7CKernel10SoundStateE, MagnifierWidget, on_soundStateUpdate, SoundState)
W0(_ZN15MagnifierWidget9on_updateEv, MagnifierWidget, on_update)
W3(_ZN10MainWindow26on_currDiscretePitchUpdateEiiRK10CMusicNote, MainWindow, on_currDiscretePitchUpdate, int, int,
   NoteRef)
W0(_ZN10MainWindow11on_modifiedEv, MainWindow, on_modified)
W1(_ZN10MainWindow20on_mouseCursorUpdateEd, MainWindow, on_mouseCursorUpdate, double)
W0(_ZN10MainWindow17on_noteSettUpdateEv, MainWindow, on_noteSettUpdate)
W1(_ZN10MainWindow19on_playCursorUpdateEd, MainWindow, on_playCursorUpdate, double)
W3(_ZN10MainWindow15on_recOctUpdateEibb, MainWindow, on_recOctUpdate, int, bool, bool)
W2(_ZN10MainWindow19on_songSampleUpdateEii, MainWindow, on_songSampleUpdate, int, int)
W0(_ZN10MainWindow18on_soundSettUpdateEv, MainWindow, on_soundSettUpdate)
W1(_ZN10MainWindow19on_soundStateUpdateEN7CKernel10SoundStateE, MainWindow, on_soundStateUpdate, SoundState)
W1(_ZN10MainWindow21on_spToneRatingUpdateEi, MainWindow, on_spToneRatingUpdate, int)
W0(_ZN10MainWindow9on_updateEv, MainWindow, on_update)
W3(_ZN10NoteWidget26on_currDiscretePitchUpdateEiiRK10CMusicNote, NoteWidget, on_currDiscretePitchUpdate, int, int,
   NoteRef)
W0(_ZN10NoteWidget20on_displaySettUpdateEv, NoteWidget, on_displaySettUpdate)
W1(_ZN10NoteWidget20on_mouseCursorUpdateEd, NoteWidget, on_mouseCursorUpdate, double)
W0(_ZN10NoteWidget17on_noteSettUpdateEv, NoteWidget, on_noteSettUpdate)
W1(_ZN10NoteWidget19on_playCursorUpdateEd, NoteWidget, on_playCursorUpdate, double)
W2(_ZN10NoteWidget19on_songSampleUpdateEii, NoteWidget, on_songSampleUpdate, int, int)
W1(_ZN10NoteWidget19on_soundStateUpdateEN7CKernel10SoundStateE, NoteWidget, on_soundStateUpdate, SoundState)
W0(_ZN10NoteWidget9on_updateEv, NoteWidget, on_update)
W0(_ZN14OvertoneWidget22on_clavMarkPitchUpdateEv, OvertoneWidget, on_clavMarkPitchUpdate)
W1(_ZN14OvertoneWidget12on_clavResetEi, OvertoneWidget, on_clavReset, int)
W1(_ZN14OvertoneWidget17on_clavSettUpdateEi, OvertoneWidget, on_clavSettUpdate, int)
W3(_ZN14OvertoneWidget26on_currDiscretePitchUpdateEii10CMusicNote, OvertoneWidget, on_currDiscretePitchUpdate, int, int,
   CMusicNote)
W1(_ZN14OvertoneWidget20on_mouseCursorUpdateEd, OvertoneWidget, on_mouseCursorUpdate, double)
W1(_ZN14OvertoneWidget19on_playCursorUpdateEd, OvertoneWidget, on_playCursorUpdate, double)
W0(_ZN14OvertoneWidget18on_recogSettUpdateEv, OvertoneWidget, on_recogSettUpdate)
W2(_ZN14OvertoneWidget19on_songSampleUpdateEii, OvertoneWidget, on_songSampleUpdate, int, int)
W1(_ZN14OvertoneWidget19on_soundStateUpdateEN7CKernel10SoundStateE, OvertoneWidget, on_soundStateUpdate, SoundState)
W0(_ZN14OvertoneWidget9on_updateEv, OvertoneWidget, on_update)
W3(_ZN11PitchWidget26on_currDiscretePitchUpdateEii10CMusicNote, PitchWidget, on_currDiscretePitchUpdate, int, int,
   CMusicNote)
W0(_ZN11PitchWidget20on_displaySettUpdateEv, PitchWidget, on_displaySettUpdate)
W1(_ZN11PitchWidget20on_mouseCursorUpdateEd, PitchWidget, on_mouseCursorUpdate, double)
W1(_ZN11PitchWidget19on_playCursorUpdateEd, PitchWidget, on_playCursorUpdate, double)
W0(_ZN11PitchWidget19on_ratingSettUpdateEv, PitchWidget, on_ratingSettUpdate)
W0(_ZN11PitchWidget18on_recogSettUpdateEv, PitchWidget, on_recogSettUpdate)
W2(_ZN11PitchWidget19on_songSampleUpdateEii, PitchWidget, on_songSampleUpdate, int, int)
W1(_ZN11PitchWidget19on_soundStateUpdateEN7CKernel10SoundStateE, PitchWidget, on_soundStateUpdate, SoundState)
W0(_ZN11PitchWidget9on_updateEv, PitchWidget, on_update)
W2(_ZN11ScaleWidget13on_areaUpdateEdd, ScaleWidget, on_areaUpdate, double, double)
W1(_ZN11ScaleWidget20on_mouseCursorUpdateEd, ScaleWidget, on_mouseCursorUpdate, double)
W1(_ZN11ScaleWidget19on_playCursorUpdateEd, ScaleWidget, on_playCursorUpdate, double)
W1(_ZN11ScaleWidget18on_playStartUpdateEd, ScaleWidget, on_playStartUpdate, double)
W1(_ZN11ScaleWidget19on_soundStateUpdateEN7CKernel10SoundStateE, ScaleWidget, on_soundStateUpdate, SoundState)
W0(_ZN11ScaleWidget9on_updateEv, ScaleWidget, on_update)
W0(_ZN11SoundWidget18on_soundSettUpdateEv, SoundWidget, on_soundSettUpdate)
W0(_ZN11SoundWidget9on_updateEv, SoundWidget, on_update)
W1(_ZN8SoundBar13setMidiOutVolEi, SoundBar, setMidiOutVol, int)
W1(_ZN8SoundBar13setSoundStateEN7CKernel10SoundStateE, SoundBar, setSoundState, SoundState)
W1(_ZN8SoundBar14setWaveInLevelEd, SoundBar, setWaveInLevel, double)
W1(_ZN8SoundBar12setWaveInThrEd, SoundBar, setWaveInThr, double)
W1(_ZN8SoundBar13setWaveOutVolEi, SoundBar, setWaveOutVol, int)
W1(_ZN8SoundBar18setMidiSoundComingEb, SoundBar, setMidiSoundComing, bool)
B0(_ZN16ScrollZoomWidget18forceNewBackgroundEv, forceNewBackground)
B2(_ZN16ScrollZoomWidget12setCursorPenEiRK4QPen, setCursorPen, int, PenRef)
B2(_ZN16ScrollZoomWidget12setCursorPosEid, setCursorPos, int, double)
B3(_ZN16ScrollZoomWidget14setMarkAreaPosEidd, setMarkAreaPos, int, double, double)
B2(_ZN16ScrollZoomWidget13setScrollZoomEdd, setScrollZoom, double, double)
B2(_ZN16ScrollZoomWidget15setScrollZoom12Edd, setScrollZoom12, double, double)
B3(_ZN16ScrollZoomWidget9setTotalXEddb, setTotalX, double, double, bool)

namespace {

// What updateCurrectDiscretePitch calls when the pitch changed.
const QStringList DISCRETE_PITCH = {"MainWindow::on_currDiscretePitchUpdate", "ClavWidget::on_currDiscretePitchUpdate",
                                    "NoteWidget::on_currDiscretePitchUpdate", "PitchWidget::on_currDiscretePitchUpdate",
                                    "OvertoneWidget::on_currDiscretePitchUpdate"};

// A step to run and the calls it must cause. The step is a function and not a signal, so a row can
// also go through a method of the kernel, as the test of the changed displayed range does.
struct CRelayCase
{
    // Only printed with a failure, to tell which row of the table it came from.
    const char* szSignal;
    // Gets the kernel at the call and keeps nothing of its own between runs, so a row can be run
    // again under another state of the window; the free practice test runs each of its rows twice.
    std::function<void(CKernel&)> emitIt;
    QStringList expected; // without the discrete pitch
    // Read only by the test of all notifications, which then appends the five labels of
    // DISCRETE_PITCH to the expected calls. The other tests ignore it.
    bool bDiscretePitch;  // ends by recomputing the current discrete pitch
};

// Every test gets a window of its own and runs its notifications in it one after another, so what
// one notification leaves behind in the window is still there for the next.
class RelayOrder : public GuiTest
{
protected:
    void SetUp() override
    {
        // The order is fixed: the base prepares what build() needs, and the bars can be asked for
        // only once the window exists. The trace is still off, so nothing of this is recorded.
        GuiTest::SetUp();
        build();
        g_trace.m_pTimeBar = m_pGui->xScrZ();
        g_trace.m_pPitchBar = m_pGui->yScrZ();
        // A failure here keeps the test body from running. Without the addresses all rows that
        // name a bar would fail with a misleading label.
        ASSERT_TRUE(g_trace.m_pTimeBar && g_trace.m_pPitchBar);
    }
    void TearDown() override
    {
        // Comes before the base's TearDown, so the bar addresses are forgotten while the bars'
        // window is being given up. A bar of a later test that happens to lie at an old address
        // cannot take over its label.
        g_trace = CRelayTrace();
        GuiTest::TearDown();
    }
    // The calls of one notification, after the mouse cursor was moved
    // silently to another tone, so that the current discrete pitch differs.
    QStringList traceOf(const CRelayCase& c, double dSilentMouse)
    {
        {
            // Without the blocker setMouseCursor would send its own notification, the panels would
            // take over the new pitch at once, and the notification under test would find no
            // difference to push. The inner braces matter as much: the blocker has to be gone
            // before emitIt, or the kernel's signal would be swallowed and the trace stay empty.
            const QSignalBlocker block(&k());
            k().setMouseCursor(dSilentMouse);
        }
        // Drops the calls of the previous notification. The list is not emptied at the end of a
        // run, only here.
        g_trace.m_calls.clear();
        g_trace.m_bOn = true;
        // Only what is called before emitIt returns gets into the trace. A connection that queued
        // its call for the event loop would be missing from it.
        c.emitIt(k());
        g_trace.m_bOn = false;
        return g_trace.m_calls;
    }
};

// One call a line, for readable failures.
std::string lines(const QStringList& calls)
{
    // Order and repeats survive the joining, so equal texts mean equal lists. For texts of several
    // lines googletest prints a line by line difference, which shows a moved or missing call
    // directly.
    return calls.join('\n').toStdString();
}

// The play cursor and the mouse cursor each move a single cursor of the strip, hence one call. It
// is joined into the middle of their lists, between NoteWidget and MagnifierWidget.
const QStringList TIME_BAR_CURSOR = {"time bar.setCursorPos"};

} // namespace

// Emits each signal by hand while the document stays as it is, so the lists show the relay alone.
// The labels carry no arguments: values such as the 0 and 10 of si_docSongSampleUpdate are passed
// on but not checked.
TEST_F(RelayOrder, EveryNotificationReachesItsWidgetsInOrder)
{
    // The rows depend on what this import leaves: practice mode 1 and exactly two tones, between
    // which the mouse can be moved to and fro. Both are asserted before the first notification.
    importTemplate(k(), 1, 1, {0.0, 2.0});
    ASSERT_EQ(1, doc().m_nPractMode);
    // Set to the tones so that only the practice mode keeps the strip's picture from being renewed
    // in the sample, rating and display rows. The same three signals do renew it in the free
    // practice test, under this same strip state.
    m_pGui->setXScrZShowState(CGui::XSCRZ_TONES);
    const CRelayCase cases[] = {
        {"si_configSoundUpdate",
         [](CKernel& k) { emit k.si_configSoundUpdate(); },
         {"SoundBar::setWaveInThr", "SoundBar::setWaveOutVol", "SoundBar::setMidiOutVol"},
         false},
        {"si_docModified", [](CKernel& k) { emit k.si_docModified(); }, {"MainWindow::on_modified"}, false},
        {"si_docUpdate",
         [](CKernel& k) { emit k.si_docUpdate(); },
         {"MainWindow::on_update",       "CGui::adaptSoundBarTempoAndRecog",
          "time bar.setTotalX",          "time bar.setScrollZoom",
          "time bar.forceNewBackground", "time bar.setCursorPos",
          "time bar.setCursorPos",       "time bar.setCursorPos",
          "time bar.setMarkAreaPos",     "pitch bar.setTotalX",
          "pitch bar.setScrollZoom12",   "pitch bar.forceNewBackground",
          "ActionWidget::on_update",     "ScaleWidget::on_update",
          "ClavWidget::on_update",       "NoteWidget::on_update",
          "MagnifierWidget::on_update",  "PitchWidget::on_update",
          "DisplayWidget::_on_update",   "SoundWidget::on_update",
          "OvertoneWidget::on_update"},
         true},
        // Practice with a template: the overview picture is not the sung curve.
        {"si_docSongSampleUpdate",
         [](CKernel& k) { emit k.si_docSongSampleUpdate(0, 10); },
         {"MainWindow::on_songSampleUpdate", "ActionWidget::on_songSampleUpdate", "NoteWidget::on_songSampleUpdate",
          "MagnifierWidget::on_songSampleUpdate", "PitchWidget::on_songSampleUpdate",
          "OvertoneWidget::on_songSampleUpdate"},
         true},
        // The displayed range did not change: the pitch bar is left alone.
        {"si_docRecogSettUpdate",
         [](CKernel& k) { emit k.si_docRecogSettUpdate(); },
         {"CGui::adaptSoundBarTempoAndRecog", "ActionWidget::on_recogSettUpdate", "ClavWidget::on_recogSettUpdate",
          "MagnifierWidget::on_recogSettUpdate", "PitchWidget::on_recogSettUpdate",
          "OvertoneWidget::on_recogSettUpdate"},
         true},
        {"si_docRatingSettUpdate",
         [](CKernel& k) { emit k.si_docRatingSettUpdate(); },
         {"ActionWidget::on_ratingSettUpdate", "MagnifierWidget::on_ratingSettUpdate",
          "PitchWidget::on_ratingSettUpdate"},
         true},
        {"si_docDisplaySettUpdate",
         [](CKernel& k) { emit k.si_docDisplaySettUpdate(); },
         {"DisplayWidget::_on_displaySettUpdate", "ActionWidget::on_displaySettUpdate",
          "ClavWidget::on_displaySettUpdate", "NoteWidget::on_displaySettUpdate",
          "MagnifierWidget::on_displaySettUpdate", "PitchWidget::on_displaySettUpdate"},
         true},
        {"si_docSoundSettUpdate",
         [](CKernel& k) { emit k.si_docSoundSettUpdate(); },
         {"MainWindow::on_soundSettUpdate", "CGui::adaptSoundBarTempoAndRecog", "SoundWidget::on_soundSettUpdate",
          "ActionWidget::on_soundSettUpdate"},
         false},
        {"si_docNoteSettUpdate",
         [](CKernel& k) { emit k.si_docNoteSettUpdate(); },
         {"NoteWidget::on_noteSettUpdate", "MainWindow::on_noteSettUpdate", "ActionWidget::on_noteSettUpdate"},
         true},
        {"si_docClavSettUpdate",
         [](CKernel& k) { emit k.si_docClavSettUpdate(1); },
         {"ClavWidget::on_clavSettUpdate", "OvertoneWidget::on_clavSettUpdate"},
         false},
        {"si_recOctUpdate",
         [](CKernel& k) { emit k.si_recOctUpdate(1, true, false); },
         {"MainWindow::on_recOctUpdate"},
         false},
        // The overview's tone boxes show ratings in either practice mode.
        {"si_spToneRatingUpdate",
         [](CKernel& k) { emit k.si_spToneRatingUpdate(-1); },
         {"MainWindow::on_spToneRatingUpdate", "ActionWidget::on_spToneRatingUpdate", "time bar.forceNewBackground"},
         false},
        {"si_playCursorUpdate", [](CKernel& k) { emit k.si_playCursorUpdate(1.0); },
         QStringList{"MainWindow::on_playCursorUpdate", "ActionWidget::on_playCursorUpdate",
                     "ScaleWidget::on_playCursorUpdate", "NoteWidget::on_playCursorUpdate"} +
             TIME_BAR_CURSOR +
             QStringList{"MagnifierWidget::on_playCursorUpdate", "PitchWidget::on_playCursorUpdate",
                         "OvertoneWidget::on_playCursorUpdate"},
         true},
        {"si_playStartUpdate",
         [](CKernel& k) { emit k.si_playStartUpdate(1.0); },
         {"ActionWidget::on_playStartUpdate", "ScaleWidget::on_playStartUpdate", "time bar.setCursorPos",
          "MagnifierWidget::on_playStartUpdate"},
         false},
        {"si_mouseCursorUpdate", [](CKernel& k) { emit k.si_mouseCursorUpdate(1.0); },
         QStringList{"MainWindow::on_mouseCursorUpdate", "ActionWidget::on_mouseCursorUpdate",
                     "ScaleWidget::on_mouseCursorUpdate", "NoteWidget::on_mouseCursorUpdate"} +
             TIME_BAR_CURSOR +
             QStringList{"MagnifierWidget::on_mouseCursorUpdate", "PitchWidget::on_mouseCursorUpdate",
                         "OvertoneWidget::on_mouseCursorUpdate"},
         true},
        {"si_clavMarkPitchUpdate",
         [](CKernel& k) { emit k.si_clavMarkPitchUpdate(); },
         {"ActionWidget::on_clavMarkPitchUpdate", "MagnifierWidget::on_clavMarkPitchUpdate",
          "OvertoneWidget::on_clavMarkPitchUpdate"},
         false},
        {"si_areaUpdate",
         [](CKernel& k) { emit k.si_areaUpdate(0.5, 1.5); },
         {"ActionWidget::on_areaUpdate", "ScaleWidget::on_areaUpdate", "time bar.setMarkAreaPos",
          "MagnifierWidget::on_areaUpdate"},
         false},
        {"si_soundStateUpdate",
         [](CKernel& k) { emit k.si_soundStateUpdate(CKernel::SOUND_OFF); },
         {"SoundBar::setSoundState", "MainWindow::on_soundStateUpdate", "ActionWidget::on_soundStateUpdate",
          "ScaleWidget::on_soundStateUpdate", "time bar.setCursorPen", "time bar.setCursorPen", "time bar.setCursorPen",
          "NoteWidget::on_soundStateUpdate", "MagnifierWidget::on_soundStateUpdate", "PitchWidget::on_soundStateUpdate",
          "OvertoneWidget::on_soundStateUpdate"},
         true},
        {"si_waveInLevelUpdate",
         [](CKernel& k) { emit k.si_waveInLevelUpdate(0.3); },
         {"SoundBar::setWaveInLevel"},
         false},
        {"si_midiSoundUpdate",
         [](CKernel& k) { emit k.si_midiSoundUpdate(true, QString()); },
         {"SoundBar::setMidiSoundComing"},
         false},
        {"si_clavReset",
         [](CKernel& k) { emit k.si_clavReset(0); },
         {"ClavWidget::on_clavReset", "OvertoneWidget::on_clavReset"},
         false},
        // An ordinary template: the display panel only, no box.
        {"si_exPassed", [](CKernel& k) { emit k.si_exPassed(); }, {"DisplayWidget::_on_exPassed"}, false},
    };
    // Every signal of the kernel but those of the kernel's own set-up is relayed.
    EXPECT_EQ(22, int(sizeof(cases) / sizeof(cases[0])));

    // Before each notification the mouse cursor moves silently to the tone
    // (60 or 62) that the panels do not show.
    ASSERT_EQ(2u, doc().m_vSpToneStart.size());
    // The middle of each tone, so the mouse lies well inside it and not on a border where the
    // neighbour might count: a tone from 1.0 to 2.0 gives 1.5.
    const double dTone[] = {(doc().m_vSpToneStart[0] + doc().m_vSpToneEnd[0]) / 2,
                            (doc().m_vSpToneStart[1] + doc().m_vSpToneEnd[1]) / 2};
    for (const CRelayCase& c : cases) {
        int nPitch, nRating;
        CMusicNote note;
        // Asked anew for every row, because only some rows bring the panels up to date. Simply
        // alternating by row would go wrong after a row that leaves the shown pitch alone. Only
        // nPitch is used here.
        m_pGui->getCurrDiscretePitch(nPitch, nRating, note);
        // With 60 as the first tone's pitch and 60 shown, index 1 moves the mouse to the 62; once
        // a row has pushed that, 62 is shown and the next row gets index 0. Any other shown pitch
        // also leads to the first tone.
        const double dMouse = dTone[nPitch == doc().m_vSpTonePitch[0] ? 1 : 0];
        QStringList expected = c.expected;
        // The mouse has been moved for the rows without the flag too. An unwanted recomputation
        // there would find a changed pitch and add five calls, so these rows also prove that the
        // discrete pitch is not pushed.
        if (c.bDiscretePitch)
            expected += DISCRETE_PITCH;
        EXPECT_EQ(lines(expected), lines(traceOf(c, dMouse))) << c.szSignal;
    }
}

// The counterpart of the template case: the same three signals, but without a template the strip's
// picture depends on the sung curve. No discrete pitch is expected after any of them, although the
// mouse is moved silently to 1.0 beforehand.
TEST_F(RelayOrder, FreePracticeRenewsTheSungOverviewWithItsNotifications)
{
    // Free practice, the overview strip showing the sung semitones: sample,
    // rating and display changes renew its picture at their place in the order.
    ASSERT_EQ(0, doc().m_nPractMode);
    m_pGui->setXScrZShowState(CGui::XSCRZ_TONES);
    // The renewal has a different place in each row: last after the samples, second after the
    // ratings, third after the display settings. A relay that renewed the strip at one common
    // point would fail.
    const CRelayCase cases[] = {
        {"si_docSongSampleUpdate",
         [](CKernel& k) { emit k.si_docSongSampleUpdate(0, 10); },
         {"MainWindow::on_songSampleUpdate", "ActionWidget::on_songSampleUpdate", "NoteWidget::on_songSampleUpdate",
          "MagnifierWidget::on_songSampleUpdate", "PitchWidget::on_songSampleUpdate",
          "OvertoneWidget::on_songSampleUpdate", "time bar.forceNewBackground"},
         false},
        {"si_docRatingSettUpdate",
         [](CKernel& k) { emit k.si_docRatingSettUpdate(); },
         {"ActionWidget::on_ratingSettUpdate", "time bar.forceNewBackground", "MagnifierWidget::on_ratingSettUpdate",
          "PitchWidget::on_ratingSettUpdate"},
         false},
        {"si_docDisplaySettUpdate",
         [](CKernel& k) { emit k.si_docDisplaySettUpdate(); },
         {"DisplayWidget::_on_displaySettUpdate", "ActionWidget::on_displaySettUpdate", "time bar.forceNewBackground",
          "ClavWidget::on_displaySettUpdate", "NoteWidget::on_displaySettUpdate",
          "MagnifierWidget::on_displaySettUpdate", "PitchWidget::on_displaySettUpdate"},
         false},
    };
    for (const CRelayCase& c : cases)
        EXPECT_EQ(lines(c.expected), lines(traceOf(c, 1.0))) << c.szSignal;

    // With the time scale in the strip, none of them touches the picture.
    m_pGui->setXScrZShowState(CGui::XSCRZ_TIME);
    // The same rows again in the same window, so the strip's state is the only thing that differs
    // from the first pass.
    for (const CRelayCase& c : cases) {
        QStringList expected = c.expected;
        // Taken from a copy, which leaves the table untouched. What remains is 6, 3 and 6 calls,
        // the same lists that these signals have in the test with a template.
        expected.removeAll("time bar.forceNewBackground");
        EXPECT_EQ(lines(expected), lines(traceOf(c, 1.0))) << c.szSignal << " with the time scale";
    }
}

// Goes through changeDocRecogSett and not through a bare signal, because the displayed range
// itself has to change before the relay has a reason to touch the pitch bar.
TEST_F(RelayOrder, RecognitionChangeOfTheDisplayedRangeRenewsThePitchBar)
{
    // Changed in a copy, so the document keeps its old range until the kernel is given the new
    // settings. The range 48 to 84 must differ from the one the document starts with, or no
    // setTotalX would follow.
    CRecogSettings s = doc().m_recogSett;
    s.m_nDisplPitchLow = 48;
    s.m_nDisplPitchHigh = 84;
    // The expected list stays empty because it is not compared here; the row only carries the step
    // into traceOf.
    const CRelayCase c = {"changeDocRecogSett", [s](CKernel& k) { k.changeDocRecogSett(s); }, {}, false};
    const QStringList calls = traceOf(c, 1.0);
    // indexOf gives the first match, or -1 if there is none. A missing setTotalX fails the next
    // check, since an index plus one is never below 0.
    const int nRange = calls.indexOf("pitch bar.setTotalX");
    // The three checks ask for direct neighbours: with the sound bar's call at 0, the range has to
    // be at 1, the new background at 2 and ActionWidget at 3. A further recorded call between them
    // would fail, while what follows ActionWidget is left open.
    EXPECT_EQ(calls.indexOf("CGui::adaptSoundBarTempoAndRecog") + 1, nRange) << calls.join(", ").toStdString();
    EXPECT_EQ(nRange + 1, calls.indexOf("pitch bar.forceNewBackground"));
    EXPECT_EQ(nRange + 2, calls.indexOf("ActionWidget::on_recogSettUpdate"));
}
