/*
 * Runs one timed effect on outside timers: play starts or restarts it, stop cuts it short, and a
 * non-zero timer id is the whole playing state.
 */
#include "SideMenuEffect.h"

SideMenuEffect::SideMenuEffect(int duration, TimerSource *timers, QObject *parent)
    : QObject(parent)
    , m_duration(duration)
    , m_timers(timers)
{
}

SideMenuEffect::~SideMenuEffect()
{
    if (m_timer)
        m_timers->cancel(m_timer);
}

void SideMenuEffect::play(double to)
{
    if (m_timer)
        m_timers->cancel(m_timer);
    m_to = to;
    m_timer = m_timers->start(m_duration, this, [this]() {
        // Cleared before the signals, so their handlers see isPlaying false and can call play
        // again.
        m_timer = 0;
        emit isPlayingChanged();
        emit effectEnd();
    });
    emit isPlayingChanged();
    emit effectStart();
}

void SideMenuEffect::stop()
{
    if (!m_timer)
        return;
    m_timers->cancel(m_timer);
    m_timer = 0;
    emit isPlayingChanged();
}
