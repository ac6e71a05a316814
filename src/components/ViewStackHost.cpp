/*
 * Keeps QML items for the live screens of a ViewStack and moves two of them when the stack changes
 * screen. The stack's signals drive it: viewCreated leads to createItem, viewDestroying to
 * destroyItem, transitionStart to startTransition and transitionEnd to settle. Items are made only
 * while the host is complete and visible, so setStack, componentComplete and becoming visible each
 * create what is missing and then settle. The stack decides when a transition is over; the
 * animation only sets positions, and settle puts the items in their resting state.
 */
#include "ViewStackHost.h"

#include "View.h"
#include "ViewStack.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcViewStackHost, "kestrana.viewstack.host", QtWarningMsg)

static const QString moduleRoot = QStringLiteral("qrc:/qt-project.org/imports/Kestrana/");

ViewStackHost::ViewStackHost(QQuickItem *parent)
    : QQuickItem(parent)
{
    // During a transition items lie partly outside the host; clipping keeps them from being drawn
    // there.
    setClip(true);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    // A hidden stack (the side menu until it first opens) makes its looks when it shows.
    connect(this, &QQuickItem::visibleChanged, this, [this]() {
        if (isVisible() && m_stack && isComponentComplete()) {
            for (View *v : m_stack->liveViews())
                createItem(v);
            settle();
        }
    });
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal t = value.toReal();
        // Both positions follow one progress value from 0 to 1. If both items move left in a width
        // of 400, m_inFrom is x 400 and m_outTo x -400: at t = 0.25 the incoming item is at 300
        // and the outgoing one at -100, still edge to edge.
        if (m_incoming)
            m_incoming->setPosition(m_inFrom * (1.0 - t));
        if (m_outgoing)
            m_outgoing->setPosition(m_outTo * t);
    });
}

ViewStackHost::~ViewStackHost()
{
    m_animation.stop();
    // The look items are children of this item and go with it.
}

void ViewStackHost::setStack(ViewStack *stack)
{
    if (m_stack == stack)
        return;
    if (m_stack)
        disconnect(m_stack, nullptr, this, nullptr);
    // A copy of the keys, since destroyItem removes entries from m_items during the loop.
    const auto views = m_items.keys();
    for (View *v : views)
        destroyItem(v);
    m_stack = stack;
    if (m_stack) {
        connect(m_stack, &ViewStack::viewCreated, this, &ViewStackHost::createItem);
        connect(m_stack, &ViewStack::viewDestroying, this, &ViewStackHost::destroyItem);
        connect(m_stack, &ViewStack::transitionStart, this, &ViewStackHost::startTransition);
        connect(m_stack, &ViewStack::transitionEnd, this, &ViewStackHost::settle);
        if (isComponentComplete()) {
            for (View *v : m_stack->liveViews())
                createItem(v);
            settle();
        }
    }
    emit stackChanged();
}

void ViewStackHost::componentComplete()
{
    QQuickItem::componentComplete();
    if (m_stack) {
        for (View *v : m_stack->liveViews())
            createItem(v);
        settle();
    }
}

QQuickItem *ViewStackHost::itemFor(View *view) const
{
    // Null when the screen has no item, for example while the host is hidden and has made none.
    return m_items.value(view);
}

QQmlComponent *ViewStackHost::componentFor(View *view)
{
    const QString look = View::lookOf(view->metaObject());
    if (look.isEmpty()) {
        qCWarning(lcViewStackHost) << "screen class without a look:" << view->metaObject()->className();
        return nullptr;
    }
    // Screens with the same look share one component, so its QML is loaded once per host.
    if (QQmlComponent *c = m_components.value(look))
        return c;
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    // The looks are in the application's resources, so they can load at once and createItem can
    // test isReady straight away.
    auto *component = new QQmlComponent(engine, QUrl(moduleRoot + look), QQmlComponent::PreferSynchronous, this);
    if (component->isError()) {
        for (const QQmlError &e : component->errors())
            qCWarning(lcViewStackHost).noquote() << e.toString();
    }
    // A component with errors is kept too: its load errors are logged once, and createItem then
    // passes over it as not ready.
    m_components.insert(look, component);
    return component;
}

