/*
 * Hands the picture upload to the native extension as one call with three positional arguments,
 * which is logged and dropped while s_state has no context.
 */
#include "IOSUpload.h"

NativeExtensionBridge::ClassState IOSUpload::s_state { "com.vk38.ane.iosupload", {} };

IOSUpload::IOSUpload(QObject *parent)
    : NativeExtensionBridge(s_state, parent)
{
}

bool IOSUpload::isSupported()
{
    return supported(s_state);
}

void IOSUpload::uploadPicture(const QString &baseUrl, const QString &path, const QString &token)
{
    callNative(s_state, QStringLiteral("uploadPicture"), { baseUrl, path, token });
}
