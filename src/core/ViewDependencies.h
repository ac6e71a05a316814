#pragma once

#include "Clock.h"

class Config;
class Shell;
class TimerSource;
namespace services {
class Kestrana;
}

// What a view stack hands to every screen it creates (see View): the shell, the
// shared server interface, the session and settings, the one-shot timers and "now".
// A member left null means the process-wide one.
struct ViewDependencies
{
    Shell *shell = nullptr;
    services::Kestrana *api = nullptr;
    Config *session = nullptr;
    TimerSource *timers = nullptr;
    Clock clock;
};
