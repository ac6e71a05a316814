#pragma once

#include "NativeExtensionBridge.h"

// The profile-photo upload: the native side lets the member choose a picture and
// sends it to the server; progress comes back as "upload_start",
// "upload_error" and "upload_complete".
class IOSUpload : public NativeExtensionBridge
{
    Q_OBJECT
public:
    static inline const QString extensionID = QStringLiteral("com.vk38.ane.iosupload");

    explicit IOSUpload(QObject *parent = nullptr);

    static bool isSupported();
    static void uploadPicture(const QString &baseUrl, const QString &path, const QString &token);

private:
    static ClassState s_state;
};
