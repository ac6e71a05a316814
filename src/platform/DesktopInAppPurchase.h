#pragma once

#include "InAppPurchase.h"

#include <QSet>
#include <memory>

// The store of a desktop build: it sells the development server's four star
// packages at once, without charging anything. Its receipts are the JSON text
// the development server checks ({"transaction_id", "product_id", "quantity"}),
// each with a transaction id of its own, so each purchase is credited once.
class DesktopInAppPurchase : public InAppPurchase
{
public:
    bool isSupported() const override { return true; }
    InAppStore *createStore(QObject *parent) override;

    // The packages on sale, in the store's order.
    static QList<StoreProduct> catalogue();
    // The receipt of a transaction, as the development server reads it.
    static QString receiptFor(const QString &transactionId, const QString &productId, int quantity);

private:
    // Transactions not finished yet; the device's store, shared by its connections.
    std::shared_ptr<QSet<QString>> m_open = std::make_shared<QSet<QString>>();
};

class DesktopInAppStore : public InAppStore
{
    Q_OBJECT
public:
    DesktopInAppStore(std::shared_ptr<QSet<QString>> open, QObject *parent)
        : InAppStore(parent)
        , m_open(std::move(open))
    {
    }

    bool isAvailable() const override { return true; }
    void requestProductDetails(const QStringList &identifiers) override;
    void purchase(const QString &identifier, int quantity) override;
    void finishTransaction(const QString &transactionIdentifier) override;

private:
    std::shared_ptr<QSet<QString>> m_open;
};
