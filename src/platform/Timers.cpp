/*
 * Gives the current time in UTC from either clock, so results compare directly.
 */
#include "Timers.h"

#include <QTimeZone>

QDateTime timersNow(const Timers *timers)
{
    return timers ? QDateTime::fromMSecsSinceEpoch(timers->nowMs(), QTimeZone::utc()) : QDateTime::currentDateTimeUtc();
}
