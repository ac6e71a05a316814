#pragma once

#include "TestEnvironment.h"

#include <QQmlApplicationEngine>
#include <QString>

class Kestrana;
class QQuickWindow;

namespace looks {
// The application's real window over a fresh environment.
struct AppWindow
{
    AppWindow() = default;
    explicit AppWindow(const TestEnvironment::Options &options)
        : env(options)
    {
    }

    TestEnvironment env;
    QQmlApplicationEngine engine;
    Kestrana *app = nullptr;
    QQuickWindow *window = nullptr;

    // Makes the app, shows its window and starts it, then sets the language when
    // one is given: the environment began in the default one. False when the
    // window did not show.
    bool start(const QString &locale = QString());
};

// The language of the looks and of the saved setting.
void setLanguage(const QString &locale);
} // namespace looks
