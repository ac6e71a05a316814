#pragma once

#include <QString>
#include <QVariant>

class HeaderImage;
class ViewStack;

// What a screen may ask of the application shell, which implements it. A
// screen reaches it through View::app(); the shell's own class stays above the
// screens.
class Shell
{
public:
    virtual ~Shell() = default;

    // Analytics: an event, and a check-point ("checkPoint_" + name).
    virtual void log(const QString &name) = 0;
    virtual void passCheckPoint(const QString &name) = 0;
    // After sign-in: the landing screen or the match list.
    virtual void goToMain() = 0;
    virtual void logout() = 0;
    // Puts a new screen of that class in place of the main stack's top screen and
    // closes the side menu; by name, a name of no screen leads nowhere.
    virtual void pushMainNavTo(const QMetaObject *viewClass, const QVariant &data = {}, const QVariant &context = {},
        const QVariant &transition = {})
        = 0;
    virtual void pushMainNavTo(const QString &viewClassName, const QVariant &data = {}, const QVariant &context = {})
        = 0;
    virtual ViewStack *mainNav() const = 0;
    virtual HeaderImage *headerImage() const = 0;
};
