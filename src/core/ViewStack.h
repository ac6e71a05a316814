#pragma once

#include "TimerSource.h"
#include "View.h"
#include "ViewDependencies.h"
#include "ViewTransition.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// A stack of screens. Every change takes effect at once on the stack's content
// (the new top screen exists when the call returns); the screen that leaves the
// top is deactivated at once, the new top is activated when the transition has
// run (at once for ViewTransition::immediate()). A change made while a transition
// runs first ends that transition.
//
// Screens are created by the stack from their class and owned by it. A covered
// screen is destroyed when the transition that covered it ends, unless its class
// keeps it alive or it holds unsent input (see View); uncovering rebuilds it from
// its entry's class, navigation data and context.
class ViewStack : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the application")
    Q_PROPERTY(View *activeView READ activeView NOTIFY activeViewChanged)
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)
    Q_PROPERTY(bool transitionRunning READ transitionRunning NOTIFY transitionRunningChanged)
public:
    explicit ViewStack(const ViewDependencies &dependencies, QObject *parent = nullptr);
    ~ViewStack() override;

    // Handed to every screen this stack creates.
    const ViewDependencies &dependencies() const { return m_dependencies; }
    // For the screens created from now on.
    void setDependencies(const ViewDependencies &dependencies) { m_dependencies = dependencies; }

    View *pushView(const QMetaObject *viewClass, const QVariant &data = {}, const QVariant &context = {},
        const ViewTransition &transition = ViewTransition::defaultPush());
    // Replaces the top screen (pushes when the stack is empty).
    View *replaceView(const QMetaObject *viewClass, const QVariant &data = {}, const QVariant &context = {},
        const ViewTransition &transition = ViewTransition::defaultPush());
    void popView(const ViewTransition &transition = ViewTransition::defaultPop());
    void popToFirstView(const ViewTransition &transition = ViewTransition::defaultPop());
    void popAll(const ViewTransition &transition = ViewTransition::defaultPop());

    // The top screen, or nullptr when the stack is empty.
    View *activeView() const;
    const QMetaObject *activeViewClass() const;
    int length() const { return int(m_entries.size()); }
    // Bottom first.
    QList<const QMetaObject *> viewClasses() const;
    // The live screen of an entry (nullptr while it is destroyed under a cover).
    View *viewAt(int index) const;
    // Every live screen, bottom first.
    QList<View *> liveViews() const;

    // While the stack is inactive (before start, or when its host is deactivated)
    // its top screen is not active.
    bool isActive() const { return m_active; }
    void setActive(bool active);

    bool transitionRunning() const { return m_transition.running; }
    // Ends a running transition now, as if its time had passed.
    void finishTransition();

    // The registered screen class of that name, or nullptr for a name of none.
    Q_INVOKABLE static const QMetaObject *viewClass(const QString &className);

Q_SIGNALS:
    void activeViewChanged();
    void lengthChanged();
    void transitionRunningChanged();
    // For the shown stack: a screen came to life, or is about to be destroyed.
    void viewCreated(View *view);
    void viewDestroying(View *view);
    // A change began (incoming: the new top, outgoing: the old one; either may be
    // nullptr) and ended. An immediate change sends both at once.
    void transitionStart(View *incoming, View *outgoing, const ViewTransition &transition);
    void transitionEnd();

private:
    struct Entry
    {
        const QMetaObject *viewClass = nullptr;
        QVariant data;
        QVariant context;
        View *view = nullptr;
    };

    TimerSource *timerSource() const;
    template <class Mutate> View *change(const ViewTransition &transition, Mutate &&mutate);
    View *instantiate(Entry &entry);
    void destroyView(View *view);
    void completeTransition();

    ViewDependencies m_dependencies;
    QList<Entry> m_entries;
    bool m_active = false;
    QPointer<View> m_activated;
    QList<View *> m_dying;
    struct
    {
        bool running = false;
        TimerSource::Id timer = 0;
    } m_transition;
};
