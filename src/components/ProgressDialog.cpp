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
    if (d->m_timer)
        TimerSource::instance()->cancel(d->m_timer);
    d->m_timer = 0;
    const quint64 showing = ++d->m_showing;
    if (d->m_messageText != message) {
        d->m_messageText = message;
        emit d->messageTextChanged();
    }
    if (d->m_closeTimeout != closeTimeout) {
        d->m_closeTimeout = closeTimeout;
        emit d->closeTimeoutChanged();
    }
    d->open();
    if (closeTimeout >= 0) {
        d->m_timer = TimerSource::instance()->start(int(closeTimeout * 1000), d, [d, showing]() {
            d->m_timer = 0;
            if (d->m_showing == showing && d->isOpen())
                closeDialog();
        });
    }
    return d;
}

void ProgressDialog::close()
{
    if (m_timer)
        TimerSource::instance()->cancel(m_timer);
    m_timer = 0;
    ++m_showing;
    ModalDialog::close();
}

void ProgressDialog::closeDialog()
{
    ProgressDialog *d = g_dialog;
    if (!d || !d->isOpen())
        return;
    d->close();
    g_dialog = nullptr;
    d->deleteLater();
}
