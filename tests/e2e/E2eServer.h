#pragma once
// The test's sound server, changed under the running program as a user's
// sound service is: ended (as `pulseaudio -k` does), started again with the
// same devices, paused (a held-up service: its socket takes connections,
// nothing answers) and continued. The child asks, the parent (which owns
// the server, E2eParent.h) does it and answers; the child's event loop runs
// meanwhile, so the program sees the change as it comes.
//
//   QString sWhy;
//   e2e::check(e2e::soundServer(e2e::SERVER_END, sWhy), "the sound server ends " + sWhy);
//
// The microphone (mic(), E2eSinger.h) goes on by itself once the server is
// back; what is due while it is away is lost.

#include "PrivatePulse.h"

#include <QString>

namespace e2e {

enum EServerAct { SERVER_END, SERVER_START, SERVER_PAUSE, SERVER_RESUME };

// In the child: has the parent change the server; true once it did, false
// with the reason (it failed, or no parent answered within the hang limit).
bool soundServer(EServerAct act, QString& sWhy);
// The same as a check: a change that fails is a failure that names sWhat
// and the reason.
bool changeServer(EServerAct act, const QString& sWhat);
// In the child: the speakers (the server's null sink) play a stream now,
// as the server tells (pactl); false too while no server answers.
bool speakersPlay();

// In the parent: the folder through which a child asks (its environment
// names it), and one turn of answering: does what a request there asks of
// the server. Called while the child runs.
const char* const SERVER_ENV = "SORVANTA_E2E_SERVER";
void answerServerRequest(const QString& sDir, CPrivatePulse& server);

} // namespace e2e
