#pragma once
// The sound server ended and started again while the program idles, plays
// or records, as when a user's desktop restarts its PulseAudio: the program
// must live on, and play again once the server is back. The harness's
// parent, which owns the private server, ends and starts it on the walk's
// request (E2eServer.h).

#include "WalkInput.h"

namespace e2e {

void actSoundServer(CWalk& w);

} // namespace e2e
