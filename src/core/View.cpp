/*
 * Keeps a screen's state and gives it the services of the stack that created it. The constructor
 * copies those from the parent stack; the stack, a friend class, later fills in the navigation
 * data through initialize() and switches the screen on and off through setActive(). State, title
 * and busy signal only real changes, while data signals on each write.
 */
#include "View.h"

#include "Config.h"
#include "Member.h"
#include "Platform.h"
#include "Shell.h"
#include "SocialNetwork.h"
#include "TimerSource.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QMetaClassInfo>

View::View(QObject *parent)
    : QObject(parent)
{
    if (auto *stack = qobject_cast<ViewStack *>(parent))
        m_dependencies = stack->dependencies();
}

services::Kestrana *View::ownApi()
{
    if (!m_ownApi) {
        if (services::Kestrana *shared = api()) {
            // Parented to the screen, so it is deleted with it and the raw pointer needs no
            // cleanup.
            m_ownApi = new services::Kestrana(shared->baseUrl(), shared->localMode(), this);
        } else {
            Config *config = session();
            m_ownApi = new services::Kestrana(config->apiUrl(), config->localMode(), this);
        }
    }
    return m_ownApi;
}

ViewStack *View::navigator() const
{
    return m_navigator;
}

void View::log(const QString &name) const
{
    if (Shell *shell = app())
        shell->log(name);
}

Config *View::session() const
{
    return m_dependencies.session;
}

void View::pop()
{
    // The navigator is held by a QPointer, so it reads as null once the stack is destroyed.
    if (ViewStack *stack = navigator(); stack && stack->activeView() == this)
        stack->popView();
}

TimerSource *View::timers() const
{
    return m_dependencies.timers;
}

View::~View() = default;

void View::initialize(ViewStack *navigator, const QVariant &data, const QVariant &context)
{
    m_navigator = navigator;
    m_data = data;
    m_context = context;
    emit dataChanged();
}

void View::setData(const QVariant &data)
{
    m_data = data;
    emit dataChanged();
}

void View::setCurrentState(const QString &state)
{
    if (m_currentState == state)
        return;
    m_currentState = state;
    emit currentStateChanged();
}

void View::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged();
}

void View::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void View::setActive(bool active)
{
    if (m_active == active)
        return;
    // The flag changes before anything is told, so the hook and the listeners already see the new
    // isActive(); the hook runs ahead of its signal.
    m_active = active;
    emit isActiveChanged();
    if (active) {
        onActivate();
        emit viewActivate();
    } else {
        onDeactivate();
        emit viewDeactivate();
    }
}

static QString classInfo(const QMetaObject *type, const char *name)
{
    if (!type)
        return {};
    // The lookup also searches base classes, so a subclass without its own entry inherits its
    // parent's; -1 means none has it.
    const int i = type->indexOfClassInfo(name);
    return i < 0 ? QString() : QString::fromUtf8(type->classInfo(i).value());
}

QString View::lookOf(const QMetaObject *viewClass)
{
    return classInfo(viewClass, "look");
}

bool View::keepsAliveWhenCovered(const QMetaObject *viewClass)
{
    return classInfo(viewClass, "keepAliveWhenCovered") == QLatin1String("true");
}

QString View::signedInFirstName() const
{
    QString name;
    // Skipping empty sections ignores leading spaces: " Anna Maria" gives "Anna", returned as
    // "ANNA".
    if (SocialNetwork *social = Platform::instance()->socialNetwork())
        name = social->sessionUser().name.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (name.isEmpty()) {
        if (const Ref<Member> me = session() ? session()->me() : Ref<Member>())
            name = me->first_name();
    }
    return name.toUpper();
}
