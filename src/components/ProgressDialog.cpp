/*
 * Shows one shared busy dialog, created on first use and reused with new text until closeDialog,
 * called directly or by the time-out, drops it.
 */
#include "ProgressDialog.h"

namespace {
QPointer<ProgressDialog> g_dialog;
}

ProgressDialog::ProgressDialog(QObject *parent)
    : ModalDialog(parent)
{
}

ProgressDialog *ProgressDialog::dialog()
{
    return g_dialog;
}

ProgressDialog *ProgressDialog::showDialog(const QString &message, double closeTimeout)
{
    if (!g_dialog)
        g_dialog = new ProgressDialog(PopUpManager::instance());
    ProgressDialog *d = g_dialog;
    d->stopCloseTimer();
    if (d->m_messageText != message) {
        d->m_messageText = message;
        emit d->messageTextChanged();
    }
    if (d->m_closeTimeout != closeTimeout) {
        d->m_closeTimeout = closeTimeout;
        emit d->closeTimeoutChanged();
    }
    d->open();
    // A time-out of 0 still starts the timer; negative values start none.
    if (closeTimeout >= 0)
        d->startCloseTimer(closeTimeout, [] { closeDialog(); });
    return d;
}

void ProgressDialog::closeDialog()
{
    ProgressDialog *d = g_dialog;
    // A dialog already closed through close() stays held, so the next showDialog reuses it.
    if (!d || !d->isOpen())
        return;
    d->close();
    g_dialog = nullptr;
    d->deleteLater();
}
