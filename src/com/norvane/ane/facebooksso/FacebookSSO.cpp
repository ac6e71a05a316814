/*
 * Passes sign-on calls to the native extension and feeds it the callback addresses the application
 * is invoked with. The instance that made the context listens to the lifecycle; onInvoke takes the
 * first argument, isSignOnCallback checks it against m_appId, and a match goes out as
 * openFacebookURL. The static calls go through s_state, so they are dropped until an instance has
 * made the context.
 */
#include "FacebookSSO.h"

#include "AppLifecycle.h"
#include "Platform.h"

#include <QUrl>

NativeExtensionBridge::ClassState FacebookSSO::s_state { "com.norvane.ane.facebooksso", {} };

FacebookSSO::FacebookSSO(const QString &appId, QObject *parent)
    : NativeExtensionBridge(s_state, parent)
    , m_appId(appId)
{
    // A second listening instance would hand the same address to the native side twice.
    if (!ownsContext())
        return;
    qCDebug(lcBridges) << "\n[FacebookSSO] FacebookSSO initialized";
    if (AppLifecycle *lifecycle = Platform::instance()->appLifecycle()) {
        connect(lifecycle, &AppLifecycle::invoked, this, &FacebookSSO::onInvoke);
        // The invocation that started the application came before any listener.
        const QStringList startArguments = lifecycle->invocationArguments();
        if (!startArguments.isEmpty())
            onInvoke(startArguments);
    }
}

bool FacebookSSO::isSupported()
{
    return supported(s_state);
}

bool FacebookSSO::isSignOnCallback(const QString &argument) const
{
    const QString &appId = m_appId;
    // Without an id the expected scheme would shrink to a bare "fb".
    if (appId.isEmpty())
        return false;
    const QUrl url(argument, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QLatin1String("fb") + appId, Qt::CaseInsensitive) == 0
        && argument.startsWith(url.scheme() + QLatin1String("://"), Qt::CaseInsensitive);
}

void FacebookSSO::onInvoke(const QStringList &arguments)
{
    // The arguments may carry a token: only their number is written.
    qCDebug(lcBridges).nospace() << "\n[FacebookSSO] onInvoke args=" << arguments.size();
    if (arguments.isEmpty() || !isSupported())
        return;
    if (!isSignOnCallback(arguments.constFirst()))
        return;
    callNative(s_state, QStringLiteral("openFacebookURL"), { arguments.constFirst() });
}

void FacebookSSO::init(
    const QString &appID, const QVariant &accessToken, const QVariant &expiration, const QVariant &schemeSuffix)
{
    // Omitted values still travel as invalid variants, so the native side gets four arguments,
    // each in its place.
    callNative(s_state, QStringLiteral("init"), { appID, accessToken, expiration, schemeSuffix });
}

void FacebookSSO::login(const QStringList &permissions)
{
    // The permissions go over as a single list argument, not as one argument each.
    callNative(s_state, QStringLiteral("login"), { permissions });
}

void FacebookSSO::logout()
{
    callNative(s_state, QStringLiteral("logout"));
}

void FacebookSSO::extendAccessToken()
{
    callNative(s_state, QStringLiteral("extendAccessToken"));
}

void FacebookSSO::openFacebookURL(const QString &url)
{
    callNative(s_state, QStringLiteral("openFacebookURL"), { url });
}

void FacebookSSO::invite(const QString &message, const QString &recipients)
{
    callNative(s_state, QStringLiteral("invite"), { message, recipients });
}
