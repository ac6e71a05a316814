#pragma once

#include "Timers.h"

#include <QObject>
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <map>

// One-shot timers of the shell, the view stacks and the dialogs. They go through
// this source so a test can replace it with a ManualTimerSource and step time
// instead of waiting.
class TimerSource : public Timers
{
public:
    // The source in use; the Qt timer source unless a test installed another.
    static TimerSource *instance();
    // Not owned; nullptr restores the Qt timer source.
    static void setInstance(TimerSource *source);
};

// The real one, on QTimer.
class QtTimerSource : public TimerSource
{
public:
    ~QtTimerSource() override;
    Id start(int ms, QObject *context, std::function<void()> fn) override;
    void cancel(Id id) override;
    qint64 nowMs() const override;

private:
    Id m_next = 1;
    std::map<Id, QPointer<QObject>> m_timers;
};

// Time moves only when the test says so. Timers due at the same moment fire in
// the order they were started; a timer started by a firing one with delay 0 fires
// within the same advance. Its wall clock starts at the moment given (the epoch
// by default).
class ManualTimerSource : public TimerSource
{
public:
    explicit ManualTimerSource(qint64 startMs = 0)
        : m_now(startMs)
    {
    }

    Id start(int ms, QObject *context, std::function<void()> fn) override;
    void cancel(Id id) override;
    qint64 nowMs() const override { return m_now; }

    // Moves the clock forward, firing every timer that falls due on the way.
    void advance(int ms);
    qint64 now() const { return m_now; }
    int pendingCount() const { return int(m_timers.size()); }

private:
    struct Timer
    {
        qint64 due;
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> fn;
    };
    Id m_next = 1;
    qint64 m_now = 0;
    std::map<Id, Timer> m_timers;
};
