/*
 * Turns the GUI application's state changes into activated and deactivated signals, and picks the
 * sign-on callback addresses out of the command line. The application id must be set before the
 * invocation arguments are asked for, since without it the answer is empty.
 */
#include "DesktopAppLifecycle.h"

#include <QCoreApplication>
#include <QGuiApplication>

static QStringList programArguments()
{
    // The argument list is available only while an application object exists.
    QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

DesktopAppLifecycle::DesktopAppLifecycle(QObject *parent)
    : DesktopAppLifecycle(programArguments(), parent)
{
}

DesktopAppLifecycle::DesktopAppLifecycle(const QStringList &arguments, QObject *parent)
    : AppLifecycle(parent)
    , m_arguments(arguments)
{
    // Without a GUI application nothing is connected, and the state stays inactive until
    // handleApplicationState is called directly.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        connect(app, &QGuiApplication::applicationStateChanged, this, &DesktopAppLifecycle::handleApplicationState);
    }
}

QStringList DesktopAppLifecycle::invocationArguments() const
{
    if (m_appId.isEmpty())
        return {};
    const QString scheme = QLatin1String("fb") + m_appId + QLatin1String("://");
    QStringList out;
    for (const QString &arg : m_arguments) {
        if (arg.startsWith(scheme, Qt::CaseInsensitive))
            out.append(arg);
    }
    return out;
}

void DesktopAppLifecycle::handleApplicationState(Qt::ApplicationState state)
{
    // Inactive, hidden and suspended all mean "in the background"; only the crossing is an event.
    const bool active = state == Qt::ApplicationActive;
    if (active == m_active)
        return;
    // Stored before emitting, so a slot that leads back here compares against the new state.
    m_active = active;
    if (active)
        emit activated();
    else
        emit deactivated();
}