void ViewStackHost::createItem(View *view)
{
    // A screen that already has an item is passed over, so callers can go through the live views
    // again without making duplicates.
    if (!view || m_items.contains(view) || !isComponentComplete() || !isVisible())
        return;
    QQmlComponent *component = componentFor(view);
    if (!component || !component->isReady())
        return;
    // Sized from the start: pictures sized to their item are then loaded once, not
    // first at their own size and again when the item is laid out.
    QObject *object = component->createWithInitialProperties(
        { { QStringLiteral("view"), QVariant::fromValue<QObject *>(view) }, { QStringLiteral("width"), width() },
            { QStringLiteral("height"), height() } },
        qmlContext(this));
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        for (const QQmlError &e : component->errors())
            qCWarning(lcViewStackHost).noquote() << e.toString();
        delete object;
        return;
    }
    // The QObject parent owns the item; the parent item places it in the scene. Both are needed.
    item->setParent(this);
    item->setParentItem(this);
    item->setSize(size());
    // Shown only when it is the top screen and nothing moves; otherwise it stays hidden until
    // startTransition or settle shows it.
    item->setVisible(m_stack && m_stack->activeView() == view && !m_stack->transitionRunning());
    m_items.insert(view, item);
}

void ViewStackHost::destroyItem(View *view)
{
    QPointer<QQuickItem> item = m_items.take(view);
    if (!item)
        return;
    if (item == m_incoming || item == m_outgoing)
        m_animation.stop();
    item->setVisible(false);
    item->setParentItem(nullptr);
    // Later: the look may be running the handler that caused this.
    item->deleteLater();
}

void ViewStackHost::startTransition(View *incoming, View *outgoing, const ViewTransition &transition)
{
    m_animation.stop();
    m_incoming = m_items.value(incoming);
    m_outgoing = m_items.value(outgoing);
    // Without a duration or an item to move there is nothing to animate.
    if (transition.isImmediate() || transition.duration <= 0 || (!m_incoming && !m_outgoing)) {
        settle();
        return;
    }
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (it.value())
            it.value()->setVisible(it.value() == m_incoming || it.value() == m_outgoing);
    }
    // Where the incoming item starts, seen from its resting place. Left names the movement, so the
    // item starts one width to the right.
    QPointF span;
    switch (transition.direction) {
    case ViewTransition::Left:
        span = QPointF(width(), 0);
        break;
    case ViewTransition::Right:
        span = QPointF(-width(), 0);
        break;
    case ViewTransition::Up:
        span = QPointF(0, height());
        break;
    case ViewTransition::Down:
        span = QPointF(0, -height());
        break;
    }
    // Uncover leaves the incoming item at rest, Cover the outgoing one; otherwise both move by the
    // same span. For Up in a height of 600 the incoming item comes from y 600 and the outgoing one
    // goes to y -600.
    m_inFrom = transition.mode == ViewTransition::Uncover ? QPointF() : span;
    m_outTo = transition.mode == ViewTransition::Cover ? QPointF() : -span;
    if (m_incoming) {
        m_incoming->setPosition(m_inFrom);
        // The moving item has to lie on top: the outgoing one for Uncover, otherwise the incoming
        // one.
        m_incoming->setZ(transition.mode == ViewTransition::Uncover ? 1 : 2);
    }
    if (m_outgoing) {
        m_outgoing->setPosition(QPointF());
        m_outgoing->setZ(transition.mode == ViewTransition::Uncover ? 2 : 1);
    }
    m_animation.setDuration(transition.duration);
    m_animation.start();
}

void ViewStackHost::settle()
{
    m_animation.stop();
    m_incoming = nullptr;
    m_outgoing = nullptr;
    View *top = m_stack ? m_stack->activeView() : nullptr;
    // While the stack still reports a transition, positions and visibility are left for a later
    // call.
    if (m_stack && m_stack->transitionRunning())
        return;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        QQuickItem *item = it.value();
        if (!item)
            continue;
        item->setPosition(QPointF());
        item->setZ(0);
        item->setVisible(it.key() == top);
    }
}

void ViewStackHost::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Items are sized by hand because anchors would also fix the positions that the animation
    // sets.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (it.value())
            it.value()->setSize(newGeometry.size());
    }
}
