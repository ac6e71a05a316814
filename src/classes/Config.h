#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "KestranaEvent.h"
#include "Member.h"
#include "MobileParameter.h"

class QQmlEngine;
class QJSEngine;
class QSettings;
namespace services {
class Call;
class Kestrana;
} // namespace services

Q_DECLARE_LOGGING_CATEGORY(lcConfig)

// The settings and session of the process: the values of this build, the
// signed-in session and the four settings that survive a restart.
//
// Values of the build (hosts, ids, keys) come from the configuration file
// ":/config/kestrana.ini"; a file named in the environment variable
// KESTRANA_CONFIG overrides any of its keys. They are read once, when the
// instance is created.
//
// Events: "PROFILE_UPDATED" and "LOCALE_CHANGED" are dispatched through the
// kestranaEvent signal inherited from KestranaEventDispatcher (see there for how
// a screen listens).
//
// Persisted settings live in an INI file: by default
// <GenericConfigLocation>/Kestrana/Kestrana.ini, which follows
// QStandardPaths::setTestModeEnabled(true). A test isolates the store with
// setSettingsFile(path) (or test mode) followed by resetForTesting().
//
// Local mode (server on the development host over plain HTTP) is switched on by
// the start argument "--local" or the environment KESTRANA_LOCAL=1.
class Config : public KestranaEventDispatcher
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString apiUrl READ apiUrl NOTIFY apiUrlChanged)
    Q_PROPERTY(Member *me READ meObject NOTIFY meChanged)
    Q_PROPERTY(MobileParameter *mobileParameter READ mobileParameterObject NOTIFY mobileParameterChanged)
    Q_PROPERTY(int user_id READ user_id NOTIFY user_idChanged)
    Q_PROPERTY(int defaultLeagueId READ defaultLeagueId WRITE setDefaultLeagueId NOTIFY defaultLeagueIdChanged)
    Q_PROPERTY(
        QString defaultLeagueText READ defaultLeagueText WRITE setDefaultLeagueText NOTIFY defaultLeagueTextChanged)
    Q_PROPERTY(bool goToMatches READ goToMatches WRITE setGoToMatches NOTIFY goToMatchesChanged)
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY localeChanged)
    Q_PROPERTY(QString facebookUserId READ facebookUserId NOTIFY facebookUserIdChanged)
    Q_PROPERTY(QString facebookProfilePictureURL READ facebookProfilePictureURL NOTIFY facebookUserIdChanged)
    Q_PROPERTY(bool localMode READ localMode NOTIFY apiUrlChanged)
    Q_PROPERTY(bool debug READ debug NOTIFY debugChanged)
    Q_PROPERTY(double matchStartSecondsBuffer READ matchStartSecondsBuffer CONSTANT)

