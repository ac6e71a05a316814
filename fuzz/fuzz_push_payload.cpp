// Feeds arbitrary bytes to the push payload readers: the nested-text form of an
// iOS push, the JSON form of an Android push, and the id check every id of a push
// passes before it leads anywhere.
#include "NotificationsManager.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <cstdlib>

namespace {
void checkId(const QVariant &value)
{
    const QString id = NotificationsManager::pushId(value);
    if (id.isEmpty())
        return;
    if (id.size() > 10)
        std::abort();
    for (const QChar c : id)
        if (c < u'0' || c > u'9')
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(input);

    const QVariantMap map = NotificationsManager::parsePayload(text);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString key = it.key();
        const QString value = it.value().toString();
        if (key.contains(u'"') || value.contains(u'"') || value.contains(u';') || key.contains(u'\n')
            || value.contains(u'\n'))
            std::abort();
        checkId(it.value());
    }

    const Notification ios = NotificationsManager::notificationFromIos(
        { { QStringLiteral("aps"), text }, { QStringLiteral("params"), text } });
    if (text == QLatin1String("<null>") ? ios.hasParams() : (!ios.hasParams() || ios.params() != map))
        std::abort();

    if (const auto android = NotificationsManager::notificationFromAndroid(input)) {
        const QVariantMap params = android->params();
        if (!android->hasParams()
            || params.value(QStringLiteral("from")).toString() != NotificationsManager::GCM_SENDER)
            std::abort();
        checkId(params.value(QStringLiteral("match_id")));
        checkId(params.value(QStringLiteral("trivia_id")));
    }
    checkId(text);
    return 0;
}
