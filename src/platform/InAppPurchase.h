#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

// What the store tells of one product it sells.
struct StoreProduct
{
    QString identifier;
    QString title;
    QString description;
    // The price as the store writes it for the member, currency included.
    QString price;
};

// One purchase the store has charged for. It stays open in the store until the
// application finishes it, after the server has credited it.
struct StoreTransaction
{
    QString identifier;
    QString productIdentifier;
    // The store's proof of the purchase, for the server to check. A secret of the
    // member's: never log or show it.
    QString receipt;
};

Q_DECLARE_METATYPE(StoreProduct)
Q_DECLARE_METATYPE(StoreTransaction)

// One connection to the device's in-app purchase store. Every answer comes as a
// signal, later, from the event loop; never inside the call.
class InAppStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether purchases are allowed on this device (a parental lock says no).
    virtual bool isAvailable() const = 0;
    // Answered by productDetailsSucceeded, or productDetailsFailed with the ids
    // the store does not sell.
    virtual void requestProductDetails(const QStringList &identifiers) = 0;
    // Answered by purchaseSucceeded, purchaseCancelled or purchaseFailed.
    virtual void purchase(const QString &identifier, int quantity) = 0;
    // Closes a transaction the server has credited; answered by finishSucceeded.
    virtual void finishTransaction(const QString &transactionIdentifier) = 0;

Q_SIGNALS:
    void productDetailsSucceeded(const QList<StoreProduct> &products);
    void productDetailsFailed(const QStringList &invalidIdentifiers);
    void purchaseSucceeded(const QList<StoreTransaction> &transactions);
    void purchaseCancelled();
    void purchaseFailed(const QString &reason);
    void finishSucceeded(const QString &transactionIdentifier);
};

// The device's in-app purchase service.
class InAppPurchase
{
public:
    virtual ~InAppPurchase() = default;

    // Whether this device has a store at all.
    virtual bool isSupported() const = 0;
    // A new connection to the store, owned by parent.
    virtual InAppStore *createStore(QObject *parent) = 0;
};
