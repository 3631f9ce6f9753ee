#pragma once
// Real-time scheduling for the threads that feed a sound device. On a busy
// machine an ordinary thread waits far longer than any device buffer
// bridges: the device runs dry (the speakers fall silent) and the sound
// that follows is made in a hurry. Above ordinary threads, below the sound
// server's own (which keeps its default, 5, under rtkit; a server run by
// root takes what it is given).

// Asks for FIFO scheduling at REAL_TIME_PRIORITY for the calling thread.
// Refused without the right to it: the buffer then has to do.
void askRealTimeScheduling();

const int REAL_TIME_PRIORITY = 4;
