#pragma once

#include "InAppPurchase.h"
#include "View.h"

#include <QPointer>
#include <QSet>
#include <QStringList>

class ProgressDialog;

// Stars for money: the store's four packages, one purchase per tap. A purchase
// the store reports is sent to the server as its receipt; only a receipt the
// server accepts finishes the store's transaction, and once every transaction
// of the purchase is through, the profile is reloaded and the new balance shown.
//
// The busy message follows what is out: "Processing.." while the store
// purchases, "Verifying.." while any receipt, finish or reload is out, none
// otherwise, so no path leaves it up.
class BuyPointsView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ProfileView/BuyPointsView.qml")
    Q_PROPERTY(bool productsVisible READ productsVisible NOTIFY productsChanged)
    Q_PROPERTY(QStringList packageTitles READ packageTitles NOTIFY productsChanged)
    Q_PROPERTY(QStringList packagePrices READ packagePrices NOTIFY productsChanged)
public:
    // The store's ids of the four packages, in the order of the buttons.
    static const QStringList &packageIds();

    Q_INVOKABLE explicit BuyPointsView(QObject *parent = nullptr);
    ~BuyPointsView() override;

    bool productsVisible() const { return m_productsVisible; }
    const QList<StoreProduct> &products() const { return m_products; }
    // By button: the store's title and price of each package; empty until known.
    QStringList packageTitles() const;
    QStringList packagePrices() const;
    InAppStore *store() const { return m_store; }

    // The purchase button of package 1 to 4.
    Q_INVOKABLE void buyClicked(int package);
    Q_INVOKABLE void backPressed();

Q_SIGNALS:
    void productsChanged();

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    void attachListeners();
    void detailsArrived(const QList<StoreProduct> &products);
    void detailsFailed();
    void purchased(const QList<StoreTransaction> &transactions);
    void purchaseCancelled();
    void purchaseFailed();
    void verify(const StoreTransaction &transaction);
    void finished(const QString &transactionId);
    void reloadWhenThrough();
    void updateProgress();
    const StoreProduct *product(const QString &id) const;

    QPointer<InAppStore> m_store;
    QList<StoreProduct> m_products;
    bool m_productsVisible = false;
    QPointer<ProgressDialog> m_progress;
    bool m_purchasing = false;
    QSet<QString> m_verifying;
    QSet<QString> m_finishing;
    int m_credited = 0;
    bool m_reloading = false;
};
