#pragma once

#include "NativeExtensionBridge.h"

#include <QStringList>
#include <QVariant>

// Social-network single sign-on and friend invitations through the native
// extension. The session's state comes back as status codes ("loginComplete"
// with the token and expiry as JSON text in the level, "sessionValid",
// "loginCancel", ...).
//
// From its first instance on, an address the application is invoked with that is
// the application's own sign-on callback is handed to the native side, so that a
// login finished in another application can complete.
class FacebookSSO : public NativeExtensionBridge
{
    Q_OBJECT
public:
    static inline const QString extensionID = QStringLiteral("com.norvane.ane.facebooksso");

    // appId: the application id at the social network, which names its sign-on callback.
    explicit FacebookSSO(const QString &appId, QObject *parent = nullptr);

    static bool isSupported();
    // An invalid QVariant is "none".
    static void init(const QString &appID, const QVariant &accessToken = {}, const QVariant &expiration = {},
        const QVariant &schemeSuffix = {});
    static void login(const QStringList &permissions);
    static void logout();
    static void extendAccessToken();
    static void openFacebookURL(const QString &url);
    static void invite(const QString &message = QStringLiteral("."), const QString &recipients = QString(""));

    // Whether an invocation argument is the application's own sign-on callback
    // ("fb" + the application id + "://...").
    bool isSignOnCallback(const QString &argument) const;

private:
    void onInvoke(const QStringList &arguments);

    static ClassState s_state;
    QString m_appId;
};
