/*
 * Builds store connections that log what they are asked and reply through signals. Detail requests
 * and purchases stay unanswered until the test acts, while finish requests are confirmed through
 * the event loop unless that is switched off.
 */
#include "FakeInAppPurchase.h"

#include "DesktopInAppPurchase.h"

InAppStore *FakeInAppPurchase::createStore(QObject *parent)
{
    ++m_created;
    auto *store = new FakeInAppStore(m_available, parent);
    m_last = store;
    return store;
}

FakeInAppStore::FakeInAppStore(bool available, QObject *parent)
    : InAppStore(parent)
    , m_available(available)
{
}

void FakeInAppStore::requestProductDetails(const QStringList &identifiers)
{
    detailRequests.append(identifiers);
}

void FakeInAppStore::purchase(const QString &identifier, int quantity)
{
    purchases.append({ identifier, quantity });
}

void FakeInAppStore::finishTransaction(const QString &transactionIdentifier)
{
    finished.append(transactionIdentifier);
    if (m_answerFinishes) {
        // Queued, so the signal arrives after finishTransaction() has returned; with this as
        // context, the call is dropped if the store is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, transactionIdentifier] { emit finishSucceeded(transactionIdentifier); }, Qt::QueuedConnection);
    }
}

StoreTransaction FakeInAppStore::transaction(const QString &id, const QString &product)
{
    return { id, product, DesktopInAppPurchase::receiptFor(id, product, 1) };
}

void FakeInAppStore::answerDetails()
{
    QList<StoreProduct> products;
    // With no request logged the index is -1 and value() gives an empty list, so an empty product
    // list is emitted.
    for (const QString &id : detailRequests.value(detailRequests.size() - 1))
        products.append({ id, QStringLiteral("Pack ") + id, QString(), QStringLiteral("$1") });
    emit productDetailsSucceeded(products);
}

void FakeInAppStore::answerFinish(const QString &id)
{
    emit finishSucceeded(id);
}
