#pragma once

#include "PushService.h"

// A push service a test drives: it chooses the styles and device type, reads the
// subscriptions, and plays the service's events.
class FakePushService : public PushService
{
    Q_OBJECT
public:
    using PushService::PushService;

    QStringList supportedStyles() const override { return m_styles; }
    void subscribe(const QStringList &styles) override { m_subscriptions.append(styles); }
    int deviceType() const override { return m_deviceType; }

    void setSupportedStyles(const QStringList &styles) { m_styles = styles; }
    void setDeviceType(int type) { m_deviceType = type; }
    const QList<QStringList> &subscriptions() const { return m_subscriptions; }

    void emitToken(const QString &token) { emit tokenReceived(token); }
    void emitNotification(const QVariantMap &data) { emit notificationReceived(data); }
    void emitPayload(const QByteArray &json) { emit payloadReceived(json); }

private:
    QStringList m_styles { QStringLiteral("alert"), QStringLiteral("badge"), QStringLiteral("sound") };
    int m_deviceType = 1;
    QList<QStringList> m_subscriptions;
};
