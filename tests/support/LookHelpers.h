#pragma once

#include <QString>

class QQuickItem;

// Small helpers for tests that drive the real window.
namespace looks {
// Where screenshots go: $KESTRANA_SCREENSHOTS, else "screenshots" beside the test.
QString screenshotFolder();
QString shotPath(const QString &name);
// The first visible item of that object name below root, depth first.
QQuickItem *findItem(QQuickItem *root, const QString &name);
} // namespace looks
