#pragma once

#include "NativeExtensionBridge.h"

// Android push through the hosted push service. Status events: "apid" (the
// registration id in the level), "notif-received" and "notif-opened" (the push
// as JSON text in the level).
class NorvaneGCM : public NativeExtensionBridge
{
    Q_OBJECT
public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.norvane.ane.gcm");

    explicit NorvaneGCM(QObject *parent = nullptr);

    static bool isSupported();
    static void initializeConfig(const QString &gcmSender, const QString &developmentAppKey,
        const QString &developmentAppSecret, bool inProduction = false, const QString &productionAppKey = QString(""),
        const QString &productionAppSecret = QString(""));
    static void setForegroundMode();
    static void setBackgroundMode();
    static void cancelNotification(int notificationId);
    static void enablePush(bool pushEnabled);

private:
    static ClassState s_state;
};
