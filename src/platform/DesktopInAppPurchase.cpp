/*
 * Simulates an in-app store with a fixed catalogue and no payment. A purchase draws a transaction
 * id, records it as open and reports success with a receipt; finishing the transaction removes it
 * from the open set. Outcomes are signalled through the event loop, after the requesting call has
 * returned, so callers can't read a result straight away.
 */
#include "DesktopInAppPurchase.h"

#include "PlatformLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

InAppStore *DesktopInAppPurchase::createStore(QObject *parent)
{
    // Each store is given the same set of open transactions, so one store can finish what another
    // has sold.
    return new DesktopInAppStore(m_open, parent);
}

QList<StoreProduct> DesktopInAppPurchase::catalogue()
{
    // Titles without words: the store speaks the language of its account, not the application's.
    return {
        { QStringLiteral("1"), QStringLiteral("100 \u2605"), QString(), QStringLiteral("US$0.99") },
        { QStringLiteral("2"), QStringLiteral("550 \u2605"), QString(), QStringLiteral("US$4.99") },
        { QStringLiteral("3"), QStringLiteral("1200 \u2605"), QString(), QStringLiteral("US$9.99") },
        { QStringLiteral("4"), QStringLiteral("2500 \u2605"), QString(), QStringLiteral("US$19.99") },
    };
}

// The quantity is recorded only in the receipt, not in the transaction's own fields. Transaction
// 42 for three of product 2 gives {"product_id":"2","quantity":3,"transaction_id":"42"}, as
// QJsonObject sorts its keys.
QString DesktopInAppPurchase::receiptFor(const QString &transactionId, const QString &productId, int quantity)
{
    const QJsonObject receipt { { QStringLiteral("transaction_id"), transactionId },
        { QStringLiteral("product_id"), productId }, { QStringLiteral("quantity"), quantity } };
    return QString::fromUtf8(QJsonDocument(receipt).toJson(QJsonDocument::Compact));
}

void DesktopInAppStore::requestProductDetails(const QStringList &identifiers)
{
    // The answer is all or nothing: asking for 1 and 9 fails with just 9 in the list, and the
    // details found for 1 are not delivered. An empty request succeeds with an empty list.
    QList<StoreProduct> found;
    QStringList invalid;
    const QList<StoreProduct> all = DesktopInAppPurchase::catalogue();
    for (const QString &id : identifiers) {
        auto it = std::find_if(all.begin(), all.end(), [&id](const StoreProduct &p) { return p.identifier == id; });
        if (it == all.end())
            invalid.append(id);
        else
            found.append(*it);
    }
    // Both lists are captured by value, since the locals no longer exist when the queued call
    // runs.
    QMetaObject::invokeMethod(
        this,
        [this, found, invalid] {
            if (invalid.isEmpty())
                emit productDetailsSucceeded(found);
            else
                emit productDetailsFailed(invalid);
        },
        Qt::QueuedConnection);
}

void DesktopInAppStore::purchase(const QString &identifier, int quantity)
{
    const QList<StoreProduct> all = DesktopInAppPurchase::catalogue();
    const bool sold = std::any_of(
        all.begin(), all.end(), [&identifier](const StoreProduct &p) { return p.identifier == identifier; });
    // A quantity below one is refused with the same message as an unknown product, and no
    // transaction is opened.
    if (!sold || quantity < 1) {
        QMetaObject::invokeMethod(
            this, [this] { emit purchaseFailed(QStringLiteral("unknown product")); }, Qt::QueuedConnection);
        return;
    }
    // Unique across runs, as the server remembers what it has credited.
    const QString id = QString::number(QRandomGenerator::system()->bounded(Q_INT64_C(1000000000000000000)));
    // Opened before success is queued, so a handler of purchaseSucceeded can finish the
    // transaction at once.
    m_open->insert(id);
    const StoreTransaction transaction { id, identifier, DesktopInAppPurchase::receiptFor(id, identifier, quantity) };
    QMetaObject::invokeMethod(
        this, [this, transaction] { emit purchaseSucceeded({ transaction }); }, Qt::QueuedConnection);
}

void DesktopInAppStore::finishTransaction(const QString &transactionIdentifier)
{
    // Removal doubles as the check that the transaction was open. Finishing the same id a second
    // time therefore emits no signal, and a caller must not wait for one.
    if (!m_open->remove(transactionIdentifier)) {
        qCDebug(lcPlatform) << "no open transaction to finish";
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, transactionIdentifier] { emit finishSucceeded(transactionIdentifier); }, Qt::QueuedConnection);
}
