#include "RedeemDialog.h"

#include "Product.h"
#include "SideMenuView.h"
#include "ViewStack.h"
#include "WelcomeView.h"

#include <QPointer>

namespace {
QPointer<RedeemDialog> g_dialog;
}

RedeemDialog::RedeemDialog(QObject *parent)
    : ModalDialog(parent)
{
}

RedeemDialog *RedeemDialog::dialog()
{
    return g_dialog;
}

RedeemDialog *RedeemDialog::showDialog(const Ref<Product> &product, OkHandler okHandler)
{
    if (!g_dialog)
        g_dialog = new RedeemDialog(PopUpManager::instance());
    RedeemDialog *d = g_dialog;
    d->m_product = product;
    d->m_okHandler = std::move(okHandler);
    emit d->productChanged();
    d->open();
    return d;
}

void RedeemDialog::closeDialog()
{
    RedeemDialog *d = g_dialog;
    if (!d)
        return;
    g_dialog = nullptr;
    d->m_okHandler = {};
    d->ModalDialog::close();
    d->deleteLater();
}

void RedeemDialog::close()
{
    if (g_dialog == this)
        closeDialog();
    else
        ModalDialog::close();
}

void RedeemDialog::onOK()
{
    if (g_dialog != this)
        return;
    // Taken out first: a second tap before the close must not redeem twice.
    OkHandler handler = std::move(m_okHandler);
    m_okHandler = {};
    if (handler)
        handler();
    closeDialog();
}

void RedeemDialog::onCancel()
{
    closeDialog();
}

QString RedeemDialog::productName() const
{
    return m_product ? m_product->name() : QString();
}

QString RedeemDialog::pictureSource() const
{
    if (!m_product)
        return QString();
    const QString medium = m_product->picture_medium();
    if (WelcomeView::isWebAddress(medium))
        return medium;
    const QString thumb = m_product->picture_thumb();
    return WelcomeView::isWebAddress(thumb) ? thumb : QString();
}

QString RedeemDialog::pointsText() const
{
    return m_product ? SideMenuView::formatPoints(m_product->points_required()) : QString();
}
