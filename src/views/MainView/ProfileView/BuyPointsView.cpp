/*
 * Sells the four point packages through the device's store and has the server check each receipt
 * before the store's transaction is finished. A transaction's id moves from m_verifying to
 * m_finishing when the server accepts its receipt, and leaves that set when the store reports it
 * finished. When both sets are empty and at least one transaction was credited, the profile is
 * reloaded and the new balance shown. The progress dialog is derived from these sets and two flags
 * by updateProgress(), which has to run after a change that could alter the message.
 */
#include "BuyPointsView.h"

#include "Base64.h"
#include "Config.h"
#include "DeviceInfo.h"
#include "Member.h"
#include "Messages.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "Response.h"
#include "Shell.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBuyPoints, "kestrana.buypoints")

const QStringList &BuyPointsView::packageIds()
{
    // Built once and shared by reference. The position matters: button n stands for entry n - 1,
    // and titles and prices follow the same order.
    static const QStringList ids { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") };
    return ids;
}

BuyPointsView::BuyPointsView(QObject *parent)
    : View(parent)
{
}

BuyPointsView::~BuyPointsView()
{
    // Closed directly and not through updateProgress(), which would keep or open a dialog if an id
    // were still in one of the sets.
    if (m_progress)
        m_progress->close();
}

void BuyPointsView::onActivate()
{
    Platform *platform = Platform::instance();
    InAppPurchase *iap = platform->inAppPurchase();
    setBusy(true);
    if (iap->isSupported()) {
        // A fresh connection at every opening.
        delete m_store;
        m_store = iap->createStore(this);
        if (m_store->isAvailable()) {
            // The listeners go on before the request, so an answer that comes at once is not
            // missed.
            attachListeners();
            m_store->requestProductDetails(packageIds());
        } else {
            PopUpComponent::showDialog(QStringLiteral("In App Purchase disabled in this device. Check your settings."));
        }
    } else if (!platform->deviceInfo()->platformText().contains(QLatin1String("AND"))) {
        PopUpComponent::showDialog(QStringLiteral("Store not supported"));
        setBusy(false);
    }
}

void BuyPointsView::onDeactivate()
{
    // Store events after the member has left are not this screen's.
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    // With the flags and sets emptied, updateProgress() finds nothing out and closes the dialog. A
    // receipt answer that still came would find its id gone from m_verifying and do nothing.
    m_purchasing = false;
    m_verifying.clear();
    m_finishing.clear();
    m_reloading = false;
    updateProgress();
}

void BuyPointsView::attachListeners()
{
    InAppStore *store = m_store;
    // UniqueConnection keeps a repeated attach to the same store from delivering an event twice,
    // which for a purchase would mean handling it twice.
    connect(store, &InAppStore::productDetailsSucceeded, this, &BuyPointsView::detailsArrived, Qt::UniqueConnection);
    connect(store, &InAppStore::productDetailsFailed, this, &BuyPointsView::detailsFailed, Qt::UniqueConnection);
    connect(store, &InAppStore::purchaseSucceeded, this, &BuyPointsView::purchased, Qt::UniqueConnection);
    connect(store, &InAppStore::purchaseCancelled, this, &BuyPointsView::purchaseCancelled, Qt::UniqueConnection);
    connect(store, &InAppStore::purchaseFailed, this, &BuyPointsView::purchaseFailed, Qt::UniqueConnection);
    connect(store, &InAppStore::finishSucceeded, this, &BuyPointsView::finished, Qt::UniqueConnection);
}

// The pointer leads into m_products and is valid only until that list is replaced, so use it at
// once and do not keep it.
const StoreProduct *BuyPointsView::product(const QString &id) const
{
    for (const StoreProduct &p : m_products) {
        if (p.identifier == id)
            return &p;
    }
    return nullptr;
}

QStringList BuyPointsView::packageTitles() const
{
    QStringList out;
    // Walks the package ids and not the store's list, so the result has four entries whatever the
    // store's order. If the store knows only "3" and "1", the second and fourth titles are empty
    // and the others stay with their buttons.
    for (const QString &id : packageIds()) {
        const StoreProduct *p = product(id);
        out.append(p ? p->title : QString());
    }
    return out;
}

QStringList BuyPointsView::packagePrices() const
{
    QStringList out;
    for (const QString &id : packageIds()) {
        const StoreProduct *p = product(id);
        out.append(p ? p->price : QString());
    }
    return out;
}

void BuyPointsView::detailsArrived(const QList<StoreProduct> &products)
{
    setBusy(false);
    m_products = products;
    m_productsVisible = true;
    emit productsChanged();
}

void BuyPointsView::detailsFailed()
{
    setBusy(false);
    PopUpComponent::showDialog(Messages::somethingWentWrong);
    log(QStringLiteral("BuyPointsView product details fail"));
}

void BuyPointsView::buyClicked(int package)
{
    // Buttons count from 1: package 4 reads entry 3, while 0 and 5 are ignored, as is a tap before
    // a store exists.
    if (!m_store || package < 1 || package > packageIds().size())
        return;
    const QString id = packageIds().at(package - 1);
    m_store->purchase(id, 1);
    // Stays set until the store reports success, cancellation or failure, or the screen is
    // deactivated; until then the dialog shows the processing message.
    m_purchasing = true;
    updateProgress();
    log(QStringLiteral("BuyPointsView button product ") + id);
}

void BuyPointsView::purchased(const QList<StoreTransaction> &transactions)
{
    m_purchasing = false;
    updateProgress();
    // One report may carry several transactions. Each is checked on its own, so one refusal does
    // not hold back the others.
    for (const StoreTransaction &transaction : transactions)
        verify(transaction);
    log(QStringLiteral("BuyPointsView purchase success"));
}

void BuyPointsView::purchaseCancelled()
{
    m_purchasing = false;
    updateProgress();
    log(QStringLiteral("BuyPointsView purchase cancel"));
}

void BuyPointsView::purchaseFailed()
{
    m_purchasing = false;
    updateProgress();
    PopUpComponent::showDialog(Messages::somethingWentWrong);
    log(QStringLiteral("BuyPointsView purchase fail"));
}

void BuyPointsView::verify(const StoreTransaction &transaction)
{
    const QString id = transaction.identifier;
    // The store may report a transaction again while its check is out.
    if (m_verifying.contains(id) || m_finishing.contains(id))
        return;
    m_verifying.insert(id);
    updateProgress();
    api()
        ->verifyReceipt(session()->apiToken(), Base64::Encode(transaction.receipt))
        ->onResult(this,
            [this, id](const Ref<Response> &response) {
                // The answer is this request's, so it speaks of the transaction whose
                // receipt the request carried; its transaction_id is the server's own
                // reference and is not read.
                if (!m_verifying.remove(id))
                    return;
                if (response && response->isSuccess()) {
                    // The id must be in m_finishing before the store is told, because finished()
                    // ignores ids it does not find there. No progress update is needed: both sets
                    // give the same message.
                    m_finishing.insert(id);
                    if (m_store)
                        m_store->finishTransaction(id);
                    log(QStringLiteral("BuyPointsView verifyReceipt success"));
                    return;
                }
                // Refused: the transaction stays open in the store.
                reloadWhenThrough();
                PopUpComponent::showDialog(
                    QStringLiteral("An error occured:\n") + (response ? response->message() : QString()));
                log(QStringLiteral("BuyPointsView verifyReceipt refused"));
            })
        ->onFault(this, [this, id](const services::Fault &f) {
            if (!m_verifying.remove(id))
                return;
            qCDebug(lcBuyPoints) << "receipt not checked:" << f.kind;
            // A failed check may have been the last thing others were waiting for. If A is already
            // credited and B fails here, this call starts the reload for A; with nothing credited
            // it only updates the dialog.
            reloadWhenThrough();
            PopUpComponent::showDialog(Messages::somethingWentWrong);
            log(QStringLiteral("BuyPointsView verifyReceipt fail"));
        });
}

void BuyPointsView::finished(const QString &transactionId)
{
    // A repeated finish report for the same transaction finds no id and is not counted again.
    if (!m_finishing.remove(transactionId))
        return;
    ++m_credited;
    reloadWhenThrough();
    if (Shell *app = View::app())
        app->passCheckPoint(QStringLiteral("PURCHASED_POINTS"));
}

void BuyPointsView::reloadWhenThrough()
{
    // One reload once every transaction of the purchase has been checked and finished.
    if (m_credited == 0 || m_reloading || !m_verifying.isEmpty() || !m_finishing.isEmpty()) {
        updateProgress();
        return;
    }
    // The count is used up before the reload starts, and m_reloading blocks a second reload while
    // this one is out.
    m_credited = 0;
    m_reloading = true;
    session()
        ->reloadProfile(api())
        ->onResult(this,
            [this](const Ref<Member> &member) {
                m_reloading = false;
                updateProgress();
                PopUpComponent::showDialog(QStringLiteral("Purchase successful. You now have %1 points.")
                                               .arg(QString::number(member ? member->points_net() : 0)));
            })
        ->onFault(this, [this](const services::Fault &) {
            // The transactions counted for this reload are already finished in the store, so a
            // fault here concerns fetching the profile and not the purchase.
            m_reloading = false;
            updateProgress();
            PopUpComponent::showDialog(QStringLiteral("An error occured."));
        });
}

void BuyPointsView::updateProgress()
{
    QString message;
    // A running purchase takes precedence over checks still out from an earlier one.
    if (m_purchasing)
        message = Messages::processing;
    else if (!m_verifying.isEmpty() || !m_finishing.isEmpty() || m_reloading)
        message = Messages::verifying;
    if (message.isEmpty()) {
        if (m_progress)
            m_progress->close();
        m_progress = nullptr;
    } else if (!m_progress || !m_progress->isOpen() || m_progress->messageText() != message) {
        m_progress = ProgressDialog::showDialog(message);
    }
}

void BuyPointsView::backPressed()
{
    if (navigator())
        navigator()->popView();
}
