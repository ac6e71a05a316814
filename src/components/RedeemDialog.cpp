/*
 * Asks for confirmation of one product and runs the caller's handler on OK. showDialog() fills the
 * held instance or makes one; OK, Cancel and close() all end in closeDialog(), which releases it.
 */
#include "RedeemDialog.h"

#include "Helpers.h"
#include "Product.h"
#include "ViewStack.h"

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

RedeemDialog *RedeemDialog::showDialog(const Ref<Product> &product, const QString &locale, OkHandler okHandler)
{
    if (!g_dialog)
        g_dialog = new RedeemDialog(PopUpManager::instance());
    RedeemDialog *d = g_dialog;
    d->m_product = product;
    d->m_locale = locale;
    d->m_okHandler = std::move(okHandler);
    // Sent after product and locale are both set, because pointsText() reads the two together.
    emit d->productChanged();
    d->open();
    return d;
}

void RedeemDialog::closeDialog()
{
    dropHeld(g_dialog);
}

void RedeemDialog::close()
{
    // closeDialog() clears g_dialog before it calls the base close(), so this does not recurse.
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
    // A moved-from std::function is not guaranteed to be empty, so it is emptied explicitly.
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
    return Helpers::webPicture({ m_product->picture_medium(), m_product->picture_thumb() });
}

QString RedeemDialog::pointsText() const
{
    return m_product ? Helpers::formatPoints(m_product->points_required(), m_locale) : QString();
}
