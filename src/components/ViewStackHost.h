#pragma once

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;
class View;
class ViewStack;
class ViewTransition;

// Shows what a ViewStack holds: one look item per live screen, created with the
// screen as its required property "view", the top one shown, the two screens of
// a running transition moving by it.
class ViewStackHost : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ViewStack *stack READ stack WRITE setStack NOTIFY stackChanged)
public:
    explicit ViewStackHost(QQuickItem *parent = nullptr);
    ~ViewStackHost() override;

    ViewStack *stack() const { return m_stack; }
    void setStack(ViewStack *stack);

    // The look item showing a screen (for tests and screenshots).
    Q_INVOKABLE QQuickItem *itemFor(View *view) const;

Q_SIGNALS:
    void stackChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void createItem(View *view);
    void destroyItem(View *view);
    void startTransition(View *incoming, View *outgoing, const ViewTransition &transition);
    void settle();
    QQmlComponent *componentFor(View *view);

    QPointer<ViewStack> m_stack;
    QHash<View *, QPointer<QQuickItem>> m_items;
    QHash<QString, QQmlComponent *> m_components;
    QPointer<QQuickItem> m_incoming;
    QPointer<QQuickItem> m_outgoing;
    QVariantAnimation m_animation;
    QPointF m_inFrom, m_outTo;
};
