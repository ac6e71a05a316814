/*
 * Loads the prize list and the member's points on activation, tracks which carousel page is in
 * view, and redeems that page's prize once a dialog is confirmed. The look writes the scroll
 * position and page width; confirm() turns them into an index and keeps the product, and redeem()
 * sends that product's id from the dialog's callback. An answer goes to redeemAnswered(), a failed
 * call to fault(), and both take down the submitting dialog. An accepted redemption makes the
 * session reload the profile, whose meChanged signal refreshes the points shown.
 */
#include "PrizesView.h"

#include "Config.h"
#include "Helpers.h"
#include "Member.h"
#include "Messages.h"
#include "PopUpComponent.h"
#include "Product.h"
#include "ProgressDialog.h"
#include "RedeemDialog.h"
#include "Response.h"
#include "Shell.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QLoggingCategory>
#include <cmath>

Q_LOGGING_CATEGORY(lcPrizes, "kestrana.prizes")

PrizesView::PrizesView(QObject *parent)
    : View(parent)
{
    // The profile that follows a redemption is taken by the session.
    connect(session(), &Config::meChanged, this, &PrizesView::updateCurrentPoints);
}

PrizesView::~PrizesView()
{
    closeSubmitting();
}

// The pointers are borrowed: m_products keeps the products alive, so a holder must fetch a new
// list at productsChanged.
QList<QObject *> PrizesView::productObjects() const
{
    QList<QObject *> out;
    out.reserve(m_products.size());
    for (const auto &p : m_products)
        out.append(p.data());
    return out;
}

void PrizesView::onActivate()
{
    updateCurrentPoints();
    loadProducts();
}

void PrizesView::onDeactivate()
{
    // Answers are not delivered once the screen is gone; nothing may keep spinning.
    setBusy(false);
    closeSubmitting();
}

void PrizesView::updateCurrentPoints()
{
    const Ref<Member> me = session()->me();
    // Without a member the balance is formatted from 0. The formatted texts are compared, so a
    // balance that reads the same emits nothing.
    const QString points = Helpers::formatPoints(me ? me->points_net() : 0, session()->locale());
    if (points == m_currentPoints)
        return;
    m_currentPoints = points;
    emit currentPointsChanged();
}

void PrizesView::loadProducts()
{
    setBusy(true);
    ownApi()
        ->getProducts(session()->apiToken(), 0)
        ->onResult(this,
            [this](const ValueObjectListRef &list) {
                setBusy(false);
                QList<QSharedPointer<Product>> products;
                if (list) {
                    for (int i = 0; i < list->count(); ++i) {
                        // Entries that yield no Product are left out, so an index counts the kept
                        // prizes and not the rows of the answer.
                        if (auto p = list->valueAs<Product>(i))
                            products.append(p);
                    }
                }
                m_products = products;
                // Runs after the new list is in place and before productsChanged, so its listeners
                // do not meet a selection past the end: index 3 with two prizes left becomes -1.
                if (m_selectedIndex >= m_products.size())
                    select(-1);
                emit productsChanged();
            })
        ->onFault(this, [this](const services::Fault &f) { fault(f.message); });
}

void PrizesView::select(int index)
{
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void PrizesView::setViewportX(double x)
{
    // qFuzzyCompare is relative to the size of its arguments and of little use near 0; adding 1 to
    // both lets a tiny move away from position 0 count as no change.
    if (qFuzzyCompare(x + 1, m_viewportX + 1))
        return;
    m_viewportX = x;
    emit viewportChanged();
}

void PrizesView::setPageWidth(double width)
{
    if (qFuzzyCompare(width + 1, m_pageWidth + 1))
        return;
    m_pageWidth = width;
    emit viewportChanged();
}

int PrizesView::firstIndexInView() const
{
    if (m_products.isEmpty())
        return -1;
    // Until the look has reported a width the first prize counts as in view, which also keeps the
    // division below from dividing by zero.
    if (m_pageWidth <= 0)
        return 0;
    // Half a unit of slack absorbs rounding in the scroll position. With pages 300 wide, 299.6
    // gives floor(300.1 / 300) = 1, while 299.4 still gives 0. qBound then holds a scroll beyond
    // either end to an existing prize.
    const int index = int(std::floor((m_viewportX + 0.5) / m_pageWidth));
    return qBound(0, index, int(m_products.size()) - 1);
}

void PrizesView::left()
{
    if (m_selectedIndex <= 0)
        return;
    select(m_selectedIndex - 1);
    emit showIndex(m_selectedIndex);
}

void PrizesView::right()
{
    // From no selection (-1) with three prizes this moves on to 0; with an empty list -1 >= -1
    // stops it.
    if (m_selectedIndex >= int(m_products.size()) - 1)
        return;
    select(m_selectedIndex + 1);
    emit showIndex(m_selectedIndex);
}

void PrizesView::confirm()
{
    const int index = firstIndexInView();
    // Nothing to offer before the prizes arrive or when there are none.
    if (index < 0)
        return;
    select(index);
    // The shared pointer keeps the offered prize even if m_products is replaced while the dialog
    // is open, so redeem() sends what the member saw.
    m_selectedProduct = m_products.at(index);
    // The screen may be gone (a push can change screens) before OK is tapped.
    RedeemDialog::showDialog(m_selectedProduct, session()->locale(), [self = QPointer<PrizesView>(this)] {
        if (self)
            self->redeem();
    });
}

void PrizesView::redeem()
{
    if (!m_selectedProduct)
        return;
    m_submitting = ProgressDialog::showDialog(Messages::submitting);
    const services::CallRef call = ownApi()->redeemProduct(session()->apiToken(), m_selectedProduct->id());
    call->onResult(this, [this](const Ref<Response> &response) { redeemAnswered(response); })
        ->onFault(this, [this](const services::Fault &f) { fault(f.message); });
    // After the screen's own handling, so the success is logged before the profile
    // is asked for. This screen's own interface goes with it; the session's reload must not.
    session()->reloadProfileWhenAccepted(call, api() ? api() : ownApi());
    log(QStringLiteral("PrizesView confirm clicked"));
}

void PrizesView::redeemAnswered(const QSharedPointer<Response> &response)
{
    closeSubmitting();
    if (response && response->isSuccess()) {
        PopUpComponent::showDialog(QStringLiteral("Product successfully redeemed"));
        log(QStringLiteral("PrizesView redeem success"));
        if (Shell *app = View::app())
            app->passCheckPoint(QStringLiteral("REDEEMED_PRODUCT"));
        return;
    }
    PopUpComponent::showDialog(
        QStringLiteral("Product Redemption error:\n") + (response ? response->message() : QString()));
    log(QStringLiteral("PrizesView redeem error"));
}

// Serves both the prize list and the redemption, so it ends both kinds of waiting; the one that
// was not running is unaffected.
void PrizesView::fault(const QString &message)
{
    setBusy(false);
    closeSubmitting();
    PopUpComponent::showDialog(Messages::weAreSorry);
    log(QStringLiteral("PrizesView fail ") + message);
}

void PrizesView::closeSubmitting()
{
    if (m_submitting)
        m_submitting->close();
    m_submitting = nullptr;
}

void PrizesView::log(const QString &name)
{
    qCDebug(lcPrizes) << name;
    if (Shell *app = View::app())
        app->log(name);
}
