#include "PlatformLog.h"

#include <cstdio>

Q_LOGGING_CATEGORY(lcPlatform, "kestrana.platform")

namespace {
QtMessageHandler g_previous = nullptr;

// Qt's render loop tells of its animation timing under a virtual display as a
// warning; it is no fault of the application's.
bool isKnownNoise(const QString &message)
{
    return message.startsWith(QLatin1String("animation driver switched to "));
}

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg && isKnownNoise(message))
        return;
    if (g_previous) {
        g_previous(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    std::fflush(stderr);
}
} // namespace

void useQuietLogging()
{
    QLoggingCategory::setFilterRules(QStringLiteral("kestrana.*.debug=false\nkestrana.*.info=false"));
    const QtMessageHandler previous = qInstallMessageHandler(&quietHandler);
    if (previous != &quietHandler)
        g_previous = previous;
}
