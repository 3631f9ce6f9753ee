#pragma once
// The program clock, sleeping and waiting, and the foundation's start-up.

// Seconds since the foundation started (before main). Monotonic in every
// mode; callable from every thread without a lock.
double getTickSecs();

// 0: nanosecond resolution (default); any other value: whole milliseconds.
// Set once while no worker thread runs (the kernel reads "kernel/tickSecsMode").
void setTickSecsMode(int nMode);

// Test seam: while fn is set, getTickSecs answers fn() for every caller
// (nullptr gives the real clock back). Waits on the clock (waitGUI) spin
// until the replacement advances.
using TickSecsFn = double (*)();
void setTickSecsOverride(TickSecsFn fn);

// Sleeps the calling thread; nothing for nMs <= 0.
void msleep(int nMs);

// GUI thread: waits until the program clock advanced by dSecs (negative counts
// as 0), sleeping 10 ms at a time and processing pending GUI events after each
// sleep (without user input when bExcludeUserInput). Callers must tolerate
// re-entry from the events delivered meanwhile.
void waitGUI(double dSecs, bool bExcludeUserInput = true);

// Starts the clock and seeds the random numbers of the calling thread (the
// compact-number tables are constant data, CompactNum.h). Runs by itself
// while the program is loaded; later calls do nothing.
void initTools();
