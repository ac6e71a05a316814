/*
 * Turns static push calls into native calls of the same name through s_state. An instance has to
 * be constructed first, because that is what makes the context the calls need.
 */
#include "NorvaneGCM.h"

NativeExtensionBridge::ClassState NorvaneGCM::s_state { "com.norvane.ane.gcm", {} };

NorvaneGCM::NorvaneGCM(QObject *parent)
    : NativeExtensionBridge(s_state, parent)
{
}

bool NorvaneGCM::isSupported()
{
    // Asks the registry by extension id, so the answer does not depend on an instance having been
    // made.
    return supported(s_state);
}

void NorvaneGCM::initializeConfig(const QString &gcmSender, const QString &developmentAppKey,
    const QString &developmentAppSecret, bool inProduction, const QString &productionAppKey,
    const QString &productionAppSecret)
{
    // The six values travel by position, without names, so a change of order here changes their
    // meaning on the native side.
    callNative(s_state, QStringLiteral("initializeConfig"),
        { gcmSender, developmentAppKey, developmentAppSecret, inProduction, productionAppKey, productionAppSecret });
}

void NorvaneGCM::setForegroundMode()
{
    callNative(s_state, QStringLiteral("setForegroundMode"));
}

void NorvaneGCM::setBackgroundMode()
{
    callNative(s_state, QStringLiteral("setBackgroundMode"));
}

void NorvaneGCM::cancelNotification(int notificationId)
{
    callNative(s_state, QStringLiteral("cancelNotification"), { notificationId });
}

void NorvaneGCM::enablePush(bool pushEnabled)
{
    callNative(s_state, QStringLiteral("enablePush"), { pushEnabled });
}
