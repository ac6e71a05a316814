#pragma once

#include "AppLifecycle.h"

// Activation follows the window system's application state. The invocation arguments are those
// command-line arguments that are addresses in the application's own sign-on callback scheme
// ("fb" + the social-network application id + "://"); every other argument belongs to the program.
class DesktopAppLifecycle : public AppLifecycle
{
    Q_OBJECT
public:
    // arguments: the command line without the program name; by default the running application's.
    explicit DesktopAppLifecycle(QObject *parent = nullptr);
    DesktopAppLifecycle(const QStringList &arguments, QObject *parent = nullptr);

    void setSignOnAppId(const QString &appId) { m_appId = appId; }
    QStringList invocationArguments() const override;

    // Fed by QGuiApplication::applicationStateChanged; public so a test can drive it.
    void handleApplicationState(Qt::ApplicationState state);

private:
    QStringList m_arguments;
    QString m_appId;
    bool m_active = false;
};
