#pragma once
// callAfterFirstPaint: runs work once a window has painted for the first
// time. The program's start opens the sound devices this way, since that
// waits for the sound server: the window shows first. GUI thread.

#include <functional>

class QWidget;

// Calls fn once, in the event-loop turn after the first paint of any widget
// of pWindow (at once in the next turn when the window is already exposed,
// which means painted), so that the painted window reaches the screen first;
// after nMaxWaitMs at the latest, for a window that is not painted. Nothing
// is called once pWindow is gone.
void callAfterFirstPaint(QWidget* pWindow, int nMaxWaitMs, std::function<void()> fn);
