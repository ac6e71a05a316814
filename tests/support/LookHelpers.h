#pragma once

#include <QString>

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
// Loads the application's window into engine, watched by app, and waits until it
// is shown; null when it did not load as the one window or was never exposed.
QQuickWindow *showAppWindow(Kestrana *app, QQmlApplicationEngine &engine);
// Waits until the window draws the same picture on consecutive frames: its
// transitions, animations and picture loads have run. False when it never comes to
// rest within the time-out (a look that animates for ever).
bool waitUntilStill(QQuickWindow *window, int timeoutMs = 5000);
// waitUntilStill, then the window's picture saved under the screenshot folder.
bool saveShot(QQuickWindow *window, const QString &name);
} // namespace looks
