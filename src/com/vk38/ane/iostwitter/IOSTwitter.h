#pragma once

#include "NativeExtensionBridge.h"

// Posting a tweet through the native extension. Where the device has no such
// extension, isSupported is false and the calls do nothing.
class IOSTwitter : public NativeExtensionBridge
{
    Q_OBJECT
public:
    static inline const QString extensionID = QStringLiteral("com.vk38.ane.iostwitter");

    explicit IOSTwitter(QObject *parent = nullptr);

    static bool isSupported();
    static void sendTweet(const QString &text = QString(""));
    static void verifyCredentials();

private:
    static ClassState s_state;
};
