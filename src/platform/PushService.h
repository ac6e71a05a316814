#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The device's remote-notification service. A device that has one reports the
// notification styles it can show; subscribing makes it report the device's push
// address (the token the server registers) and then deliver pushes.
//
// Pushes come in one of two forms: the nested-text form (notificationReceived,
// with "aps" and "params" each as the text the service lists them in) or the JSON
// form (payloadReceived, a JSON object with "from", the alert and the
// application keys).
class PushService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // "alert", "badge", "sound" or a subset; empty when the device has no push service.
    virtual QStringList supportedStyles() const = 0;
    // Asks for pushes in those styles. Every subscription reports the token again.
    virtual void subscribe(const QStringList &styles) = 0;
    // The device type the server registers this device's token under: 1 for a
    // device that delivers the nested-text form, 2 for one that delivers JSON.
    virtual int deviceType() const = 0;

signals:
    void tokenReceived(const QString &deviceToken);
    void notificationReceived(const QVariantMap &data);
    void payloadReceived(const QByteArray &json);
    // Informational states of the service ("registered", "retrying", ...); not errors to show.
    void statusChanged(const QString &status);
};
