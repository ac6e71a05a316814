/*
 * Holds the process-wide settings and session and announces their changes. getInstance() reads the
 * build values into a new Config, then initialise() opens the settings store and feeds its
 * contents through the setters of the four persisted settings. Those setters skip an equal value,
 * write to the store, change the field and then emit the change signals. Session data such as the
 * token and the member stays in memory. reloadProfile() fetches the member from the server and
 * numbers its requests so that late answers are ignored.
 */
#include "Config.h"

#include "LocalizedStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include "DeviceInfo.h"
#include "Platform.h"
#include "Response.h"
#include "services/kestrana/Kestrana.h"

Q_LOGGING_CATEGORY(lcConfig, "kestrana.config")

namespace {

Config *s_instance = nullptr;
QString s_settingsFile;

// Keys of the persisted settings store.
const QString kDefaultLeagueId = QStringLiteral("defaultLeagueId");
// Each of these keys is also the property name sent in propertyChange, so renaming one loses the
// saved value and changes what listeners see.
const QString kDefaultLeagueText = QStringLiteral("defaultLeagueText");
const QString kGoToMatches = QStringLiteral("goToMatches");
const QString kLocale = QStringLiteral("locale");

const QString kDefaultLeagueTextValue = QStringLiteral("English Premier League");
const QString kDefaultLocaleValue = QStringLiteral("en_US");

// Every value of the build's configuration with the value used when neither
// the override file nor the bundled file has it.
struct BuildKey
{
    const char *key;
    const char *fallback;
};

constexpr BuildKey kServerHost { "server/host", "api.kestrana.com" };
constexpr BuildKey kServerLocalHost { "server/localHost", "127.0.0.1:3000" };
constexpr BuildKey kStoreVersion { "build/storeVersion", "true" };
constexpr BuildKey kSiteUrl { "site/url", "http://www.kestrana.com" };
constexpr BuildKey kFacebookAppId { "facebook/appId", "418365027194653" };
constexpr BuildKey kFacebookGraphHost { "facebook/graphHost", "graph.facebook.com" };
constexpr BuildKey kFacebookDevEmail { "facebook/devEmail", "fan@kestrana.local" };
constexpr BuildKey kFacebookDevAccessToken { "facebook/devAccessToken", "DEVFBTOKEN-kestrana-local" };
constexpr BuildKey kItunesAppId { "stores/itunesAppId", "682943175" };
constexpr BuildKey kGooglePlayAppId { "stores/googlePlayAppId", "com.kestrana.secondscreen" };
constexpr BuildKey kFlurryIos { "analytics/iosKey", "K7QW2M9XR4TB8ZC3N6PD" };
constexpr BuildKey kFlurryIosStore { "analytics/iosStoreKey", "P3HV8N2KQ6WX9TM4RJ7B" };
constexpr BuildKey kFlurryAndroid { "analytics/androidKey", "Z5CR7DJ2LW9QH3XN8FK4" };
constexpr BuildKey kFlurryAndroidStore { "analytics/androidStoreKey", "M8TB4XQ7RN2VK6HZ9CW3" };

class BuildConfiguration
{
public:
    BuildConfiguration()
        : m_bundled(QStringLiteral(":/config/kestrana.ini"), QSettings::IniFormat)
    {
        const QString overridePath = qEnvironmentVariable("KESTRANA_CONFIG");
        if (!overridePath.isEmpty()) {
            // QSettings treats a missing file as an empty one without an error, so existence is
            // checked here to make a mistyped path visible.
            if (QFileInfo::exists(overridePath))
                m_override = std::make_unique<QSettings>(overridePath, QSettings::IniFormat);
            else
                qCWarning(lcConfig) << "configuration file named by KESTRANA_CONFIG not found:" << overridePath;
        }
    }

    QString text(const BuildKey &k) const
    {
        const QString key = QString::fromLatin1(k.key);
        // Presence decides, not content: a key left empty in the override file still hides the
        // bundled value and the fallback.
        if (m_override && m_override->contains(key))
            return m_override->value(key).toString();
        if (m_bundled.contains(key))
            return m_bundled.value(key).toString();
        return QString::fromLatin1(k.fallback);
    }

