#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

// A normal run prints faults only: the application's own debug and info lines
// stay off unless QT_LOGGING_RULES (or a logging configuration file) asks for them.
void useQuietLogging();
