/*
 * Keeps a list of entries, the last being the top, and sends pushes, replacements and pops through
 * change(), which edits the list, builds the top screen and starts the transition. Screens due to
 * leave wait in m_dying until completeTransition() destroys them and activates the top. That end
 * comes from the timer, from finishTransition(), or at once for an immediate transition.
 * m_activated remembers which screen was last told it is active, so that change() and setActive()
 * know which one to switch off.
 */
#include "ViewStack.h"

#include "View.h"

#include <QLoggingCategory>
#include <QMetaType>
#include <QtQml/qqml.h>

Q_LOGGING_CATEGORY(lcViewStack, "kestrana.viewstack", QtWarningMsg)

extern void qml_register_types_Kestrana();

TimerSource *ViewStack::timerSource() const
{
    return m_dependencies.timers;
}

ViewStack::ViewStack(const ViewDependencies &dependencies, QObject *parent)
    : QObject(parent)
    , m_dependencies(dependencies)
{
}

ViewStack::~ViewStack()
{
    // A pending timer would call back into this stack, so it is cancelled before the entries go.
    // Screens are deleted directly here, without viewDestroying. Those in m_dying are no longer
    // held by an entry and need their own pass.
    if (m_transition.running)
        timerSource()->cancel(m_transition.timer);
    for (Entry &e : m_entries)
        delete e.view;
    qDeleteAll(m_dying);
}

const QMetaObject *ViewStack::viewClass(const QString &className)
{
    // Screen classes are QML types of the module, known by name once the module's
    // types are registered: by the first import of the module into an engine, or
    // here when no engine has imported it yet.
    if (qmlTypeId("Kestrana", 1, 0, "View") < 0)
        qml_register_types_Kestrana();
    if (className.isEmpty())
        return nullptr;
    // The lookup is for the pointer type, so "HomeView" is searched as "HomeView*". A registered
    // type that is neither View nor derived from it gives nullptr.
    const QMetaType type = QMetaType::fromName(QByteArray(className.toLatin1() + '*'));
    const QMetaObject *mo = type.isValid() ? type.metaObject() : nullptr;
    if (!mo || !mo->inherits(&View::staticMetaObject))
        return nullptr;
    return mo;
}

View *ViewStack::activeView() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.constLast().view;
}

const QMetaObject *ViewStack::activeViewClass() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.constLast().viewClass;
}

QList<const QMetaObject *> ViewStack::viewClasses() const
{
    QList<const QMetaObject *> out;
    for (const Entry &e : m_entries)
        out.append(e.viewClass);
    return out;
}

View *ViewStack::viewAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).view : nullptr;
}

QList<View *> ViewStack::liveViews() const
{
    QList<View *> out;
    for (const Entry &e : m_entries) {
        if (e.view)
            out.append(e.view);
    }
    return out;
}

View *ViewStack::instantiate(Entry &entry)
{
    // A screen still alive under its cover is returned as it is, without a second initialize() or
    // viewCreated.
    if (entry.view)
        return entry.view;
    // The stack is the parent from the start, so the screen's constructor can
    // already use what the stack hands down.
    QObject *object = entry.viewClass->newInstance(Q_ARG(QObject *, this));
    auto *view = qobject_cast<View *>(object);
    // newInstance() gives nullptr when the class has no invokable constructor taking a QObject
    // pointer; deleting that is harmless.
    if (!view) {
        qCWarning(lcViewStack) << "cannot create a screen of class" << entry.viewClass->className();
        delete object;
        return nullptr;
    }
    // The screen gets its data and context before viewCreated is sent, so listeners meet an
    // initialized screen.
    view->initialize(this, entry.data, entry.context);
    entry.view = view;
    emit viewCreated(view);
    return view;
}

void ViewStack::destroyView(View *view)
{
    if (!view)
        return;
    view->setActive(false);
    emit viewDestroying(view);
    // Later, not now: the screen may be the one whose handler made this change.
    view->deleteLater();
}

