#pragma once

#include <functional>

class Config;
class KestranaEventDispatcher;
class SecondClock;
class Shell;
class TimerSource;
namespace services {
class Kestrana;
}

// What a view stack hands to every screen it creates (see View): the shell, the
// shared server interface, the session and settings, the push events, the
// one-shot timers and "now" (the clock on those timers).
// Every member is handed by whoever makes the stack: there is no process-wide fallback.
struct ViewDependencies
{
    Shell *shell = nullptr;
    services::Kestrana *api = nullptr;
    Config *session = nullptr;
    TimerSource *timers = nullptr;
    // Where the application events of arriving pushes are dispatched; asked for
    // when a screen listens (the push manager is made on first use).
    std::function<KestranaEventDispatcher *()> pushEvents;
    // "Now", read on the timers above.
    SecondClock *clock = nullptr;
};
