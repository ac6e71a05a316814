#include "SecondClock.h"

SecondClock *SecondClock::instance()
{
    static SecondClock clock;
    return &clock;
}

void SecondClock::hold(QObject *holder)
{
    if (!holder || m_holders.contains(holder))
        return;
    m_holders.append(holder);
    connect(holder, &QObject::destroyed, this, [this, holder] { release(holder); });
    if (!m_timer || m_source != TimerSource::instance())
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
    m_source = TimerSource::instance();
    const qint64 now = m_source->nowMs();
    // To the next whole second; floor division, so it holds before the epoch too.
    const qint64 past = ((now % 1000) + 1000) % 1000;
    const quint64 generation = ++m_generation;
    m_timer = m_source->start(int(1000 - past), this, [this, generation] { fire(generation); });
}

void SecondClock::stop()
{
    // A source that is no longer the one in use may be gone (a test's manual
    // clock): its timer is forgotten, and dropped should it still fire.
    if (m_timer && m_source == TimerSource::instance())
        m_source->cancel(m_timer);
    m_timer = 0;
    m_source = nullptr;
}

void SecondClock::fire(quint64 generation)
{
    if (generation != m_generation || !m_timer)
        return;
    m_timer = 0;
    if (m_holders.isEmpty())
        return;
    schedule();
    emit tick(m_source->nowMs());
}
