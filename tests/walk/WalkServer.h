#pragma once
// The sound server ended and started again while the program idles, plays
// or records, as when a user's desktop restarts its PulseAudio: the program
// must live on, and play again once the server is back. The walk stops the
// harness's private server by its process id and starts one of its own in
// its place (the same folder, the same modules, the same socket and
// microphone pipe); the parent ends that one by its id after the walk.

#include "WalkInput.h"

namespace e2e {

// The private server's folder and process id, handed from the parent to
// the child.
const char* const WALK_PULSE_DIR_ENV = "SORVANTA_WALK_PULSE_DIR";
const char* const WALK_PULSE_PID_ENV = "SORVANTA_WALK_PULSE_PID";
// The file in that folder where the child writes the id of the server it
// started.
const char* const WALK_PULSE_PID_FILE = "walk-server.pid";

void actSoundServer(CWalk& w);
// In the parent, after the walk: ends the server that the walk started in
// the private server's folder sDir, by its id, when it still runs.
void endWalkServer(const QString& sDir);

} // namespace e2e