    bool flag(const BuildKey &k) const { return QVariant(text(k)).toBool(); }

private:
    QSettings m_bundled;
    std::unique_ptr<QSettings> m_override;
};

bool sameText(const QString &a, const QString &b)
{
    // QString compares null and empty text as equal; the extra test makes a step from null to
    // empty count as a change.
    return a.isNull() == b.isNull() && a == b;
}

QString defaultSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kestrana/Kestrana.ini");
}

bool localModeRequested()
{
    if (qEnvironmentVariable("KESTRANA_LOCAL") == QLatin1String("1"))
        return true;
    // arguments() needs the application object, so a Config constructed before it exists starts in
    // local mode only through the environment.
    return QCoreApplication::instance() && QCoreApplication::arguments().contains(QStringLiteral("--local"));
}

} // namespace

struct Config::BuildValues
{
    QString flurryIos, flurryIosStore, flurryAndroid, flurryAndroidStore;
    QString facebookAppId, facebookGraphHost, siteUrl, itunesAppId, googlePlayAppId;
    QString facebookDevEmail, facebookDevAccessToken;
    QString host, localHost;
    bool storeVersion = true;
};

Config::BuildValues Config::readBuildValues()
{
    // Lives only for this call, so later edits to either file do not reach an existing instance.
    const BuildConfiguration c;
    BuildValues v;
    v.flurryIos = c.text(kFlurryIos);
    v.flurryIosStore = c.text(kFlurryIosStore);
    v.flurryAndroid = c.text(kFlurryAndroid);
    v.flurryAndroidStore = c.text(kFlurryAndroidStore);
    v.facebookAppId = c.text(kFacebookAppId);
    v.facebookGraphHost = c.text(kFacebookGraphHost);
    v.siteUrl = c.text(kSiteUrl);
    v.itunesAppId = c.text(kItunesAppId);
    v.googlePlayAppId = c.text(kGooglePlayAppId);
    v.facebookDevEmail = c.text(kFacebookDevEmail);
    v.facebookDevAccessToken = c.text(kFacebookDevAccessToken);
    v.host = c.text(kServerHost);
    v.localHost = c.text(kServerLocalHost);
    v.storeVersion = c.flag(kStoreVersion);
    return v;
}

// Leaves the store unopened and the persisted settings at their starting values; initialise() must
// follow before use.
Config::Config(const BuildValues &v, QObject *parent)
    : KestranaEventDispatcher(parent)
    , FLURRY_KEY_IOS(v.flurryIos)
    , FLURRY_KEY_IOS_STORE(v.flurryIosStore)
    , FLURRY_KEY_ANDROID(v.flurryAndroid)
    , FLURRY_KEY_ANDROID_STORE(v.flurryAndroidStore)
    , FACEBOOK_APP_ID(v.facebookAppId)
    , FACEBOOK_GRAPH_HOST(v.facebookGraphHost)
    , SITE_URL(v.siteUrl)
    , ITUNES_APP_ID(v.itunesAppId)
    , GOOGLE_PLAY_APP_ID(v.googlePlayAppId)
    , FACEBOOK_DEV_EMAIL(v.facebookDevEmail)
    , FACEBOOK_DEV_ACCESS_TOKEN(v.facebookDevAccessToken)
    , m_isStoreVersion(v.storeVersion)
    , m_localMode(localModeRequested())
    , m_baseUrl(v.host)
    , m_baseUrlLocal(v.localHost)
{
}

// Defined here because destroying m_store needs the full QSettings type, which the header only
// forward-declares.
Config::~Config() = default;

Config *Config::getInstance()
{
    if (!s_instance) {
        // The pointer is set before initialise() runs, so a getInstance() call made during
        // initialisation gets this instance instead of starting a second one.
        s_instance = new Config(readBuildValues());
        s_instance->initialise();
    }
    return s_instance;
}

Config *Config::create(QQmlEngine *, QJSEngine *)
{
    Config *config = getInstance();
    // Without this the engine would take ownership and could delete the shared instance, leaving
    // s_instance dangling.
    QJSEngine::setObjectOwnership(config, QJSEngine::CppOwnership);
    return config;
}

void Config::resetForTesting()
{
    delete s_instance;
    s_instance = nullptr;
}

void Config::setSettingsFile(const QString &path)
{
    s_settingsFile = path;
}

QString Config::settingsFile()
{
    return s_settingsFile.isEmpty() ? defaultSettingsFile() : s_settingsFile;
}

