#pragma once
// The sound as the user starts, stops and hears it while the sound server
// changes under the program: the sound bar's buttons clicked, the status
// bar's lines, the speakers heard. Each step is checked with e2e::check.

#include "Kernel.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace e2e {

namespace focus {
class COtherProgram;
}

// What the status bar says when the server's input or output went away.
const QString INPUT_LOST = QStringLiteral("Die Sound-Eingabe ist ausgefallen.");
const QString OUTPUT_LOST = QStringLiteral("Die Sound-Ausgabe ist ausgefallen.");

// Every line that the status bar showed since it began to listen: the
// input's and the output's losses come each with their own line, in either
// order, and the later replaces the earlier on the screen.
class CStatusLines
{
public:
    CStatusLines();
    ~CStatusLines();
    CStatusLines(const CStatusLines&) = delete;
    CStatusLines& operator=(const CStatusLines&) = delete;

    bool any(const std::function<bool(const QString&)>& fn) const;
    // A line that says s (a loss's line may stand beside another's).
    bool anyTells(const QString& s) const
    {
        return any([&s](const QString& sLine) { return sLine.contains(s); });
    }
    QString all() const { return "\"" + m_lines.join("\" \"") + "\""; }

private:
    QStringList m_lines;
    QMetaObject::Connection m_conn;
};

// The longest time in which the GUI thread's event loop did not turn, from
// the start on: a timer every 10 ms notes the time between its turns.
class CLoopGaps
{
public:
    CLoopGaps();
    CLoopGaps(const CLoopGaps&) = delete;
    CLoopGaps& operator=(const CLoopGaps&) = delete;

    qint64 longestMs() const { return m_nLongestMs; }
    int turns() const { return m_nTurns; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_nLongestMs = 0;
    int m_nTurns = 0;
};

// The sound bar's button whose text is sText is there and enabled, and
// not shown as pressed (what goes on has ended).
bool toolActionReady(const QString& sText);

// Starts playing or recording through the sound bar from the start of the
// piece, as a user clicks it (the window is active then), and turns to the
// other program. False (checked) when the sound did not start.
bool startSound(focus::COtherProgram& other, CKernel::SoundState state, const QString& sWhen);
// Ends playing or recording, as the stop button does.
void stopSound();
// Play is heard: the speakers sound and the play cursor moves; no box comes.
void checkPlayHeard(focus::COtherProgram& other, const QString& sWhen);

} // namespace e2e
