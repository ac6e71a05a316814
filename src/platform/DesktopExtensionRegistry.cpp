#include "DesktopExtensionRegistry.h"
#include "PlatformLog.h"

ExtensionContext *DesktopExtensionRegistry::createContext(const QString &extensionId)
{
    qCDebug(lcPlatform) << "no native extension" << extensionId << "on this machine";
    return nullptr;
}
