#pragma once

#include "PlatformSettings.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class Analytics;
class AppLifecycle;
class DeviceInfo;
class ExtensionRegistry;
class InAppPurchase;
class QJSEngine;
class QQmlEngine;
class PushService;
class SecureStore;
class SocialNetwork;
class UrlOpener;

// The services of the device the application runs on. Each is created on first use with its
// desktop implementation unless one was installed before; a test installs fakes with the setters
// (the registry takes ownership and deletes the one it replaces; installed services are used as
// they are, configure() only reaches desktop ones) and calls reset() afterwards.
class Platform : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(DeviceInfo *deviceInfo READ deviceInfo NOTIFY servicesChanged)
    Q_PROPERTY(AppLifecycle *appLifecycle READ appLifecycle NOTIFY servicesChanged)
    Q_PROPERTY(SocialNetwork *socialNetwork READ socialNetwork NOTIFY servicesChanged)
public:
    static Platform *instance();
    static Platform *create(QQmlEngine *, QJSEngine *);

    // The configured values the desktop services use; applied to those that exist and to later ones.
    void configure(const PlatformSettings &settings);
    const PlatformSettings &settings() const { return m_settings; }

    DeviceInfo *deviceInfo();
    Analytics *analytics();
    AppLifecycle *appLifecycle();
    SocialNetwork *socialNetwork();
    ExtensionRegistry *extensions();
    SecureStore *secureStore();
    UrlOpener *urlOpener();
    PushService *pushService();
    InAppPurchase *inAppPurchase();

    void setDeviceInfo(DeviceInfo *service);
    void setAnalytics(Analytics *service);
    void setAppLifecycle(AppLifecycle *service);
    void setSocialNetwork(SocialNetwork *service);
    void setExtensions(ExtensionRegistry *service);
    void setSecureStore(SecureStore *service);
    void setUrlOpener(UrlOpener *service);
    void setPushService(PushService *service);
    void setInAppPurchase(InAppPurchase *service);

    // Drops every service and the configuration; the next use creates desktop ones again.
    void reset();

    ~Platform() override;

signals:
    void servicesChanged();

private:
    Platform() = default;
    void applySettings();

    PlatformSettings m_settings;
    std::unique_ptr<DeviceInfo> m_deviceInfo;
    std::unique_ptr<Analytics> m_analytics;
    std::unique_ptr<AppLifecycle> m_appLifecycle;
    std::unique_ptr<SocialNetwork> m_socialNetwork;
    std::unique_ptr<ExtensionRegistry> m_extensions;
    std::unique_ptr<SecureStore> m_secureStore;
    std::unique_ptr<UrlOpener> m_urlOpener;
    std::unique_ptr<PushService> m_pushService;
    std::unique_ptr<InAppPurchase> m_inAppPurchase;
};
