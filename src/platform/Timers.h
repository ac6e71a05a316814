#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <functional>

class QObject;

// One-shot timers and the "now" they run on. The platform's services pace on
// this rather than on wall time, so that the timers a test steps move them too.
class Timers
{
public:
    using Id = quint64;

    virtual ~Timers() = default;

    // Runs fn once after ms milliseconds, unless cancelled first or the context is
    // gone by then. A negative delay counts as 0: the next turn of the event loop.
    virtual Id start(int ms, QObject *context, std::function<void()> fn) = 0;
    virtual void cancel(Id id) = 0;
    // The wall clock these timers run on, in milliseconds since the epoch.
    virtual qint64 nowMs() const = 0;
};

// The clock of the timers given, or the system clock for a service used on its own.
QDateTime timersNow(const Timers *timers);
