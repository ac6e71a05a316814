#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class Kestrana;
class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;

// Small helpers for tests that drive the real window.
namespace looks {
// Where screenshots go: $KESTRANA_SCREENSHOTS, else "screenshots" beside the test.
QString screenshotFolder();
QString shotPath(const QString &name);
// The first visible item of that object name below root, depth first.
QQuickItem *findItem(QQuickItem *root, const QString &name);
// The middle of an item, in the window's coordinates: where a tap lands.
QPoint centreOf(QQuickItem *item);
// Loads the application's window into engine, watched by app, and waits until it
// is shown and active; null when it did not load as the one window, was never
// exposed or never became active.
QQuickWindow *showAppWindow(Kestrana *app, QQmlApplicationEngine &engine);
// Waits until the window draws the same picture on consecutive frames: its
// transitions, animations and picture loads have run. False when it never comes to
// rest within the time-out (a look that animates for ever).
bool waitUntilStill(QQuickWindow *window, int timeoutMs = 5000);
// Waits until the window has drawn that many new frames: what just changed (an
// animation that just started, a spinner that never rests) is on screen.
bool waitForFrames(QQuickWindow *window, int frames = 2, int timeoutMs = 5000);
// waitUntilStill, then the window's picture saved under the screenshot folder.
bool saveShot(QQuickWindow *window, const QString &name);

// Collects the warnings of the looks (QML) while it lives; every message still
// reaches the handler that was installed before.
class QmlWarnings
{
public:
    QmlWarnings();
    ~QmlWarnings();
    QmlWarnings(const QmlWarnings &) = delete;
    QmlWarnings &operator=(const QmlWarnings &) = delete;

    const QStringList &list() const { return m_warnings; }
    QString text() const { return m_warnings.join(QLatin1Char('\n')); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QStringList m_warnings;
    QtMessageHandler m_previous = nullptr;
    QmlWarnings *m_outer = nullptr;
};
} // namespace looks
