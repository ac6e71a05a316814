#pragma once

#include "TimerSource.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>

// The injectable "now": the system clock unless a test gives its own source.
// The application's is the clock of its timer source, the one every countdown
// and refresh runs on.
class Clock
{
public:
    using Source = std::function<QDateTime()>;

    static Clock of(const TimerSource *timers)
    {
        return Clock([timers] { return QDateTime::fromMSecsSinceEpoch(timers->nowMs(), QTimeZone::utc()); });
    }

    Clock() = default;
    explicit Clock(Source source)
        : m_source(std::move(source))
    {
    }

    QDateTime now() const { return m_source ? m_source() : QDateTime::currentDateTimeUtc(); }
    QDateTime operator()() const { return now(); }

private:
    Source m_source;
};
