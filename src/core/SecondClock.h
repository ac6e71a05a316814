#pragma once

#include "TimerSource.h"

#include <QObject>

// One clock for every countdown on screen: it ticks on the wall-clock second,
// so all rows change together and the window repaints at most once a second.
// It runs on the timer source in use (a test steps it with a ManualTimerSource)
// and only while someone holds it.
class SecondClock : public QObject
{
    Q_OBJECT
public:
    static SecondClock *instance();

    // Milliseconds since the epoch, from the timer source in use.
    static qint64 now() { return TimerSource::instance()->nowMs(); }

    // A holder keeps the clock ticking until it releases it or is destroyed.
    void hold(QObject *holder);
    void release(QObject *holder);
    int holders() const { return int(m_holders.size()); }

Q_SIGNALS:
    // On each whole second while held.
    void tick(qint64 nowMs);

private:
    SecondClock() = default;
    void schedule();
    void stop();
    void fire(quint64 generation);

    QList<QObject *> m_holders;
    TimerSource *m_source = nullptr;
    TimerSource::Id m_timer = 0;
    quint64 m_generation = 0;
};
