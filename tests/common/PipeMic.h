#pragma once
// Writing into the pipe microphone of a private PulseAudio server
// (PrivatePulse.h). Its pipe source reads the pipe only while something
// records from it: while nothing does (before the program opens its input,
// between two openings, after it closed it to quit) the pipe fills within
// about 1.3 s, and a plain blocking write then waits until the next
// recording starts, or for ever. A writer blocked so cannot be stopped, and
// the process hangs in its join. These writes wait for room in short steps
// and give up when told to stop; nothing written is lost meanwhile.

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

// The pipe's write end, non-blocking; -1 when it cannot be opened (no
// server holds its read end).
inline int openPipeMic(const QString& sFifo)
{
    return ::open(QFile::encodeName(sFifo).constData(), O_WRONLY | O_NONBLOCK);
}

// Writes nBytes (at most PIPE_BUF, so that the pipe takes all or nothing),
// waiting for room until stopped() holds. False when stopped or on an error.
inline bool writePipeMic(int fd, const void* pData, size_t nBytes, const std::function<bool()>& stopped)
{
    for (;;) {
        const ssize_t n = ::write(fd, pData, nBytes);
        if (n == ssize_t(nBytes))
            return true;
        if (n >= 0 || (errno != EAGAIN && errno != EINTR))
            return false;
        if (stopped())
            return false;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 20);
    }
}

// A sound card keeps time whatever the machine does; a thread that feeds the
// pipe in its stead does not: on a busy machine it can be held up for a
// quarter of a second and more, the pipe source meanwhile has nothing to
// hand over, and the backlog then reaches the recording program at once,
// which skips the analysis of what came in between. The calling thread asks
// for a real-time priority above the server's; false where the user may not
// have one (it then runs as before).
inline bool feedLikeASoundCard()
{
    sched_param p{};
    p.sched_priority = std::min(sched_get_priority_max(SCHED_FIFO), 10);
    return ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &p) == 0;
}