public:
    // Platform names that getOS gives.
    static inline const QString IOS = QStringLiteral("IOS");
    static inline const QString ANDROID = QStringLiteral("ANDROID");
    static inline const QString QNX = QStringLiteral("QNX");
    // The default league.
    static constexpr double LEAGUE_ID = 4;

    static Config *getInstance();
    // For the QML engine: the same instance, owned by C++.
    static Config *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Test hooks. resetForTesting drops the instance, so the next getInstance()
    // reads the configuration file and the settings store again. No QML engine
    // that has used the singleton may outlive the dropped instance.
    static void resetForTesting();
    // The settings store of instances created from now on; an empty path means
    // the default location.
    static void setSettingsFile(const QString &path);
    static QString settingsFile();

    ~Config() override;

    // Values of this build, from the configuration file.
    const QString FLURRY_KEY_IOS;
    const QString FLURRY_KEY_IOS_STORE;
    const QString FLURRY_KEY_ANDROID;
    const QString FLURRY_KEY_ANDROID_STORE;
    const QString FACEBOOK_APP_ID;
    const QString FACEBOOK_GRAPH_HOST;
    const QString SITE_URL;
    const QString ITUNES_APP_ID;
    const QString GOOGLE_PLAY_APP_ID;
    // The development social-network account that the desktop social-network
    // layer signs in with. The token is a secret: never log or show it.
    const QString FACEBOOK_DEV_EMAIL;
    const QString FACEBOOK_DEV_ACCESS_TOKEN;

    // "https://" + baseUrl + "/api/v1/", or "http://" + baseUrlLocal + "/api/v1/"
    // in local mode; computed on every read.
    QString apiUrl() const;

    // Build switches.
    bool isStoreVersion() const { return m_isStoreVersion; }
    void setStoreVersion(bool storeVersion) { m_isStoreVersion = storeVersion; }
    bool localMode() const { return m_localMode; }
    void setLocalMode(bool localMode);
    bool debug() const { return m_debug; }
    void setDebug(bool debug);
    static constexpr double defaultMatchStartSecondsBuffer = 10;
    double matchStartSecondsBuffer() const { return m_matchStartSecondsBuffer; }
    // The server host in use: the development host in local mode.
    QString baseUrl() const { return m_localMode ? m_baseUrlLocal : m_baseUrl; }
    void setBaseUrl(const QString &host);
    QString baseUrlLocal() const { return m_baseUrlLocal; }
    // Tests point the client at an in-process development server, "127.0.0.1:<port>".
    void setBaseUrlLocal(const QString &host);
    QString uploadPath() const { return m_uploadPath; }

    // Session state, lost when the process ends.
    int user_id() const { return m_user_id; }
    void setUser_id(int userId);
    // The server session token. Never log or show it.
    QString apiToken() const { return m_apiToken; }
    void setApiToken(const QString &token) { m_apiToken = token; }
    bool firstRun() const { return m_firstRun; }
    void setFirstRun(bool firstRun) { m_firstRun = firstRun; }
    bool ios4() const { return m_ios4; }
    void setIos4(bool ios4) { m_ios4 = ios4; }
    QString os() const { return m_os; }
    // Sets os from the runtime's platform text: "IOS", then "AND", then "QNX"
    // are looked for; none found leaves os as it is.
    void getOS();
    void getOS(const QString &platformText);

    QString facebookUserId() const { return m_facebookUserId; }
    void setFacebookUserId(const QString &userId);
    QString facebookProfilePictureURL() const { return m_facebookProfilePictureURL; }

    // The signed-in member. Setting another object (none included) dispatches
    // "PROFILE_UPDATED"; setting the one held does nothing.
    Ref<Member> me() const { return m_me; }
    void setMe(const Ref<Member> &member);
    Member *meObject() const { return m_me.data(); }
    // Loads the profile through api and makes the answer the signed-in member.
    // The session takes the answer, not the caller, so the member and the side
    // menu are right even when the screen that asked has gone. Only the latest
    // reload's answer is taken. Handlers the caller attaches run after it.
    QSharedPointer<services::Call> reloadProfile(services::Kestrana *api);
    // Reloads the profile once change (a call answering a Response) is accepted.
    // api must outlive the screen that made the change: the shared interface.
    void reloadProfileWhenAccepted(const QSharedPointer<services::Call> &change, services::Kestrana *api);

    Ref<MobileParameter> mobileParameter() const { return m_mobileParameter; }
    void setMobileParameter(const Ref<MobileParameter> &parameter);
    MobileParameter *mobileParameterObject() const { return m_mobileParameter.data(); }

    // Persisted settings: a different value is stored and saved at once; an
    // equal one writes nothing.
    int defaultLeagueId() const { return m_defaultLeagueId; }
    void setDefaultLeagueId(int id);
    QString defaultLeagueText() const { return m_defaultLeagueText; }
    void setDefaultLeagueText(const QString &text);
    bool goToMatches() const { return m_goToMatches; }
    void setGoToMatches(bool goToMatches);
    QString locale() const { return m_locale; }
    // Dispatches "LOCALE_CHANGED" with params {locale: new value} after saving and
    // before the property takes the new value.
    void setLocale(const QString &locale);

Q_SIGNALS:
    // The generic property-change notification: name, old value, new value.
    void propertyChange(const QString &name, const QVariant &oldValue, const QVariant &newValue);
    void apiUrlChanged();
    void meChanged();
    void mobileParameterChanged();
    void user_idChanged();
    void defaultLeagueIdChanged();
    void defaultLeagueTextChanged();
    void goToMatchesChanged();
    void localeChanged();
    void facebookUserIdChanged();
    void debugChanged();

private:
    struct BuildValues;
    explicit Config(const BuildValues &values, QObject *parent = nullptr);
    static BuildValues readBuildValues();

    void initialise();
    bool persist(const QString &key, const QVariant &value);

    std::unique_ptr<QSettings> m_store;

    bool m_isStoreVersion = true;
    bool m_localMode = false;
    bool m_debug = false;
    double m_matchStartSecondsBuffer = defaultMatchStartSecondsBuffer;
    QString m_baseUrl;
    QString m_baseUrlLocal;
    QString m_uploadPath = QStringLiteral("/api/v1/members/upload_avatar");

    int m_user_id = 0;
    QString m_apiToken;
    bool m_firstRun = true;
    bool m_ios4 = false;
    QString m_os;
    QString m_facebookUserId;
    QString m_facebookProfilePictureURL;
    Ref<Member> m_me;
    quint64 m_profileReload = 0;
    Ref<MobileParameter> m_mobileParameter;

    int m_defaultLeagueId = 0;
    QString m_defaultLeagueText;
    bool m_goToMatches = false;
    QString m_locale;
};
