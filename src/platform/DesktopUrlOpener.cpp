#include "DesktopUrlOpener.h"
#include "PlatformLog.h"

#include <QDesktopServices>

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    // Only scheme and host reach the log: the rest of an address may carry a token.
    const QString shown = url.scheme() + QLatin1String("://") + url.host();
    if (!isAllowed(url)) {
        qCWarning(lcPlatform) << "refused to open an address of scheme" << url.scheme();
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        qCInfo(lcPlatform) << "nothing could open" << shown;
        return false;
    }
    return true;
}