// mutate edits m_entries and returns the entries it took out; the rest is common to every change.
// The result is the new top, or nullptr when the stack is empty or the top could not be built.
template <class Mutate> View *ViewStack::change(const ViewTransition &transition, Mutate &&mutate)
{
    // Ending the earlier transition empties m_dying, so the screens collected below belong to this
    // change.
    if (m_transition.running)
        finishTransition();

    View *oldTop = activeView();
    const int oldLength = length();
    QList<Entry> removed = mutate();

    for (Entry &e : removed) {
        // An entry whose screen was already dropped under a cover has nothing to destroy.
        if (e.view)
            m_dying.append(e.view);
    }
    View *newTop = nullptr;
    if (!m_entries.isEmpty()) {
        Entry &top = m_entries.last();
        if (top.viewClass)
            newTop = instantiate(top);
        // A screen that cannot be made leaves no empty entry behind.
        if (!newTop)
            m_entries.removeLast();
    }

    if (newTop != oldTop) {
        if (m_activated && m_activated != newTop) {
            m_activated->setActive(false);
            m_activated = nullptr;
        }
        // A covered screen that does not stay alive goes when the cover is complete;
        // one holding input the member has not sent stays, whatever covers it.
        for (int i = 0; i + 1 < m_entries.size(); ++i) {
            Entry &e = m_entries[i];
            if (e.view && !View::keepsAliveWhenCovered(e.viewClass) && !e.view->holdsUnsentInput()
                && !m_dying.contains(e.view)) {
                // The entry takes over the screen's current data, which may differ from what it
                // was pushed with; instantiate() uses it when the screen is uncovered. With three
                // entries, indexes 0 and 1 are looked at and the top, 2, is left alone.
                e.data = e.view->data();
                m_dying.append(e.view);
                e.view = nullptr;
            }
        }
        emit activeViewChanged();
    }
    // Replacing the top of a filled stack takes one entry and adds one, so it sends no
    // lengthChanged.
    if (oldLength != length())
        emit lengthChanged();

    m_transition.running = true;
    emit transitionRunningChanged();
    emit transitionStart(newTop, newTop != oldTop ? oldTop : nullptr, transition);
    if (transition.isImmediate()) {
        completeTransition();
    } else {
        m_transition.timer = timerSource()->start(transition.duration, this, [this]() {
            // A fired timer has nothing left to cancel, so its id is cleared before completing.
            m_transition.timer = 0;
            completeTransition();
        });
    }
    return newTop;
}

void ViewStack::finishTransition()
{
    if (!m_transition.running)
        return;
    if (m_transition.timer)
        timerSource()->cancel(m_transition.timer);
    m_transition.timer = 0;
    completeTransition();
}

void ViewStack::completeTransition()
{
    // Taken out before the loop, so a viewDestroying listener that ends the transition again finds
    // an empty list and no screen is destroyed twice.
    const QList<View *> dying = std::exchange(m_dying, {});
    for (View *v : dying)
        destroyView(v);
    // Cleared before activation: a screen that changes the stack as it becomes active starts a new
    // transition instead of ending this one again.
    m_transition.running = false;
    // On an inactive stack the top stays off until setActive(true). A top that is already the
    // activated one is not told again.
    if (m_active) {
        View *top = activeView();
        if (top && top != m_activated) {
            m_activated = top;
            top->setActive(true);
        }
    }
    emit transitionRunningChanged();
    emit transitionEnd();
}

View *ViewStack::pushView(
    const QMetaObject *viewClass, const QVariant &data, const QVariant &context, const ViewTransition &transition)
{
    if (!viewClass || !viewClass->inherits(&View::staticMetaObject))
        return nullptr;
    return change(transition, [&]() {
        // Nothing is removed: the old top stays as an entry, and change() decides whether its
        // screen survives under the new one.
        m_entries.append(Entry { viewClass, data, context, nullptr });
        return QList<Entry>();
    });
}

View *ViewStack::replaceView(
    const QMetaObject *viewClass, const QVariant &data, const QVariant &context, const ViewTransition &transition)
{
    if (!viewClass || !viewClass->inherits(&View::staticMetaObject))
        return nullptr;
    return change(transition, [&]() {
        QList<Entry> removed;
        if (!m_entries.isEmpty())
            removed.append(m_entries.takeLast());
        m_entries.append(Entry { viewClass, data, context, nullptr });
        return removed;
    });
}

void ViewStack::popView(const ViewTransition &transition)
{
    if (m_entries.isEmpty())
        return;
    change(transition, [&]() { return QList<Entry> { m_entries.takeLast() }; });
}

void ViewStack::popToFirstView(const ViewTransition &transition)
{
    if (m_entries.size() < 2)
        return;
    change(transition, [&]() {
        // With A, B and C stacked, B and C go and A becomes the top, rebuilt if its screen was
        // dropped.
        QList<Entry> removed = m_entries.mid(1);
        m_entries.resize(1);
        return removed;
    });
}

void ViewStack::popAll(const ViewTransition &transition)
{
    if (m_entries.isEmpty())
        return;
    change(transition, [&]() { return std::exchange(m_entries, {}); });
}

void ViewStack::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (!active) {
        if (m_activated)
            m_activated->setActive(false);
        m_activated = nullptr;
        return;
    }
    // During a transition the top is left to completeTransition(), which reads m_active when it
    // runs.
    if (!m_transition.running) {
        if (View *top = activeView()) {
            m_activated = top;
            top->setActive(true);
        }
    }
}
