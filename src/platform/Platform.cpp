/*
 * Keeps one process-wide set of services, where a getter builds the desktop implementation the
 * first time it finds its slot empty and a setter puts another object in the slot. configure()
 * stores the settings, and applySettings() copies them into the desktop services that use them.
 * The getters of those services call it too, so configure() may come before or after first use.
 * The instance lasts until the application object is destroyed.
 */
#include "Platform.h"

#include "DesktopAnalytics.h"
#include "DesktopAppLifecycle.h"
#include "DesktopDeviceInfo.h"
#include "DesktopExtensionRegistry.h"
#include "DesktopInAppPurchase.h"
#include "DesktopPushService.h"
#include "DesktopSecureStore.h"
#include "DesktopSocialNetwork.h"
#include "DesktopUrlOpener.h"

#include <QCoreApplication>
#include <QJSEngine>

namespace {
Platform *s_instance = nullptr;

void destroyInstance()
{
    // The services are QObjects tied to the application object: they go with it.
    delete s_instance;
    // Cleared so that a later instance() builds a new object and registers this routine again,
    // instead of returning a dangling pointer.
    s_instance = nullptr;
}
} // namespace

Platform *Platform::instance()
{
    if (!s_instance) {
        s_instance = new Platform;
        qAddPostRoutine(destroyInstance);
    }
    return s_instance;
}

Platform *Platform::create(QQmlEngine *, QJSEngine *)
{
    Platform *p = instance();
    // Without this the QML engine would own the singleton and delete it, and destroyInstance()
    // would then delete it a second time.
    QJSEngine::setObjectOwnership(p, QJSEngine::CppOwnership);
    return p;
}

// Defined here because the unique_ptr members need complete service types to delete, and the
// header only forward-declares them.
Platform::~Platform() = default;

void Platform::configure(const PlatformSettings &settings)
{
    m_settings = settings;
    applySettings();
}

void Platform::applySettings()
{
    // The casts read the members, not the getters, which would create services early. An empty
    // slot or an installed non-desktop service casts to null and is skipped.
    if (auto *lifecycle = dynamic_cast<DesktopAppLifecycle *>(m_appLifecycle.get()))
        lifecycle->setSignOnAppId(m_settings.signOnAppId);
    if (auto *social = dynamic_cast<DesktopSocialNetwork *>(m_socialNetwork.get())) {
        // Starts from the current account so that fields other than the email and token keep their
        // values.
        DesktopSocialNetwork::Account account = social->account();
        account.email = m_settings.developmentEmail;
        account.accessToken = m_settings.developmentAccessToken;
        social->setAccount(account);
        social->setServerUrl(m_settings.developmentServerUrl);
        social->setTimers(m_settings.timers);
    }
    if (auto *analytics = dynamic_cast<DesktopAnalytics *>(m_analytics.get()))
        analytics->setTimers(m_settings.timers);
}

DeviceInfo *Platform::deviceInfo()
{
    if (!m_deviceInfo)
        m_deviceInfo = std::make_unique<DesktopDeviceInfo>();
    return m_deviceInfo.get();
}

Analytics *Platform::analytics()
{
    if (!m_analytics) {
        m_analytics = std::make_unique<DesktopAnalytics>();
        // Hands over settings stored before this service existed. It also runs over the other
        // desktop services, so an email or token set directly on the social account is
        // overwritten.
        applySettings();
    }
    return m_analytics.get();
}

AppLifecycle *Platform::appLifecycle()
{
    if (!m_appLifecycle) {
        m_appLifecycle = std::make_unique<DesktopAppLifecycle>();
        applySettings();
    }
    return m_appLifecycle.get();
}

SocialNetwork *Platform::socialNetwork()
{
    if (!m_socialNetwork) {
        m_socialNetwork = std::make_unique<DesktopSocialNetwork>();
        applySettings();
    }
    return m_socialNetwork.get();
}

ExtensionRegistry *Platform::extensions()
{
    if (!m_extensions)
        m_extensions = std::make_unique<DesktopExtensionRegistry>();
    return m_extensions.get();
}

SecureStore *Platform::secureStore()
{
    if (!m_secureStore)
        m_secureStore = std::make_unique<DesktopSecureStore>();
    return m_secureStore.get();
}

UrlOpener *Platform::urlOpener()
{
    if (!m_urlOpener)
        m_urlOpener = std::make_unique<DesktopUrlOpener>();
    return m_urlOpener.get();
}

PushService *Platform::pushService()
{
    if (!m_pushService)
        m_pushService = std::make_unique<DesktopPushService>();
    return m_pushService.get();
}

InAppPurchase *Platform::inAppPurchase()
{
    if (!m_inAppPurchase)
        m_inAppPurchase = std::make_unique<DesktopInAppPurchase>();
    return m_inAppPurchase.get();
}

void Platform::setInAppPurchase(InAppPurchase *service)
{
    // Deletes the previous service, so pointers obtained from the getter earlier dangle. Null
    // empties the slot, and the next getter call builds the desktop one.
    m_inAppPurchase.reset(service);
}

void Platform::setPushService(PushService *service)
{
    m_pushService.reset(service);
}

void Platform::setDeviceInfo(DeviceInfo *service)
{
    m_deviceInfo.reset(service);
    // Sent after the swap, because bindings call the getter again while the signal is being
    // delivered.
    emit servicesChanged();
}

void Platform::setAnalytics(Analytics *service)
{
    m_analytics.reset(service);
}

void Platform::setAppLifecycle(AppLifecycle *service)
{
    m_appLifecycle.reset(service);
    emit servicesChanged();
}

void Platform::setSocialNetwork(SocialNetwork *service)
{
    m_socialNetwork.reset(service);
    emit servicesChanged();
}

void Platform::setExtensions(ExtensionRegistry *service)
{
    m_extensions.reset(service);
}

void Platform::setSecureStore(SecureStore *service)
{
    m_secureStore.reset(service);
}

void Platform::setUrlOpener(UrlOpener *service)
{
    m_urlOpener.reset(service);
}

void Platform::reset()
{
    m_settings = {};
    m_deviceInfo.reset();
    m_analytics.reset();
    m_appLifecycle.reset();
    m_socialNetwork.reset();
    m_extensions.reset();
    m_secureStore.reset();
    m_urlOpener.reset();
    m_pushService.reset();
    m_inAppPurchase.reset();
    // Comes last: a binding that re-reads a property here creates a desktop service at once, with
    // default settings, and an earlier signal would let the resets above delete it.
    emit servicesChanged();
}
