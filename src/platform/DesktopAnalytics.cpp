/*
 * Writes analytics events to a local log file instead of sending them anywhere. Each event's name
 * and parameters pass through the scrubbing functions first, and the result is joined with a time
 * stamp and the session's key tail into one tab-separated line. Events may be logged before a
 * session starts; they then carry a dash in place of the key tail.
 */
#include "DesktopAnalytics.h"
#include "PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

DesktopAnalytics::DesktopAnalytics(const QString &folder)
{
    const QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
    m_path = QDir(dir).filePath(QStringLiteral("analytics.log"));
}

void DesktopAnalytics::startSession(const QString &key)
{
    // Only this tail is kept, so the full key never reaches the log.
    m_keyTail = key.right(4);
}

QString DesktopAnalytics::scrubText(const QString &text)
{
    // scheme://anything-without-blanks?query#fragment  ->  scheme://anything-without-blanks
    static const QRegularExpression urlQuery(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://[^\\s?#]*)[?#]\\S*"));
    QString out = text;
    // The match runs to the next blank, so words after an address survive, while an address with
    // neither ? nor # is left as it is.
    out.replace(urlQuery, QStringLiteral("\\1"));
    return out;
}

QVariant DesktopAnalytics::scrub(const QString &key, const QVariant &value)
{
    // This test comes before the type switch, so a map or list under such a key is replaced whole.
    // Without it, nested values would be judged by their own keys.
    if (key.contains(QLatin1String("token"), Qt::CaseInsensitive))
        return QStringLiteral("[removed]");
    switch (value.typeId()) {
    case QMetaType::QString:
        return scrubText(value.toString());
    case QMetaType::QVariantMap: {
        QVariantMap out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), scrub(it.key(), it.value()));
        return out;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QVariantList out;
        for (const QVariant &v : value.toList())
            out.append(scrub(key, v));
        return out;
    }
    default:
        return value;
    }
}

void DesktopAnalytics::logEvent(const QString &name, const QVariantMap &params)
{
    // The backslash must be escaped first: done last, it would double the backslashes that the
    // other replacements insert. Tabs are escaped too because they separate the fields.
    QString eventName = scrubText(name);
    // One line per event, whatever the name holds (an error dump spans lines).
    eventName.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    // The outermost map has no key, so an empty one is passed and each entry is judged by its own
    // name. Compact JSON adds no line breaks and escapes those inside strings.
    const QByteArray json
        = QJsonDocument(QJsonObject::fromVariantMap(scrub(QString(), params).toMap())).toJson(QJsonDocument::Compact);

    QByteArray line = timersNow(m_timers).toUTC().toString(Qt::ISODateWithMs).toUtf8();
    line += '\t';
    line += (m_keyTail.isEmpty() ? QStringLiteral("-") : m_keyTail).toUtf8();
    line += '\t';
    line += eventName.toUtf8();
    line += '\t';
    line += json;
    line += '\n';

    // The folder is ensured for every event, so logging resumes if it was deleted meanwhile. A
    // failed write costs that event and a warning; nothing is retried.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size())
        qCWarning(lcPlatform) << "analytics: cannot append to" << m_path << file.errorString();
}
