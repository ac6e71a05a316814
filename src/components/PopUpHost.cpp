#include "PopUpHost.h"

#include "ModalDialog.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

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
    for (ModalDialog *d : PopUpManager::instance()->openDialogs())
        show(d);
}

QQuickItem *PopUpHost::itemFor(ModalDialog *dialog) const
{
    return m_shown.value(dialog).look;
}

QQmlComponent *PopUpHost::component(const QString &look)
{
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
    if (!isComponentComplete() || m_shown.contains(dialog))
        return;
    const QString look = ModalDialog::lookOf(dialog->metaObject());
    QQmlComponent *layerComponent = component(QStringLiteral("components/ModalLayer.qml"));
    QQmlComponent *lookComponent = look.isEmpty() ? nullptr : component(look);
    if (!layerComponent || !lookComponent || !layerComponent->isReady() || !lookComponent->isReady()) {
        qCWarning(lcPopUpHost) << "dialog without a look:" << dialog->metaObject()->className();
        return;
    }
    const QVariantMap props { { QStringLiteral("dialog"), QVariant::fromValue<QObject *>(dialog) } };
    auto *layer = qobject_cast<QQuickItem *>(layerComponent->createWithInitialProperties(props, qmlContext(this)));
    auto *item = qobject_cast<QQuickItem *>(lookComponent->createWithInitialProperties(props, qmlContext(this)));
    if (!layer || !item) {
        delete layer;
        delete item;
        return;
    }
    layer->setParent(this);
    layer->setParentItem(this);
    layer->setSize(size());
    auto *slot = layer->property("slot").value<QQuickItem *>();
    item->setParent(layer);
    item->setParentItem(slot ? slot : layer);
    m_shown.insert(dialog, { layer, item });
    restack();
}

void PopUpHost::hide(ModalDialog *dialog)
{
    const Shown shown = m_shown.take(dialog);
    if (shown.layer) {
        shown.layer->setVisible(false);
        shown.layer->setParentItem(nullptr);
        // Later: the look may be running the tap handler that closed it.
        shown.layer->deleteLater();
    }
}

void PopUpHost::restack()
{
    int z = 0;
    for (ModalDialog *d : PopUpManager::instance()->openDialogs()) {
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
