#pragma once

#include <QDateTime>
#include <functional>

// The injectable "now": the system clock unless a test gives its own source.
class Clock
{
public:
    using Source = std::function<QDateTime()>;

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
