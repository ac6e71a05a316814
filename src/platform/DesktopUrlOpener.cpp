#include "DesktopUrlOpener.h"
#include "PlatformLog.h"

#include <QDesktopServices>

namespace {
// While the system opens an address, what it prints about it carries only
// scheme and host, as this layer's own lines do.
struct ReducedAddressMessages
{
    static inline QString full;
    static inline QString encoded;
    static inline QString shown;
    static inline QtMessageHandler previous = nullptr;

    ReducedAddressMessages(const QUrl &url, const QString &reduced)
    {
        full = url.toString();
        encoded = QString::fromLatin1(url.toEncoded());
        shown = reduced;
        previous = qInstallMessageHandler(&handle);
    }
    ~ReducedAddressMessages()
    {
        qInstallMessageHandler(previous);
        full.clear();
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        QString text = message;
        if (!full.isEmpty())
            text.replace(full, shown).replace(encoded, shown);
        if (previous) {
            previous(type, context, text);
            return;
        }
        // Qt's own output, with this handler out of the way meanwhile.
        qInstallMessageHandler(nullptr);
        qt_message_output(type, context, text);
        qInstallMessageHandler(&handle);
    }
};
} // namespace

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    // Only scheme and host reach the log: the rest of an address may carry a token.
    const QString shown = url.scheme() + QLatin1String("://") + url.host();
    if (!isAllowed(url)) {
        qCWarning(lcPlatform) << "refused to open an address of scheme" << url.scheme();
        return false;
    }
    bool opened = false;
    {
        const ReducedAddressMessages reduced(url, shown);
        opened = QDesktopServices::openUrl(url);
    }
    if (!opened) {
        qCInfo(lcPlatform) << "nothing could open" << shown;
        return false;
    }
    return true;
}
