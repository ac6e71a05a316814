/*
 * Receives push messages from the platform's push service or, where that offers no styles, from
 * the Android bridge, and turns them into signals and events for the application. Both paths build
 * a Notification, keep it in a short history and pass it to handleNotification, which acts on the
 * push type only while a member is signed in. Device addresses take the opposite way: onToken
 * registers them with the server under the current session. Setup can be repeated: as long as the
 * shared init flag is false, getInstance and setSession run initialize again. The server, timers
 * and session are handed in from outside and may arrive before or after that setup.
 */
#include "NotificationsManager.h"

#include "Config.h"
#include "DesktopPushService.h"
#include "DeviceInfo.h"
#include "NorvaneGCM.h"
#include "Platform.h"
#include "PushService.h"
#include "services/kestrana/Kestrana.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSettings>

Q_LOGGING_CATEGORY(lcPush, "kestrana.push")

namespace {
NotificationsManager *s_instance = nullptr;

// Runs as a post routine when the application object goes away. A second run is harmless, because
// the pointer is null by then; this matters since getInstance registers the routine again after a
// reset.
void destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// Opens the settings file anew on each call, so a changed value counts at the next read. The key
// "uaDevKey" is looked up as "push/uaDevKey"; without a settings file or an entry the fallback is
// returned.
QString pushSetting(const char *key, const QString &fallback)
{
    const QString file = Config::settingsFile();
    if (file.isEmpty())
        return fallback;
    const QSettings settings(file, QSettings::IniFormat);
    return settings.value(QStringLiteral("push/") + QLatin1String(key), fallback).toString();
}

// A nested part of an iOS push: the text the platform lists it in, or already a map.
QVariantMap partOf(const QVariant &value)
{
    // A map has its values flattened to text, so both forms give the same kind of result: a
    // match_id of 12 arrives as "12" whether it came as a number or in a listing.
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        QVariantMap out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(it.key(), it.value().toString());
        return out;
    }
    return NotificationsManager::parsePayload(value.toString());
}

bool isWhite(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

} // namespace

QString NotificationsManager::UA_DEV_KEY()
{
    return pushSetting("uaDevKey", QStringLiteral("kestranaDevAppKey_0001"));
}

QString NotificationsManager::UA_DEV_SECRET()
{
    return pushSetting("uaDevSecret", QStringLiteral("kestranaDevSecret_0001"));
}

QString NotificationsManager::UA_PROD_KEY()
{
    return pushSetting("uaProdKey", QStringLiteral("kestranaPrdAppKey_0001"));
}

QString NotificationsManager::UA_PROD_SECRET()
{
    return pushSetting("uaProdSecret", QStringLiteral("kestranaPrdSecret_0001"));
}

NotificationsManager::NotificationsManager() = default;

NotificationsManager::~NotificationsManager()
{
    // Clears the shared pointer also when the object is deleted by other means than
    // destroyInstance, so that getInstance builds a new one instead of returning a dangling
    // pointer.
    if (s_instance == this)
        s_instance = nullptr;
}

NotificationsManager *NotificationsManager::getInstance()
{
    if (!s_instance) {
        s_instance = new NotificationsManager;
        qAddPostRoutine(destroyInstance);
    }
    // Tried on every call until a push channel is found, so a service that becomes usable later is
    // still picked up.
    if (!s_isInited)
        s_instance->initialize();
    return s_instance;
}

void NotificationsManager::resetForTesting()
{
    delete s_instance;
    s_instance = nullptr;
    s_isInited = false;
}

void NotificationsManager::configureDesktopService()
{
    auto *desktop = qobject_cast<DesktopPushService *>(m_service.data());
    if (!desktop)
        return;
    desktop->setTimers(m_timers);
    const Config *config = m_session;
    if (!config) {
        desktop->setServerUrl(QUrl());
        return;
    }
    desktop->setServerUrl(config->localMode() && !config->baseUrlLocal().isEmpty()
            ? QUrl(QStringLiteral("http://") + config->baseUrlLocal() + u'/')
            : QUrl());
}

void NotificationsManager::initialize()
{
    // Drops the connections of an earlier setup; without this, a repeated setup on the same
    // service would deliver each push twice.
    if (m_service)
        m_service->disconnect(this);
    m_service = Platform::instance()->pushService();
    m_subscriptionOptions.clear();
    // Has to come before the styles are asked for, since the answer of the desktop service depends
    // on the address set here.
    configureDesktopService();

    if (m_service && !m_service->supportedStyles().isEmpty()) {
        m_subscriptionOptions = { QStringLiteral("alert"), QStringLiteral("badge"), QStringLiteral("sound") };
        PushService *service = m_service;
        connect(service, &PushService::tokenReceived, this,
            [this, service](const QString &token) { onToken(token, service->deviceType()); });
        connect(service, &PushService::notificationReceived, this, &NotificationsManager::onIosNotification);
        connect(service, &PushService::payloadReceived, this, &NotificationsManager::onAndroidPayload);
        // The platform's services can be replaced (tests do): set up again with the new one.
        connect(service, &QObject::destroyed, this, [this] {
            s_isInited = false;
            m_subscriptionOptions.clear();
        });
        s_isInited = true;
        return;
    }

    // Reached only when the service is missing or has no styles. If the bridge is not supported
    // either, the init flag stays false.
    if (NorvaneGCM::isSupported()) {
        delete m_bridge;
        m_bridge = new NorvaneGCM(this);
        // Connected before the configuration call, so that a status reported during it is not
        // lost.
        connect(m_bridge, &NativeExtensionBridge::status, this, &NotificationsManager::onBridgeStatus);
        NorvaneGCM::initializeConfig(
            GCM_SENDER, UA_DEV_KEY(), UA_DEV_SECRET(), UA_IN_PRODUCTION, UA_PROD_KEY(), UA_PROD_SECRET());
        s_isInited = true;
    }
}

