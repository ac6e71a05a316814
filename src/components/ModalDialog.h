#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "TimerSource.h"

// The base of the modal pop-ups. An open dialog is shown by the application's
// pop-up layer over everything else, centred, with the input beneath it blocked;
// dialogs opened later lie above earlier ones. Its look is the QML file named by
// the class info "look" (relative to the module); the look declares
// `required property <Class> dialog`.
class ModalDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("dialogs are opened by their class")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
public:
    explicit ModalDialog(QObject *parent = nullptr);
    ~ModalDialog() override;

    bool isOpen() const { return m_open; }
    // Opens the dialog, or centres it again when it is already open.
    void open();
    Q_INVOKABLE virtual void close();

    static QString lookOf(const QMetaObject *dialogClass);

    // The timers, and so the "now", every dialog's time-out runs on: the shell's,
    // handed here when it is made; not owned. nullptr takes them back.
    static void setTimers(TimerSource *timers);
    static TimerSource *timers();

Q_SIGNALS:
    void isOpenChanged();

protected:
    // For a dialog class that holds at most one instance of itself: closes the
    // held one and lets it go, so that the next showing starts from a fresh one.
    template <class D> static void dropHeld(QPointer<D> &held)
    {
        D *d = held;
        if (!d)
            return;
        held = nullptr;
        d->ModalDialog::close();
        d->deleteLater();
    }

    // The optional time-out of one showing: fn runs after the given seconds (0: at
    // the next turn of the event loop), unless it is closed or shown again first.
    void startCloseTimer(double seconds, std::function<void()> fn);
    // Ends the current showing: its pending time-out no longer fires.
    void stopCloseTimer();

private:
    friend class PopUpManager;
    bool m_open = false;
    quint64 m_showing = 0;
    TimerSource *m_closeTimers = nullptr;
    TimerSource::Id m_closeTimer = 0;
};

// The open dialogs, in the order they were opened.
class PopUpManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per process")
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)
public:
    static PopUpManager *instance();

    int openCount() const { return int(m_open.size()); }
    QList<ModalDialog *> openDialogs() const;
    ModalDialog *topDialog() const;

    // Closes every open dialog (a test's clean slate); runs no handler.
    void closeAll();

Q_SIGNALS:
    void openCountChanged();
    void dialogOpened(ModalDialog *dialog);
    void dialogCentred(ModalDialog *dialog);
    void dialogClosed(ModalDialog *dialog);

private:
    friend class ModalDialog;
    PopUpManager() = default;
    void add(ModalDialog *dialog);
    void remove(ModalDialog *dialog);

    QList<QPointer<ModalDialog>> m_open;
};