void Config::initialise()
{
    // In local mode baseUrl() already answers with the development host.
    getOS();

    const QString path = settingsFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Must exist before the setters below run, since persist() writes nothing without a store. A
    // read error is only logged, and missing values then get their defaults.
    m_store = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (m_store->status() != QSettings::NoError)
        qCWarning(lcConfig) << "settings store could not be read:" << path;

    bool defaultsPut = false;
    auto stored = [&](const QString &key, const QVariant &fallback) {
        // A value read back as "" counts as missing: an empty locale would
        // otherwise leave every text as its bracketed key.
        const QVariant value = m_store->value(key);
        if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
            m_store->setValue(key, fallback);
            defaultsPut = true;
        }
        return m_store->value(key);
    };

    // The fields start at 0, null text and false. A stored league 7 therefore differs from 0 and
    // passes through the whole setter, which writes the same value back and emits.
    setDefaultLeagueId(stored(kDefaultLeagueId, int(LEAGUE_ID)).toInt());
    setDefaultLeagueText(stored(kDefaultLeagueText, kDefaultLeagueTextValue).toString());
    setGoToMatches(stored(kGoToMatches, false).toBool());
    setLocale(stored(kLocale, kDefaultLocaleValue).toString());
    LocalizedStrings::setSettingsLocale(m_locale);

    // A default equal to the starting value (goToMatches false) is saved too.
    if (defaultsPut) {
        m_store->sync();
        if (m_store->status() != QSettings::NoError)
            qCWarning(lcConfig) << "settings store could not be saved:" << path;
    }
}

bool Config::persist(const QString &key, const QVariant &value)
{
    if (!m_store)
        return false;
    m_store->setValue(key, value);
    // sync() writes at once and updates status(), so a failure shows up with the key that was
    // being saved rather than at a later flush.
    m_store->sync();
    if (m_store->status() != QSettings::NoError) {
        // The value stays in force in memory for this run.
        qCWarning(lcConfig) << "settings store could not be saved, key" << key;
        return false;
    }
    return true;
}

QString Config::apiUrl() const
{
    // baseUrl() picks the host by the same m_localMode, so the scheme and the host always switch
    // together.
    return (m_localMode ? QStringLiteral("http://") : QStringLiteral("https://")) + baseUrl()
        + QStringLiteral("/api/v1/");
}

void Config::setLocalMode(bool localMode)
{
    if (m_localMode == localMode)
        return;
    m_localMode = localMode;
    // The localMode property shares this notification with apiUrl, since a switch changes both.
    Q_EMIT apiUrlChanged();
}

void Config::setDebug(bool debug)
{
    if (m_debug == debug)
        return;
    m_debug = debug;
    Q_EMIT debugChanged();
}

void Config::setBaseUrl(const QString &host)
{
    if (m_baseUrl == host)
        return;
    m_baseUrl = host;
    Q_EMIT apiUrlChanged();
}

void Config::setBaseUrlLocal(const QString &host)
{
    if (m_baseUrlLocal == host)
        return;
    m_baseUrlLocal = host;
    Q_EMIT apiUrlChanged();
}

void Config::setUser_id(int userId)
{
    if (m_user_id == userId)
        return;
    m_user_id = userId;
    Q_EMIT user_idChanged();
}

void Config::getOS()
{
    // The installed device facts, so a test fake of another platform is seen here too.
    getOS(Platform::instance()->deviceInfo()->platformText());
}

void Config::getOS(const QString &platformText)
{
    // The search is case-sensitive: ANDROID matches AND, while Android matches nothing and keeps
    // the former value.
    if (platformText.contains(QLatin1String("IOS")))
        m_os = IOS;
    else if (platformText.contains(QLatin1String("AND")))
        m_os = ANDROID;
    else if (platformText.contains(QLatin1String("QNX")))
        m_os = QNX;
}

void Config::setFacebookUserId(const QString &userId)
{
    if (sameText(m_facebookUserId, userId))
        return;
    const QString old = m_facebookUserId;
    // The id and the picture address both change before the signals, because both properties
    // notify through facebookUserIdChanged. An id of a/b is encoded as a%2Fb, and an empty id
    // clears the address.
    m_facebookUserId = userId;
    // The id comes from the social network: it may only ever be one path segment.
    m_facebookProfilePictureURL = userId.isEmpty() ? QString()
                                                   : QStringLiteral("https://") + FACEBOOK_GRAPH_HOST + QLatin1Char('/')
            + QString::fromLatin1(QUrl::toPercentEncoding(userId)) + QStringLiteral("/picture?type=square");
    Q_EMIT facebookUserIdChanged();
    Q_EMIT propertyChange(QStringLiteral("facebookUserId"), old, userId);
}

