/*
 * Keeps a single one-shot timer aimed at the next whole second while the holder list is not empty.
 * Each firing arms its successor and then emits the tick; releasing the last holder cancels the
 * pending timer.
 */
#include "SecondClock.h"

SecondClock::SecondClock(TimerSource *timers, QObject *parent)
    : QObject(parent)
    , m_timers(timers)
{
    Q_ASSERT(m_timers);
}

SecondClock::~SecondClock()
{
    stop();
}

void SecondClock::hold(QObject *holder)
{
    if (!holder || m_holders.contains(holder))
        return;
    m_holders.append(holder);
    connect(holder, &QObject::destroyed, this, [this, holder] { release(holder); });
    if (!m_timer)
        schedule();
}

void SecondClock::release(QObject *holder)
{
    if (!m_holders.removeOne(holder))
        return;
    disconnect(holder, &QObject::destroyed, this, nullptr);
    if (m_holders.isEmpty())
        stop();
}

void SecondClock::schedule()
{
    stop();
    const qint64 now = m_timers->nowMs();
    // To the next whole second; floor division, so it holds before the epoch too.
    const qint64 past = ((now % 1000) + 1000) % 1000;
    const quint64 generation = ++m_generation;
    // At 12,345 ms the remainder is 345, so the wait is 655 ms; exactly on a second it is the full
    // 1000.
    m_timer = m_timers->start(int(1000 - past), this, [this, generation] { fire(generation); });
}

void SecondClock::stop()
{
    if (m_timer)
        m_timers->cancel(m_timer);
    m_timer = 0;
}

void SecondClock::fire(quint64 generation)
{
    if (generation != m_generation || !m_timer)
        return;
    m_timer = 0;
    if (m_holders.isEmpty())
        return;
    // Armed before the tick, so a slot that releases the last holder cancels this new timer.
    schedule();
    emit tick(m_timers->nowMs());
}
