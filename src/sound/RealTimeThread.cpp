/*
 * Switches the calling thread to SCHED_FIFO; a refusal goes unreported.
 */
#include "RealTimeThread.h"

#include <pthread.h>
#include <sched.h>

void askRealTimeScheduling()
{
    sched_param p{};
    p.sched_priority = REAL_TIME_PRIORITY;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &p);
}
