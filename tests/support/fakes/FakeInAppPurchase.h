#pragma once

#include "InAppPurchase.h"

#include <QList>
#include <QPointer>

class FakeInAppStore;

// A store a test scripts: it records every request, answers none by itself, and
// lets the test send each event on the connection made last.
class FakeInAppPurchase : public InAppPurchase
{
public:
    bool isSupported() const override { return m_supported; }
    InAppStore *createStore(QObject *parent) override;

    void setSupported(bool supported) { m_supported = supported; }
    // For the connections made from now on.
    void setAvailable(bool available) { m_available = available; }

    int storesCreated() const { return m_created; }
    // The connection made last, while it exists.
    FakeInAppStore *store() const { return m_last; }

private:
    bool m_supported = true;
    bool m_available = true;
    int m_created = 0;
    QPointer<FakeInAppStore> m_last;
};

class FakeInAppStore : public InAppStore
{
    Q_OBJECT
public:
    FakeInAppStore(bool available, QObject *parent);

    bool isAvailable() const override { return m_available; }
    void requestProductDetails(const QStringList &identifiers) override;
    void purchase(const QString &identifier, int quantity) override;
    void finishTransaction(const QString &transactionIdentifier) override;

    QList<QStringList> detailRequests;
    QList<QPair<QString, int>> purchases;
    QStringList finished;

    // A transaction of that id for product, with a receipt the development server accepts.
    static StoreTransaction transaction(const QString &id, const QString &product = QStringLiteral("1"));
    // Answers details for the ids of the last request, titled "Pack <id>".
    void answerDetails();
    // Each finish request answered at once (queued), or left for answerFinish.
    void setAnswerFinishes(bool on) { m_answerFinishes = on; }
    void answerFinish(const QString &id);
    // How many parties listen to a signal, e.g. SIGNAL(purchaseSucceeded(QList<StoreTransaction>)).
    int listeners(const char *signal) const { return receivers(signal); }

private:
    bool m_available;
    bool m_answerFinishes = true;
};
