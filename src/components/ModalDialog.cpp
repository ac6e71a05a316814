/*
 * Dialogs enter and leave one process-wide list, whose signals tell listeners what to show, centre
 * or take away. Opening appends, so the end of the list is the topmost dialog; closing ends the
 * time-out first, then removes the entry. Time-outs run only once setTimers has supplied a source.
 */
#include "ModalDialog.h"

#include <QLoggingCategory>
#include <QMetaClassInfo>

Q_LOGGING_CATEGORY(lcDialogs, "kestrana.dialogs")

namespace {
TimerSource *g_timers = nullptr;
}

void ModalDialog::setTimers(TimerSource *timers)
{
    g_timers = timers;
}

TimerSource *ModalDialog::timers()
{
    return g_timers;
}

ModalDialog::ModalDialog(QObject *parent)
    : QObject(parent)
{
}

ModalDialog::~ModalDialog()
{
    // The subclass part is already destroyed here, so dialogClosed listeners may use the pointer
    // only as a ModalDialog.
    if (m_open)
        PopUpManager::instance()->remove(this);
}

void ModalDialog::open()
{
    PopUpManager::instance()->add(this);
}

void ModalDialog::close()
{
    stopCloseTimer();
    PopUpManager::instance()->remove(this);
}

void ModalDialog::startCloseTimer(double seconds, std::function<void()> fn)
{
    stopCloseTimer();
    TimerSource *timers = g_timers;
    if (!timers) {
        qCWarning(lcDialogs) << "a dialog's time-out needs the application's timers: it stays open";
        return;
    }
    const quint64 showing = m_showing;
    m_closeTimers = timers;
    m_closeTimer = timers->start(int(seconds * 1000), this, [this, showing, fn = std::move(fn)]() {
        // Zeroed before fn runs, so an fn that closes the dialog does not cancel an id that has
        // already fired.
        m_closeTimer = 0;
        if (m_showing == showing && isOpen())
            fn();
    });
}

void ModalDialog::stopCloseTimer()
{
    // Cancelled at the source that issued the id, since setTimers may have installed another
    // meanwhile.
    if (m_closeTimer)
        m_closeTimers->cancel(m_closeTimer);
    m_closeTimer = 0;
    m_closeTimers = nullptr;
    // Makes a callback that captured the earlier number fail its comparison.
    ++m_showing;
}

QString ModalDialog::lookOf(const QMetaObject *dialogClass)
{
    const int i = dialogClass ? dialogClass->indexOfClassInfo("look") : -1;
    return i < 0 ? QString() : QString::fromUtf8(dialogClass->classInfo(i).value());
}

PopUpManager *PopUpManager::instance()
{
    static PopUpManager *manager = new PopUpManager;
    return manager;
}

QList<ModalDialog *> PopUpManager::openDialogs() const
{
    QList<ModalDialog *> out;
    for (const auto &d : m_open) {
        if (d)
            out.append(d);
    }
    return out;
}

ModalDialog *PopUpManager::topDialog() const
{
    for (auto it = m_open.crbegin(); it != m_open.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

void PopUpManager::add(ModalDialog *dialog)
{
    if (dialog->m_open) {
        emit dialogCentred(dialog);
        return;
    }
    dialog->m_open = true;
    m_open.append(dialog);
    emit dialogOpened(dialog);
    emit openCountChanged();
    emit dialog->isOpenChanged();
}

void PopUpManager::remove(ModalDialog *dialog)
{
    if (!dialog->m_open)
        return;
    // Cleared before the signals, so a listener closing the dialog again returns at the check
    // above.
    dialog->m_open = false;
    m_open.removeAll(dialog);
    emit dialogClosed(dialog);
    emit openCountChanged();
    emit dialog->isOpenChanged();
}

void PopUpManager::closeAll()
{
    // Iterates over a copy, because closing removes entries from m_open.
    const auto open = openDialogs();
    for (ModalDialog *d : open)
        d->close();
}
