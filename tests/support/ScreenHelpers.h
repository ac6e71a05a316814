#pragma once

#include <QString>
#include <QStringList>
#include <QTest>

#include "Kestrana.h"
#include "ViewStack.h"

class TestEnvironment;

// Helpers for tests that drive screens of the main stack.
namespace screens {
// Signs the development member in (held locally as "Alex", zone London), lands
// and closes the landing screen's time-zone dialog.
Kestrana *signInAndLand(TestEnvironment &env);
// The screen of that class once it is the active screen and no transition runs; null after 5 s.
template <typename T> T *waitFor(Kestrana *app)
{
    ViewStack *nav = app->mainNav();
    if (!QTest::qWaitFor(
            [nav] {
                return qobject_cast<T *>(nav->activeView()) && nav->activeView()->isActive()
                    && !nav->transitionRunning();
            },
            5000))
        return nullptr;
    return qobject_cast<T *>(nav->activeView());
}
// The open message dialog's text, or empty.
QString messageShown();
// The open busy dialog's text, or empty.
QString busyText();

// Collects the QML warnings logged while it exists.
class QmlWarnings
{
public:
    QmlWarnings();
    ~QmlWarnings();
    QStringList warnings() const;
};
} // namespace screens
