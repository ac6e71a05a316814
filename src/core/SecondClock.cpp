/*
 * Binds the clock to its timer source, which must not be null.
 */
#include "SecondClock.h"

SecondClock::SecondClock(TimerSource *timers, QObject *parent)
    : QObject(parent)
    , m_timers(timers)
{
    Q_ASSERT(m_timers);
}
