/*
 * Keeps one shared message dialog in a guarded pointer and reuses it for later messages. The
 * button ends the showing but keeps the instance; closeDialog, which is also the time-out's route,
 * gives the instance up too. Both take the handler out through endShowing before running it.
 */
#include "PopUpComponent.h"

namespace {
QPointer<PopUpComponent> g_dialog;
}

PopUpComponent::PopUpComponent(QObject *parent)
    : ModalDialog(parent)
{
}

PopUpComponent *PopUpComponent::dialog()
{
    return g_dialog;
}

PopUpComponent *PopUpComponent::showDialog(
    const QString &message, double closeTimeout, Handler closeHandler, const QString &closeButtonText)
{
    if (!g_dialog)
        g_dialog = new PopUpComponent(PopUpManager::instance());
    PopUpComponent *d = g_dialog;
    // A timer left from the previous message could otherwise close this one early.
    d->stopCloseTimer();

    if (d->m_messageText != message) {
        d->m_messageText = message;
        emit d->messageTextChanged();
    }
    if (d->m_closeButtonText != closeButtonText) {
        d->m_closeButtonText = closeButtonText;
        emit d->closeButtonTextChanged();
    }
    if (d->m_closeTimeout != closeTimeout) {
        d->m_closeTimeout = closeTimeout;
        emit d->closeTimeoutChanged();
    }
    d->m_closeHandler = std::move(closeHandler);
    d->open();
    if (closeTimeout >= 0)
        d->startCloseTimer(closeTimeout, [] { closeDialog(); });
    return d;
}

PopUpComponent::Handler PopUpComponent::endShowing()
{
    close();
    return std::exchange(m_closeHandler, {});
}

void PopUpComponent::closeDialog()
{
    PopUpComponent *d = g_dialog;
    if (!d || !d->isOpen())
        return;
    Handler handler = d->endShowing();
    // Cleared before the handler runs, so a showDialog inside it builds a new instance instead of
    // reusing the one being deleted.
    g_dialog = nullptr;
    d->deleteLater();
    if (handler)
        handler();
}

void PopUpComponent::buttonClicked()
{
    if (!isOpen())
        return;
    Handler handler = endShowing();
    if (handler)
        handler();
}