void NotificationsManager::setServerInterface(services::Kestrana *server)
{
    m_server = server;
}

void NotificationsManager::setTimers(Timers *timers)
{
    // Before setup it is enough to store the timers, because initialize passes them on.
    m_timers = timers;
    if (s_isInited)
        configureDesktopService();
}

void NotificationsManager::setSession(Config *session)
{
    m_session = session;
    // The desktop service offers its styles only once it knows its server.
    if (s_isInited)
        configureDesktopService();
    else
        initialize();
}

void NotificationsManager::subscribe()
{
    if (m_bridge && !m_androidAddress.isEmpty()) {
        // The bridge reports its address once per run: a member who signs in
        // again is registered under the new session with the address it gave.
        onToken(m_androidAddress, DEVICE_TYPE_ANDROID);
    }
    if (!m_service || m_subscriptionOptions.isEmpty())
        return;
    // The local mode or the host may have changed since the last setup, so the address is
    // refreshed before subscribing.
    configureDesktopService();
    m_service->subscribe(m_subscriptionOptions);
}

void NotificationsManager::onToken(const QString &deviceToken, int type)
{
    // An empty address is never sent to the server. With no session the registration goes out with
    // an empty session token.
    if (deviceToken.isEmpty())
        return;
    services::Kestrana *server = m_server;
    if (!server) {
        qCInfo(lcPush) << "device not registered: no server interface";
        return;
    }
    // The answer and a failure are both of no consequence.
    server->registerDeviceToken(m_session ? m_session->apiToken() : QString(), type, deviceToken);
    qCDebug(lcPush) << "device registered, type" << type;
}

void NotificationsManager::onBridgeStatus(const QString &code, const QString &level)
{
    // The meaning of level depends on the code: for "apid" it is the device address, remembered
    // for subscribe; for the two "notif" codes it is the JSON text of the push. Other codes are
    // ignored.
    if (code == QLatin1String("apid")) {
        m_androidAddress = level;
        onToken(level, DEVICE_TYPE_ANDROID);
    } else if (code == QLatin1String("notif-received") || code == QLatin1String("notif-opened"))
        onAndroidPayload(level.toUtf8());
}

void NotificationsManager::onIosNotification(const QVariantMap &data)
{
    const Notification n = notificationFromIos(data);
    // Kept before it is handled, so the history already holds the push when signal handlers run,
    // and also holds pushes that handleNotification ignores.
    keep(n);
    handleNotification(n);
}

void NotificationsManager::onAndroidPayload(const QByteArray &json)
{
    const std::optional<Notification> n = notificationFromAndroid(json);
    if (!n) {
        qCDebug(lcPush) << "push dropped: not a push of this application";
        return;
    }
    keep(*n);
    handleNotification(*n);
}

void NotificationsManager::keep(const Notification &notification)
{
    m_notifications.append(notification);
    // The oldest entries go first once the history exceeds kMaxKept.
    while (m_notifications.size() > kMaxKept)
        m_notifications.removeFirst();
}

// Reads a listing with one "key = value" pair per line. The line "match_id" = 12; gives the key
// match_id and the value 12, with quotes and the semicolon removed. Lines without the separator,
// such as braces, are skipped, and a repeated key keeps its last value.
QVariantMap NotificationsManager::parsePayload(const QString &text)
{
    QVariantMap out;
    if (text.isEmpty())
        return out;
    static const QString separator = QStringLiteral(" = ");
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (!line.contains(separator))
            continue;
        const QList<QStringView> pieces = line.split(separator);
        QStringView key = pieces.value(0);
        while (!key.isEmpty() && isWhite(key.front()))
            key = key.mid(1);
        while (!key.isEmpty() && isWhite(key.back()))
            key.chop(1);
        QString value = pieces.value(1).toString();
        value.remove(u'"');
        value.remove(u';');
        out.insert(key.toString().remove(u'"'), value);
    }
    return out;
}

