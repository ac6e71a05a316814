#include "SideMenuEffect.h"

SideMenuEffect::SideMenuEffect(int duration, QObject *parent)
    : QObject(parent)
    , m_duration(duration)
{
}

SideMenuEffect::~SideMenuEffect()
{
    if (m_timer)
        TimerSource::instance()->cancel(m_timer);
}

void SideMenuEffect::play(double to)
{
    if (m_timer)
        TimerSource::instance()->cancel(m_timer);
    m_to = to;
    m_timer = TimerSource::instance()->start(m_duration, this, [this]() {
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
    TimerSource::instance()->cancel(m_timer);
    m_timer = 0;
    emit isPlayingChanged();
}
