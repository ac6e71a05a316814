/*
 * Keeps one question dialog in g_dialog and runs the caller's handler on OK. showDialog creates or
 * reuses the dialog and replaces its handler; onOK and onCancel act only while this instance is
 * the held one.
 */
#include "ConfirmDialog.h"

#include <QPointer>

namespace {
QPointer<ConfirmDialog> g_dialog;
}

ConfirmDialog::ConfirmDialog(QObject *parent)
    : ModalDialog(parent)
{
}

ConfirmDialog *ConfirmDialog::dialog()
{
    return g_dialog;
}

ConfirmDialog *ConfirmDialog::showDialog(const QString &text, OkHandler okHandler)
{
    if (!g_dialog)
        g_dialog = new ConfirmDialog(PopUpManager::instance());
    ConfirmDialog *d = g_dialog;
    d->m_okHandler = std::move(okHandler);
    d->m_text = text;
    d->init();
    d->open();
    return d;
}

void ConfirmDialog::init()
{
    m_text = question;
    emit textChanged();
}

void ConfirmDialog::closeDialog()
{
    dropHeld(g_dialog);
}

void ConfirmDialog::close()
{
    if (g_dialog == this)
        closeDialog();
    else
        ModalDialog::close();
}

void ConfirmDialog::onOK()
{
    if (g_dialog != this)
        return;
    // Moved out before the call, so a second onOK arriving while the handler runs finds nothing to
    // run.
    OkHandler handler = std::exchange(m_okHandler, {});
    if (handler)
        handler();
    closeDialog();
}

void ConfirmDialog::onCancel()
{
    // The dialog closes without its handler being called.
    if (g_dialog == this)
        closeDialog();
}
