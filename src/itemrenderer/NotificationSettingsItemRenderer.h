#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class NotificationSettingRow;

// One row of the notification preferences: a device switch and an e-mail switch.
// A tap flips the switch's look at once and tells the hosting screen, through
// its deviceChanged(id, value) or emailChanged(id, value), by name.
class NotificationSettingsItemRenderer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NotificationSettingRow *record READ record WRITE setRecord NOTIFY recordChanged)
    Q_PROPERTY(QObject *host READ host WRITE setHost NOTIFY hostChanged)
    Q_PROPERTY(bool deviceOn READ deviceOn NOTIFY switchesChanged)
    Q_PROPERTY(bool emailOn READ emailOn NOTIFY switchesChanged)
    Q_PROPERTY(bool hasEmail READ hasEmail NOTIFY switchesChanged)
public:
    explicit NotificationSettingsItemRenderer(QObject *parent = nullptr);

    NotificationSettingRow *record() const { return m_record; }
    // Giving the row its data sets both looks from it.
    void setRecord(NotificationSettingRow *record);
    QObject *host() const { return m_host; }
    void setHost(QObject *host);

    bool deviceOn() const { return m_deviceOn; }
    bool emailOn() const { return m_emailOn; }
    bool hasEmail() const { return m_hasEmail; }

    Q_INVOKABLE void deviceTapped();
    Q_INVOKABLE void emailTapped();

Q_SIGNALS:
    void recordChanged();
    void hostChanged();
    void switchesChanged();

private:
    void tell(const char *callback, int value);

    QPointer<NotificationSettingRow> m_record;
    QPointer<QObject> m_host;
    bool m_deviceOn = false;
    bool m_emailOn = false;
    bool m_hasEmail = false;
};
