/*
 * Turns the manager's signals into Qt Quick items. For an opened dialog, show() creates a layer
 * and the dialog's look inside it, records both with the item that had the focus, and gives the
 * keys to the layer. hide() takes the record out, removes the layer and passes the keys back. The
 * stacking order is read from the manager's list, so the host keeps no order of its own.
 */
#include "PopUpHost.h"

#include "ModalDialog.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcPopUpHost, "kestrana.popups", QtWarningMsg)

static const QString moduleRoot = QStringLiteral("qrc:/qt-project.org/imports/Kestrana/");

PopUpHost::PopUpHost(QQuickItem *parent)
    : QQuickItem(parent)
{
    PopUpManager *manager = PopUpManager::instance();
    connect(manager, &PopUpManager::dialogOpened, this, &PopUpHost::show);
    connect(manager, &PopUpManager::dialogClosed, this, &PopUpHost::hide);
    connect(manager, &PopUpManager::dialogCentred, this, [this](ModalDialog *) { restack(); });
}

void PopUpHost::componentComplete()
{
    QQuickItem::componentComplete();
    // show() ignores dialogs until the component is complete, so those opened earlier are picked
    // up here.
    for (ModalDialog *d : PopUpManager::instance()->openDialogs())
        show(d);
}

QQuickItem *PopUpHost::itemFor(ModalDialog *dialog) const
{
    return m_shown.value(dialog).look;
}

QQmlComponent *PopUpHost::component(const QString &look)
{
    // Components are kept by path, including those that failed to load, so their errors are logged
    // once. A missing engine is not remembered, and a later call tries again.
    if (QQmlComponent *c = m_components.value(look))
        return c;
    QQmlEngine *engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    auto *c = new QQmlComponent(engine, QUrl(moduleRoot + look), QQmlComponent::PreferSynchronous, this);
    for (const QQmlError &e : c->errors())
        qCWarning(lcPopUpHost).noquote() << e.toString();
    m_components.insert(look, c);
    return c;
}

void PopUpHost::show(ModalDialog *dialog)
{
    // A second layer for the same dialog would replace the record of the first, which hide() could
    // then no longer find.
    if (!isComponentComplete() || m_shown.contains(dialog))
        return;
    const QString look = ModalDialog::lookOf(dialog->metaObject());
    QQmlComponent *layerComponent = component(QStringLiteral("components/ModalLayer.qml"));
    QQmlComponent *lookComponent = look.isEmpty() ? nullptr : component(look);
    if (!layerComponent || !lookComponent || !layerComponent->isReady() || !lookComponent->isReady()) {
        qCWarning(lcPopUpHost) << "dialog without a look:" << dialog->metaObject()->className();
        return;
    }
    // Passed at creation, because a required property has to be set by then.
    const QVariantMap props { { QStringLiteral("dialog"), QVariant::fromValue<QObject *>(dialog) } };
    auto *layer = qobject_cast<QQuickItem *>(layerComponent->createWithInitialProperties(props, qmlContext(this)));
    auto *item = qobject_cast<QQuickItem *>(lookComponent->createWithInitialProperties(props, qmlContext(this)));
    // Either creation can fail alone, so both are deleted; deleting null does nothing.
    if (!layer || !item) {
        delete layer;
        delete item;
        return;
    }
    // Must be read before the layer takes the focus below.
    QQuickItem *focusBefore = window() ? window()->activeFocusItem() : nullptr;
    // The window's content item means that no field had the keys. Null is stored instead, so
    // handBackFocus() goes on to the topmost open dialog.
    if (focusBefore == (window() ? window()->contentItem() : nullptr))
        focusBefore = nullptr;
    layer->setParent(this);
    layer->setFlag(QQuickItem::ItemIsFocusScope);
    layer->setParentItem(this);
    layer->setSize(size());
    auto *slot = layer->property("slot").value<QQuickItem *>();
    // The layer owns the look, so deleting the layer in hide() deletes both. The visual parent is
    // set separately and may be the slot inside the layer.
    item->setParent(layer);
    item->setParentItem(slot ? slot : layer);
    m_shown.insert(dialog, { layer, item, focusBefore });
    restack();
    // The keys go to the dialog's own field when its look asked for one, else to
    // the layer itself: never to a field beneath the dialog.
    layer->forceActiveFocus(Qt::PopupFocusReason);
}

void PopUpHost::hide(ModalDialog *dialog)
{
    const Shown shown = m_shown.take(dialog);
    if (!shown.layer)
        return;
    QQuickItem *focused = window() ? window()->activeFocusItem() : nullptr;
    // Asked before the layer is hidden and detached, since that takes the focus from it. If the
    // keys are elsewhere, such as in a dialog above, they stay there. The null test comes first,
    // so a host without a window never reaches window()->contentItem().
    const bool heldTheKeys = !focused || focused == shown.layer || shown.layer->isAncestorOf(focused)
        || focused == window()->contentItem();
    shown.layer->setVisible(false);
    shown.layer->setParentItem(nullptr);
    // Later: the look may be running the tap handler that closed it.
    shown.layer->deleteLater();
    if (heldTheKeys)
        handBackFocus(shown.focusBefore);
}

void PopUpHost::handBackFocus(QQuickItem *focusBefore)
{
    // What had the keys before the dialog opened, unless it has gone meanwhile
    // (a dialog beneath that closed first); then the topmost dialog still open.
    const auto usable = [](QQuickItem *item) {
        // An item taken out of its window, as hide() does with a layer, cannot receive keys even
        // while it still exists.
        return item && item->window() && item->isVisible() && item->isEnabled();
    };
    if (usable(focusBefore)) {
        focusBefore->forceActiveFocus(Qt::PopupFocusReason);
        return;
    }
    const QList<ModalDialog *> open = PopUpManager::instance()->openDialogs();
    // Newest first; a dialog that has no layer yields null and is passed over.
    for (auto it = open.crbegin(); it != open.crend(); ++it) {
        if (QQuickItem *layer = m_shown.value(*it).layer; usable(layer)) {
            layer->forceActiveFocus(Qt::PopupFocusReason);
            return;
        }
    }
}

void PopUpHost::restack()
{
    int z = 0;
    for (ModalDialog *d : PopUpManager::instance()->openDialogs()) {
        // Only dialogs with a layer use up a number: if the second of three has none, the others
        // get 1 and 2.
        if (QQuickItem *layer = m_shown.value(d).layer)
            layer->setZ(++z);
    }
}

void PopUpHost::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    for (const Shown &s : std::as_const(m_shown)) {
        if (s.layer)
            s.layer->setSize(newGeometry.size());
    }
}
