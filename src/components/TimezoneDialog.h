#pragma once

#include <QPointer>

#include "ModalDialog.h"
#include "ValueObject.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Config;
class Timezone;
namespace services {
class Kestrana;
}

// The time-zone chooser: the server's zones in a spinner list with the member's
// zone (or the device's offset) preselected, and one OK button. At most one
// exists; it lives from showDialog to closeDialog.
class TimezoneDialog : public ModalDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened through showDialog")
    Q_CLASSINFO("look", "components/TimezoneDialog.qml")
    Q_PROPERTY(QStringList timezoneLabels READ timezoneLabels NOTIFY timezonesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    using CloseHandler = std::function<void()>;

    // Builds the dialog when none is held (else reuses it), loads the zones through
    // that server interface for that session's member and opens it; "now" is the
    // clock of the timers given. The handler is kept but never run.
    static TimezoneDialog *showDialog(
        services::Kestrana *api, Config *session, const Timers *timers, CloseHandler closeHandler = {});
    // Closes and forgets the dialog; the next showDialog builds a fresh one.
    static void closeDialog();
    // The held dialog, or nullptr.
    static TimezoneDialog *dialog();

    // The offset as the server labels its zones: sign, two-digit hours, two-digit
    // minutes ("+0530", "-0330"). A zero offset is "+0000", the label the
    // server's UTC zones carry.
    static QString offsetText(int minutesEastOfUtc);
    // The device's offset from UTC at the timers' "now", in minutes east; tests
    // replace the source (an empty function restores the device's zone).
    static int deviceOffsetMinutes(const Timers *timers);
    static void setDeviceOffsetSource(std::function<int()> source);

    QList<QSharedPointer<Timezone>> timezones() const { return m_timezones; }
    QStringList timezoneLabels() const;
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    bool busy() const { return m_busy; }
    // The offset text computed at the last loading; null when the member had a zone.
    QString strOffset() const { return m_strOffset; }
    // The zone sent with the last OK; null once the dialog has closed.
    QSharedPointer<Timezone> selectedTz() const { return m_selectedTz; }
    bool hasCloseHandler() const { return bool(m_closeHandler); }

    // Sends the selected zone; does nothing while an update is out.
    Q_INVOKABLE void onOK();
    bool isUpdating() const { return m_updating; }
    // Closing from the layer is closeDialog.
    Q_INVOKABLE void close() override;

Q_SIGNALS:
    void timezonesChanged();
    void selectedIndexChanged();
    void busyChanged();

private:
    explicit TimezoneDialog(QObject *parent = nullptr);
    void load();
    void zonesArrived(const ValueObjectListRef &list);
    void setBusy(bool busy);

    QPointer<services::Kestrana> m_kestrana;
    QPointer<Config> m_session;
    const Timers *m_timers = nullptr;
    CloseHandler m_closeHandler;
    QList<QSharedPointer<Timezone>> m_timezones;
    QString m_strOffset;
    QSharedPointer<Timezone> m_selectedTz;
    int m_selectedIndex = -1;
    bool m_busy = false;
    bool m_updating = false;
    quint64 m_load = 0;
};
