#pragma once

#include "KestranaEvent.h"
#include "Notification.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Config;
class Timers;
class NorvaneGCM;
class PushService;
namespace services {
class Kestrana;
}

Q_DECLARE_LOGGING_CATEGORY(lcPush)

// Push messages about trivia questions and live matches. The manager only reports
// what arrived: as signals for the application shell, which decides what opens
// and when, and as application events ("MATCH_EVENT_NOTIFICATION",
// "MATCH_COMMENT_NOTIFICATION", "MATCH_STARTED_NOTIFICATION",
// "MATCH_ENDED_NOTIFICATION", dispatched on the manager with the push's
// parameters). Registers the device's push address with the server under the
// session token of the moment it is reported.
class NotificationsManager : public KestranaEventDispatcher
{
    Q_OBJECT
public:
    static constexpr int DEVICE_TYPE_IOS = 1;
    static constexpr int DEVICE_TYPE_ANDROID = 2;
    // The push sender (project) id at the Android push network.
    static inline const QString GCM_SENDER = QStringLiteral("584130276915");
    static constexpr bool UA_IN_PRODUCTION = true;
    // The push service's credentials: settings ("push/uaDevKey", ...) of the
    // settings file, with the development values as defaults.
    static QString UA_DEV_KEY();
    static QString UA_DEV_SECRET();
    static QString UA_PROD_KEY();
    static QString UA_PROD_SECRET();

    // The one instance; while no push facility has been set up, every call tries again.
    static NotificationsManager *getInstance();
    static bool isInited() { return s_isInited; }
    // Drops the instance and its set-up.
    static void resetForTesting();

    // Where the device's push address is registered; not owned.
    void setServerInterface(services::Kestrana *server);
    // The session whose token registers the device and whose member pushes are
    // for; not owned. Without one, pushes are not acted on.
    void setSession(Config *session);
    // The timers the push service paces on; not owned.
    void setTimers(Timers *timers);

    void subscribe();
    void handleForegroundBackground(bool toBackground);
    void handleNotification(const Notification &notification);

    // The subscription options: the notification styles asked for.
    QStringList subscriptionOptions() const { return m_subscriptionOptions; }
    // Notifications received so far in this run, oldest first (at most kMaxKept).
    const QList<Notification> &notifications() const { return m_notifications; }
    static constexpr int kMaxKept = 50;

    // Parsers of the two payload forms; they accept any text and never fail.
    // The nested-text form: one `key = value;` entry per line.
    static QVariantMap parsePayload(const QString &text);
    // An iOS push: its "aps" and "params" parts as texts.
    static Notification notificationFromIos(const QVariantMap &data);
    // An Android push: nothing unless a JSON object from GCM_SENDER.
    static std::optional<Notification> notificationFromAndroid(const QByteArray &json);
    // An id a push may carry: decimal digits only, at most 10; empty when refused.
    static QString pushId(const QVariant &value);

    ~NotificationsManager() override;

Q_SIGNALS:
    // A push about a match's events or comments, with a usable match id.
    void matchPushed(const QString &matchId);
    // A trivia push: its message, its question (empty when the id is unusable) and
    // the match it came with.
    void triviaPushed(const QString &message, const QString &triviaId, const QString &matchId);
    // A test or message push.
    void messagePushed(const QString &message);

private:
    NotificationsManager();
    void initialize();
    void onToken(const QString &deviceToken, int type);
    void onIosNotification(const QVariantMap &data);
    void onAndroidPayload(const QByteArray &json);
    void onBridgeStatus(const QString &code, const QString &level);
    void configureDesktopService();
    void keep(const Notification &notification);
    void reportMatch(const QVariant &matchId);

    static inline bool s_isInited = false;
    QStringList m_subscriptionOptions;
    QPointer<PushService> m_service;
    QPointer<services::Kestrana> m_server;
    QPointer<Config> m_session;
    Timers *m_timers = nullptr;
    NorvaneGCM *m_bridge = nullptr;
    QList<Notification> m_notifications;
    QString m_androidAddress;
};
