#pragma once

#include "ViewDependencies.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class SecondClock;
class Shell;
class ViewStack;

// The base of every screen. A screen is created by its view stack from its class
// (each subclass declares an invokable constructor taking the parent, like this
// one, and passes the parent on), gets its
// navigation data before its first activation, and is activated while it is the
// stack's active screen. Its look is the QML file named by the class info "look"
// (relative to the module, e.g. "views/LoginView.qml"); the look declares
// `required property <Class> view`.
//
// What the screen uses (the server interface, the session, the timers, the
// clock) comes from the view stack that creates it, through this base: the stack
// passes itself as the parent, so it is there already in the subclass's
// constructor.
//
// A screen is destroyed when another screen covers it and rebuilt from its
// navigation data when it is uncovered, unless its class says
// Q_CLASSINFO("keepAliveWhenCovered", "true") or it holds unsent input when
// covered (then it is activated again as it was). Changes a screen makes to
// data() are kept for its rebuild.
class View : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_PROPERTY(QVariant data READ data NOTIFY dataChanged)
    Q_PROPERTY(QVariant context READ context CONSTANT)
    Q_PROPERTY(QString currentState READ currentState WRITE setCurrentState NOTIFY currentStateChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged)
public:
    Q_INVOKABLE explicit View(QObject *parent = nullptr);
    ~View() override;

    // The navigation data the screen was pushed with; invalid when it got none.
    QVariant data() const { return m_data; }
    void setData(const QVariant &data);
    QVariant context() const { return m_context; }

    QString currentState() const { return m_currentState; }
    void setCurrentState(const QString &state);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The screen's busy indicator.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    bool isActive() const { return m_active; }
    ViewStack *navigator() const;
    // Pops this screen when it is the top of its stack (a back control's action); a
    // screen already covered or popped stays where it is.
    Q_INVOKABLE void pop();

    // The shared server interface; nullptr outside a view stack that has one.
    services::Kestrana *api() const { return m_dependencies.api; }
    // A server interface of the screen's own, made on first use with the same
    // base address and mode as the shared one; it and its calls go with the screen.
    services::Kestrana *ownApi();
    // The session and settings, and the one-shot timers, as the stack hands them.
    Config *session() const;
    TimerSource *timers() const;
    // "Now", on the timers above; nullptr outside a view stack that has one.
    SecondClock *clock() const { return m_dependencies.clock; }

    // The application events of arriving pushes; nullptr when none are handed.
    KestranaEventDispatcher *pushEvents() const
    {
        return m_dependencies.pushEvents ? m_dependencies.pushEvents() : nullptr;
    }

    // The application shell; nullptr outside its view stacks (a bare test).
    Shell *app() const { return m_dependencies.shell; }

    // True while the screen holds input the member has typed or chosen and not
    // sent: nothing from outside (a push) may replace it then, and a screen
    // covering it keeps it alive.
    virtual bool holdsUnsentInput() const { return false; }

    static QString lookOf(const QMetaObject *viewClass);
    static bool keepsAliveWhenCovered(const QMetaObject *viewClass);

Q_SIGNALS:
    void dataChanged();
    void currentStateChanged();
    void isActiveChanged();
    void titleChanged();
    void busyChanged();
    void viewActivate();
    void viewDeactivate();

protected:
    // The signed-in person's first name in upper case, for headers: from the
    // social-network session, else from the member's profile.
    QString signedInFirstName() const;

    // Analytics through the shell; nothing outside it.
    void log(const QString &name) const;

    // Run when the screen becomes the active screen, and when it stops being it.
    virtual void onActivate() { }
    virtual void onDeactivate() { }

private:
    friend class ViewStack;
    void initialize(ViewStack *navigator, const QVariant &data, const QVariant &context);
    void setActive(bool active);

    ViewDependencies m_dependencies;
    services::Kestrana *m_ownApi = nullptr;
    QPointer<ViewStack> m_navigator;
    QVariant m_data;
    QVariant m_context;
    QString m_currentState;
    QString m_title;
    bool m_busy = false;
    bool m_active = false;
};
