/*
 * Passes tweet calls to the native extension once the registry has confirmed that it is supported.
 */
#include "IOSTwitter.h"

NativeExtensionBridge::ClassState IOSTwitter::s_state { "com.vk38.ane.iostwitter", {} };

IOSTwitter::IOSTwitter(QObject *parent)
    : NativeExtensionBridge(s_state, parent)
{
}

bool IOSTwitter::isSupported()
{
    return supported(s_state);
}

void IOSTwitter::sendTweet(const QString &text)
{
    // Returning here keeps an unsupported call from being logged as dropped by callNative.
    if (!isSupported())
        return;
    // A null text is swapped for a non-null one before it is passed on.
    callNative(s_state, QStringLiteral("sendTweet"), { text.isNull() ? QString("") : text });
}

void IOSTwitter::verifyCredentials()
{
    if (!isSupported())
        return;
    callNative(s_state, QStringLiteral("verifyCredentials"));
}
