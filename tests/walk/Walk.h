#pragma once
// A seeded random walk through the running window: for minutes on end, what
// a quick user does (wheel and Ctrl/Shift over the views and the staff
// head's boxes, clicks and drags in the bars' overviews, Home, End, Tab,
// Space, Return, Escape, panels shown, hidden, docked and floated, the
// window maximised, normal, full screen and resized down to its smallest
// width, the staff head's controls, the octave list to an extreme and back,
// right-clicks on controls, the mouse leaving a panel while a control of
// its strip has the focus, the interruptions of the focus (WalkInterrupt.h),
// keys typed after them, the dialogs opened and closed with Escape, the
// mouse over every widget), each action drawn from one table (Walk.cpp) by
// a generator seeded with the walk's seed. The same seed draws the same
// actions in the same order, in any build. It runs beside a window
// manager, which gives the window the sizes that a user's desktop gives it.
//
// Every action is printed before it runs ("WALK 17: wheel Ctrl ..."), and
// its steps after it, so that the parent can name the last ones whatever
// ends the child: a sanitizer's report, a crash, a hang (the event loop
// silent for 10 s: the child's watch ends it with exit code 3), a dialog
// that Escape leaves open, or a check of the walk's own (exit code 1): a
// Return or Space that records, plays or changes the take while the walk's
// focus is on a control (WalkFocus.h), or an action that changed the take
// or the notation without the right to (WalkGuard.h). At the end it fails
// when no squeezed glyph was stamped or when no Return or no Space was
// checked with the focus on a control, and prints how many actions of each
// kind did nothing.

#include <QString>
#include <QStringList>

#include <map>

namespace e2e {

const char* const WALK_SEED_ENV = "SORVANTA_WALK_SEED";
const char* const WALK_ACTIONS_ENV = "SORVANTA_WALK_ACTIONS";
// The output of an earlier walk (walk-<seed>.log) to replay: its seed, its
// length and every pick it made among the window's widgets, menu commands
// and letters.
const char* const WALK_REPLAY_ENV = "SORVANTA_WALK_REPLAY";
// Other weights for some kinds of action, to reach them sooner:
// "octave note=40,held key=20" (the kinds as the walk's summary names
// them; 0 leaves a kind out). A replay takes them from its log.
const char* const WALK_WEIGHTS_ENV = "SORVANTA_WALK_WEIGHTS";
// "en": the program in English (a module folder whose distribution file
// chooses it, and the English example project); German otherwise.
const char* const WALK_LANG_ENV = "SORVANTA_WALK_LANG";
// Where the child writes its walk as it goes, a line at a time (set by the
// parent: the log beside the build).
const char* const WALK_LOG_ENV = "SORVANTA_WALK_LOG";

struct CWalkConfig
{
    quint32 m_nSeed = 1;
    int m_nActions = 1800; // as long as the walk took before its interruptions
    // Weights by kind that replace the table's (WALK_WEIGHTS_ENV).
    std::map<QString, int> m_weights;
    // Replaying: the log's path, and its picks by the action's number.
    QString m_sReplay;
    std::map<int, QStringList> m_picks;
};

// A pick as the log writes it: its key, and its place among what showed
// ("3/7"; empty in logs that did not write it).
struct CLoggedPick
{
    QString m_sKey;
    QString m_sPlace;
};
CLoggedPick parseLoggedPick(const QString& sLogged);

// The seed and the length from the environment, else the defaults; a
// replay takes both from its log, with the log's picks. A log that cannot
// be read leaves m_sReplay empty.
CWalkConfig walkConfigFromEnv();

// Walks through the window in the child, on the GUI thread (it returns
// when the walk is over): opens each project of projects in turn, an equal
// share of the actions each. A failure ends the program (endScenarioNow).
void runWalk(const CWalkConfig& cfg, const QStringList& projects);

// Whether a line of the child's output names an action ("WALK 17: ...").
bool isWalkActionLine(const QString& sLine);

// In the parent: the replay's own account of where it did not replay its
// log (the actions whose recorded pick was missing or showed elsewhere), or
// empty when the output has none.
QString replayReport(const QString& sOut);

// In the parent: what the child's output says of its walk when it failed
// (the seed, the number of the action that was running, the last 30
// actions), for the test's message.
QString walkFailureReport(const QString& sOut, const CWalkConfig& cfg);

} // namespace e2e