Notification NotificationsManager::notificationFromIos(const QVariantMap &data)
{
    const QString message = partOf(data.value(QStringLiteral("aps"))).value(QStringLiteral("alert")).toString();
    const QVariant params = data.value(QStringLiteral("params"));
    // A null can arrive as the text "<null>". Such a push carries a message but no params, and
    // handleNotification does nothing with it. A params map passes this test, as its toString
    // gives an empty text.
    if (!params.isValid() || params.isNull() || params.toString() == QLatin1String("<null>"))
        return Notification(message);
    return Notification(message, partOf(params));
}

std::optional<Notification> NotificationsManager::notificationFromAndroid(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    // Only a payload from this application's own sender is accepted; the caller drops the rest.
    if (object.value(QStringLiteral("from")).toString() != GCM_SENDER)
        return std::nullopt;
    const QString message = object.value(QStringLiteral("com.urbanairship.push.ALERT")).toString();
    // The whole top-level object serves as params, so type and match_id are read directly from it.
    // Unlike on iOS the values keep their JSON types, which is why pushId also accepts numbers.
    return Notification(message, object.toVariantMap());
}

// Gives an id as plain decimal digits, or an empty text when the value is not usable. Accepted are
// 0 to 9999999999 as a number, or one to ten digits as text. Text is returned unchanged, so "007"
// keeps its zeros.
QString NotificationsManager::pushId(const QVariant &value)
{
    constexpr qsizetype kMaxDigits = 10;
    const int type = value.metaType().id();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::ULongLong) {
        // An unsigned value too large for qlonglong turns negative here and is refused by the
        // lower bound.
        const qlonglong n = value.toLongLong();
        return n >= 0 && n < 10000000000LL ? QString::number(n) : QString();
    }
    if (type == QMetaType::Double) {
        const double d = value.toDouble();
        // The negated range test also refuses NaN, and it runs before the cast, which is undefined
        // for values out of range. The second test refuses fractions: 12.0 gives "12", 12.5 gives
        // an empty text.
        if (!(d >= 0 && d < 1e10) || d != double(qlonglong(d)))
            return {};
        return QString::number(qlonglong(d));
    }
    if (type != QMetaType::QString)
        return {};
    const QString text = value.toString();
    if (text.isEmpty() || text.size() > kMaxDigits)
        return {};
    for (const QChar c : text) {
        // Compares with the ASCII digits, so signs, spaces and digits of other scripts are
        // refused.
        if (c < u'0' || c > u'9')
            return {};
    }
    return text;
}

void NotificationsManager::handleNotification(const Notification &notification)
{
    if (!notification.hasParams())
        return;
    // A push is for the member it was addressed to: nothing happens while nobody
    // is signed in (after a logout the subscription stays until the next login).
    if (!m_session || !m_session->me()) {
        qCDebug(lcPush) << "push ignored: nobody is signed in";
        return;
    }
    const QVariantMap params = notification.params();
    const QString type = params.value(QStringLiteral("type")).toString();
    qCDebug(lcPush) << "push of type" << type;

    if (type == QLatin1String("trivia")) {
        // The signal is emitted even if an id is unusable and therefore empty; receivers must
        // expect that. Its directly connected handlers run before the event is dispatched.
        emit triviaPushed(notification.message(), pushId(params.value(QStringLiteral("trivia_id"))),
            pushId(params.value(QStringLiteral("match_id"))));
        dispatchEvent(KestranaEvent::MATCH_EVENT_NOTIFICATION, params);
    } else if (type == QLatin1String("match_event")) {
        reportMatch(params.value(QStringLiteral("match_id")));
        dispatchEvent(KestranaEvent::MATCH_EVENT_NOTIFICATION, params);
    } else if (type == QLatin1String("match_comment")) {
        reportMatch(params.value(QStringLiteral("match_id")));
        dispatchEvent(KestranaEvent::MATCH_COMMENT_NOTIFICATION, params);
    } else if (type == QLatin1String("match_started")) {
        // Start and end of a match are only dispatched as events; they do not emit matchPushed and
        // so cause no jump.
        dispatchEvent(KestranaEvent::MATCH_STARTED_NOTIFICATION, params);
    } else if (type == QLatin1String("match_ended")) {
        dispatchEvent(KestranaEvent::MATCH_ENDED_NOTIFICATION, params);
    } else if (type == QLatin1String("test") || type == QLatin1String("message")) {
        emit messagePushed(notification.message());
    }
}

// An unusable id suppresses only the matchPushed signal; the caller still dispatches its event
// with the original params.
void NotificationsManager::reportMatch(const QVariant &matchId)
{
    const QString id = pushId(matchId);
    if (id.isEmpty()) {
        qCInfo(lcPush) << "match push without a usable match id: no jump";
        return;
    }
    emit matchPushed(id);
}

// Tells the Android bridge which mode the application is in. It does nothing before setup, on iOS,
// or where the bridge is not supported.
void NotificationsManager::handleForegroundBackground(bool toBackground)
{
    if (!s_isInited)
        return;
    if (Platform::instance()->deviceInfo()->platformText().contains(QLatin1String("IOS")))
        return;
    if (!NorvaneGCM::isSupported())
        return;
    if (toBackground)
        NorvaneGCM::setBackgroundMode();
    else
        NorvaneGCM::setForegroundMode();
}

