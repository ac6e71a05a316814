/*
 * Runs one-shot callbacks by id, either on QTimer or on a clock stepped by hand. In both sources a
 * timer leaves the map before its callback runs, so cancelling its id from inside the callback
 * finds nothing. A callback whose context has been destroyed is skipped.
 */
#include "TimerSource.h"

#include <QDateTime>
#include <QTimer>

namespace {
TimerSource *g_installed = nullptr;
}

TimerSource *TimerSource::instance()
{
    if (g_installed)
        return g_installed;
    static QtTimerSource qtSource;
    return &qtSource;
}

void TimerSource::setInstance(TimerSource *source)
{
    g_installed = source;
}

QtTimerSource::~QtTimerSource()
{
    for (auto &[id, timer] : m_timers)
        delete timer.data();
}

TimerSource::Id QtTimerSource::start(int ms, QObject *context, std::function<void()> fn)
{
    const Id id = m_next++;
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QPointer<QObject> guard(context);
    // A null guard alone cannot tell a timer started without a context from one whose context has
    // died.
    const bool hasContext = context != nullptr;
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, guard, hasContext, fn = std::move(fn)]() {
        auto it = m_timers.find(id);
        if (it != m_timers.end()) {
            // The timer is still emitting its timeout here, so its deletion waits for the event
            // loop.
            it->second->deleteLater();
            m_timers.erase(it);
        }
        if (!hasContext || guard)
            fn();
    });
    if (context) {
        // The timer dies with its context.
        QObject::connect(context, &QObject::destroyed, timer, [this, id]() { cancel(id); });
    }
    m_timers.emplace(id, QPointer<QObject>(timer));
    timer->start(qMax(0, ms));
    return id;
}

void QtTimerSource::cancel(Id id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    if (QObject *timer = it->second.data()) {
        static_cast<QTimer *>(timer)->stop();
        timer->deleteLater();
    }
    m_timers.erase(it);
}

qint64 QtTimerSource::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

TimerSource::Id ManualTimerSource::start(int ms, QObject *context, std::function<void()> fn)
{
    const Id id = m_next++;
    m_timers.emplace(id, Timer { m_now + qMax(0, ms), QPointer<QObject>(context), context != nullptr, std::move(fn) });
    return id;
}

void ManualTimerSource::cancel(Id id)
{
    m_timers.erase(id);
}

void ManualTimerSource::advance(int ms)
{
    const qint64 end = m_now + qMax(0, ms);
    for (;;) {
        // The earliest due timer; ids break ties, so start order holds.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due <= end && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_timers.end())
            break;
        Timer timer = std::move(next->second);
        m_timers.erase(next);
        // The clock stands at the due time during the callback: in advance(100) from 0, a timer
        // due at 30 that starts one of 50 ms puts it at 80, which still fires in this advance.
        m_now = qMax(m_now, timer.due);
        if (!timer.hasContext || timer.context)
            timer.fn();
    }
    m_now = end;
}
