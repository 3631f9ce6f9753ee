#pragma once
// CLoopWatch: a timer of the GUI thread notes every turn of its event loops
// (a modal dialog's too); a thread of its own ends the program when the
// loop has been silent for HANG_MS (its stack written after SLOW_MS), or when an action of the walk has not
// ended after STUCK_MS. Its report goes with the actions printed so far.

#include <QTimer>

#include <atomic>
#include <thread>

namespace e2e {

// The event loop silent this long: a hang. Under the sanitizers the program
// runs 10 to 20 times slower (the course dialog opens in 2 to 3 s instead of
// 150 ms), so that a long but finite piece of work of the GUI thread, which
// takes well under a second in the program a singer runs, would count as a
// hang there; its stack is written after SLOW_MS, and only a loop silent for
// HANG_MS fails the walk.
// An action that has not ended after STUCK_MS: the walk is stuck (the
// sanitizers' build 3 times as long, as its long actions, a recording with
// the singer, take minutes there).
#if defined(__SANITIZE_ADDRESS__)
const int HANG_MS = 60000;
const int STUCK_MS = 270000;
#else
const int HANG_MS = 10000;
const int STUCK_MS = 90000;
#endif
const int SLOW_MS = 10000; // the event loop silent this long: its stack to the log

class CLoopWatch
{
public:
    CLoopWatch();
    ~CLoopWatch();
    CLoopWatch(const CLoopWatch&) = delete;
    CLoopWatch& operator=(const CLoopWatch&) = delete;
    // Action n begins now.
    void setAction(int n);

private:
    void beat();
    void watch();

    QTimer m_timer;
    std::atomic<qint64> m_nBeat{0};
    std::atomic<int> m_nAction{-1};
    std::atomic<qint64> m_nActionStart{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

} // namespace e2e
