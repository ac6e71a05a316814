#pragma once

#include "TimerSource.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// "Now" for the whole app, read from the timer source it is made on (a test
// steps it with a ManualTimerSource), so the rows, the screens and the timers
// never disagree.
class SecondClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed down by the shell")
public:
    // The timers are not owned and must outlive the clock.
    explicit SecondClock(TimerSource *timers, QObject *parent = nullptr);

    // Milliseconds since the epoch.
    qint64 now() const { return m_timers->nowMs(); }
    TimerSource *timers() const { return m_timers; }

private:
    TimerSource *m_timers;
};
