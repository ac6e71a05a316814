#pragma once

#include "Clock.h"

class Config;
class TimerSource;
namespace services {
class Kestrana;
}

// What a view stack hands to every screen it creates (see View): the shared
// server interface, the session and settings, the one-shot timers and "now".
// A member left null means the process-wide one.
struct ViewDependencies
{
    services::Kestrana *api = nullptr;
    Config *session = nullptr;
    TimerSource *timers = nullptr;
    Clock clock;
};