void Config::setMe(const Ref<Member> &member)
{
    if (m_me == member)
        return;
    const Ref<Member> old = m_me;
    m_me = member;
    // Sent after the field has changed, unlike LOCALE_CHANGED, so listeners find the new member in
    // me().
    dispatchEvent(KestranaEvent(KestranaEvent::PROFILE_UPDATED, QVariantMap()));
    Q_EMIT meChanged();
    Q_EMIT propertyChange(QStringLiteral("me"), QVariant::fromValue(old.data()), QVariant::fromValue(member.data()));
}

services::CallRef Config::reloadProfile(services::Kestrana *api)
{
    // Each request remembers its own number. If reload 2 starts while reload 1 is pending, the
    // answer to 1 finds the counter at 2 and is dropped. The count rises before the check of api,
    // so even a refused reload makes pending answers stale.
    const quint64 reload = ++m_profileReload;
    if (!api) {
        // Outside a view stack with a server interface: nothing to ask.
        services::CallRef none = services::Call::create(QStringLiteral("getProfile"));
        // Callers get a call that has failed as Refused instead of a null one, so they can use the
        // result without a check.
        none->fail(services::Fault::make(services::Fault::Refused));
        return none;
    }
    services::CallRef call = api->getProfile(m_apiToken);
    call->onResult(this, [this, reload](const Ref<Member> &member) {
        if (member && reload == m_profileReload)
            setMe(member);
    });
    return call;
}

void Config::reloadProfileWhenAccepted(const services::CallRef &change, services::Kestrana *api)
{
    // The answer may come after the interface is gone; QPointer then reads as null and the reload
    // is skipped. A response that is not a success leaves the member as it is. change itself must
    // not be null.
    change->onResult(this, [this, api = QPointer<services::Kestrana>(api)](const Ref<Response> &response) {
        if (api && response && response->isSuccess())
            reloadProfile(api);
    });
}

void Config::setMobileParameter(const Ref<MobileParameter> &parameter)
{
    if (m_mobileParameter == parameter)
        return;
    m_mobileParameter = parameter;
    Q_EMIT mobileParameterChanged();
}

void Config::setDefaultLeagueId(int id)
{
    if (m_defaultLeagueId == id)
        return;
    // Saved first, so listeners of either signal run after the write was attempted and already
    // read the new value. The result is ignored: a failed save is logged by persist() and the
    // setting still changes.
    persist(kDefaultLeagueId, id);
    const int old = m_defaultLeagueId;
    m_defaultLeagueId = id;
    Q_EMIT defaultLeagueIdChanged();
    Q_EMIT propertyChange(kDefaultLeagueId, old, id);
}

void Config::setDefaultLeagueText(const QString &text)
{
    if (sameText(m_defaultLeagueText, text))
        return;
    persist(kDefaultLeagueText, text);
    const QString old = m_defaultLeagueText;
    m_defaultLeagueText = text;
    Q_EMIT defaultLeagueTextChanged();
    Q_EMIT propertyChange(kDefaultLeagueText, old, text);
}

void Config::setGoToMatches(bool goToMatches)
{
    // At start-up a stored false equals the starting value and returns here, which is why
    // initialise() has its own sync for defaults.
    if (m_goToMatches == goToMatches)
        return;
    persist(kGoToMatches, goToMatches);
    const bool old = m_goToMatches;
    m_goToMatches = goToMatches;
    Q_EMIT goToMatchesChanged();
    Q_EMIT propertyChange(kGoToMatches, old, goToMatches);
}

void Config::setLocale(const QString &locale)
{
    if (sameText(m_locale, locale))
        return;
    persist(kLocale, locale);
    // Listeners still read the old value here and take the new one from params.
    dispatchEvent(KestranaEvent(KestranaEvent::LOCALE_CHANGED, { { QStringLiteral("locale"), locale } }));
    const QString old = m_locale;
    m_locale = locale;
    // Switched before localeChanged goes out, so texts looked up again in response to that signal
    // use the new locale.
    LocalizedStrings::setSettingsLocale(locale);
    Q_EMIT localeChanged();
    Q_EMIT propertyChange(kLocale, old, locale);
}
