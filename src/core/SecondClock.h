#pragma once

#include "TimerSource.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// "Now" for the whole app, and one tick for every countdown on screen. Both come
// from the timer source it is made on (a test steps it with a ManualTimerSource),
// so the rows, the screens and the timers never disagree. It ticks on the
// wall-clock second, so all rows change together and the window repaints at most
// once a second, and only while someone holds it.
class SecondClock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed down by the shell")
public:
    // The timers are not owned and must outlive the clock.
    explicit SecondClock(TimerSource *timers, QObject *parent = nullptr);
    ~SecondClock() override;

    // Milliseconds since the epoch.
    qint64 now() const { return m_timers->nowMs(); }
    TimerSource *timers() const { return m_timers; }

    // A holder keeps the clock ticking until it releases it or is destroyed.
    void hold(QObject *holder);
    void release(QObject *holder);
    int holders() const { return int(m_holders.size()); }

Q_SIGNALS:
    // On each whole second while held.
    void tick(qint64 nowMs);

private:
    void schedule();
    void stop();
    void fire(quint64 generation);

    TimerSource *m_timers;
    QList<QObject *> m_holders;
    TimerSource::Id m_timer = 0;
    quint64 m_generation = 0;
};
